-- Customers and jobs: those the scheduling service's appointments name (both
-- sample shops), then some three hundred generated customers, a third of them
-- with a job.

INSERT INTO customers (list_id, name, full_name, company_name, first_name, last_name, salutation, phone, alt_phone,
                       email, bill_addr1, bill_addr2, bill_city, bill_state, bill_postal_code, bill_country,
                       card_number, card_exp_month, card_exp_year, card_name, card_address, card_postal_code,
                       customer_type_list_id, terms_list_id, sales_rep_list_id, sales_tax_code_list_id,
                       item_sales_tax_list_id, payment_method_list_id, price_level_list_id, account_number,
                       notes, time_created, time_modified, edit_sequence) VALUES
  ('80000001-1260000001', 'Hollis, Grant', 'Hollis, Grant', '', 'Grant', 'Hollis', 'Mr.', '(217) 555-0198', '',
   'grant.hollis@example.com', 'Grant Hollis', '418 Elm Street', 'Springfield', 'IL', '62702', 'US',
   '4111111111111111', 8, 2031, 'Grant Hollis', '418 Elm Street', '62702', '80000071-1250000401',
   '80000021-1250000101', '80000041-1262001301', '80000001-1250000001', '80000E04-1251000004',
   '80000063-1250000303', NULL, 'C-1001', 'Prefers Saturday appointments', '2016-03-14T10:12:00',
   '2023-05-02T16:40:00', '1683045600'),
  ('80000002-1260000002', 'Okonkwo, Adaeze', 'Okonkwo, Adaeze', '', 'Adaeze', 'Okonkwo', 'Ms.', '(217) 555-0114',
   '(217) 555-0115', 'adaeze.o@example.com', 'Adaeze Okonkwo', '77 Lakeview Court', 'Chatham', 'IL', '62629', 'US',
   '', NULL, NULL, '', '', '', '80000071-1250000401', '80000021-1250000101', '80000042-1262001302',
   '80000001-1250000001', '80000E04-1251000004', '80000062-1250000302', NULL, 'C-1002', '',
   '2016-05-02T11:30:00', '2022-11-19T09:05:00', '1668848700'),
  ('80000003-1260000003', 'Brightwater Realty', 'Brightwater Realty', 'Brightwater Realty', 'Helen', 'Marsh', '',
   '(217) 555-0170', '', 'fleet@brightwater.example', 'Brightwater Realty', '2200 S 6th Street', 'Springfield', 'IL',
   '62703', 'US', '5555555555554444', 11, 2030, 'Helen Marsh', '2200 S 6th Street', '62703', '80000073-1250000403',
   '80000023-1250000103', '80000041-1262001301', '80000001-1250000001', '80000E04-1251000004',
   '80000064-1250000304', '80000092-1250000602', 'C-1003', 'Fleet of agent cars; invoice monthly',
   '2017-01-09T14:00:00', '2023-02-01T08:30:00', '1675240200'),
  ('80000004-1260000004', 'Delgado, Marco', 'Delgado, Marco', '', 'Marco', 'Delgado', 'Mr.', '(217) 555-0131', '',
   'mdelgado@example.com', 'Marco Delgado', '9 Cedar Lane', 'Rochester', 'IL', '62563', 'US', '', NULL, NULL, '',
   '', '', '80000074-1250000404', '80000021-1250000101', '80000042-1262001302', '80000001-1250000001',
   '80000E04-1251000004', '80000061-1250000301', NULL, 'C-1004', '', '2018-07-21T09:45:00', '2018-07-21T09:45:00',
   '1532166300'),
  ('80000005-1260000005', 'Pruitt Landscaping', 'Pruitt Landscaping', 'Pruitt Landscaping', 'Dale', 'Pruitt', '',
   '(217) 555-0166', '(217) 555-0167', 'office@pruittlandscaping.example', 'Pruitt Landscaping', 'Route 4, Box 12',
   'Auburn', 'IL', '62615', 'US', '', NULL, NULL, '', '', '', '80000073-1250000403', '80000022-1250000102',
   '80000041-1262001301', '80000001-1250000001', '80000E04-1251000004', '80000062-1250000302',
   '80000092-1250000602', 'C-1005', 'Three trucks; tint and lighting', '2018-09-04T13:20:00',
   '2023-03-30T10:10:00', '1680171000'),
  ('80000006-1260000006', 'Nakamura, Yuki', 'Nakamura, Yuki', '', 'Yuki', 'Nakamura', 'Ms.', '(217) 555-0121', '',
   'yuki.n@example.com', 'Yuki Nakamura', '1204 Wiggins Avenue', 'Springfield', 'IL', '62704', 'US',
   '378282246310005', 3, 2029, 'Yuki Nakamura', '1204 Wiggins Avenue', '62704', '80000071-1250000401',
   '80000021-1250000101', '80000042-1262001302', '80000001-1250000001', '80000E04-1251000004',
   '80000065-1250000305', NULL, 'C-1006', '', '2019-02-11T15:00:00', '2019-02-11T15:00:00', '1549897200'),
  ('80000007-1260000007', 'Sorensen & Daughters "Auto"', 'Sorensen & Daughters "Auto"',
   'Sorensen & Daughters "Auto" <Used Cars>', 'Erik', 'Sorensen', '', '(217) 555-0188', '',
   'erik@sorensen-auto.example', 'Sorensen & Daughters Auto', '3501 Peoria Road', 'Springfield', 'IL', '62702',
   'US', '', NULL, NULL, '', '', '', '80000072-1250000402', '80000023-1250000103', '80000041-1262001301',
   '80000002-1250000002', '80000E03-1251000003', '80000062-1250000302', '80000091-1250000601', 'D-2001',
   'Dealer: resale certificate on file', '2016-08-30T10:00:00', '2023-04-12T11:11:00', '1681297860'),
  ('80000008-1260000008', 'Whitfield Motors', 'Whitfield Motors', 'Whitfield Motors', 'Ann', 'Whitfield', '',
   '(217) 555-0155', '', 'service@whitfieldmotors.example', 'Whitfield Motors', '800 N Dirksen Parkway',
   'Springfield', 'IL', '62702', 'US', '', NULL, NULL, '', '', '', '80000072-1250000402', '80000023-1250000103',
   '80000042-1262001302', '80000002-1250000002', '80000E03-1251000003', '80000062-1250000302',
   '80000091-1250000601', 'D-2002', 'Lot vehicles: bill with stock number', '2016-10-03T08:15:00',
   '2022-12-05T14:00:00', '1670248800'),
  ('80000009-1260000009', 'O''Malley, Siobhan', 'O''Malley, Siobhan', '', 'Siobhan', 'O''Malley', 'Ms.',
   '(217) 555-0109', '', 'siobhan@example.com', 'Siobhan O''Malley', '61 Bunn Park Drive', 'Springfield', 'IL',
   '62703', 'US', '6011111111111117', 12, 2032, 'Siobhan O''Malley', '61 Bunn Park Drive', '62703',
   '80000071-1250000401', '80000021-1250000101', '80000041-1262001301', '80000001-1250000001',
   '80000E04-1251000004', '80000066-1250000306', NULL, 'C-1009', 'Imported right-hand-drive vehicle',
   '2020-06-16T12:00:00', '2020-06-16T12:00:00', '1592308800'),
  ('80000040-1260000040', 'Lindqvist, Per', 'Lindqvist, Per', '', 'Per', 'Lindqvist', 'Mr.', '(555) 733-0410', '',
   'per.l@example.com', 'Per Lindqvist', '15 North Shore Road', 'Northside', 'IL', '62650', 'US', '', NULL, NULL,
   '', '', '', '80000071-1250000401', '80000021-1250000101', NULL, '80000001-1250000001', '80000E04-1251000004',
   '80000061-1250000301', NULL, 'N-0040', '', '2019-04-01T09:00:00', '2019-04-01T09:00:00', '1554109200'),
  ('80000041-1260000041', 'Castellano Catering', 'Castellano Catering', 'Castellano Catering', 'Rosa',
   'Castellano', '', '(555) 733-0411', '', 'rosa@castellano.example', 'Castellano Catering', '400 Market Street',
   'Northside', 'IL', '62650', 'US', '', NULL, NULL, '', '', '', '80000073-1250000403', '80000023-1250000103', NULL,
   '80000001-1250000001', '80000E04-1251000004', '80000062-1250000302', '80000092-1250000602', 'N-0041', '',
   '2019-05-20T09:00:00', '2019-05-20T09:00:00', '1558342800'),
  ('80000042-1260000042', 'Ferreira, Joao', 'Ferreira, Joao', '', 'Joao', 'Ferreira', 'Mr.', '(555) 733-0412', '',
   'joao.f@example.com', 'Joao Ferreira', '72 Mill Road', 'Northside', 'IL', '62651', 'US', '', NULL, NULL, '', '',
   '', '80000071-1250000401', '80000021-1250000101', NULL, '80000001-1250000001', '80000E04-1251000004',
   '80000063-1250000303', NULL, 'N-0042', '', '2020-01-08T09:00:00', '2020-01-08T09:00:00', '1578474000'),
  ('80000043-1260000043', 'Abernathy, Claire', 'Abernathy, Claire', '', 'Claire', 'Abernathy', 'Dr.',
   '(555) 733-0413', '', 'claire.a@example.com', 'Claire Abernathy', '3 Orchard Hill', 'Northside', 'IL', '62651',
   'US', '', NULL, NULL, '', '', '', '80000074-1250000404', '80000021-1250000101', NULL, '80000001-1250000001',
   '80000E04-1251000004', '80000064-1250000304', NULL, 'N-0043', '', '2021-03-15T09:00:00', '2021-03-15T09:00:00',
   '1615798800');

