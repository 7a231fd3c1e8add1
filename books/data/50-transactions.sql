-- Transactions: the estimates, work orders (sales orders) and invoices the
-- scheduling service's appointments name, dated like those appointments
-- (around the day the file is built), with their lines and links; then some
-- two hundred generated transactions of the last ninety days; then payments.

-- What each kind of job is made of.
CREATE TABLE seed_job_lines (subject TEXT, position INTEGER, item_list_id TEXT, quantity REAL);
INSERT INTO seed_job_lines VALUES
  ('Remote start and security', 0, '80000104-1263104404', 1), ('Remote start and security', 1, '80000E12-1251000012', 1),
  ('Remote start and security', 2, '80000E21-1251000021', 1),
  ('Head unit and rear camera', 0, '80000101-1263104401', 1), ('Head unit and rear camera', 1, '80000102-1263104402', 1),
  ('Head unit and rear camera', 2, '80000E13-1251000013', 1),
  ('Component speakers front', 0, '80000103-1263104403', 1), ('Component speakers front', 1, '80000E11-1251000011', 2),
  ('Subwoofer enclosure', 0, '80000401-1253000401', 1), ('Subwoofer enclosure', 1, '80000E11-1251000011', 3),
  ('Window tint', 0, '80000E14-1251000014', 3),
  ('LED light bar', 0, '80000202-1264100002', 1), ('LED light bar', 1, '80000E11-1251000011', 2),
  ('Backup sensors', 0, '80000602-1253000602', 1), ('Backup sensors', 1, '80000E11-1251000011', 2),
  ('Dash camera', 0, '80000203-1264100003', 1), ('Dash camera', 1, '80000E11-1251000011', 1),
  ('Amplifier upgrade', 0, '80000105-1263104405', 1), ('Amplifier upgrade', 1, '80000901-1253000901', 1),
  ('Amplifier upgrade', 2, '80000E11-1251000011', 2),
  ('Detail and inspection', 0, '80000E15-1251000015', 1);

-- The Monday one or two weeks before the day the file is built, as the
-- scheduling seed counts its appointment days.
CREATE TABLE seed_base (d TEXT);
INSERT INTO seed_base VALUES (date('now', 'localtime', 'start of day', 'weekday 1', '-14 days'));

CREATE TABLE seed_txns (txn_id TEXT PRIMARY KEY, txn_type TEXT, customer_list_id TEXT, subject TEXT, day INTEGER,
                        seq INTEGER);
INSERT INTO seed_txns (txn_id, txn_type, customer_list_id, subject, day, seq) VALUES
  ('1A64-1263000100', 'SalesOrder', '80000001-1260000001', 'Remote start and security', 1, 1),
  ('1A65-1263000101', 'SalesOrder', '80000002-1260000002', 'Head unit and rear camera', 2, 2),
  ('2A65-1262000101', 'Estimate', '80000002-1260000002', 'Head unit and rear camera', -5, 2),
  ('1A66-1263000102', 'SalesOrder', '80000003-1260000003', 'Component speakers front', 2, 3),
  ('3A66-1264000102', 'Invoice', '80000003-1260000003', 'Component speakers front', 3, 3),
  ('1A67-1263000103', 'SalesOrder', '80000004-1260000004', 'Subwoofer enclosure', 4, 4),
  ('1A68-1263000104', 'SalesOrder', '80000005-1260000005', 'Window tint', 7, 5),
  ('2A68-1262000104', 'Estimate', '80000005-1260000005', 'Window tint', 0, 5),
  ('1A6A-1263000106', 'SalesOrder', '80000007-1260000007', 'Backup sensors', 8, 7),
  ('1A6B-1263000107', 'SalesOrder', '80000008-1260000008', 'Dash camera', 10, 8),
  ('2A6B-1262000107', 'Estimate', '80000008-1260000008', 'Dash camera', 3, 8),
  ('3A6B-1264000107', 'Invoice', '80000008-1260000008', 'Dash camera', 11, 8),
  ('1A6C-1263000108', 'SalesOrder', '80000009-1260000009', 'Amplifier upgrade', 11, 9),
  ('1A6D-1263000109', 'SalesOrder', '80000001-1260000001', 'Detail and inspection', 11, 10),
  ('1A6E-1263000110', 'SalesOrder', '80000002-1260000002', 'Remote start and security', 14, 11),
  ('2A6E-1262000110', 'Estimate', '80000002-1260000002', 'Remote start and security', 7, 11),
  ('1A70-1263000112', 'SalesOrder', '80000004-1260000004', 'Component speakers front', 16, 13),
  ('3A70-1264000112', 'Invoice', '80000004-1260000004', 'Component speakers front', 17, 13),
  ('1A71-1263000113', 'SalesOrder', '80000005-1260000005', 'Subwoofer enclosure', 17, 14),
  ('2A71-1262000113', 'Estimate', '80000005-1260000005', 'Subwoofer enclosure', 10, 14),
  ('1A72-1263000114', 'SalesOrder', '80000006-1260000006', 'Window tint', 17, 15),
  ('1A73-1263000115', 'SalesOrder', '80000007-1260000007', 'LED light bar', 22, 16),
  ('1A74-1263000116', 'SalesOrder', '80000008-1260000008', 'Backup sensors', 23, 17),
  ('2A74-1262000116', 'Estimate', '80000008-1260000008', 'Backup sensors', 16, 17),
  ('1A76-1263000118', 'SalesOrder', '80000001-1260000001', 'Amplifier upgrade', 25, 19),
  ('1BF4-1263000500', 'SalesOrder', '80000040-1260000040', 'Subwoofer enclosure', 0, 20),
  ('1BF5-1263000501', 'SalesOrder', '80000041-1260000041', 'Window tint', 3, 21),
  ('2BF5-1262000501', 'Estimate', '80000041-1260000041', 'Window tint', -4, 21),
  ('1BF6-1263000502', 'SalesOrder', '80000042-1260000042', 'LED light bar', 6, 22),
  ('1BF7-1263000503', 'SalesOrder', '80000043-1260000043', 'Backup sensors', 9, 23),
  ('1BF8-1263000504', 'SalesOrder', '80000040-1260000040', 'Dash camera', 12, 24),
  ('2BF8-1262000504', 'Estimate', '80000040-1260000040', 'Dash camera', 5, 24),
  ('3BF8-1264000504', 'Invoice', '80000040-1260000040', 'Dash camera', 13, 24),
  ('1BF9-1263000505', 'SalesOrder', '80000041-1260000041', 'Amplifier upgrade', 15, 25),
  ('1BFA-1263000506', 'SalesOrder', '80000042-1260000042', 'Detail and inspection', 18, 26),
  ('1BFB-1263000507', 'SalesOrder', '80000043-1260000043', 'Remote start and security', 1, 27),
  ('2BFB-1262000507', 'Estimate', '80000043-1260000043', 'Remote start and security', -6, 27),
  ('1BFC-1263000508', 'SalesOrder', '80000040-1260000040', 'Head unit and rear camera', 4, 28),
  ('1BFD-1263000509', 'SalesOrder', '80000041-1260000041', 'Component speakers front', 7, 29),
  ('3BFD-1264000509', 'Invoice', '80000041-1260000041', 'Component speakers front', 8, 29);

