-- The sample catalogue beyond the products the vehicle content uses:
-- a few dozen more manufacturers, more product categories, some three
-- hundred products spread over the categories, and their installation and
-- owner manuals as documents. The rows are built from the small tables of
-- product lines and makers below, so the sample stays the same on every
-- start. None of these products or documents is fitted to a vehicle, so the
-- vehicles' own content does not change; they are found by category and by
-- search.

CREATE TABLE seed_makers (
  n      INTEGER PRIMARY KEY,   -- 0, 1, ...
  name   TEXT NOT NULL,
  prefix TEXT NOT NULL,          -- part number prefix
  city   TEXT NOT NULL,
  region TEXT NOT NULL,
  postal TEXT NOT NULL
);

INSERT INTO seed_makers (n, name, prefix, city, region, postal) VALUES
  (0, 'Ashford Sound', 'AS', 'Portland', 'OR', '97204'),
  (1, 'Bluewater Marine Audio', 'BW', 'Tampa', 'FL', '33602'),
  (2, 'Cedar Ridge Electronics', 'CR', 'Boulder', 'CO', '80302'),
  (3, 'Dunmore Power', 'DP', 'Scranton', 'PA', '18503'),
  (4, 'Eastbrook Video', 'EV', 'Albany', 'NY', '12207'),
  (5, 'Falconer Components', 'FC', 'Spokane', 'WA', '99201'),
  (6, 'Granite Peak Audio', 'GP', 'Concord', 'NH', '03301'),
  (7, 'Harrow Systems', 'HS', 'Columbus', 'OH', '43215'),
  (8, 'Inverness Signal', 'IS', 'Omaha', 'NE', '68102'),
  (9, 'Juniper Mobile', 'JM', 'Flagstaff', 'AZ', '86001'),
  (10, 'Keystone Harness Works', 'KH', 'Harrisburg', 'PA', '17101'),
  (11, 'Lakeshore Acoustics', 'LA', 'Duluth', 'MN', '55802'),
  (12, 'Meridian Car Electronics', 'ME', 'Meridian', 'MS', '39301'),
  (13, 'Northwind Remote', 'NR', 'Fargo', 'ND', '58102'),
  (14, 'Oakhurst Lighting', 'OL', 'Fresno', 'CA', '93721'),
  (15, 'Pinecrest Interfaces', 'PI', 'Asheville', 'NC', '28801'),
  (16, 'Quarry Hill Amplification', 'QH', 'Knoxville', 'TN', '37902'),
  (17, 'Redstone Security', 'RS', 'Huntsville', 'AL', '35801'),
  (18, 'Silverline Speakers', 'SL', 'Provo', 'UT', '84601'),
  (19, 'Thornbury Dash Systems', 'TD', 'Lansing', 'MI', '48933'),
  (20, 'Upland Navigation', 'UN', 'Topeka', 'KS', '66603'),
  (21, 'Valemount Cameras', 'VC', 'Billings', 'MT', '59101'),
  (22, 'Westfield Wire', 'WW', 'Springfield', 'IL', '62701'),
  (23, 'Yarrow Bass', 'YB', 'Lubbock', 'TX', '79401'),
  (24, 'Zenith Coast Mobile', 'ZC', 'Savannah', 'GA', '31401'),
  (25, 'Alder Creek Audio', 'AC', 'Eugene', 'OR', '97401'),
  (26, 'Briarwood Installation Supply', 'BI', 'Richmond', 'VA', '23219'),
  (27, 'Copperfield Connectors', 'CC', 'Butte', 'MT', '59701'),
  (28, 'Driftwood Sound Labs', 'DS', 'Monterey', 'CA', '93940'),
  (29, 'Elmstead Electric', 'EE', 'Hartford', 'CT', '06103');

INSERT INTO manufacturers (manufacturer_id, name, website, address1, city, region, country, postal_code, phone, email, quorvex)
SELECT 100 + n, name,
       'http://www.' || lower(replace(name, ' ', '')) || '.example',
       (100 + n * 37) || ' Commerce Drive', city, region, 'USA', postal,
       printf('%03d-555-%04d', 200 + n * 13, 100 + n * 29),
       'info@' || lower(replace(name, ' ', '')) || '.example',
       n % 4 = 0
FROM seed_makers;

-- One maker that no longer trades: listed among all manufacturers, not
-- among those to show.
INSERT INTO manufacturers (manufacturer_id, name, city, region, country, deleted) VALUES
  (199, 'Foxglove Audio (closed)', 'Dayton', 'OH', 'USA', 1);