-- Jobs of the fleet and dealer customers.
INSERT INTO customers (list_id, name, full_name, parent_list_id, sublevel, company_name, first_name, last_name,
                       phone, bill_addr1, bill_addr2, bill_city, bill_state, bill_postal_code, bill_country,
                       customer_type_list_id, terms_list_id, sales_rep_list_id, sales_tax_code_list_id,
                       item_sales_tax_list_id, time_created, time_modified, edit_sequence)
  SELECT job.list_id, job.name, p.full_name || ':' || job.name, p.list_id, 1, p.company_name, p.first_name,
         p.last_name, p.phone, p.bill_addr1, p.bill_addr2, p.bill_city, p.bill_state, p.bill_postal_code,
         p.bill_country, p.customer_type_list_id, p.terms_list_id, p.sales_rep_list_id, p.sales_tax_code_list_id,
         p.item_sales_tax_list_id, '2021-06-01T09:00:00', '2021-06-01T09:00:00', '1622538000'
  FROM (SELECT '80000003-1260000101' AS list_id, '80000003-1260000003' AS parent, 'Agent cars 2023' AS name
        UNION ALL SELECT '80000005-1260000102', '80000005-1260000005', 'Truck 2 lighting'
        UNION ALL SELECT '80000008-1260000103', '80000008-1260000008', 'Used lot prep') AS job
  JOIN customers p ON p.list_id = job.parent;

