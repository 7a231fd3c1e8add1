-- The content tables of the data services ("hvStructureDAServices",
-- "hvProductDAServices", "hvDocumentDAServices"). Each table or view is named
-- as the table's logical name and holds one column per stored field, named
-- as the field (content/tables/ContentTables.tabledef); dates are days since
-- 1899-12-30 as REAL, booleans 0 or 1.

-- When the common installs last changed (the login result carries it).
INSERT INTO structure_dates (structure, updated) VALUES ('CommonInstalls', '2025-05-02 09:30:00');

------------------------------------------------------------------------------
-- Common installs: a category tree over the attributes of 30-content.sql
------------------------------------------------------------------------------

CREATE TABLE "CommonInstallCategories" (
  "CategoryId" INTEGER PRIMARY KEY, "ParentCategoryId" INTEGER, "Caption" TEXT,
  "Order" INTEGER NOT NULL DEFAULT 0, "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL
);
CREATE TABLE "CommonInstallAttributes" (
  "CategoryId" INTEGER NOT NULL, "AttributeId" INTEGER NOT NULL,
  "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL,
  PRIMARY KEY ("CategoryId", "AttributeId")
);
-- Which attribute category each common-install leaf draws its attributes from.
CREATE TABLE seed_common_install_sources (category_id INTEGER PRIMARY KEY, attribute_category_id INTEGER NOT NULL);

INSERT INTO "CommonInstallCategories" VALUES
  (1, 0, 'Radio Replacement', 1, 43525.333333, 45779.395833),
  (11, 1, 'Factory Radio', 1, 43525.333333, 45779.395833),
  (12, 1, 'Radio Removal', 2, 43525.333333, 45779.395833),
  (13, 1, 'Steering Wheel Controls', 3, 43525.333333, 45779.395833),
  (14, 1, 'Antenna Adapters', 4, 43525.333333, 45779.395833),
  (2, 0, 'Remote Start', 2, 43525.333333, 45779.395833),
  (21, 2, 'Ignition', 1, 43525.333333, 45779.395833),
  (22, 2, 'Door Locks', 2, 43525.333333, 45779.395833),
  (23, 2, 'Parking Lights', 3, 43525.333333, 45779.395833),
  (24, 2, 'Immobilizer Bypass', 4, 43525.333333, 45779.395833),
  (3, 0, 'Security', 3, 43525.333333, 45779.395833),
  (31, 3, 'Door Triggers', 1, 43525.333333, 45779.395833),
  (32, 3, 'Hood and Trunk', 2, 43525.333333, 45779.395833),
  (33, 3, 'Siren Mounting', 3, 43525.333333, 45779.395833),
  (34, 3, 'Starter Kill', 4, 43525.333333, 45779.395833),
  (4, 0, 'Audio Upgrade', 4, 43525.333333, 45779.395833),
  (41, 4, 'Front Speakers', 1, 43525.333333, 45779.395833),
  (42, 4, 'Rear Speakers', 2, 43525.333333, 45779.395833),
  (43, 4, 'Amplifier Location', 3, 43525.333333, 45779.395833),
  (44, 4, 'Subwoofer Space', 4, 43525.333333, 45779.395833),
  (5, 0, 'Lighting', 5, 43525.333333, 45779.395833),
  (51, 5, 'Headlights', 1, 43525.333333, 45779.395833),
  (52, 5, 'Fog Lights', 2, 43525.333333, 45779.395833),
  (53, 5, 'Interior Lights', 3, 43525.333333, 45779.395833),
  (54, 5, 'Trailer Wiring', 4, 43525.333333, 45779.395833);
INSERT INTO seed_common_install_sources VALUES
  (11, 21),
  (12, 50),
  (13, 21),
  (14, 10),
  (21, 31),
  (22, 32),
  (23, 60),
  (24, 33),
  (31, 32),
  (32, 32),
  (33, 40),
  (34, 31),
  (41, 22),
  (42, 22),
  (43, 23),
  (44, 23),
  (51, 60),
  (52, 60),
  (53, 60),
  (54, 10);