INSERT INTO product_categories (category_id, parent_category_id, name, flattened_name, create_date, update_date) VALUES
  (15, 1, 'Digital Signal Processors', 'Audio - Digital Signal Processors', '2015-03-01 09:00:00', '2024-06-10 14:30:00'),
  (123, 12, 'Tweeters', 'Audio - Speakers - Tweeters', '2011-05-20 08:00:00', '2023-03-02 10:15:00'),
  (25, 2, 'Speaker Adapters', 'Installation Parts - Speaker Adapters', '2010-04-01 09:00:00', '2025-01-08 11:00:00'),
  (6, 0, 'Video & Navigation', 'Video & Navigation', '2012-02-01 09:00:00', '2024-09-01 10:00:00'),
  (61, 6, 'Overhead Monitors', 'Video & Navigation - Overhead Monitors', '2012-02-01 09:00:00', '2024-09-01 10:00:00'),
  (62, 6, 'Headrest Monitors', 'Video & Navigation - Headrest Monitors', '2012-02-01 09:00:00', '2024-09-01 10:00:00'),
  (63, 6, 'Navigation Modules', 'Video & Navigation - Navigation Modules', '2013-06-01 09:00:00', '2024-09-01 10:00:00'),
  (7, 0, 'Power & Wiring', 'Power & Wiring', '2009-02-01 09:00:00', '2025-02-14 08:30:00'),
  (71, 7, 'Amplifier Wiring Kits', 'Power & Wiring - Amplifier Wiring Kits', '2009-02-01 09:00:00', '2025-02-14 08:30:00'),
  (72, 7, 'Fuse Holders', 'Power & Wiring - Fuse Holders', '2009-02-01 09:00:00', '2025-02-14 08:30:00'),
  (73, 7, 'Batteries & Capacitors', 'Power & Wiring - Batteries & Capacitors', '2010-08-01 09:00:00', '2025-02-14 08:30:00'),
  (74, 7, 'Speaker Wire', 'Power & Wiring - Speaker Wire', '2009-02-01 09:00:00', '2025-02-14 08:30:00');

-- Product lines: each gives fifteen products, one per series, from makers
-- taken in turn.
CREATE TABLE seed_lines (
  n           INTEGER PRIMARY KEY,
  category_id INTEGER NOT NULL,
  code        TEXT NOT NULL,
  description TEXT NOT NULL,
  base_price  INTEGER NOT NULL     -- ten-thousandths
);

INSERT INTO seed_lines (n, category_id, code, description, base_price) VALUES
  (0, 11, 'DR', 'Double DIN digital media receiver', 2499900),
  (1, 121, 'CX', '6.5 inch coaxial speakers', 799900),
  (2, 122, 'CP', '6.5 inch component speaker system', 1999900),
  (3, 123, 'TW', '1 inch silk dome tweeters', 599900),
  (4, 13, 'AM', 'Five channel amplifier', 3499900),
  (5, 14, 'SB', '10 inch subwoofer', 1499900),
  (6, 15, 'DSP', 'Eight channel signal processor', 4499900),
  (7, 22, 'HR', 'Radio replacement harness', 199900),
  (8, 25, 'SA', 'Speaker mounting adapters, pair', 149900),
  (9, 31, 'RS', 'Remote start system with two-way remote', 2799900),
  (10, 33, 'AL', 'Vehicle security system', 1799900),
  (11, 41, 'CM', 'Rear view camera', 899900),
  (12, 61, 'OM', '13 inch overhead monitor', 3999900),
  (13, 62, 'HM', '10 inch headrest monitors, pair', 4999900),
  (14, 63, 'NV', 'Add-on navigation module', 3499900),
  (15, 71, 'WK', '4 gauge amplifier wiring kit', 599900),
  (16, 72, 'FH', 'ANL fuse holder', 199900),
  (17, 73, 'BT', 'AGM auxiliary battery', 2999900),
  (18, 74, 'SW', '16 gauge speaker wire, 100 ft', 299900),
  (19, 42, 'LB', 'LED light bar', 1199900);

