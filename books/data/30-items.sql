-- Items of every kind: sales taxes, services and charges, the UPC-coded
-- products the scheduling service names, some two hundred generated stock
-- items under their category parents, and item groups.

INSERT INTO items (list_id, kind, name, full_name, is_active, sales_desc, tax_rate, tax_vendor_name,
                   time_created, time_modified, edit_sequence) VALUES
  ('80000E01-1251000001', 'SalesTax', 'IL State', 'IL State', 1, 'Illinois state sales tax', 6.25,
   'Illinois Department of Revenue', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E02-1251000002', 'SalesTax', 'Sangamon County', 'Sangamon County', 1, 'County sales tax', 1.0,
   'Illinois Department of Revenue', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E03-1251000003', 'SalesTax', 'Out of State', 'Out of State', 1, 'No sales tax collected', 0.0,
   'Illinois Department of Revenue', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800');
INSERT INTO items (list_id, kind, name, full_name, is_active, sales_desc, tax_rate, time_created, time_modified,
                   edit_sequence) VALUES
  ('80000E04-1251000004', 'SalesTaxGroup', 'Springfield', 'Springfield', 1, 'State and county sales tax', 7.25,
   '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800');
INSERT INTO item_group_lines VALUES
  ('80000E04-1251000004', 0, '80000E01-1251000001', 1), ('80000E04-1251000004', 1, '80000E02-1251000002', 1);

INSERT INTO items (list_id, kind, name, full_name, is_active, sales_desc, sales_price_cents, price_percent,
                   sales_tax_code_list_id, time_created, time_modified, edit_sequence) VALUES
  ('80000E11-1251000011', 'Service', 'Labor', 'Labor', 1, 'Installation labor, per hour', 8500, NULL,
   '80000002-1250000002', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E12-1251000012', 'Service', 'Remote Start Install', 'Remote Start Install', 1,
   'Remote start installation with bypass module', 19900, NULL, '80000002-1250000002', '2015-03-02T09:00:00',
   '2015-03-02T09:00:00', '1425286800'),
  ('80000E13-1251000013', 'Service', 'Head Unit Install', 'Head Unit Install', 1,
   'Head unit installation with dash kit and harness', 9900, NULL, '80000002-1250000002', '2015-03-02T09:00:00',
   '2015-03-02T09:00:00', '1425286800'),
  ('80000E14-1251000014', 'Service', 'Window Tint', 'Window Tint', 1, 'Window film, per window', 4500, NULL,
   '80000002-1250000002', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E15-1251000015', 'Service', 'Detail', 'Detail', 1, 'Interior detail', 12500, NULL,
   '80000002-1250000002', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E16-1251000016', 'Service', 'Old Labor Rate', 'Old Labor Rate', 0, 'Installation labor (2015 rate)',
   6500, NULL, '80000002-1250000002', '2015-03-02T09:00:00', '2018-01-02T09:00:00', '1514883600'),
  ('80000E21-1251000021', 'OtherCharge', 'Shop Supplies', 'Shop Supplies', 1, 'Connectors, loom and tape', 1495,
   NULL, '80000001-1250000001', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E22-1251000022', 'NonInventory', 'Special Order Part', 'Special Order Part', 1,
   'Special order part, see memo', 0, NULL, '80000001-1250000001', '2015-03-02T09:00:00', '2015-03-02T09:00:00',
   '1425286800'),
  ('80000E23-1251000023', 'Subtotal', 'Subtotal', 'Subtotal', 1, 'Subtotal', NULL, NULL, NULL,
   '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E24-1251000024', 'Discount', 'Loyalty Discount', 'Loyalty Discount', 1, 'Returning customer discount',
   NULL, 10, '80000001-1250000001', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E25-1251000025', 'Payment', 'Deposit', 'Deposit', 1, 'Deposit received', NULL, NULL, NULL,
   '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'),
  ('80000E26-1251000026', 'FixedAsset', 'Tint Plotter', 'Tint Plotter', 1, 'Film cutting plotter', NULL, NULL,
   NULL, '2016-05-10T09:00:00', '2016-05-10T09:00:00', '1462870800'),
  ('80000E27-1251000027', 'InventoryAssembly', 'Remote Start Kit', 'Remote Start Kit', 1,
   'Remote start with bypass module and harness', 24900, NULL, '80000001-1250000001', '2015-03-02T09:00:00',
   '2015-03-02T09:00:00', '1425286800');

-- Category parents of the stock items.
CREATE TABLE seed_categories (position INTEGER PRIMARY KEY, name TEXT, base_cents INTEGER, upc_prefix TEXT);
INSERT INTO seed_categories VALUES
  (1, 'Head Units', 14900, '0123'), (2, 'Speakers', 6900, '0361'), (3, 'Amplifiers', 17900, '0425'),
  (4, 'Subwoofers', 12900, '0727'), (5, 'Remote Starts', 15900, '0885'), (6, 'Security', 19900, '0978'),
  (7, 'Cameras', 8900, '0810'), (8, 'Lighting', 9900, '0842'), (9, 'Wiring', 2900, '0600'),
  (10, 'Accessories', 1900, '0750');
INSERT INTO items (list_id, kind, name, full_name, is_active, sales_desc, sales_tax_code_list_id, time_created,
                   time_modified, edit_sequence)
  SELECT printf('80000C%02X-1252000%03d', position, position), 'Inventory', name, name, 1, name,
         '80000001-1250000001', '2015-03-02T09:00:00', '2015-03-02T09:00:00', '1425286800'
  FROM seed_categories;

-- The products the scheduling service knows by UPC (both sample shops).
CREATE TABLE seed_upc_items (list_id TEXT, category INTEGER, name TEXT, description TEXT, price_cents INTEGER,
                             cost_cents INTEGER, on_hand INTEGER, upc TEXT);
INSERT INTO seed_upc_items VALUES
  ('80000101-1263104401', 1, 'DDX-7700', 'Double-DIN navigation receiver', 54900, 33800, 6, '012345678905'),
  ('80000102-1263104402', 7, 'RC-210', 'Rear camera with guide lines', 8900, 4100, 14, '036000291452'),
  ('80000103-1263104403', 2, 'CS-65C', '6.5 inch component speakers', 22900, 12600, 9, '725272730706'),
  ('80000104-1263104404', 5, 'RS-2W', 'Two-way remote start with pager', 32900, 18400, 5, '042100005264'),
  ('80000105-1263104405', 3, 'AMP-5CH', '5-channel amplifier', 44900, 26100, 3, '885909950805'),
  ('80000201-1264100001', 1, 'DDX-7700 Demo', 'Double-DIN navigation receiver, display unit', 44900, 33800, 1,
   '012345678905'),
  ('80000202-1264100002', 8, 'LB-30', '30 inch LED light bar', 18900, 9700, 8, '097855072418'),
  ('80000203-1264100003', 7, 'DC-2CH', 'Two-channel dash camera', 19900, 11200, 4, '810003630112');
INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, is_active, sales_desc,
                   sales_price_cents, purchase_desc, purchase_cost_cents, quantity_on_hand, quantity_on_order,
                   quantity_on_sales_order, reorder_point, sales_tax_code_list_id, time_created, time_modified,
                   edit_sequence)
  SELECT u.list_id, 'Inventory', u.name, c.name || ':' || u.name, printf('80000C%02X-1252000%03d', c.position,
         c.position), 1, 1, u.description, u.price_cents, u.description, u.cost_cents, u.on_hand, 2, 1, 2,
         '80000001-1250000001', '2017-04-03T10:00:00', '2017-04-03T10:00:00', '1491213600'
  FROM seed_upc_items u JOIN seed_categories c ON c.position = u.category;