-- Generated: a third each of estimates, work orders and invoices of the
-- generated customers, one every few hours over the last ninety days.
CREATE TABLE seed_subjects (i INTEGER PRIMARY KEY, subject TEXT);
INSERT INTO seed_subjects VALUES (0, 'Remote start and security'), (1, 'Head unit and rear camera'),
  (2, 'Component speakers front'), (3, 'Subwoofer enclosure'), (4, 'Window tint'), (5, 'LED light bar'),
  (6, 'Backup sensors'), (7, 'Dash camera'), (8, 'Amplifier upgrade'), (9, 'Detail and inspection');
INSERT INTO seed_txns (txn_id, txn_type, customer_list_id, subject, day, seq)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 209)
  SELECT printf('%X-129%07d', 40960 + n.i, n.i), CASE n.i % 3 WHEN 0 THEN 'Estimate' WHEN 1 THEN 'SalesOrder'
         ELSE 'Invoice' END, printf('8%07X-127%07d', 4096 + (n.i * 7) % 320, (n.i * 7) % 320), s.subject,
         -76 + n.i * 90 / 210, 1000 + n.i
  FROM n JOIN seed_subjects s ON s.i = n.i % 10;
DROP TABLE seed_subjects;

INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, class_list_id, terms_list_id,
                  sales_rep_list_id, item_sales_tax_list_id, customer_msg_list_id, po_number, due_date, memo,
                  sales_tax_percentage, time_created, time_modified, edit_sequence)
  SELECT t.txn_id, t.txn_type, 4000 + t.rowid,
         printf('%d', CASE t.txn_type WHEN 'Estimate' THEN 2000 WHEN 'SalesOrder' THEN 6000 ELSE 11000 END + t.rowid),
         date(b.d, printf('%+d days', t.day)), t.customer_list_id,
         CASE WHEN t.subject IN ('Remote start and security', 'Backup sensors') THEN '800000A3-1250000703'
              WHEN t.subject = 'Detail and inspection' THEN '800000A5-1250000705' ELSE '800000A2-1250000702' END,
         c.terms_list_id, c.sales_rep_list_id, c.item_sales_tax_list_id, '80000051-1250000201', '',
         CASE WHEN t.txn_type = 'Invoice' THEN date(b.d, printf('%+d days', t.day + 15)) END, t.subject,
         CASE WHEN c.sales_tax_code_list_id = '80000001-1250000001' THEN 7.25 ELSE 0 END,
         date(b.d, printf('%+d days', t.day)) || 'T09:00:00', date(b.d, printf('%+d days', t.day)) || 'T09:00:00',
         printf('%d', 1700000000 + t.rowid)
  FROM seed_txns t JOIN customers c ON c.list_id = t.customer_list_id, seed_base b;

