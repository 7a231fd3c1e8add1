-- Scheduling service of the stand-in server: per company its install bays,
-- its installers and each bay's default installers, its scheduling options
-- with label and state captions, some weeks of appointments ("scheduled
-- installs") with vehicles, installers and linked accounting transactions,
-- and the pairs of accounting item and UPC code. Company 1 is the demo
-- account's shop, company 2 the viewer's.
--
-- Every row belongs to one company; the service answers a caller only with
-- the rows of the caller's company. Date-times are days since 1899-12-30 (the
-- time of day as the fraction). The appointments lie in the weeks around the
-- day the database is built, so the demo calendar is never empty.
--
-- The file runs without its own transaction so the loader may wrap all seed
-- files in one.

CREATE TABLE install_bays (
  company_id  INTEGER NOT NULL REFERENCES companies(company_id),
  bay_id      INTEGER NOT NULL,
  position    INTEGER NOT NULL,                     -- order of the bay list
  caption     TEXT NOT NULL,
  image_index INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (company_id, bay_id)
);

-- The company's installers (the accounting package's employees); the seed
-- takes the default installers and the appointments' installers from here.
CREATE TABLE installers (
  company_id   INTEGER NOT NULL REFERENCES companies(company_id),
  employee_id  TEXT NOT NULL,
  name         TEXT NOT NULL,
  phone_number TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (company_id, employee_id)
);

-- The default installers of each bay, as the bay options last stored them:
-- the bays in the order sent, and each bay's installers in order.
CREATE TABLE bay_installers (
  company_id INTEGER NOT NULL REFERENCES companies(company_id),
  position   INTEGER NOT NULL,
  bay        INTEGER NOT NULL,
  PRIMARY KEY (company_id, position)
);
CREATE TABLE bay_installer_employees (
  company_id   INTEGER NOT NULL,
  bay_position INTEGER NOT NULL,
  position     INTEGER NOT NULL,
  employee_id  TEXT NOT NULL DEFAULT '',
  name         TEXT NOT NULL DEFAULT '',
  phone_number TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (company_id, bay_position, position),
  FOREIGN KEY (company_id, bay_position) REFERENCES bay_installers(company_id, position) ON DELETE CASCADE
);

CREATE TABLE scheduling_options (
  company_id               INTEGER PRIMARY KEY REFERENCES companies(company_id),
  start_of_week            INTEGER NOT NULL DEFAULT 0,   -- hvStartOfWeek ordinal
  work_day_start           REAL NOT NULL DEFAULT 0,
  work_day_end             REAL NOT NULL DEFAULT 0,
  sunday                   INTEGER NOT NULL DEFAULT 0,
  monday                   INTEGER NOT NULL DEFAULT 0,
  tuesday                  INTEGER NOT NULL DEFAULT 0,
  wednesday                INTEGER NOT NULL DEFAULT 0,
  thursday                 INTEGER NOT NULL DEFAULT 0,
  friday                   INTEGER NOT NULL DEFAULT 0,
  saturday                 INTEGER NOT NULL DEFAULT 0,
  invoice_paid_work_orders INTEGER NOT NULL DEFAULT 0,
  label_caption1           TEXT NOT NULL DEFAULT '',
  label_caption2           TEXT NOT NULL DEFAULT '',
  label_caption3           TEXT NOT NULL DEFAULT '',
  label_caption4           TEXT NOT NULL DEFAULT '',
  label_caption5           TEXT NOT NULL DEFAULT '',
  label_caption6           TEXT NOT NULL DEFAULT '',
  label_caption7           TEXT NOT NULL DEFAULT '',
  state_caption1           TEXT NOT NULL DEFAULT '',
  state_caption2           TEXT NOT NULL DEFAULT '',
  state_caption3           TEXT NOT NULL DEFAULT '',
  state_caption4           TEXT NOT NULL DEFAULT ''
);