INSERT INTO "CommonInstallAttributes"
SELECT s.category_id, a.attribute_id, 43525.333333, 45779.395833
FROM seed_common_install_sources s JOIN attributes a ON a.category_id = s.attribute_category_id
WHERE a.sort_order <= 4 ORDER BY s.category_id, a.attribute_id;
-- A root category gathers the attributes of the installs below it, so opening
-- it shows them all instead of an empty sheet.
INSERT OR IGNORE INTO "CommonInstallAttributes"
SELECT c."ParentCategoryId", ca."AttributeId", ca."CreateDate", ca."UpdateDate"
FROM "CommonInstallCategories" c JOIN "CommonInstallAttributes" ca ON ca."CategoryId" = c."CategoryId"
WHERE c."ParentCategoryId" <> 0 ORDER BY c."ParentCategoryId", ca."AttributeId";

------------------------------------------------------------------------------
-- Tabular views: categories, groups, and each group's columns, rows and cells
------------------------------------------------------------------------------

CREATE TABLE "HorizontalCategories" (
  "CategoryId" INTEGER PRIMARY KEY, "ParentCategoryId" INTEGER, "Caption" TEXT,
  "Order" INTEGER NOT NULL DEFAULT 0, "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL
);
CREATE TABLE "HorizontalGroups" (
  "GroupId" INTEGER PRIMARY KEY, "CategoryId" INTEGER NOT NULL, "Caption" TEXT,
  "Order" INTEGER NOT NULL DEFAULT 0, "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL
);
CREATE TABLE "HorizontalColumns" (
  "ColumnId" INTEGER PRIMARY KEY, "GroupId" INTEGER NOT NULL, "Caption" TEXT, "Order" INTEGER NOT NULL DEFAULT 0,
  "WidthHint" INTEGER NOT NULL DEFAULT 100, "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL
);
CREATE TABLE "HorizontalRows" (
  "RowId" INTEGER PRIMARY KEY, "GroupId" INTEGER NOT NULL, "Caption" TEXT,
  "Order" INTEGER NOT NULL DEFAULT 0, "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL
);
CREATE TABLE "HorizontalCells" (
  "ColumnId" INTEGER NOT NULL, "RowId" INTEGER NOT NULL, "AttributeId" INTEGER, "StaticText" TEXT,
  "CreateDate" REAL NOT NULL, "UpdateDate" REAL NOT NULL, "GroupId" INTEGER,
  PRIMARY KEY ("ColumnId", "RowId")
);

INSERT INTO "HorizontalCategories" VALUES
  (1, 0, 'Wiring', 1, 43525.333333, 45779.395833),
  (2, 0, 'Speakers', 2, 43525.333333, 45779.395833);
INSERT INTO "HorizontalGroups" VALUES
  (11, 1, 'Ignition Harness', 1, 43525.333333, 45779.395833),
  (12, 1, 'Door Locks', 2, 43525.333333, 45779.395833),
  (21, 2, 'Speaker Sizes', 1, 43525.333333, 45779.395833);
INSERT INTO "HorizontalColumns" VALUES
  (111, 11, 'Wire', 1, 120, 43525.333333, 45779.395833),
  (112, 11, 'Color', 2, 80, 43525.333333, 45779.395833),
  (113, 11, 'Location', 3, 80, 43525.333333, 45779.395833),
  (121, 12, 'Wire', 1, 120, 43525.333333, 45779.395833),
  (122, 12, 'Color', 2, 80, 43525.333333, 45779.395833),
  (123, 12, 'Polarity', 3, 80, 43525.333333, 45779.395833),
  (211, 21, 'Location', 1, 120, 43525.333333, 45779.395833),
  (212, 21, 'Size', 2, 80, 43525.333333, 45779.395833),
  (213, 21, 'Depth', 3, 80, 43525.333333, 45779.395833);
INSERT INTO "HorizontalRows" VALUES
  (1101, 11, 'Constant 12V', 1, 43525.333333, 45779.395833),
  (1102, 11, 'Ignition 1', 2, 43525.333333, 45779.395833),
  (1103, 11, 'Starter', 3, 43525.333333, 45779.395833),
  (1201, 12, 'Lock', 1, 43525.333333, 45779.395833),
  (1202, 12, 'Unlock', 2, 43525.333333, 45779.395833),
  (2101, 21, 'Front Doors', 1, 43525.333333, 45779.395833),
  (2102, 21, 'Rear Doors', 2, 43525.333333, 45779.395833),
  (2103, 21, 'Dash', 3, 43525.333333, 45779.395833);