INSERT INTO item_data_ext (list_id, owner_id, name, value)
  SELECT list_id, '0', 'UPC', upc FROM seed_upc_items;
INSERT INTO item_data_ext (list_id, owner_id, name, value)
  SELECT list_id, '0', 'Manufacturer', CASE category WHEN 1 THEN 'Korvane Audio' WHEN 2 THEN 'Linemark'
         WHEN 3 THEN 'Linemark' WHEN 5 THEN 'Startwell' ELSE 'Ostrova' END FROM seed_upc_items;

-- Generated stock items: twenty-four per category, every sixth one inactive.
INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, is_active, sales_desc,
                   sales_price_cents, purchase_desc, purchase_cost_cents, quantity_on_hand, quantity_on_order,
                   quantity_on_sales_order, reorder_point, sales_tax_code_list_id, time_created, time_modified,
                   edit_sequence)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24)
  SELECT printf('8000%02X%02X-1253%06d', c.position, n.i, c.position * 100 + n.i), 'Inventory',
         printf('%s-%03d', upper(substr(c.name, 1, 3)), n.i * 10),
         c.name || ':' || printf('%s-%03d', upper(substr(c.name, 1, 3)), n.i * 10),
         printf('80000C%02X-1252000%03d', c.position, c.position), 1, CASE WHEN n.i % 6 = 0 THEN 0 ELSE 1 END,
         c.name || ' model ' || (n.i * 10), c.base_cents + n.i * 1000, c.name || ' model ' || (n.i * 10),
         (c.base_cents + n.i * 1000) * 55 / 100, (n.i * 7 + c.position) % 13, n.i % 3, n.i % 2, 2,
         '80000001-1250000001', '2018-02-05T10:00:00', '2018-02-05T10:00:00', '1517824800'
  FROM seed_categories c, n;