-- Generated customers: last name, first name from two lists of twenty, with
-- addresses and telephone numbers of the area; every ninth one inactive, every
-- third one with a job.
CREATE TABLE seed_last_names (i INTEGER PRIMARY KEY, name TEXT);
INSERT INTO seed_last_names VALUES (0, 'Adams'), (1, 'Baker'), (2, 'Chen'), (3, 'Dawson'), (4, 'Ellis'),
  (5, 'Fischer'), (6, 'Garcia'), (7, 'Hughes'), (8, 'Ivanov'), (9, 'Jackson'), (10, 'Kowalski'), (11, 'Lopez'),
  (12, 'Morgan'), (13, 'Novak'), (14, 'Osei'), (15, 'Patel'), (16, 'Quinn'), (17, 'Reyes'), (18, 'Schultz'),
  (19, 'Turner');
CREATE TABLE seed_first_names (i INTEGER PRIMARY KEY, name TEXT);
INSERT INTO seed_first_names VALUES (0, 'Aaron'), (1, 'Bianca'), (2, 'Caleb'), (3, 'Diana'), (4, 'Ethan'),
  (5, 'Fatima'), (6, 'Gavin'), (7, 'Hannah'), (8, 'Isaac'), (9, 'Julia'), (10, 'Kevin'), (11, 'Leah'),
  (12, 'Mason'), (13, 'Nora'), (14, 'Owen'), (15, 'Paige');