-- Each data column holds one kind of value: the wire colour, location or
-- polarity of the row's circuit, the size or depth of the row's speaker.
INSERT INTO "HorizontalCells" VALUES
  (111, 1101, NULL, 'Constant 12V', 43525.333333, 45779.395833, 11),
  (112, 1101, 3011, NULL, 43525.333333, 45779.395833, 11),
  (113, 1101, 3012, NULL, 43525.333333, 45779.395833, 11),
  (111, 1102, NULL, 'Ignition 1', 43525.333333, 45779.395833, 11),
  (112, 1102, 3021, NULL, 43525.333333, 45779.395833, 11),
  (113, 1102, 3022, NULL, 43525.333333, 45779.395833, 11),
  (111, 1103, NULL, 'Starter', 43525.333333, 45779.395833, 11),
  (112, 1103, 3031, NULL, 43525.333333, 45779.395833, 11),
  (113, 1103, 3032, NULL, 43525.333333, 45779.395833, 11),
  (121, 1201, NULL, 'Lock', 43525.333333, 45779.395833, 12),
  (122, 1201, 3211, NULL, 43525.333333, 45779.395833, 12),
  (123, 1201, 3213, NULL, 43525.333333, 45779.395833, 12),
  (121, 1202, NULL, 'Unlock', 43525.333333, 45779.395833, 12),
  (122, 1202, 3221, NULL, 43525.333333, 45779.395833, 12),
  (123, 1202, 3223, NULL, 43525.333333, 45779.395833, 12),
  (211, 2101, NULL, 'Front Doors', 43525.333333, 45779.395833, 21),
  (212, 2101, 2011, NULL, 43525.333333, 45779.395833, 21),
  (213, 2101, 2012, NULL, 43525.333333, 45779.395833, 21),
  (211, 2102, NULL, 'Rear Doors', 43525.333333, 45779.395833, 21),
  (212, 2102, 2021, NULL, 43525.333333, 45779.395833, 21),
  (213, 2102, 2022, NULL, 43525.333333, 45779.395833, 21),
  (211, 2103, NULL, 'Dash', 43525.333333, 45779.395833, 21),
  (212, 2103, 2031, NULL, 43525.333333, 45779.395833, 21),
  (213, 2103, 2032, NULL, 43525.333333, 45779.395833, 21);

------------------------------------------------------------------------------
-- Product content: feature values, accessories both ways, vehicle notes
------------------------------------------------------------------------------

CREATE TABLE "ProductFeatureValues" (
  "ProductId" INTEGER NOT NULL, "ProductFeatureId" INTEGER NOT NULL, "ProductFeature" TEXT NOT NULL, "value" INTEGER,
  PRIMARY KEY ("ProductId", "ProductFeatureId")
);
INSERT INTO "ProductFeatureValues" VALUES
  (1001, 1, 'Bluetooth', 1), (1001, 2, 'CD Player', 0), (1001, 3, 'USB Input', 1), (1001, 4, 'Steering Wheel Control Ready', 1),
  (1002, 1, 'Bluetooth', 0), (1002, 2, 'CD Player', 1), (1002, 3, 'USB Input', 1), (1002, 4, 'Steering Wheel Control Ready', 1),
  (1003, 5, 'Grille Included', 1), (1004, 5, 'Grille Included', 1), (1005, 5, 'Grille Included', 0);

-- One product is an accessory of another; the two views list the link from
-- either end with the other product's details.
CREATE TABLE seed_product_accessories (
  product_id INTEGER NOT NULL, accessory_id INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (product_id, accessory_id)
);
INSERT INTO seed_product_accessories VALUES (1001, 1003, 0), (1001, 1004, 0), (1002, 1003, 1), (1002, 1005, 0);

CREATE VIEW "ProductAccessories" AS
SELECT l.product_id AS "ProductId", l.accessory_id AS "AccessoryId", p.manufacturer_id AS "ManufacturerId",
       m.name AS "Manufacturer", p.part_number AS "PartNumber", p.description AS "Description",
       l.required AS "Required", 43525.333333 AS "CreateDate", 45779.395833 AS "UpdateDate"
FROM seed_product_accessories l JOIN products p ON p.product_id = l.accessory_id
JOIN manufacturers m ON m.manufacturer_id = p.manufacturer_id;

CREATE VIEW "AccessoryProducts" AS
SELECT l.product_id AS "ProductId", l.accessory_id AS "AccessoryId", p.manufacturer_id AS "ManufacturerId",
       m.name AS "Manufacturer", p.part_number AS "PartNumber", p.description AS "Description",
       l.required AS "Required", 43525.333333 AS "CreateDate", 45779.395833 AS "UpdateDate"