-- The shop's customers collect their cars: work orders and invoices go by
-- customer pickup.
UPDATE txns SET ship_method_list_id = '80000081-1250000501' WHERE txn_type IN ('SalesOrder', 'Invoice');

INSERT INTO txn_lines (txn_id, position, txn_line_id, item_list_id, description, quantity, rate_cents, amount_cents,
                       sales_tax_code_list_id)
  SELECT t.txn_id, j.position, printf('%s-%d', t.txn_id, j.position + 1), i.list_id, i.sales_desc, j.quantity,
         i.sales_price_cents, CAST(round(i.sales_price_cents * j.quantity) AS INTEGER), i.sales_tax_code_list_id
  FROM seed_txns t JOIN seed_job_lines j ON j.subject = t.subject JOIN items i ON i.list_id = j.item_list_id;

UPDATE txns SET
  subtotal_cents = (SELECT COALESCE(sum(amount_cents), 0) FROM txn_lines l WHERE l.txn_id = txns.txn_id),
  sales_tax_total_cents = CAST(round((SELECT COALESCE(sum(amount_cents), 0) FROM txn_lines l
                                      WHERE l.txn_id = txns.txn_id AND l.sales_tax_code_list_id = '80000001-1250000001')
                                     * sales_tax_percentage / 100) AS INTEGER);

INSERT INTO txn_links VALUES
('2A65-1262000101', '1A65-1263000101'), ('1A66-1263000102', '3A66-1264000102'), ('2A68-1262000104', '1A68-1263000104'), ('2A6B-1262000107', '1A6B-1263000107'), ('1A6B-1263000107', '3A6B-1264000107'), ('2A6E-1262000110', '1A6E-1263000110'), ('1A70-1263000112', '3A70-1264000112'), ('2A71-1262000113', '1A71-1263000113'), ('2A74-1262000116', '1A74-1263000116'), ('2BF5-1262000501', '1BF5-1263000501'), ('2BF8-1262000504', '1BF8-1263000504'), ('1BF8-1263000504', '3BF8-1264000504'), ('2BFB-1262000507', '1BFB-1263000507'), ('1BFD-1263000509', '3BFD-1264000509');

-- Payments: every invoice older than two weeks is paid in full, the others
-- half of the time in part; the method is the customer's preferred one.
INSERT INTO payments (txn_id, txn_number, customer_list_id, txn_date, ref_number, total_amount_cents,
                      payment_method_list_id, memo, time_created, time_modified, edit_sequence)
  SELECT 'P' || substr(t.txn_id, 2), 9000 + t.txn_number, t.customer_list_id, date(t.txn_date, '+3 days'),
         printf('%d', 500 + t.txn_number),
         CASE WHEN t.txn_date < date('now', 'localtime', '-14 days') THEN t.subtotal_cents + t.sales_tax_total_cents
              ELSE (t.subtotal_cents + t.sales_tax_total_cents) / 2 END,
         COALESCE(c.payment_method_list_id, '80000062-1250000302'), '', date(t.txn_date, '+3 days') || 'T12:00:00',
         date(t.txn_date, '+3 days') || 'T12:00:00', t.edit_sequence
  FROM txns t JOIN customers c ON c.list_id = t.customer_list_id
  WHERE t.txn_type = 'Invoice' AND (t.txn_date < date('now', 'localtime', '-14 days') OR t.txn_number % 2 = 0)
    AND t.txn_date <= date('now', 'localtime', '-3 days');
INSERT INTO payment_applications (payment_txn_id, position, invoice_txn_id, amount_cents)
  SELECT p.txn_id, 0, t.txn_id, p.total_amount_cents
  FROM payments p JOIN txns t ON 'P' || substr(t.txn_id, 2) = p.txn_id;

-- A customer's balance: what its invoices (and its jobs' invoices) still owe.
UPDATE customers SET balance_cents = (
  SELECT COALESCE(sum(t.subtotal_cents + t.sales_tax_total_cents
                      - COALESCE((SELECT sum(a.amount_cents) FROM payment_applications a
                                  WHERE a.invoice_txn_id = t.txn_id), 0)), 0)
  FROM txns t WHERE t.txn_type = 'Invoice' AND t.customer_list_id = customers.list_id);

-- What the open sales orders (neither closed by hand nor invoiced) hold of
-- each stock item.
UPDATE items SET quantity_on_sales_order = (
  SELECT COALESCE(sum(l.quantity), 0) FROM txn_lines l JOIN txns t ON t.txn_id = l.txn_id
  WHERE l.item_list_id = items.list_id AND t.txn_type = 'SalesOrder' AND t.is_manually_closed = 0
    AND NOT EXISTS (SELECT 1 FROM txn_links k JOIN txns i ON i.txn_id = k.to_txn_id
                    WHERE k.from_txn_id = t.txn_id AND i.txn_type = 'Invoice'))
WHERE kind IN ('Inventory', 'InventoryAssembly');

DROP TABLE seed_txns;
DROP TABLE seed_job_lines;
DROP TABLE seed_base;