-- Appointments with their vehicle (the vehicle_ columns).
CREATE TABLE scheduled_installs (
  install_id               INTEGER PRIMARY KEY AUTOINCREMENT,
  company_id               INTEGER NOT NULL REFERENCES companies(company_id),
  bays                     TEXT NOT NULL DEFAULT '',     -- bay ids joined by ","
  subject                  TEXT NOT NULL DEFAULT '',
  description              TEXT NOT NULL DEFAULT '',
  label_color              INTEGER NOT NULL DEFAULT 0,
  start_time               REAL NOT NULL DEFAULT 0,
  end_time                 REAL NOT NULL DEFAULT 0,
  all_day_event            INTEGER NOT NULL DEFAULT 0,
  reminder                 INTEGER NOT NULL DEFAULT 0,
  reminder_time            INTEGER NOT NULL DEFAULT 0,
  state                    INTEGER NOT NULL DEFAULT 0,
  notes                    TEXT NOT NULL DEFAULT '',
  work_order_id            TEXT NOT NULL DEFAULT '',
  customer_id              TEXT NOT NULL DEFAULT '',
  ro_number                TEXT NOT NULL DEFAULT '',
  vehicle_make             TEXT NOT NULL DEFAULT '',
  vehicle_model            TEXT NOT NULL DEFAULT '',
  vehicle_year             INTEGER NOT NULL DEFAULT 0,
  vehicle_body_type        TEXT NOT NULL DEFAULT '',
  vehicle_trim_level       TEXT NOT NULL DEFAULT '',
  vehicle_color            TEXT NOT NULL DEFAULT '',
  vehicle_vin_number       TEXT NOT NULL DEFAULT '',
  vehicle_odometer         TEXT NOT NULL DEFAULT '',
  vehicle_license          TEXT NOT NULL DEFAULT '',
  vehicle_notes            TEXT NOT NULL DEFAULT '',
  vehicle_right_hand_drive INTEGER NOT NULL DEFAULT 0,
  vehicle_stock_number     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX scheduled_installs_start ON scheduled_installs (company_id, start_time);
-- The searches by work order and by VIN find each id sent with one probe.
CREATE INDEX scheduled_installs_work_order ON scheduled_installs (company_id, work_order_id COLLATE NOCASE);
CREATE INDEX scheduled_installs_vin ON scheduled_installs (company_id, vehicle_vin_number COLLATE NOCASE);

-- The installers assigned to an appointment, in order.
CREATE TABLE scheduled_install_installers (
  install_id   INTEGER NOT NULL REFERENCES scheduled_installs(install_id) ON DELETE CASCADE,
  position     INTEGER NOT NULL,
  employee_id  TEXT NOT NULL DEFAULT '',
  name         TEXT NOT NULL DEFAULT '',
  phone_number TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (install_id, position)
);

-- The estimates, work orders and invoices linked to an appointment, in order.
CREATE TABLE scheduled_install_transactions (
  install_id       INTEGER NOT NULL REFERENCES scheduled_installs(install_id) ON DELETE CASCADE,
  position         INTEGER NOT NULL,
  transaction_type INTEGER NOT NULL,                 -- hvTransactionType ordinal
  transaction_id   TEXT NOT NULL,
  PRIMARY KEY (install_id, position)
);

-- Links between accounting transactions that the transaction editor made
-- (AddLinkedTransaction): the transaction edited and the one linked to it.
CREATE TABLE transaction_links (
  company_id     INTEGER NOT NULL REFERENCES companies(company_id),
  from_type      INTEGER NOT NULL,
  from_id        TEXT NOT NULL COLLATE NOCASE,
  to_type        INTEGER NOT NULL,
  to_id          TEXT NOT NULL COLLATE NOCASE,
  PRIMARY KEY (company_id, from_id, to_id)
);

-- Accounting inventory items and their UPC codes, as last sent.
CREATE TABLE product_upcs (
  company_id INTEGER NOT NULL REFERENCES companies(company_id),
  position   INTEGER NOT NULL,
  product_id TEXT NOT NULL,
  upc        TEXT NOT NULL,
  PRIMARY KEY (company_id, position)
);
CREATE INDEX product_upcs_upc ON product_upcs (company_id, upc);

-- The numbers the weekly market-research report's identifiers map to: one
-- per identifier and company, never changed once given.
CREATE TABLE id_numbers (
  company_id INTEGER NOT NULL REFERENCES companies(company_id),
  identifier TEXT NOT NULL,
  number     INTEGER NOT NULL,
  PRIMARY KEY (company_id, identifier),
  UNIQUE (company_id, number)
);

-- Every weekly report a company submitted; the latest is also the company's
-- last_npd_submission.
CREATE TABLE npd_submissions (
  company_id   INTEGER NOT NULL REFERENCES companies(company_id),
  submitted_at TEXT NOT NULL                         -- "yyyy-mm-dd hh:nn:ss", local time
);

-- ---- the two companies: 1 Demo Mobile Electronics, 2 Northside Car Audio ----------

INSERT INTO install_bays (company_id, bay_id, position, caption, image_index) VALUES
  (1, 1, 0, 'Bay 1 - Audio', 1),
  (1, 2, 1, 'Bay 2 - Audio', 1),
  (1, 3, 2, 'Bay 3 - Security', 3),
  (1, 4, 3, 'Bay 4 - Tint and Lighting', 5),
  (1, 5, 4, 'Bay 5 - Detail', 7),
  (2, 11, 0, 'North Bay', 2),
  (2, 12, 1, 'South Bay', 2),
  (2, 13, 2, 'Fab Shop', 4),
  (2, 14, 3, 'Wash Bay', 6);

INSERT INTO installers (company_id, employee_id, name, phone_number) VALUES
  (1, '80000011-1261002201', 'Marcus Pell', '(555) 201-4410'),
  (1, '80000012-1261002202', 'Dana Whitlock', '(555) 201-4411'),
  (1, '80000013-1261002203', 'Luis Ortega', '(555) 201-4412'),
  (1, '80000014-1261002204', 'Kim Sato', ''),
  (2, '80000021-1262001101', 'Reggie Alvarez', '(555) 733-0190'),
  (2, '80000022-1262001102', 'Tess Okafor', '(555) 733-0191'),
  (2, '80000023-1262001103', 'Owen Brandt', '(555) 733-0192');

INSERT INTO scheduling_options VALUES
  (1, 2, 8.0/24, 18.0/24, 0, 1, 1, 1, 1, 1, 1, 1,
   'Remote Start', 'Audio', 'Security', 'Video', 'Lighting', 'Detail', 'Tint',
   'Open', 'Tentative', 'Booked', 'Out of Shop'),
  (2, 1, 9.0/24, 17.5/24, 0, 1, 1, 1, 1, 1, 0, 0,
   '', '', '', '', '', '', '',
   '', '', '', '');

INSERT INTO product_upcs (company_id, position, product_id, upc) VALUES
  (1, 0, '80000101-1263104401', '012345678905'),
  (1, 1, '80000102-1263104402', '036000291452'),
  (1, 2, '80000103-1263104403', '725272730706'),
  (1, 3, '80000104-1263104404', '042100005264'),
  (1, 4, '80000105-1263104405', '885909950805'),
  (2, 0, '80000201-1264100001', '012345678905'),
  (2, 1, '80000202-1264100002', '097855072418'),
  (2, 2, '80000203-1264100003', '810003630112');

-- ---- default installers of each bay --------------------------------------------

CREATE TABLE seed_bay_installers (company_id INTEGER, bay INTEGER, position INTEGER, employee_id TEXT);
INSERT INTO seed_bay_installers VALUES
  (1, 1, 0, '80000011-1261002201'), (1, 1, 1, '80000012-1261002202'),
  (1, 2, 0, '80000012-1261002202'),
  (1, 3, 0, '80000013-1261002203'),
  (1, 4, 0, '80000014-1261002204'), (1, 4, 1, '80000013-1261002203'),
  (1, 5, 0, '80000014-1261002204'),
  (2, 11, 0, '80000021-1262001101'),
  (2, 12, 0, '80000022-1262001102'), (2, 12, 1, '80000021-1262001101'),
  (2, 13, 0, '80000023-1262001103');
-- Every bay is listed; bay 14 of company 2 has no default installers.
INSERT INTO bay_installers (company_id, position, bay)
  SELECT company_id, position, bay_id FROM install_bays;
INSERT INTO bay_installer_employees (company_id, bay_position, position, employee_id, name, phone_number)
  SELECT s.company_id, b.position, s.position, i.employee_id, i.name, i.phone_number
  FROM seed_bay_installers s
  JOIN install_bays b ON b.company_id = s.company_id AND b.bay_id = s.bay
  JOIN installers i ON i.company_id = s.company_id AND i.employee_id = s.employee_id;
DROP TABLE seed_bay_installers;

-- ---- appointments ------------------------------------------------------------

-- An appointment's label_color is the colour of one of the desk's appointment
-- labels (red | green << 8 | blue << 16), so its type reads as the company's
-- caption of that label: Audio 252,150,132; Security 132,158,228; Video
-- 164,222,100; Lighting 228,230,212; Detail 252,182,116; Tint 132,238,244.

-- The Monday one or two weeks before the day the database is built.
CREATE TABLE seed_base (d REAL);
INSERT INTO seed_base
  VALUES (julianday('now', 'localtime', 'start of day', 'weekday 1', '-14 days') - 2415018.5);

INSERT INTO scheduled_installs (install_id, company_id, bays, subject, description, label_color, start_time,
                                end_time, all_day_event, reminder, reminder_time, state, notes, work_order_id,
                                customer_id, ro_number, vehicle_make, vehicle_model, vehicle_year,
                                vehicle_body_type, vehicle_trim_level, vehicle_color, vehicle_vin_number,
                                vehicle_odometer, vehicle_license, vehicle_notes, vehicle_right_hand_drive,
                                vehicle_stock_number) VALUES
  (1, 1, '1', 'Remote start and security', 'Shop', 14982788, (SELECT d FROM seed_base) + 1 + 9.0/24, (SELECT d FROM seed_base) + 1 + 12.0/24, 0, 1, 15, 2, 'Remote start with two-way pager; hood pin switch; customer waits in the lounge', '1A64-1263000100', '80000001-1260000001', '',
   'Ford', 'F150', 2004, 'Pickup', 'XLT', 'Dark Shadow Grey', '1FTRW12W84KA10234', '88,412', '7JKL204', 'Crew cab, factory sub under rear seat', 0, ''),
  (2, 1, '2', 'Head unit and rear camera', 'Shop', 8689404, (SELECT d FROM seed_base) + 2 + 8.0/24, (SELECT d FROM seed_base) + 2 + 12.0/24, 0, 0, 0, 2, 'Double-DIN navigation unit, steering wheel control interface', '1A65-1263000101', '80000002-1260000002', 'RO-31002',
   'Honda', 'Civic', 2009, 'Sedan', 'EX', 'Taffeta White', '2HGFA16889H501873', '61,050', '5RTU883', '', 0, ''),
  (3, 1, '3', 'Component speakers front', 'Shop', 8689404, (SELECT d FROM seed_base) + 2 + 12.0/24, (SELECT d FROM seed_base) + 2 + 14.0/24, 0, 0, 0, 2, '6.5 inch components, door sound deadening', '1A66-1263000102', '80000003-1260000003', '',
   'Toyota', 'Camry', 2011, 'Sedan', 'LE', 'Magnetic Grey', '4T1BF3EK5BU612097', '43,770', '6WQE119', 'Keyless entry fob x2', 0, ''),
  (4, 1, '4', 'Subwoofer enclosure', 'Front lot', 8689404, (SELECT d FROM seed_base) + 4 + 8.0/24, (SELECT d FROM seed_base) + 4 + 11.0/24, 0, 1, 15, 2, 'Custom ported box under rear seat', '1A67-1263000103', '80000004-1260000004', '',
   'Jeep', 'Wrangler', 2008, 'SUV', 'Sahara', 'Flame Red', '1J4GA59188L540612', '102,300', '4MNB776', 'Soft top; watch the roll bar speakers', 0, ''),
  (5, 1, '5', 'Window tint', 'Shop', 16051844, (SELECT d FROM seed_base) + 7 + 8.0/24, (SELECT d FROM seed_base) + 7 + 11.0/24, 0, 0, 0, 2, 'Rear glass and back doors, 20%', '1A68-1263000104', '80000005-1260000005', '',
   'Chevrolet', 'Silverado 1500', 2010, 'Pickup', 'LT', 'Black', '1GCSKSE35AZ188245', '57,901', '8ZXC045', '', 0, ''),
  (6, 1, '1,2', 'LED light bar', 'Shop', 13952740, (SELECT d FROM seed_base) + 8 + 9.0/24, (SELECT d FROM seed_base) + 8 + 13.0/24, 0, 0, 0, 1, 'Roof bar with switch panel; customer waits in the lounge', '', '80000006-1260000006', 'RO-31006',
   'Nissan', 'Altima', 2007, 'Coupe', '3.5 SE', 'Super Black', '1N4BL21E97N423650', '93,118', '3PLM910', 'Bose system', 0, ''),
  (7, 1, '3', 'Backup sensors', 'Shop', 14982788, (SELECT d FROM seed_base) + 8 + 13.0/24, (SELECT d FROM seed_base) + 8 + 15.0/24, 0, 1, 15, 2, 'Four sensors in rear bumper', '1A6A-1263000106', '80000007-1260000007', '',
   'Subaru', 'Outback', 2012, 'Wagon', '2.5i Premium', 'Sky Blue', '4S4BRBCC0C3204416', '28,455', '9HJK552', '', 0, ''),
  (8, 1, '1', 'Dash camera', 'Front lot', 6610596, (SELECT d FROM seed_base) + 10, (SELECT d FROM seed_base) + 11, 1, 0, 0, 2, 'Front and rear, hard-wired to fuse box', '1A6B-1263000107', '80000008-1260000008', '',
   'Dodge', 'Ram 1500', 2006, 'Pickup', 'SLT', 'Bright Silver', '1D7HU18206J182774', '120,611', '2QWE671', 'Lot vehicle', 0, 'S-10452'),
  (9, 1, '2', 'Amplifier upgrade', 'Shop', 8689404, (SELECT d FROM seed_base) + 11 + 8.0/24, (SELECT d FROM seed_base) + 11 + 12.0/24, 0, 0, 0, 2, '5-channel amp, 4 gauge power kit', '1A6C-1263000108', '80000009-1260000009', '',
   'Toyota', 'Land Cruiser', 2008, 'SUV', 'GX', 'White', 'JTEBY25J800041877', '76,004', 'RHD-0042', 'Imported right-hand-drive', 1, ''),
  (10, 1, '3', 'Detail and inspection', 'Shop', 7649020, (SELECT d FROM seed_base) + 11 + 12.0/24, (SELECT d FROM seed_base) + 11 + 14.0/24, 0, 1, 15, 2, 'Interior detail before delivery', '1A6D-1263000109', '80000001-1260000001', 'RO-31010',
   'Ford', 'Mustang', 2005, 'Coupe', 'GT', 'Torch Red', '1ZVFT82H655113409', '66,920', '1AST551', '', 0, 'S-10461'),
  (11, 1, '4', 'Remote start and security', 'Shop', 14982788, (SELECT d FROM seed_base) + 14 + 8.0/24, (SELECT d FROM seed_base) + 14 + 12.0/24, 0, 0, 0, 2, 'Remote start with two-way pager; hood pin switch; customer waits in the lounge', '1A6E-1263000110', '80000002-1260000002', '',
   'Ford', 'F150', 2004, 'Pickup', 'XLT', 'Dark Shadow Grey', '1FTRW12W84KA10234', '88,412', '7JKL204', 'Crew cab, factory sub under rear seat', 0, ''),
  (12, 1, '5', 'Head unit and rear camera', 'Front lot', 8689404, (SELECT d FROM seed_base) + 14 + 12.0/24, (SELECT d FROM seed_base) + 14 + 14.0/24, 0, 0, 0, 1, 'Double-DIN navigation unit, steering wheel control interface', '', '80000003-1260000003', '',
   'Honda', 'Civic', 2009, 'Sedan', 'EX', 'Taffeta White', '2HGFA16889H501873', '61,050', '5RTU883', '', 0, ''),
  (13, 1, '1,2', 'Component speakers front', 'Shop', 8689404, (SELECT d FROM seed_base) + 16 + 8.0/24, (SELECT d FROM seed_base) + 16 + 11.0/24, 0, 1, 15, 2, '6.5 inch components, door sound deadening', '1A70-1263000112', '80000004-1260000004', '',
   'Toyota', 'Camry', 2011, 'Sedan', 'LE', 'Magnetic Grey', '4T1BF3EK5BU612097', '43,770', '6WQE119', 'Keyless entry fob x2', 0, ''),
  (14, 1, '3', 'Subwoofer enclosure', 'Shop', 8689404, (SELECT d FROM seed_base) + 17 + 9.0/24, (SELECT d FROM seed_base) + 17 + 13.0/24, 0, 0, 0, 2, 'Custom ported box under rear seat', '1A71-1263000113', '80000005-1260000005', 'RO-31014',
   'Jeep', 'Wrangler', 2008, 'SUV', 'Sahara', 'Flame Red', '1J4GA59188L540612', '102,300', '4MNB776', 'Soft top; watch the roll bar speakers', 0, ''),
  (15, 1, '1', 'Window tint', 'Shop', 16051844, (SELECT d FROM seed_base) + 17 + 13.0/24, (SELECT d FROM seed_base) + 17 + 15.0/24, 0, 0, 0, 2, 'Rear glass and back doors, 20%', '1A72-1263000114', '80000006-1260000006', '',
   'Chevrolet', 'Silverado 1500', 2010, 'Pickup', 'LT', 'Black', '1GCSKSE35AZ188245', '57,901', '8ZXC045', '', 0, ''),
  (16, 1, '2', 'LED light bar', 'Front lot', 13952740, (SELECT d FROM seed_base) + 22 + 9.0/24, (SELECT d FROM seed_base) + 22 + 12.0/24, 0, 1, 15, 2, 'Roof bar with switch panel; customer waits in the lounge', '1A73-1263000115', '80000007-1260000007', '',
   'Nissan', 'Altima', 2007, 'Coupe', '3.5 SE', 'Super Black', '1N4BL21E97N423650', '93,118', '3PLM910', 'Bose system', 0, ''),
  (17, 1, '3', 'Backup sensors', 'Shop', 14982788, (SELECT d FROM seed_base) + 23 + 8.0/24, (SELECT d FROM seed_base) + 23 + 12.0/24, 0, 0, 0, 2, 'Four sensors in rear bumper', '1A74-1263000116', '80000008-1260000008', '',
   'Subaru', 'Outback', 2012, 'Wagon', '2.5i Premium', 'Sky Blue', '4S4BRBCC0C3204416', '28,455', '9HJK552', '', 0, ''),
  (18, 1, '4', 'Dash camera', 'Shop', 6610596, (SELECT d FROM seed_base) + 23 + 12.0/24, (SELECT d FROM seed_base) + 23 + 14.0/24, 0, 0, 0, 1, 'Front and rear, hard-wired to fuse box', '', '80000009-1260000009', 'RO-31018',
   'Dodge', 'Ram 1500', 2006, 'Pickup', 'SLT', 'Bright Silver', '1D7HU18206J182774', '120,611', '2QWE671', 'Lot vehicle', 0, 'S-10452'),
  (19, 1, '5', 'Amplifier upgrade', 'Shop', 8689404, (SELECT d FROM seed_base) + 25 + 8.0/24, (SELECT d FROM seed_base) + 25 + 11.0/24, 0, 1, 15, 2, '5-channel amp, 4 gauge power kit', '1A76-1263000118', '80000001-1260000001', '',
   'Toyota', 'Land Cruiser', 2008, 'SUV', 'GX', 'White', 'JTEBY25J800041877', '76,004', 'RHD-0042', 'Imported right-hand-drive', 1, ''),
  (20, 2, '11', 'Subwoofer enclosure', 'Front lot', 8689404, (SELECT d FROM seed_base) + 0 + 9.0/24, (SELECT d FROM seed_base) + 0 + 11.0/24, 0, 1, 15, 2, 'Custom ported box under rear seat', '1BF4-1263000500', '80000040-1260000040', '',
   'Jeep', 'Wrangler', 2008, 'SUV', 'Sahara', 'Flame Red', '1J4GA59188L540612', '102,300', '4MNB776', 'Soft top; watch the roll bar speakers', 0, ''),
  (21, 2, '12', 'Window tint', 'Shop', 16051844, (SELECT d FROM seed_base) + 3 + 12.0/24, (SELECT d FROM seed_base) + 3 + 14.0/24, 0, 0, 0, 2, 'Rear glass and back doors, 20%', '1BF5-1263000501', '80000041-1260000041', '',
   'Chevrolet', 'Silverado 1500', 2010, 'Pickup', 'LT', 'Black', '1GCSKSE35AZ188245', '57,901', '8ZXC045', '', 0, ''),
  (22, 2, '13', 'LED light bar', 'Shop', 13952740, (SELECT d FROM seed_base) + 6 + 15.0/24, (SELECT d FROM seed_base) + 6 + 17.0/24, 0, 0, 0, 2, 'Roof bar with switch panel; customer waits in the lounge', '1BF6-1263000502', '80000042-1260000042', 'RO-31022',
   'Nissan', 'Altima', 2007, 'Coupe', '3.5 SE', 'Super Black', '1N4BL21E97N423650', '93,118', '3PLM910', 'Bose system', 0, ''),
  (23, 2, '14', 'Backup sensors', 'Shop', 14982788, (SELECT d FROM seed_base) + 9 + 9.0/24, (SELECT d FROM seed_base) + 9 + 11.0/24, 0, 1, 15, 2, 'Four sensors in rear bumper', '1BF7-1263000503', '80000043-1260000043', '',
   'Subaru', 'Outback', 2012, 'Wagon', '2.5i Premium', 'Sky Blue', '4S4BRBCC0C3204416', '28,455', '9HJK552', '', 0, ''),
  (24, 2, '11', 'Dash camera', 'Front lot', 6610596, (SELECT d FROM seed_base) + 12 + 12.0/24, (SELECT d FROM seed_base) + 12 + 14.0/24, 0, 0, 0, 2, 'Front and rear, hard-wired to fuse box', '1BF8-1263000504', '80000040-1260000040', '',
   'Dodge', 'Ram 1500', 2006, 'Pickup', 'SLT', 'Bright Silver', '1D7HU18206J182774', '120,611', '2QWE671', 'Lot vehicle', 0, 'S-10452'),
  (25, 2, '12', 'Amplifier upgrade', 'Shop', 8689404, (SELECT d FROM seed_base) + 15 + 15.0/24, (SELECT d FROM seed_base) + 15 + 17.0/24, 0, 0, 0, 2, '5-channel amp, 4 gauge power kit', '1BF9-1263000505', '80000041-1260000041', '',
   'Toyota', 'Land Cruiser', 2008, 'SUV', 'GX', 'White', 'JTEBY25J800041877', '76,004', 'RHD-0042', 'Imported right-hand-drive', 1, ''),
  (26, 2, '13', 'Detail and inspection', 'Shop', 7649020, (SELECT d FROM seed_base) + 18 + 9.0/24, (SELECT d FROM seed_base) + 18 + 11.0/24, 0, 1, 15, 2, 'Interior detail before delivery', '1BFA-1263000506', '80000042-1260000042', 'RO-31026',
   'Ford', 'Mustang', 2005, 'Coupe', 'GT', 'Torch Red', '1ZVFT82H655113409', '66,920', '1AST551', '', 0, 'S-10461'),
  (27, 2, '14', 'Remote start and security', 'Shop', 14982788, (SELECT d FROM seed_base) + 1 + 12.0/24, (SELECT d FROM seed_base) + 1 + 14.0/24, 0, 0, 0, 2, 'Remote start with two-way pager; hood pin switch; customer waits in the lounge', '1BFB-1263000507', '80000043-1260000043', '',
   'Ford', 'F150', 2004, 'Pickup', 'XLT', 'Dark Shadow Grey', '1FTRW12W84KA10234', '88,412', '7JKL204', 'Crew cab, factory sub under rear seat', 0, ''),
  (28, 2, '11', 'Head unit and rear camera', 'Front lot', 8689404, (SELECT d FROM seed_base) + 4 + 15.0/24, (SELECT d FROM seed_base) + 4 + 17.0/24, 0, 0, 0, 2, 'Double-DIN navigation unit, steering wheel control interface', '1BFC-1263000508', '80000040-1260000040', '',
   'Honda', 'Civic', 2009, 'Sedan', 'EX', 'Taffeta White', '2HGFA16889H501873', '61,050', '5RTU883', '', 0, ''),
  (29, 2, '12', 'Component speakers front', 'Shop', 8689404, (SELECT d FROM seed_base) + 7 + 9.0/24, (SELECT d FROM seed_base) + 7 + 11.0/24, 0, 1, 15, 2, '6.5 inch components, door sound deadening', '1BFD-1263000509', '80000041-1260000041', '',
   'Toyota', 'Camry', 2011, 'Sedan', 'LE', 'Magnetic Grey', '4T1BF3EK5BU612097', '43,770', '6WQE119', 'Keyless entry fob x2', 0, '');

CREATE TABLE seed_install_installers (install_id INTEGER, company_id INTEGER, position INTEGER, employee_id TEXT);
INSERT INTO seed_install_installers VALUES
  (1, 1, 0, '80000011-1261002201'),
  (2, 1, 0, '80000012-1261002202'),
  (2, 1, 1, '80000013-1261002203'),
  (3, 1, 0, '80000013-1261002203'),
  (4, 1, 0, '80000014-1261002204'),
  (4, 1, 1, '80000011-1261002201'),
  (5, 1, 0, '80000011-1261002201'),
  (6, 1, 0, '80000012-1261002202'),
  (6, 1, 1, '80000013-1261002203'),
  (7, 1, 0, '80000013-1261002203'),
  (8, 1, 0, '80000014-1261002204'),
  (8, 1, 1, '80000011-1261002201'),
  (9, 1, 0, '80000011-1261002201'),
  (10, 1, 0, '80000012-1261002202'),
  (10, 1, 1, '80000013-1261002203'),
  (11, 1, 0, '80000013-1261002203'),
  (12, 1, 0, '80000014-1261002204'),
  (12, 1, 1, '80000011-1261002201'),
  (13, 1, 0, '80000011-1261002201'),
  (14, 1, 0, '80000012-1261002202'),
  (14, 1, 1, '80000013-1261002203'),
  (15, 1, 0, '80000013-1261002203'),
  (16, 1, 0, '80000014-1261002204'),
  (16, 1, 1, '80000011-1261002201'),
  (17, 1, 0, '80000011-1261002201'),
  (18, 1, 0, '80000012-1261002202'),
  (18, 1, 1, '80000013-1261002203'),
  (19, 1, 0, '80000013-1261002203'),
  (20, 2, 0, '80000021-1262001101'),
  (20, 2, 1, '80000022-1262001102'),
  (21, 2, 0, '80000022-1262001102'),
  (22, 2, 0, '80000023-1262001103'),
  (22, 2, 1, '80000021-1262001101'),
  (23, 2, 0, '80000021-1262001101'),
  (24, 2, 0, '80000022-1262001102'),
  (24, 2, 1, '80000023-1262001103'),
  (25, 2, 0, '80000023-1262001103'),
  (26, 2, 0, '80000021-1262001101'),
  (26, 2, 1, '80000022-1262001102'),
  (27, 2, 0, '80000022-1262001102'),
  (28, 2, 0, '80000023-1262001103'),
  (28, 2, 1, '80000021-1262001101'),
  (29, 2, 0, '80000021-1262001101');
INSERT INTO scheduled_install_installers (install_id, position, employee_id, name, phone_number)
  SELECT s.install_id, s.position, i.employee_id, i.name, i.phone_number
  FROM seed_install_installers s
  JOIN installers i ON i.company_id = s.company_id AND i.employee_id = s.employee_id;
DROP TABLE seed_install_installers;

-- Each booked appointment is linked to its work order; some also to the
-- estimate it came from or the invoice it became.
CREATE TABLE seed_install_transactions (install_id INTEGER, transaction_type INTEGER, transaction_id TEXT);
INSERT INTO seed_install_transactions VALUES
  (1, 1, '1A64-1263000100'),
  (2, 1, '1A65-1263000101'),
  (2, 0, '2A65-1262000101'),
  (3, 1, '1A66-1263000102'),
  (3, 2, '3A66-1264000102'),
  (4, 1, '1A67-1263000103'),
  (5, 1, '1A68-1263000104'),
  (5, 0, '2A68-1262000104'),
  (7, 1, '1A6A-1263000106'),
  (8, 1, '1A6B-1263000107'),
  (8, 0, '2A6B-1262000107'),
  (8, 2, '3A6B-1264000107'),
  (9, 1, '1A6C-1263000108'),
  (10, 1, '1A6D-1263000109'),
  (11, 1, '1A6E-1263000110'),
  (11, 0, '2A6E-1262000110'),
  (13, 1, '1A70-1263000112'),
  (13, 2, '3A70-1264000112'),
  (14, 1, '1A71-1263000113'),
  (14, 0, '2A71-1262000113'),
  (15, 1, '1A72-1263000114'),
  (16, 1, '1A73-1263000115'),
  (17, 1, '1A74-1263000116'),
  (17, 0, '2A74-1262000116'),
  (19, 1, '1A76-1263000118'),
  (20, 1, '1BF4-1263000500'),
  (21, 1, '1BF5-1263000501'),
  (21, 0, '2BF5-1262000501'),
  (22, 1, '1BF6-1263000502'),
  (23, 1, '1BF7-1263000503'),
  (24, 1, '1BF8-1263000504'),
  (24, 0, '2BF8-1262000504'),
  (24, 2, '3BF8-1264000504'),
  (25, 1, '1BF9-1263000505'),
  (26, 1, '1BFA-1263000506'),
  (27, 1, '1BFB-1263000507'),
  (27, 0, '2BFB-1262000507'),
  (28, 1, '1BFC-1263000508'),
  (29, 1, '1BFD-1263000509'),
  (29, 2, '3BFD-1264000509');
INSERT INTO scheduled_install_transactions (install_id, position, transaction_type, transaction_id)
  SELECT s.install_id,
         (SELECT count(*) FROM seed_install_transactions t
          WHERE t.install_id = s.install_id AND t.rowid < s.rowid),
         s.transaction_type, s.transaction_id
  FROM seed_install_transactions s;
DROP TABLE seed_install_transactions;
DROP TABLE seed_base;