CREATE TABLE seed_series (
  k    INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

INSERT INTO seed_series (k, name) VALUES
  (0, 'Classic'), (1, 'Sport'), (2, 'Pro'), (3, 'Elite'), (4, 'Compact'), (5, 'Reference'), (6, 'Touring'),
  (7, 'Marine'), (8, 'Studio'), (9, 'Street'), (10, 'Select'), (11, 'Signature'), (12, 'Essential'),
  (13, 'Performance'), (14, 'Competition');

INSERT INTO products (product_id, category_id, manufacturer_id, part_number, description, image, instructions, universal,
                      application_notes, quorvexs, msrp_price, create_date, update_date)
SELECT 10000 + l.n * 100 + s.k,
       l.category_id,
       100 + m.n,
       m.prefix || '-' || l.code || (100 + s.k * 10),
       l.description || ', ' || s.name || ' series',
       m.prefix || '-' || l.code || (100 + s.k * 10) || '.JPG',
       CASE WHEN s.k % 3 = 0 THEN m.prefix || '-' || l.code || (100 + s.k * 10) || '.PDF' ELSE '' END,
       0,
       CASE WHEN s.k % 5 = 4 THEN 'Check the mounting depth before ordering.' ELSE '' END,
       (l.n + s.k) % 6 = 0,
       l.base_price + s.k * 100000,
       printf('%d/%d/%d', 1 + (l.n + s.k) % 12, 1 + (l.n * 3 + s.k) % 28, 2012 + s.k % 10),
       printf('%d/%d/%d', 1 + (l.n * 5 + s.k) % 12, 1 + (l.n + s.k * 3) % 28, 2022 + s.k % 4)
FROM seed_lines l
JOIN seed_series s
JOIN seed_makers m ON m.n = (l.n * 7 + s.k * 11) % 30;

-- Attribute groups for the audio lines, so the attribute grid can list them.
INSERT INTO product_attribute_groups (product_id, group_id)
SELECT p.product_id, 2201 FROM products p WHERE p.product_id BETWEEN 10100 AND 10299;

DROP TABLE seed_series;
DROP TABLE seed_lines;
DROP TABLE seed_makers;

INSERT INTO document_categories (category_id, parent_category_id, name, create_date, update_date) VALUES
  (6, 0, 'Product Manuals', '2/1/2009', '5/2/2025'),
  (61, 6, 'Installation Manuals', '2/1/2009', '5/2/2025'),
  (62, 6, 'Owner Manuals', '2/1/2009', '5/2/2025');

-- An installation manual for every product that names one, and an owner
-- manual for every fourth product.
INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date)
SELECT p.product_id, 61, p.part_number || ' Installation Manual', p.instructions, 1, 0, 0, p.create_date, p.update_date
FROM products p WHERE p.product_id >= 10000 AND p.instructions <> '';

INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date)
SELECT 20000 + p.product_id, 62, p.part_number || ' Owner Manual', p.part_number || '_OWNER.PDF', 1, 0, 0,
       p.create_date, p.update_date
FROM products p WHERE p.product_id >= 10000 AND p.product_id % 4 = 0;

------------------------------------------------------------------------------
-- Product details: the years a product was made for and its specification
-- texts (GetProduct2). The data-interface harness fills every detail tab.
------------------------------------------------------------------------------

ALTER TABLE products ADD COLUMN start_year TEXT NOT NULL DEFAULT '';
ALTER TABLE products ADD COLUMN end_year TEXT NOT NULL DEFAULT '';
ALTER TABLE products ADD COLUMN large_description TEXT NOT NULL DEFAULT '';

UPDATE products SET link = 'http://www.corvane.example/products/cw-2105', start_year = '2014', end_year = '2026',
  large_description = 'Replaces the factory radio in GM trucks and SUVs with a data bus: keeps the chimes, the '
    || 'steering wheel controls and the factory amplifier, and powers an aftermarket radio from the data bus.'
  WHERE product_id = 2102;

CREATE TABLE product_specs (
  product_id INTEGER NOT NULL REFERENCES products(product_id),
  spec_id    INTEGER NOT NULL,
  spec       TEXT NOT NULL,
  sort_order INTEGER NOT NULL,
  PRIMARY KEY (product_id, spec_id)
);

INSERT INTO product_specs (product_id, spec_id, spec, sort_order) VALUES
  (2102, 1, 'Data bus interface with 16-pin and 10-pin radio plugs', 1),
  (2102, 2, 'Retains factory chimes and steering wheel controls', 2),
  (2102, 3, 'Amplifier turn-on output, 500 mA', 3),
  (2102, 4, 'Firmware updates by USB', 4),
  (1001, 1, '6.8 inch capacitive touch screen', 1),
  (1001, 2, 'Four volt preamp outputs', 2);

-- Manufacturer cards of every shape: a second address line and a fax; no
-- phone or fax; no web site or e-mail.
UPDATE manufacturers SET address2 = 'Suite 200', fax = '775-555-0134' WHERE manufacturer_id = 4;
UPDATE manufacturers SET phone = '', fax = '' WHERE manufacturer_id = 6;
UPDATE manufacturers SET website = '', email = '' WHERE manufacturer_id = 7;