FROM seed_product_accessories l JOIN products p ON p.product_id = l.product_id
JOIN manufacturers m ON m.manufacturer_id = p.manufacturer_id;

CREATE TABLE seed_product_vehicle_notes (
  vehicle_id INTEGER NOT NULL, product_id INTEGER NOT NULL, notes TEXT NOT NULL,
  PRIMARY KEY (vehicle_id, product_id)
);
INSERT INTO seed_product_vehicle_notes
SELECT s.vehicle_id, 1001, 'Requires dash kit and harness adapter.' FROM (SELECT vehicle_id FROM vehicles WHERE vehicle_id IN (409, 917, 2320, 3523, 4317, 7027)) s
UNION ALL
SELECT s.vehicle_id, 1002, 'Retains factory steering wheel controls with an interface.' FROM (SELECT vehicle_id FROM vehicles WHERE vehicle_id IN (409, 917, 2320, 3523, 4317, 7027)) s
WHERE s.vehicle_id % 2 = 1;

CREATE VIEW "ProductVehicleNotes" AS
SELECT n.vehicle_id AS "VehicleId", n.product_id AS "ProductId", mk.name AS "Make", md.name AS "Model",
       v.year AS "Year", b.name AS "BodyType", v.trim AS "TrimLevel", v.right_hand_drive AS "RightHandDrive",
       n.notes AS "ApplicationNotes", 43525.333333 AS "CreateDate", 45779.395833 AS "UpdateDate"
FROM seed_product_vehicle_notes n JOIN vehicles v ON v.vehicle_id = n.vehicle_id
JOIN makes mk ON mk.make_id = v.make_id JOIN models md ON md.model_id = v.model_id
JOIN body_types b ON b.body_type_id = v.body_type_id;

------------------------------------------------------------------------------
-- Product documents: listed documents of the document service, so the file
-- GetDocumentById returns is the one whose CRC-32 FileChecksum holds
------------------------------------------------------------------------------

INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date) VALUES
  (9001, 4, 'KA-D700 Installation Manual', 'KA-D700_MANUAL.PDF', 1, 0, 0, '3/1/2019', '5/2/2025'),
  (9002, 4, 'KA-D700 Wiring Diagram', 'KA-D700_WIRING.PDF', 1, 0, 0, '3/1/2019', '5/2/2025'),
  (9003, 4, 'KA-D700 Front Panel', 'KA-D700_FRONT.JPG', 1, 0, 0, '3/1/2019', '5/2/2025'),
  (9004, 4, 'KA-S210 Installation Manual', 'KA-S210_MANUAL.PDF', 1, 0, 0, '3/1/2019', '5/2/2025'),
  (9005, 4, 'KA-C65 Mounting Template', 'KA-C65_TEMPLATE.PDF', 1, 0, 0, '3/1/2019', '5/2/2025');

CREATE TABLE "Documents2" (
  "DocumentId" INTEGER PRIMARY KEY, "DocumentTypeId" INTEGER NOT NULL, "CategoryId" INTEGER, "DocumentName" TEXT,
  "FileName" TEXT, "Publish" INTEGER NOT NULL DEFAULT 0, "Universal" INTEGER NOT NULL DEFAULT 0, "CreatedBy" TEXT,
  "UpdatedBy" TEXT, "CreateDate" REAL, "UpdateDate" REAL, "FileUpdateDate" REAL, "FileChecksum" INTEGER,
  "FileData" BLOB, "VehicleImage" INTEGER, "ProductImage" INTEGER
);
-- FileChecksum: CRC-32 of the document's file as GetDocumentById sends it, the one
-- kept under documents/Documents/Vehicle/ (a test checks they agree).
INSERT INTO "Documents2" VALUES
  (9001, 1, 4, 'KA-D700 Installation Manual', 'KA-D700_MANUAL.PDF', 1, 0, 'content', 'content', 43525.333333, 45779.395833, 45779.395833, 3011466882, NULL, 0, 0),
  (9002, 1, 4, 'KA-D700 Wiring Diagram', 'KA-D700_WIRING.PDF', 1, 0, 'content', 'content', 43525.333333, 45779.395833, 45779.395833, 2577668845, NULL, 0, 0),
  (9003, 3, 4, 'KA-D700 Front Panel', 'KA-D700_FRONT.JPG', 1, 0, 'content', 'content', 43525.333333, 45779.395833, 45779.395833, 2071196380, NULL, 0, 1),
  (9004, 1, 4, 'KA-S210 Installation Manual', 'KA-S210_MANUAL.PDF', 1, 0, 'content', 'content', 43525.333333, 45779.395833, 45779.395833, 4028984212, NULL, 0, 0),
  (9005, 1, 4, 'KA-C65 Mounting Template', 'KA-C65_TEMPLATE.PDF', 1, 0, 'content', 'content', 43525.333333, 45779.395833, 45779.395833, 1460252572, NULL, 0, 0);