INSERT INTO item_data_ext (list_id, owner_id, name, value)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24)
  SELECT printf('8000%02X%02X-1253%06d', c.position, n.i, c.position * 100 + n.i), '0', 'UPC',
         printf('%s%06d%02d', c.upc_prefix, 400000 + c.position * 1000 + n.i, (c.position * 7 + n.i) % 100)
  FROM seed_categories c, n;
-- An extension the shop did not make (another owner): never read as one of its fields.
INSERT INTO item_data_ext VALUES ('80000101-1263104401', '{5A0F1E22-3C1B-4D47-9A08-2B7C1E0A4F11}', 'SyncState', 'A1');

-- Item groups: bundles the shop sells as one.
INSERT INTO items (list_id, kind, name, full_name, is_active, sales_desc, time_created, time_modified,
                   edit_sequence) VALUES
  ('80000E31-1251000031', 'Group', 'Remote Start Package', 'Remote Start Package', 1,
   'Two-way remote start installed', '2017-04-03T10:00:00', '2017-04-03T10:00:00', '1491213600'),
  ('80000E32-1251000032', 'Group', 'Head Unit Package', 'Head Unit Package', 1,
   'Navigation receiver with camera, installed', '2017-04-03T10:00:00', '2017-04-03T10:00:00', '1491213600'),
  ('80000E33-1251000033', 'Group', 'Tint Package', 'Tint Package', 1, 'Rear glass and back doors',
   '2017-04-03T10:00:00', '2017-04-03T10:00:00', '1491213600');
INSERT INTO item_group_lines VALUES
  ('80000E31-1251000031', 0, '80000104-1263104404', 1), ('80000E31-1251000031', 1, '80000E12-1251000012', 1),
  ('80000E31-1251000031', 2, '80000E21-1251000021', 1),
  ('80000E32-1251000032', 0, '80000101-1263104401', 1), ('80000E32-1251000032', 1, '80000102-1263104402', 1),
  ('80000E32-1251000032', 2, '80000E13-1251000013', 1), ('80000E32-1251000032', 3, '80000E11-1251000011', 2),
  ('80000E33-1251000033', 0, '80000E14-1251000014', 3);

DROP TABLE seed_upc_items;
DROP TABLE seed_categories;

-- Sub-items listed before their parents: a service under a stock category
-- (the answer lists services first), and a film parent whose sub-item row
-- comes first in the file.
INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, is_active, sales_desc,
                   sales_price_cents, sales_tax_code_list_id, time_created, time_modified, edit_sequence) VALUES
  ('80000E41-1251000041', 'Service', 'Programming', 'Remote Starts:Programming', '80000C05-1252000005', 1, 1,
   'Remote start programming and pairing', 4900, '80000002-1250000002', '2019-06-03T10:00:00',
   '2019-06-03T10:00:00', '1559556000');
INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, is_active, sales_desc,
                   sales_price_cents, purchase_desc, purchase_cost_cents, quantity_on_hand, quantity_on_order,
                   quantity_on_sales_order, reorder_point, sales_tax_code_list_id, time_created, time_modified,
                   edit_sequence) VALUES
  ('80000E43-1251000043', 'Inventory', 'Ceramic 35', 'Tint Film:Ceramic 35', '80000E42-1251000042', 1, 1,
   'Ceramic window film, 35 percent, per foot', 1200, 'Ceramic film roll', 640, 150, 0, 0, 50,
   '80000001-1250000001', '2019-06-03T10:00:00', '2019-06-03T10:00:00', '1559556000'),
  ('80000E42-1251000042', 'Inventory', 'Tint Film', 'Tint Film', NULL, 0, 1, 'Window film', 0, 'Window film', 0,
   0, 0, 0, 0, '80000001-1250000001', '2019-06-03T10:00:00', '2019-06-03T10:00:00', '1559556000');
INSERT INTO item_data_ext (list_id, owner_id, name, value) VALUES ('80000E43-1251000043', '0', 'UPC', '856123004417');