------------------------------------------------------------------------------
-- Browsing the catalogue: a branch five levels deep whose products all come
-- from one maker (one of them universal), a category of several makers for
-- ranking (one maker's name starts with a small letter, one product has no
-- description) with a subcategory, and a document branch that holds one
-- vehicle's documents only (one without a file).
------------------------------------------------------------------------------

INSERT INTO manufacturers (manufacturer_id, name, website, address1, city, region, country, postal_code, phone, email) VALUES
  (8, 'iSonic Labs', 'http://www.isonic.example', '14 Canal Street', 'Lowell', 'MA', 'USA', '01852', '978-555-0166',
   'hello@isonic.example');

INSERT INTO product_categories (category_id, parent_category_id, name, flattened_name, create_date, update_date) VALUES
  (1221, 122, 'Crossovers', 'Audio - Speakers - Component Speakers - Crossovers', '2013-04-01 09:00:00',
   '2024-02-01 09:00:00'),
  (12211, 1221, 'Bi-Amp Crossovers', 'Audio - Speakers - Component Speakers - Crossovers - Bi-Amp Crossovers',
   '2013-04-01 09:00:00', '2024-02-01 09:00:00'),
  (16, 1, 'Sound Deadening', 'Audio - Sound Deadening', '2015-09-01 09:00:00', '2024-11-12 09:00:00'),
  (161, 16, 'Door Kits', 'Audio - Sound Deadening - Door Kits', '2015-09-01 09:00:00', '2024-11-12 09:00:00');

INSERT INTO products (product_id, category_id, manufacturer_id, part_number, description, image, instructions, universal,
                      application_notes, quorvexs, msrp_price, create_date, update_date) VALUES
  (5001, 16, 5, 'SW-DM10', 'Butyl damping mat, ten sheets', '', '', 0, '', 0, 899900, '3/4/2016', '11/12/2024'),
  (5002, 16, 1, 'KA-DM20', 'Deadening mat with foil face', '', '', 0, '', 0, 1299900, '5/6/2017', '11/12/2024'),
  (5003, 16, 8, 'IS-FOAM', 'Closed cell foam liner', '', '', 0, '', 0, 499900, '7/8/2018', '11/12/2024'),
  (5004, 16, 6, 'BL-SEAL', 'Door seal strip, 30 ft', '', '', 0, '', 0, 299900, '9/10/2019', '11/12/2024'),
  (5005, 16, 7, 'NG-GRIP', 'Trim panel clips and grips', '', '', 0, '', 0, 199900, '11/12/2020', '11/12/2024'),
  (5006, 16, 7, 'NG-PLUG', '', '', '', 0, '', 0, 99900, '1/2/2021', '11/12/2024'),
  (5007, 161, 5, 'SW-DK2', 'Door damping kit for two doors', '', '', 0, '', 0, 1999900, '2/3/2022', '11/12/2024'),
  (5101, 12211, 8, 'IS-XO2', 'Two-way bi-amp crossover', '', '', 0, '', 0, 1599900, '4/5/2014', '2/1/2024'),
  (5102, 12211, 8, 'IS-XO3', 'Three-way universal crossover', '', '', 1, '', 0, 2199900, '4/5/2014', '2/1/2024');

INSERT INTO document_categories (category_id, parent_category_id, name, create_date, update_date) VALUES
  (41, 4, 'Amplifier Integration', '3/3/2018', '4/4/2024');

INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date) VALUES
  (305, 41, 'Camry 2018-2024 Amplifier Integration', 'CAMRY_1824_AMP.PDF', 1, 0, 0, '3/3/2018', '4/4/2024'),
  (306, 41, 'Camry Amplifier Location Notes', '', 1, 0, 0, '3/3/2018', '4/4/2024');

INSERT INTO document_fitments (document_id, model_id, first_year, last_year, right_hand_drive) VALUES
  (305, 301, 2018, 2024, NULL), (306, 301, 2018, 2024, NULL);

-- Makers without a complete postal address, for the manufacturers page
-- (which lists only makers with an address) and its contact card: no
-- address at all, an address of spaces only, and an address with nothing
-- else (no second line, city, region, postal code, phone, fax, web site or
-- e-mail). None of them has products.
INSERT INTO manufacturers (manufacturer_id, name, address1, city, region, country, postal_code, phone, email) VALUES
  (201, 'Harrowgate Marine Audio', '', 'Duluth', 'MN', 'USA', '55802', '218-555-0166', 'info@harrowgate.example'),
  (202, 'Pellwood Remote Systems', '    ', 'Fargo', 'ND', 'USA', '58102', '701-555-0119', 'sales@pellwood.example');
INSERT INTO manufacturers (manufacturer_id, name, address1) VALUES
  (203, 'Quenby Harness Works', 'PO Box 418');