CREATE TABLE "ProductDocuments" (
  "ProductId" INTEGER NOT NULL, "DocumentId" INTEGER NOT NULL, "Order" INTEGER, "CreateDate" REAL, "UpdateDate" REAL,
  PRIMARY KEY ("ProductId", "DocumentId")
);
INSERT INTO "ProductDocuments" VALUES
  (1001, 9001, 1, 43525.333333, 45779.395833),
  (1001, 9002, 2, 43525.333333, 45779.395833),
  (1001, 9003, 3, 43525.333333, 45779.395833),
  (1002, 9004, 1, 43525.333333, 45779.395833),
  (1003, 9005, 1, 43525.333333, 45779.395833);

------------------------------------------------------------------------------
-- A product that fills every detail tab (2102, the GM data harness), the
-- products it is an accessory to and its own accessories (2201 is nothing
-- but an accessory), its vehicle notes and its documents, one file name
-- without an extension and one document whose server checksum is 0.
------------------------------------------------------------------------------

INSERT INTO "ProductFeatureValues" VALUES
  (2102, 6, 'Retains Chimes', 1), (2102, 7, 'Retains Steering Wheel Controls', 1), (2102, 8, 'Retains Factory Amplifier', 1),
  (2102, 9, 'Requires Programming', 0);

INSERT INTO seed_product_accessories VALUES (2003, 2102, 1), (2102, 2201, 0), (2102, 2301, 1);

INSERT INTO seed_product_vehicle_notes
SELECT vehicle_id, 2102, 'Plug and play; the 10-pin plug stays unused on the ' || trim || '.' FROM vehicles
WHERE vehicle_id IN (2319, 2320, 2321, 2419, 2420, 2819, 2820);

INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date) VALUES
  (9006, 4, 'CW-2105 Installation Sheet', 'CW-2105_SHEET.PDF', 1, 0, 0, '9/9/2014', '5/2/2025'),
  (9007, 4, 'CW-2105 Wiring Chart', 'CW-2105_CHART', 1, 0, 0, '9/9/2014', '5/2/2025'),
  (9008, 4, 'CW-2105 Connector Photo', 'CW-2105_PLUG.JPG', 1, 0, 0, '9/9/2014', '5/2/2025');

INSERT INTO "Documents2" VALUES
  (9006, 1, 4, 'CW-2105 Installation Sheet', 'CW-2105_SHEET.PDF', 1, 0, 'content', 'content', 41891.375, 45779.395833, 45779.395833, 4201271770, NULL, 0, 0),
  (9007, 1, 4, 'CW-2105 Wiring Chart', 'CW-2105_CHART', 1, 0, 'content', 'content', 41891.375, 45779.395833, 45779.395833, 1310859237, NULL, 0, 0),
  (9008, 3, 4, 'CW-2105 Connector Photo', 'CW-2105_PLUG.JPG', 1, 0, 'content', 'content', 41891.375, 45779.395833, 45779.395833, 0, NULL, 0, 1);

INSERT INTO "ProductDocuments" VALUES
  (2102, 9006, 2, 41891.375, 45779.395833),
  (2102, 9007, 1, 41891.375, 45779.395833),
  (2102, 9008, 3, 41891.375, 45779.395833);

------------------------------------------------------------------------------
-- Two Ford products for the 2004 F150 and its neighbours that fill every
-- detail tab, shown without ticking universal products: the radio harness
-- CW-5520 and the dash kit HI-DK5136 (an accessory of each other).
------------------------------------------------------------------------------