CREATE TABLE seed_streets (i INTEGER PRIMARY KEY, name TEXT);
INSERT INTO seed_streets VALUES (0, 'Monroe Street'), (1, 'Walnut Street'), (2, 'Chatham Road'),
  (3, 'Stevenson Drive'), (4, 'Outer Park Drive'), (5, 'Jefferson Street'), (6, 'MacArthur Boulevard');
INSERT INTO customers (list_id, name, full_name, is_active, first_name, last_name, phone, email, bill_addr1,
                       bill_addr2, bill_city, bill_state, bill_postal_code, bill_country, customer_type_list_id,
                       terms_list_id, sales_rep_list_id, sales_tax_code_list_id, item_sales_tax_list_id,
                       payment_method_list_id, account_number, time_created, time_modified, edit_sequence)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 319)
  SELECT printf('8%07X-127%07d', 4096 + n.i, n.i), l.name || ', ' || f.name, l.name || ', ' || f.name,
         CASE WHEN n.i % 9 = 8 THEN 0 ELSE 1 END, f.name, l.name, printf('(217) 555-%04d', 2000 + n.i),
         lower(f.name || '.' || l.name) || '@example.com', f.name || ' ' || l.name,
         printf('%d %s', 100 + (n.i * 37) % 3900, s.name),
         CASE n.i % 4 WHEN 0 THEN 'Chatham' ELSE 'Springfield' END, 'IL', printf('627%02d', 1 + n.i % 12), 'US',
         printf('80000%03d-12500004%02d', 71 + n.i % 4, 1 + n.i % 4), '80000021-1250000101',
         CASE WHEN n.i % 2 = 0 THEN '80000041-1262001301' ELSE '80000042-1262001302' END, '80000001-1250000001',
         '80000E04-1251000004', printf('800000%02d-12500003%02d', 61 + n.i % 6, 1 + n.i % 6),
         printf('G-%04d', n.i + 1), printf('2022-%02d-%02dT10:00:00', 1 + n.i % 12, 1 + n.i % 28),
         printf('2022-%02d-%02dT10:00:00', 1 + n.i % 12, 1 + n.i % 28), printf('%d', 1641031200 + n.i * 86400)
  FROM n
  JOIN seed_last_names l ON l.i = n.i % 20
  JOIN seed_first_names f ON f.i = n.i / 20
  JOIN seed_streets s ON s.i = n.i % 7;
INSERT INTO customers (list_id, name, full_name, parent_list_id, sublevel, first_name, last_name, phone,
                       bill_addr1, bill_addr2, bill_city, bill_state, bill_postal_code, bill_country,
                       sales_tax_code_list_id, item_sales_tax_list_id, time_created, time_modified, edit_sequence)
  SELECT printf('8%07X-128%07d', 8192 + CAST(substr(c.account_number, 3) AS INTEGER), CAST(substr(c.account_number, 3)
         AS INTEGER)), 'Second vehicle', c.full_name || ':Second vehicle', c.list_id, 1, c.first_name, c.last_name,
         c.phone, c.bill_addr1, c.bill_addr2, c.bill_city, c.bill_state, c.bill_postal_code, c.bill_country,
         c.sales_tax_code_list_id, c.item_sales_tax_list_id, c.time_created, c.time_modified, c.edit_sequence
  FROM customers c
  WHERE c.account_number LIKE 'G-%' AND CAST(substr(c.account_number, 3) AS INTEGER) % 3 = 0;
DROP TABLE seed_last_names;
DROP TABLE seed_first_names;
DROP TABLE seed_streets;