UPDATE products SET link = 'http://www.corvane.example/products/cw-5520', start_year = '1995', end_year = '2013',
  application_notes = 'Use the 2004 to 2008 pigtail on trucks with a premium sound package.',
  large_description = 'Connects an aftermarket radio to the factory harness of Ford cars and trucks from 1995 to '
    || '2013 without cutting a wire: speaker, power, illumination and antenna power leads, colour-coded to the '
    || 'standard, with a separate lead for the factory amplifier turn-on.'
  WHERE product_id = 2101;
UPDATE products SET link = 'http://www.halyard.example/kits/hi-dk5136', start_year = '2004', end_year = '2008',
  large_description = 'A one-piece double DIN kit for the 2004 to 2008 F150: textured to match the dash, with '
    || 'pocket for single DIN radios and the factory climate controls kept in place.'
  WHERE product_id = 2002;

INSERT INTO product_specs (product_id, spec_id, spec, sort_order) VALUES
  (2101, 1, '16-pin factory plug to colour-coded leads', 1),
  (2101, 2, 'Amplifier turn-on lead, 12 V switched', 2),
  (2101, 3, 'Antenna power lead for powered antennas', 3),
  (2002, 1, 'Double DIN opening, ISO mount', 1),
  (2002, 2, 'Single DIN pocket included', 2),
  (2002, 3, 'Textured black, paintable', 3);

INSERT INTO "ProductFeatureValues" VALUES
  (2101, 7, 'Retains Steering Wheel Controls', 0), (2101, 8, 'Retains Factory Amplifier', 1),
  (2101, 10, 'Colour-Coded Leads', 1),
  (2002, 11, 'Double DIN', 1), (2002, 12, 'Single DIN Pocket', 1), (2002, 13, 'Paint Required', 0);

INSERT INTO seed_product_accessories VALUES (2101, 2201, 1), (2101, 2002, 0), (2002, 2101, 1), (2002, 4002, 0);

INSERT INTO seed_product_vehicle_notes
SELECT vehicle_id, 2101, 'Plug and play on the ' || year || ' ' || trim || '; keep the factory amplifier lead taped.'
FROM vehicles WHERE model_id = 101 AND year BETWEEN 2004 AND 2008
UNION ALL
SELECT vehicle_id, 2002, 'Remove the climate control bezel first on the ' || year || ' ' || trim || '.'
FROM vehicles WHERE model_id = 101 AND year BETWEEN 2004 AND 2008;

INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date) VALUES
  (9101, 4, 'CW-5520 Installation Sheet', 'CW-5520_SHEET.PDF', 1, 0, 0, '6/1/2010', '5/2/2025'),
  (9102, 4, 'CW-5520 Harness Photo', 'CW-5520_HARNESS.JPG', 1, 0, 0, '6/1/2010', '5/2/2025'),
  (9103, 4, 'HI-DK5136 Installation Manual', 'HI-DK5136_MANUAL.PDF', 1, 0, 0, '6/1/2010', '5/2/2025'),
  (9104, 4, 'HI-DK5136 Finished Dash', 'HI-DK5136_DASH.JPG', 1, 0, 0, '6/1/2010', '5/2/2025');

-- FileChecksum: CRC-32 of the document's file, as above.
INSERT INTO "Documents2" VALUES
  (9101, 1, 4, 'CW-5520 Installation Sheet', 'CW-5520_SHEET.PDF', 1, 0, 'content', 'content', 40330.375, 45779.395833, 45779.395833, 3416293821, NULL, 0, 0),
  (9102, 3, 4, 'CW-5520 Harness Photo', 'CW-5520_HARNESS.JPG', 1, 0, 'content', 'content', 40330.375, 45779.395833, 45779.395833, 2023814194, NULL, 0, 1),
  (9103, 1, 4, 'HI-DK5136 Installation Manual', 'HI-DK5136_MANUAL.PDF', 1, 0, 'content', 'content', 40330.375, 45779.395833, 45779.395833, 1529794489, NULL, 0, 0),
  (9104, 3, 4, 'HI-DK5136 Finished Dash', 'HI-DK5136_DASH.JPG', 1, 0, 'content', 'content', 40330.375, 45779.395833, 45779.395833, 908678530, NULL, 0, 1);

INSERT INTO "ProductDocuments" VALUES
  (2101, 9101, 1, 40330.375, 45779.395833),
  (2101, 9102, 2, 40330.375, 45779.395833),
  (2002, 9103, 1, 40330.375, 45779.395833),
  (2002, 9104, 2, 40330.375, 45779.395833);
