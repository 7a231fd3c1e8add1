-- Installation content of the stand-in server: the attribute structure
-- (categories, groups, attributes, attribute types with pick items), the
-- attribute values of a dozen sample vehicles, the product catalogue
-- (manufacturers, product categories, products and what they fit), vehicle
-- documents, forum topics about vehicles and the dates of the content
-- structures. Needs 20-vehicles.sql.
--
-- Parent ids of 0 mean "none". Flags are INTEGER 0 or 1. Product and document
-- dates are texts as the services send them ("m/d/yyyy"); the structure dates
-- and product category dates are ISO texts that the server turns into
-- date-times. Prices are 64-bit counts of ten-thousandths.

------------------------------------------------------------------------------
-- Attribute types and pick lists
------------------------------------------------------------------------------

CREATE TABLE attribute_types (
  attribute_type_id INTEGER PRIMARY KEY,
  attribute_type    TEXT NOT NULL,      -- the kind: "Text", "Boolean", "Image", ...
  caption           TEXT NOT NULL,
  default_value     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE attribute_pick_items (
  pick_item_id      INTEGER PRIMARY KEY,
  attribute_type_id INTEGER NOT NULL REFERENCES attribute_types(attribute_type_id),
  pick_item         TEXT NOT NULL,
  sort_order        INTEGER NOT NULL
);
CREATE INDEX attribute_pick_items_type ON attribute_pick_items(attribute_type_id, sort_order);

INSERT INTO attribute_types (attribute_type_id, attribute_type, caption, default_value) VALUES
  ( 1, 'Text',      'Text',             ''),
  ( 2, 'Boolean',   'Yes / No',         'NO'),
  ( 3, 'Image',     'Image',            ''),
  ( 4, 'Integer',   'Whole Number',     ''),
  ( 5, 'Float',     'Decimal Number',   ''),
  ( 6, 'Note',      'Installer Note',   ''),
  ( 8, 'WireColor', 'Wire Color',       ''),
  ( 9, 'Polarity',  'Polarity',         ''),
  (10, 'Location',  'Location',         ''),
  (11, 'Impedance', 'Impedance (ohms)', '4'),
  (12, 'KeyType',   'Key Type',         'STANDARD'),
  (25, 'Warning',   'Warning',          ''),
  -- Sizes in inches and lengths in feet; the client converts both to metric.
  (41, 'Inches',    'Size (inches)',    ''),
  (42, 'Feet',      'Length (feet)',    '');

INSERT INTO attribute_pick_items (pick_item_id, attribute_type_id, pick_item, sort_order) VALUES
  (801, 8, 'BLACK', 1), (802, 8, 'WHITE', 2), (803, 8, 'RED', 3), (804, 8, 'GREEN', 4),
  (805, 8, 'BLUE', 5), (806, 8, 'YELLOW', 6), (807, 8, 'ORANGE', 7), (808, 8, 'BROWN', 8),
  (809, 8, 'PURPLE', 9), (810, 8, 'PINK', 10), (811, 8, 'GRAY', 11), (812, 8, 'TAN', 12),
  (813, 8, 'LIGHT GREEN', 13), (814, 8, 'DARK BLUE', 14), (815, 8, 'VIOLET', 15),
  (901, 9, '+', 1), (902, 9, '-', 2), (903, 9, 'DATA', 3), (904, 9, 'AC', 4),
  (1001, 10, 'STEERING COLUMN', 1), (1002, 10, 'DRIVER KICK PANEL', 2),
  (1003, 10, 'PASSENGER KICK PANEL', 3), (1004, 10, 'BEHIND RADIO', 4),
  (1005, 10, 'BODY CONTROL MODULE', 5), (1006, 10, 'FUSE BOX', 6),
  (1007, 10, 'UNDER DASH', 7), (1008, 10, 'DRIVER DOOR', 8),
  (1101, 11, '2', 1), (1102, 11, '4', 2), (1103, 11, '8', 3),
  (1201, 12, 'STANDARD', 1), (1202, 12, 'TRANSPONDER', 2), (1203, 12, 'PROXIMITY KEY', 3);

------------------------------------------------------------------------------
-- Attribute structure
------------------------------------------------------------------------------

CREATE TABLE attribute_categories (
  category_id        INTEGER PRIMARY KEY,
  parent_category_id INTEGER NOT NULL DEFAULT 0,
  name               TEXT NOT NULL,
  sort_order         INTEGER NOT NULL
);

-- A group sits in a category (parent_group_id 0) or inside another group of
-- the same category.
CREATE TABLE attribute_groups (
  group_id        INTEGER PRIMARY KEY,
  category_id     INTEGER NOT NULL REFERENCES attribute_categories(category_id),
  parent_group_id INTEGER NOT NULL DEFAULT 0,
  name            TEXT NOT NULL,
  sort_order      INTEGER NOT NULL
);

-- An attribute sits directly in a category (group_id 0) or in a group of it.
CREATE TABLE attributes (
  attribute_id      INTEGER PRIMARY KEY,
  category_id       INTEGER NOT NULL REFERENCES attribute_categories(category_id),
  group_id          INTEGER NOT NULL DEFAULT 0,
  attribute_type_id INTEGER NOT NULL REFERENCES attribute_types(attribute_type_id),
  caption           TEXT NOT NULL,
  description       TEXT NOT NULL DEFAULT '',
  default_value     TEXT NOT NULL DEFAULT '',
  sort_order        INTEGER NOT NULL
);
CREATE INDEX attributes_parent ON attributes(category_id, group_id, sort_order);

INSERT INTO attribute_categories (category_id, parent_category_id, name, sort_order) VALUES
  (10, 0, 'General', 1),
  (20, 0, 'Radio & Audio', 2),
  (21, 20, 'Factory Radio', 1),
  (22, 20, 'Speakers', 2),
  (23, 20, 'Amplifier & Subwoofer', 3),
  (30, 0, 'Remote Start & Security', 3),
  (31, 30, 'Ignition', 1),
  (32, 30, 'Locks & Lights', 2),
  (33, 30, 'Immobilizer', 3),
  (40, 0, 'Dimensions', 4),
  (50, 0, 'Dash Disassembly', 5),
  (60, 0, 'Lighting', 6),
  -- Never listed by the client: its type-25 attributes feed the warnings bar.
  (254, 0, 'Warnings', 99);

INSERT INTO attribute_groups (group_id, category_id, parent_group_id, name, sort_order) VALUES
  (2101, 21, 0, 'Radio Information', 1),
  (2102, 21, 0, 'Radio Removal', 2),
  (2103, 21, 0, 'Radio Harness', 3),
  (2201, 22, 0, 'Front Doors', 1),
  (2202, 22, 0, 'Rear Doors', 2),
  (2203, 22, 0, 'Dash', 3),
  (2204, 22, 0, 'Rear Deck', 4),
  (2205, 22, 0, 'Kick Panels', 5),
  (2206, 22, 0, 'A-Pillar Tweeters', 6),
  (2301, 23, 0, 'Factory Amplifier', 1),
  (2302, 23, 0, 'Subwoofer', 2),
  (3100, 31, 0, 'Ignition Switch Harness', 1),
  (3101, 31, 3100, 'Constant 12V', 1),
  (3102, 31, 3100, 'Ignition 1', 2),
  (3103, 31, 3100, 'Ignition 2', 3),
  (3104, 31, 3100, 'Accessory', 4),
  (3105, 31, 3100, 'Starter', 5),
  (3106, 31, 3100, 'Starter 2', 6),
  (3201, 32, 0, 'Door Lock', 1),
  (3202, 32, 0, 'Door Unlock', 2),
  (3203, 32, 0, 'Driver Unlock', 3),
  (3204, 32, 0, 'Parking Lights', 4),
  (3205, 32, 0, 'Door Trigger', 5),
  (3206, 32, 0, 'Trunk Release', 6),
  (3207, 32, 0, 'Horn', 7),
  (3208, 32, 0, 'Brake Switch', 8),
  (3209, 32, 0, 'Hood Pin', 9),
  (3210, 32, 0, 'Tachometer', 10),
  (3301, 33, 0, 'Bypass', 1),
  (5001, 50, 0, 'Photos', 1);

INSERT INTO attributes (attribute_id, category_id, group_id, attribute_type_id, caption, description, default_value, sort_order) VALUES
  -- General
  (101, 10, 0, 1, 'Engine', 'Engine displacement and layout.', '', 1),
  (102, 10, 0, 1, 'Fuel Type', '', 'GASOLINE', 2),
  (103, 10, 0, 1, 'Drive', 'Driven wheels.', '', 3),
  (104, 10, 0, 1, 'Transmission', '', '', 4),
  (105, 10, 0, 2, 'Factory Amplifier', 'The factory sound system uses a separate amplifier.', '', 5),
  (106, 10, 0, 2, 'Factory Navigation', '', '', 6),
  (107, 10, 0, 2, 'CAN Bus', 'Body functions run over a data bus; a data interface may be needed.', '', 7),
  (108, 10, 0, 2, 'Push To Start', '', '', 8),
  (109, 10, 0, 12, 'Key Type', '', '', 9),
  (110, 10, 0, 1, 'Battery Location', '', 'ENGINE BAY', 10),
  (111, 10, 0, 2, 'Dash Kit Required', 'An aftermarket radio needs a mounting kit.', '', 11),
  (112, 10, 0, 3, 'Vehicle Photo', 'Photo of the vehicle.', '', 12),
  (113, 10, 0, 2, 'Factory Remote Start', '', '', 13),
  (114, 10, 0, 2, 'Tire Pressure Sensors', '', '', 14),
  (115, 10, 0, 1, 'Model Code', 'The maker''s code for this body and generation.', '', 15),
  -- Factory radio
  (211, 21, 2101, 1, 'Factory Brand', '', '', 1),
  (212, 21, 2101, 1, 'Radio Part Number', '', '', 2),
  (213, 21, 2101, 2, 'Satellite Radio', '', '', 3),
  (214, 21, 2101, 2, 'Bluetooth', '', '', 4),
  (215, 21, 2101, 2, 'USB Port', '', '', 5),
  (216, 21, 2101, 2, 'Auxiliary Input', '', '', 6),
  (217, 21, 2102, 1, 'Radio Opening', 'Single DIN, double DIN or a shaped opening.', '', 1),
  (218, 21, 2102, 1, 'Removal Tools', '', '', 2),
  (219, 21, 2102, 6, 'Removal Steps', 'Order in which the trim comes off.', '', 3),
  (220, 21, 2102, 3, 'Radio Bezel Photo', '', '', 4),
  (221, 21, 2103, 1, 'Harness Connector', '', '', 1),
  (222, 21, 2103, 2, 'Antenna Adapter Required', '', '', 2),
  (223, 21, 2103, 2, 'Steering Wheel Controls', 'Controls on the wheel; an interface keeps them working.', '', 3),
  (224, 21, 2103, 2, 'Retains Chimes', 'The factory radio sounds the warning chimes.', '', 4),
  -- Amplifier and subwoofer
  (231, 23, 2301, 10, 'Amplifier Location', '', '', 1),
  (232, 23, 2301, 1, 'Amplifier Input Wires', '', '', 2),
  (233, 23, 2302, 41, 'Factory Subwoofer Size', '', '', 1),
  (234, 23, 2302, 41, 'Enclosure Space', 'Width X height X depth of the space behind the seat or in the trunk.', '', 2),
  (235, 23, 2302, 42, 'Battery To Trunk Cable Run', 'Length of power cable needed from the battery to the rear.', '', 3),
  -- Immobilizer
  (331, 33, 0, 12, 'Immobilizer Type', '', '', 1),
  (332, 33, 0, 6, 'Key Programming', '', '', 2),
  (333, 33, 0, 4, 'Keys Required', 'Keys needed to program a bypass module.', '', 3),
  (334, 33, 3301, 2, 'Bypass Required', '', '', 1),
  (335, 33, 3301, 8, 'Data Wire Color', '', '', 2),
  (336, 33, 3301, 10, 'Data Wire Location', '', '', 3),
  (337, 33, 3301, 6, 'Bypass Notes', '', '', 4),
  -- Dimensions
  (401, 40, 0, 42, 'Cargo Bed Length', '', '', 1),
  (402, 40, 0, 41, 'Rear Cargo Width', '', '', 2),
  (403, 40, 0, 41, 'Rear Cargo Height', '', '', 3),
  (404, 40, 0, 41, 'Rear Cargo Depth', '', '', 4),
  (405, 40, 0, 42, 'Antenna Lead Length', '', '', 5),
  (406, 40, 0, 2, 'Sunroof', '', '', 6),
  (407, 40, 0, 5, 'Window Tint Limit', 'Lowest light transmission allowed, as a fraction.', '', 7),
  -- Dash disassembly
  (501, 50, 5001, 3, 'Dash Overview', '', '', 1),
  (502, 50, 5001, 3, 'Under Dash', '', '', 2),
  (503, 50, 5001, 3, 'Kick Panel', '', '', 3),
  (504, 50, 5001, 3, 'Body Control Module', '', '', 4),
  (505, 50, 0, 6, 'Panel Removal Order', '', '', 1),
  (506, 50, 0, 4, 'Trim Clips', 'Clips that usually break; have spares at hand.', '', 2),
  (507, 50, 0, 1, 'Torx Size', '', '', 3),
  -- Lighting
  (601, 60, 0, 1, 'Headlight Bulb', '', '', 1),
  (602, 60, 0, 1, 'Fog Light Bulb', '', '', 2),
  (603, 60, 0, 1, 'Tail Light Bulb', '', '', 3),
  (604, 60, 0, 1, 'Dome Light Bulb', '', '', 4),
  (605, 60, 0, 2, 'Daytime Running Lights', '', '', 5),
  (606, 60, 0, 2, 'Automatic Headlights', '', '', 6),
  -- Warnings
  (2541, 254, 0, 25, 'Airbag Warning', '', '', 1),
  (2542, 254, 0, 25, 'Data Bus Warning', '', '', 2),
  (2543, 254, 0, 25, 'Battery Warning', '', '', 3),
  (2544, 254, 0, 25, 'Theft Deterrent Warning', '', '', 4),
  (2545, 254, 0, 25, 'Steering Side Warning', '', '', 5);

-- The same fields repeat for each speaker location and each wired circuit.
CREATE TABLE seed_speaker_fields (field INTEGER, attribute_type_id INTEGER, caption TEXT, description TEXT);
INSERT INTO seed_speaker_fields VALUES
  (1, 41, 'Speaker Size', 'Nominal size of the factory speaker.'),
  (2, 41, 'Mounting Depth', 'Depth available behind the mounting surface.'),
  (3, 11, 'Impedance', ''),
  (4, 8, 'Positive Wire', ''),
  (5, 8, 'Negative Wire', ''),
  (6, 3, 'Location Photo', '');

CREATE TABLE seed_circuit_fields (field INTEGER, attribute_type_id INTEGER, caption TEXT);
INSERT INTO seed_circuit_fields VALUES
  (1, 8, 'Wire Color'), (2, 10, 'Location'), (3, 9, 'Polarity');

-- Speakers: attribute id 2000 + location * 10 + field, in groups 2201..2206.
INSERT INTO attributes (attribute_id, category_id, group_id, attribute_type_id, caption, description, default_value, sort_order)
SELECT 2000 + (g.group_id - 2200) * 10 + f.field, 22, g.group_id, f.attribute_type_id,
       f.caption, f.description, '', f.field
FROM attribute_groups g CROSS JOIN seed_speaker_fields f
WHERE g.category_id = 22
ORDER BY 1;

-- Ignition circuits: 3000 + circuit * 10 + field, in the sub-groups 3101..3106.
-- Lock and light circuits: 3200 + circuit * 10 + field, in groups 3201..3210.
INSERT INTO attributes (attribute_id, category_id, group_id, attribute_type_id, caption, description, default_value, sort_order)
SELECT CASE WHEN g.category_id = 31 THEN 3000 + (g.group_id - 3100) * 10
            ELSE 3200 + (g.group_id - 3200) * 10 END + f.field,
       g.category_id, g.group_id, f.attribute_type_id, f.caption, '', '', f.field
FROM attribute_groups g CROSS JOIN seed_circuit_fields f
WHERE (g.category_id = 31 AND g.parent_group_id = 3100) OR g.category_id = 32
ORDER BY 1;

DROP TABLE seed_speaker_fields;
DROP TABLE seed_circuit_fields;

-- Categories and groups with the flags the structure records carry.
CREATE VIEW attribute_category_list AS
SELECT c.category_id, c.parent_category_id, c.name, c.sort_order,
       EXISTS (SELECT 1 FROM attribute_categories s WHERE s.parent_category_id = c.category_id) AS has_categories,
       EXISTS (SELECT 1 FROM attribute_groups g WHERE g.category_id = c.category_id AND g.parent_group_id = 0) AS has_groups,
       EXISTS (SELECT 1 FROM attributes a WHERE a.category_id = c.category_id AND a.group_id = 0) AS has_attributes
FROM attribute_categories c;

CREATE VIEW attribute_group_list AS
SELECT g.group_id, g.category_id, g.parent_group_id, g.name, g.sort_order,
       EXISTS (SELECT 1 FROM attribute_groups s WHERE s.parent_group_id = g.group_id) AS has_groups,
       EXISTS (SELECT 1 FROM attributes a WHERE a.group_id = g.group_id) AS has_attributes
FROM attribute_groups g;

------------------------------------------------------------------------------
-- Attribute values
------------------------------------------------------------------------------

-- Values shared by every user of the service. Kept in the order of their
-- key (WITHOUT ROWID), so a vehicle's values are read in one pass over the
-- key instead of a look-up of each row.
CREATE TABLE attribute_values (
  vehicle_id   INTEGER NOT NULL REFERENCES vehicles(vehicle_id),
  attribute_id INTEGER NOT NULL REFERENCES attributes(attribute_id),
  value        TEXT NOT NULL,
  PRIMARY KEY (vehicle_id, attribute_id)
) WITHOUT ROWID;

-- Values one company keeps for itself (shown in place of the shared value).
CREATE TABLE local_attribute_values (
  company_id   INTEGER NOT NULL,
  vehicle_id   INTEGER NOT NULL REFERENCES vehicles(vehicle_id),
  attribute_id INTEGER NOT NULL REFERENCES attributes(attribute_id),
  value        TEXT NOT NULL,
  PRIMARY KEY (company_id, vehicle_id, attribute_id)
) WITHOUT ROWID;

-- 409: 2004 Ford F150 Crew Cab Lariat, the fullest sample.
INSERT INTO attribute_values (vehicle_id, attribute_id, value) VALUES
  (409, 101, '5.4L V8'), (409, 102, 'GASOLINE'), (409, 103, '4WD'), (409, 104, 'AUTOMATIC'),
  (409, 105, 'NO'), (409, 106, 'NO'), (409, 107, 'YES'), (409, 108, 'NO'),
  (409, 109, 'TRANSPONDER'), (409, 110, 'ENGINE BAY, DRIVER SIDE'), (409, 111, 'YES'),
  (409, 112, 'F150_2004_CREW.JPG'), (409, 113, 'NO'), (409, 114, 'YES'), (409, 115, 'P2C'),
  (409, 211, 'Ford'), (409, 212, '4L3T-18C869-AA'), (409, 213, 'YES'), (409, 214, 'NO'),
  (409, 215, 'NO'), (409, 216, 'NO'), (409, 217, 'DOUBLE DIN'), (409, 218, 'RADIO REMOVAL KEYS'),
  (409, 219, 'Pull the bezel from the bottom edge. Remove four 7mm bolts. Unplug the harness and antenna.'),
  (409, 220, 'F150_2004_BEZEL.JPG'),
  (409, 221, '24-PIN FORD'), (409, 222, 'NO'), (409, 223, 'YES'), (409, 224, 'NO'),
  (409, 231, 'BEHIND RADIO'), (409, 232, 'NONE'), (409, 233, '10"'),
  (409, 234, '42" X 12" X 6"'), (409, 235, '17'),
  (409, 331, 'TRANSPONDER'), (409, 332, 'Two working keys program a third key.'), (409, 333, '1'),
  (409, 334, 'YES'), (409, 335, 'GRAY/ORANGE'), (409, 336, 'STEERING COLUMN'),
  (409, 337, 'Program the bypass with the key in the ignition for 3 seconds.'),
  (409, 401, '5.5'), (409, 405, '4.5'), (409, 406, 'YES'), (409, 407, '0.35'),
  (409, 501, 'F150_2004_DASH.JPG'), (409, 502, 'F150_2004_UNDERDASH.JPG'),
  (409, 503, 'F150_2004_KICK.JPG'), (409, 504, 'F150_2004_BCM.JPG'),
  (409, 505, 'Bezel, cluster trim, lower knee panel.'), (409, 506, '6'), (409, 507, 'T25'),
  (409, 601, 'H13'), (409, 602, '9145'), (409, 603, '3157'), (409, 604, '211-2'),
  (409, 605, 'NO'), (409, 606, 'YES'),
  (409, 2541, 'Disconnect the battery before working near the steering column airbag.'),
  (409, 2542, 'Tapping the data bus wrong sets body control module faults.');

INSERT INTO attribute_values (vehicle_id, attribute_id, value) VALUES
  -- 917: 2012 Ford Mustang GT Coupe
  (917, 101, '5.0L V8'), (917, 103, 'RWD'), (917, 104, 'MANUAL'), (917, 105, 'YES'),
  (917, 107, 'YES'), (917, 109, 'TRANSPONDER'), (917, 111, 'YES'), (917, 112, 'MUSTANG_2012.JPG'),
  (917, 211, 'Shaker'), (917, 213, 'YES'), (917, 214, 'YES'), (917, 215, 'YES'),
  (917, 217, 'SHAPED'), (917, 223, 'YES'), (917, 224, 'YES'),
  (917, 231, 'TRUNK, LEFT SIDE'), (917, 233, '8"'), (917, 234, '36" X 14" X 12"'), (917, 235, '16'),
  (917, 402, '38'), (917, 403, '14'), (917, 404, 'approx 12'),
  (917, 2541, 'Side airbags sit in the seat backs.'),
  -- 2320: 2015 Chevrolet Silverado 1500 Crew Cab LT
  (2320, 101, '5.3L V8'), (2320, 103, '4WD'), (2320, 104, 'AUTOMATIC'), (2320, 105, 'NO'),
  (2320, 107, 'YES'), (2320, 108, 'NO'), (2320, 109, 'TRANSPONDER'), (2320, 111, 'YES'),
  (2320, 211, 'Chevrolet MyLink'), (2320, 214, 'YES'), (2320, 215, 'YES'),
  (2320, 217, 'DOUBLE DIN'), (2320, 223, 'YES'), (2320, 224, 'YES'),
  (2320, 235, '18'), (2320, 401, '5.75'), (2320, 406, 'NO'),
  (2320, 2542, 'Use a data interface; the lock wires are data lines.'),
  -- 3523: 2018 Toyota Camry LE
  (3523, 101, '2.5L I4'), (3523, 103, 'FWD'), (3523, 104, 'AUTOMATIC'), (3523, 107, 'YES'),
  (3523, 108, 'YES'), (3523, 109, 'PROXIMITY KEY'), (3523, 211, 'Toyota Entune'),
  (3523, 214, 'YES'), (3523, 215, 'YES'), (3523, 217, 'SHAPED'), (3523, 223, 'YES'),
  (3523, 402, '41'), (3523, 403, '19'), (3523, 404, '42'),
  (3523, 2544, 'The proximity key must stay out of range while testing the remote start.'),
  -- 4317 and 4367: 2012 Toyota Hilux SR, left and right hand drive
  (4317, 101, '2.7L I4'), (4317, 103, 'RWD'), (4317, 104, 'MANUAL'), (4317, 109, 'TRANSPONDER'),
  (4317, 217, 'DOUBLE DIN'), (4317, 401, '7.5'),
  (4367, 101, '2.7L I4'), (4367, 103, 'RWD'), (4367, 104, 'MANUAL'), (4367, 109, 'TRANSPONDER'),
  (4367, 217, 'DOUBLE DIN'), (4367, 401, '7.5'), (4367, 110, 'ENGINE BAY, PASSENGER SIDE'),
  (4367, 2545, 'Right hand drive: the ignition harness is on the right side of the column.'),
  -- 4724: 2019 Honda Civic LX Sedan
  (4724, 101, '2.0L I4'), (4724, 103, 'FWD'), (4724, 104, 'CVT'), (4724, 107, 'YES'),
  (4724, 108, 'NO'), (4724, 109, 'TRANSPONDER'), (4724, 211, 'Honda'), (4724, 214, 'YES'),
  (4724, 215, 'YES'), (4724, 217, 'SHAPED'), (4724, 223, 'YES'), (4724, 402, '39'),
  -- 5521: 2016 Honda Odyssey Touring
  (5521, 101, '3.5L V6'), (5521, 103, 'FWD'), (5521, 104, 'AUTOMATIC'), (5521, 105, 'YES'),
  (5521, 106, 'YES'), (5521, 108, 'YES'), (5521, 109, 'PROXIMITY KEY'), (5521, 211, 'Honda'),
  (5521, 231, 'UNDER DASH'), (5521, 232, 'FIBER OPTIC'),
  (5521, 2542, 'The factory amplifier takes a fiber optic signal; keep the factory radio.'),
  -- 5825: 2020 Nissan Altima SL
  (5825, 101, '2.5L I4'), (5825, 103, 'AWD'), (5825, 104, 'CVT'), (5825, 105, 'YES'),
  (5825, 108, 'YES'), (5825, 109, 'PROXIMITY KEY'), (5825, 211, 'Bose'), (5825, 217, 'SHAPED'),
  -- 6616 and 6666: 2011 Jeep Wrangler Sport, left and right hand drive
  (6616, 101, '3.8L V6'), (6616, 103, '4WD'), (6616, 104, 'MANUAL'), (6616, 107, 'YES'),
  (6616, 109, 'TRANSPONDER'), (6616, 111, 'NO'), (6616, 112, 'WRANGLER_2011.JPG'),
  (6616, 217, 'DOUBLE DIN'), (6616, 401, '0'),
  (6666, 101, '3.8L V6'), (6666, 103, '4WD'), (6666, 104, 'AUTOMATIC'), (6666, 107, 'YES'),
  (6666, 109, 'TRANSPONDER'), (6666, 111, 'NO'), (6666, 112, 'WRANGLER_2011_RHD.JPG'),
  (6666, 217, 'DOUBLE DIN'),
  (6666, 2545, 'Right hand drive: the brake switch and the starter wire are on the right.'),
  -- 7713: 2008 Dodge Ram 1500 Crew Cab Laramie
  (7713, 101, '5.7L V8'), (7713, 103, '4WD'), (7713, 104, 'AUTOMATIC'), (7713, 105, 'YES'),
  (7713, 109, 'TRANSPONDER'), (7713, 211, 'Infinity'), (7713, 217, 'DOUBLE DIN'),
  (7713, 233, '10"'), (7713, 235, '15'), (7713, 401, '5.6'),
  (7713, 2543, 'Use the negative battery terminal in the engine bay, not the body ground.'),
  -- 8369: 2014 Subaru Outback 2.5i right hand drive
  (8369, 101, '2.5L H4'), (8369, 103, 'AWD'), (8369, 104, 'CVT'), (8369, 109, 'TRANSPONDER'),
  (8369, 217, 'DOUBLE DIN'), (8369, 402, '43'), (8369, 403, '30'), (8369, 404, '41'),
  (8369, 2545, 'Right hand drive rural carrier vehicle: controls are mirrored.'),
  -- 7027: 2022 Jeep Grand Cherokee Limited
  (7027, 101, '3.6L V6'), (7027, 103, '4WD'), (7027, 104, 'AUTOMATIC'), (7027, 107, 'YES'),
  (7027, 108, 'YES'), (7027, 109, 'PROXIMITY KEY'), (7027, 211, 'Uconnect'),
  (7027, 2542, 'The security gateway blocks data modules without an unlock cable.');

-- Speaker values of the sample vehicles, taken from a small table of sizes so
-- that neighbouring vehicles differ. Only the doors and the tweeters exist on
-- every vehicle.
CREATE TABLE seed_sample_vehicles (vehicle_id INTEGER PRIMARY KEY);
INSERT INTO seed_sample_vehicles VALUES
  (409), (917), (2320), (3523), (4317), (4367), (4724), (5521), (5825), (6616), (6666), (7713), (8369), (7027);

CREATE TABLE seed_speaker_sizes (location INTEGER, pick INTEGER, size TEXT, depth TEXT);
INSERT INTO seed_speaker_sizes VALUES
  (1, 0, '6.5"', '2.75"'), (1, 1, '6" X 9"', '3.25"'), (1, 2, '5.25"', '2.25"'),
  (2, 0, '6.5"', '2.5"'),  (2, 1, '5.25"', '2"'),      (2, 2, '6" X 8"', '2.75"'),
  (3, 0, '3.5"', '1.75"'), (3, 1, '4" X 6"', '2"'),    (3, 2, '3.5"', '1.5"'),
  (4, 0, '6" X 9"', '3.5"'), (4, 1, '6.5"', '3"'),     (4, 2, '5" X 7"', '2.5"'),
  (5, 0, '5.25"', '2"'),   (5, 1, '4"', '1.75"'),      (5, 2, '5.25"', '2.25"'),
  (6, 0, '1"', '0.75"'),   (6, 1, '0.75"', '0.5"'),    (6, 2, '1"', '1"');

CREATE TABLE seed_wire_colors (n INTEGER PRIMARY KEY, color TEXT);
INSERT INTO seed_wire_colors VALUES
  (0, 'BLACK'), (1, 'WHITE/BLACK'), (2, 'RED'), (3, 'GREEN/WHITE'), (4, 'BLUE'),
  (5, 'YELLOW/RED'), (6, 'ORANGE'), (7, 'BROWN/WHITE'), (8, 'PURPLE'), (9, 'PINK/BLACK'),
  (10, 'GRAY'), (11, 'TAN/BLUE'), (12, 'LIGHT GREEN'), (13, 'DARK BLUE/ORANGE'), (14, 'VIOLET');

INSERT INTO attribute_values (vehicle_id, attribute_id, value)
SELECT s.vehicle_id, a.attribute_id,
       CASE a.attribute_id % 10
         WHEN 1 THEN z.size
         WHEN 2 THEN z.depth
         WHEN 3 THEN CASE WHEN s.vehicle_id IN (917, 5521, 5825, 7713) THEN '2' ELSE '4' END
         WHEN 4 THEN (SELECT color FROM seed_wire_colors WHERE n = (s.vehicle_id * 7 + a.attribute_id) % 15)
         WHEN 5 THEN (SELECT color FROM seed_wire_colors WHERE n = (s.vehicle_id * 7 + a.attribute_id + 5) % 15)
       END
FROM seed_sample_vehicles s
JOIN attributes a ON a.category_id = 22 AND a.attribute_id % 10 BETWEEN 1 AND 5
JOIN seed_speaker_sizes z ON z.location = (a.attribute_id - 2000) / 10 AND z.pick = s.vehicle_id % 3
WHERE (a.attribute_id - 2000) / 10 IN (1, 2, 6) OR (s.vehicle_id + (a.attribute_id - 2000) / 10) % 3 <> 0;

-- Speaker photos of the fullest sample.
INSERT INTO attribute_values (vehicle_id, attribute_id, value) VALUES
  (409, 2016, 'F150_2004_FRONT_DOOR.JPG'), (409, 2026, 'F150_2004_REAR_DOOR.JPG');

-- Circuits: colours vary by vehicle, locations and polarity by circuit.
CREATE TABLE seed_circuits (group_id INTEGER PRIMARY KEY, location TEXT, polarity TEXT);
INSERT INTO seed_circuits VALUES
  (3101, 'STEERING COLUMN', '+'), (3102, 'STEERING COLUMN', '+'), (3103, 'STEERING COLUMN', '+'),
  (3104, 'STEERING COLUMN', '+'), (3105, 'STEERING COLUMN', '+'), (3106, 'STEERING COLUMN', '+'),
  (3201, 'BODY CONTROL MODULE', '-'), (3202, 'BODY CONTROL MODULE', '-'),
  (3203, 'DRIVER DOOR', '-'), (3204, 'DRIVER KICK PANEL', '+'), (3205, 'DRIVER KICK PANEL', '-'),
  (3206, 'BODY CONTROL MODULE', '-'), (3207, 'FUSE BOX', '-'), (3208, 'UNDER DASH', '+'),
  (3209, 'UNDER DASH', '-'), (3210, 'UNDER DASH', 'AC');

INSERT INTO attribute_values (vehicle_id, attribute_id, value)
SELECT s.vehicle_id, a.attribute_id,
       CASE a.sort_order
         WHEN 1 THEN (SELECT color FROM seed_wire_colors WHERE n = (s.vehicle_id * 3 + a.attribute_id) % 15)
         WHEN 2 THEN c.location
         ELSE CASE WHEN c.polarity <> 'AC' AND s.vehicle_id IN (2320, 7027) AND a.category_id = 32
                   THEN 'DATA' ELSE c.polarity END
       END
FROM seed_sample_vehicles s
JOIN attributes a ON a.category_id IN (31, 32)
JOIN seed_circuits c ON c.group_id = a.group_id
-- Push-to-start vehicles and the older pickups have no second starter wire.
WHERE NOT (a.group_id = 3106 AND s.vehicle_id NOT IN (409, 7713, 2320))
  AND NOT (a.group_id = 3209 AND s.vehicle_id IN (4317, 4367, 8369));

DROP TABLE seed_sample_vehicles;
DROP TABLE seed_speaker_sizes;
DROP TABLE seed_wire_colors;
DROP TABLE seed_circuits;

-- Company 1 (the demo company) keeps a few values of its own; company 2
-- keeps others.
INSERT INTO local_attribute_values (company_id, vehicle_id, attribute_id, value) VALUES
  (1, 409, 218, 'PANEL TOOL AND RADIO KEYS'),
  (1, 409, 3011, 'WHITE/BLACK (THICK)'),
  (1, 6666, 2545, 'Starter wire is yellow on this chassis; check before cutting.'),
  (1, 917, 404, '11.5"'),
  (2, 409, 101, '5.4L V8 TRITON'),
  (2, 409, 218, 'DIN KEYS');

------------------------------------------------------------------------------
-- Products
------------------------------------------------------------------------------

CREATE TABLE manufacturers (
  manufacturer_id INTEGER PRIMARY KEY,
  name            TEXT NOT NULL,
  website         TEXT NOT NULL DEFAULT '',
  address1        TEXT NOT NULL DEFAULT '',
  address2        TEXT NOT NULL DEFAULT '',
  city            TEXT NOT NULL DEFAULT '',
  region          TEXT NOT NULL DEFAULT '',
  country         TEXT NOT NULL DEFAULT '',
  postal_code     TEXT NOT NULL DEFAULT '',
  phone           TEXT NOT NULL DEFAULT '',
  fax             TEXT NOT NULL DEFAULT '',
  email           TEXT NOT NULL DEFAULT '',
  deleted         INTEGER NOT NULL DEFAULT 0 CHECK (deleted IN (0, 1)),
  quorvex         INTEGER NOT NULL DEFAULT 0 CHECK (quorvex IN (0, 1))
);

INSERT INTO manufacturers (manufacturer_id, name, website, address1, city, region, country, postal_code, phone, email, quorvex) VALUES
  (1, 'Kestrel Audio', 'http://www.kestrel-audio.example', '1200 Harbor Way', 'Long Beach', 'CA', 'USA', '90802', '562-555-0140', 'support@kestrel-audio.example', 1),
  (2, 'Ironbark Security', 'http://www.ironbark.example', '45 Mill Road', 'Dayton', 'OH', 'USA', '45402', '937-555-0112', 'tech@ironbark.example', 0),
  (3, 'Halyard Integration', 'http://www.halyard.example', '9 Quarry Lane', 'Tulsa', 'OK', 'USA', '74103', '918-555-0190', 'help@halyard.example', 1),
  (4, 'Corvane Wiring', 'http://www.corvane.example', '310 Depot Street', 'Reno', 'NV', 'USA', '89501', '775-555-0133', 'orders@corvane.example', 0),
  (5, 'Stillwater Acoustics', 'http://www.stillwater.example', '77 Lakeview Drive', 'Madison', 'WI', 'USA', '53703', '608-555-0175', 'info@stillwater.example', 0),
  (6, 'Brightline Lighting', 'http://www.brightline.example', '2 Foundry Court', 'Raleigh', 'NC', 'USA', '27601', '919-555-0158', 'sales@brightline.example', 0),
  (7, 'Northgate Mobile', 'http://www.northgate.example', '880 Pine Avenue', 'Boise', 'ID', 'USA', '83702', '208-555-0121', 'care@northgate.example', 0);

CREATE TABLE product_categories (
  category_id        INTEGER PRIMARY KEY,
  parent_category_id INTEGER NOT NULL DEFAULT 0,
  name               TEXT NOT NULL,
  flattened_name     TEXT NOT NULL,
  deleted            INTEGER NOT NULL DEFAULT 0 CHECK (deleted IN (0, 1)),
  create_date        TEXT NOT NULL,      -- ISO date-time
  update_date        TEXT NOT NULL       -- ISO date-time
);

INSERT INTO product_categories (category_id, parent_category_id, name, flattened_name, create_date, update_date) VALUES
  (1, 0, 'Audio', 'Audio', '2009-02-01 09:00:00', '2024-06-10 14:30:00'),
  (11, 1, 'Head Units', 'Audio - Head Units', '2009-02-01 09:00:00', '2024-06-10 14:30:00'),
  (12, 1, 'Speakers', 'Audio - Speakers', '2009-02-01 09:00:00', '2023-03-02 10:15:00'),
  (121, 12, 'Coaxial Speakers', 'Audio - Speakers - Coaxial Speakers', '2011-05-20 08:00:00', '2023-03-02 10:15:00'),
  (122, 12, 'Component Speakers', 'Audio - Speakers - Component Speakers', '2011-05-20 08:00:00', '2023-03-02 10:15:00'),
  (13, 1, 'Amplifiers', 'Audio - Amplifiers', '2009-02-01 09:00:00', '2022-11-18 16:45:00'),
  (14, 1, 'Subwoofers', 'Audio - Subwoofers', '2009-02-01 09:00:00', '2022-11-18 16:45:00'),
  (2, 0, 'Installation Parts', 'Installation Parts', '2009-02-01 09:00:00', '2025-01-08 11:00:00'),
  (21, 2, 'Dash Kits', 'Installation Parts - Dash Kits', '2009-02-01 09:00:00', '2025-01-08 11:00:00'),
  (22, 2, 'Wiring Harnesses', 'Installation Parts - Wiring Harnesses', '2009-02-01 09:00:00', '2025-01-08 11:00:00'),
  (23, 2, 'Antenna Adapters', 'Installation Parts - Antenna Adapters', '2009-02-01 09:00:00', '2020-07-14 09:20:00'),
  (24, 2, 'Steering Wheel Interfaces', 'Installation Parts - Steering Wheel Interfaces', '2012-09-03 12:00:00', '2025-01-08 11:00:00'),
  (3, 0, 'Remote Start & Security', 'Remote Start & Security', '2009-02-01 09:00:00', '2025-04-22 15:10:00'),
  (31, 3, 'Remote Starters', 'Remote Start & Security - Remote Starters', '2009-02-01 09:00:00', '2025-04-22 15:10:00'),
  (32, 3, 'Bypass Modules', 'Remote Start & Security - Bypass Modules', '2009-02-01 09:00:00', '2025-04-22 15:10:00'),
  (33, 3, 'Alarms', 'Remote Start & Security - Alarms', '2009-02-01 09:00:00', '2021-08-30 13:00:00'),
  (4, 0, 'Safety', 'Safety', '2014-01-15 10:00:00', '2024-10-05 09:40:00'),
  (41, 4, 'Backup Cameras', 'Safety - Backup Cameras', '2014-01-15 10:00:00', '2024-10-05 09:40:00'),
  (42, 4, 'Lighting', 'Safety - Lighting', '2014-01-15 10:00:00', '2024-10-05 09:40:00'),
  -- No products: the client prunes it.
  (5, 0, 'Marine', 'Marine', '2016-06-01 10:00:00', '2016-06-01 10:00:00');

CREATE TABLE products (
  product_id        INTEGER PRIMARY KEY,
  category_id       INTEGER NOT NULL REFERENCES product_categories(category_id),
  manufacturer_id   INTEGER NOT NULL REFERENCES manufacturers(manufacturer_id),
  part_number       TEXT NOT NULL,
  description       TEXT NOT NULL,
  link              TEXT NOT NULL DEFAULT '',
  image             TEXT NOT NULL DEFAULT '',       -- file name below /Images/Product/
  instructions      TEXT NOT NULL DEFAULT '',       -- file name below /Documents/Product/
  universal         INTEGER NOT NULL DEFAULT 0 CHECK (universal IN (0, 1)),
  application_notes TEXT NOT NULL DEFAULT '',
  marquells         INTEGER NOT NULL DEFAULT 0 CHECK (marquells IN (0, 1)),
  quorvexs          INTEGER NOT NULL DEFAULT 0 CHECK (quorvexs IN (0, 1)),
  active            INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
  msrp_price        INTEGER NOT NULL DEFAULT 0,     -- ten-thousandths
  create_date       TEXT NOT NULL DEFAULT '',
  update_date       TEXT NOT NULL DEFAULT ''
);

INSERT INTO products (product_id, category_id, manufacturer_id, part_number, description, image, instructions, universal, application_notes, quorvexs, msrp_price, create_date, update_date) VALUES
  -- Head units and speakers (universal or sized)
  (1001, 11, 1, 'KA-D700', 'Double DIN media receiver with Bluetooth', 'KA-D700.JPG', 'KA-D700.PDF', 1, '', 1, 3499900, '3/1/2019', '6/12/2024'),
  (1002, 11, 1, 'KA-S210', 'Single DIN CD receiver with USB', 'KA-S210.JPG', 'KA-S210.PDF', 1, '', 1, 1299900, '2/14/2016', '6/12/2024'),
  (1003, 121, 1, 'KA-C65', '6.5 inch two-way coaxial speakers', 'KA-C65.JPG', '', 1, '', 0, 899900, '5/5/2015', '3/2/2023'),
  (1004, 121, 1, 'KA-C69', '6 x 9 inch three-way coaxial speakers', 'KA-C69.JPG', '', 1, '', 0, 1099900, '5/5/2015', '3/2/2023'),
  (1005, 121, 5, 'SW-C525', '5.25 inch coaxial speakers', 'SW-C525.JPG', '', 1, '', 0, 699900, '8/20/2014', '3/2/2023'),
  (1006, 122, 5, 'SW-K65', '6.5 inch component speaker set', 'SW-K65.JPG', 'SW-K65.PDF', 1, '', 0, 2499900, '8/20/2014', '3/2/2023'),
  (1007, 13, 5, 'SW-A4100', 'Four channel amplifier, 100 W x 4', 'SW-A4100.JPG', 'SW-A4100.PDF', 1, '', 0, 3299900, '1/10/2018', '11/18/2022'),
  (1008, 13, 1, 'KA-M600', 'Mono subwoofer amplifier, 600 W', 'KA-M600.JPG', 'KA-M600.PDF', 1, '', 0, 2799900, '1/10/2018', '11/18/2022'),
  (1009, 14, 5, 'SW-S10T', '10 inch shallow subwoofer', 'SW-S10T.JPG', '', 1, 'Needs 3.5 inches of mounting depth.', 0, 1899900, '4/2/2017', '11/18/2022'),
  (1010, 14, 5, 'SW-B12', '12 inch subwoofer in a sealed enclosure', 'SW-B12.JPG', '', 1, '', 0, 2299900, '4/2/2017', '11/18/2022'),
  -- Installation parts (fit by model and years)
  (2001, 21, 3, 'HI-DK5120', 'Double DIN dash kit, Ford F150 1997-2003', 'HI-DK5120.JPG', 'HI-DK5120.PDF', 0, 'Pickup only.', 1, 199900, '6/1/2010', '1/8/2025'),
  (2002, 21, 3, 'HI-DK5136', 'Double DIN dash kit, Ford F150 2004-2008', 'HI-DK5136.JPG', 'HI-DK5136.PDF', 0, 'Paint to match the dash.', 1, 219900, '6/1/2010', '1/8/2025'),
  (2003, 21, 3, 'HI-DK3310', 'Dash kit, GM full size trucks 2014-2018', 'HI-DK3310.JPG', 'HI-DK3310.PDF', 0, '', 1, 249900, '9/9/2014', '1/8/2025'),
  (2004, 21, 3, 'HI-DK8215', 'Dash kit, Toyota Camry 2018-2024', 'HI-DK8215.JPG', 'HI-DK8215.PDF', 0, '', 1, 299900, '2/2/2018', '1/8/2025'),
  (2005, 21, 3, 'HI-DK6543', 'Dash kit, Jeep Wrangler 2011-2018', 'HI-DK6543.JPG', 'HI-DK6543.PDF', 0, 'Both steering sides.', 1, 239900, '3/3/2011', '1/8/2025'),
  (2006, 21, 3, 'HI-DK7102', 'Double DIN dash kit, Honda Civic 2016-2021', 'HI-DK7102.JPG', 'HI-DK7102.PDF', 0, '', 1, 279900, '4/4/2016', '1/8/2025'),
  (2101, 22, 4, 'CW-5520', 'Radio harness, Ford 1995-2013', 'CW-5520.JPG', 'CW-5520.PDF', 0, '', 0, 149900, '6/1/2010', '1/8/2025'),
  (2102, 22, 4, 'CW-2105', 'Radio harness with data interface, GM 2014 and later', 'CW-2105.JPG', 'CW-2105.PDF', 0, 'Keeps the chimes.', 0, 899900, '9/9/2014', '1/8/2025'),
  (2103, 22, 4, 'CW-8226', 'Radio harness, Toyota 2012 and later', 'CW-8226.JPG', 'CW-8226.PDF', 0, '', 0, 179900, '2/2/2012', '1/8/2025'),
  (2104, 22, 4, 'CW-6503', 'Radio harness, Jeep 2007 and later', 'CW-6503.JPG', 'CW-6503.PDF', 0, '', 0, 189900, '3/3/2011', '1/8/2025'),
  (2105, 22, 4, 'CW-7725', 'Radio harness, Honda 2016 and later', 'CW-7725.JPG', 'CW-7725.PDF', 0, '', 0, 169900, '4/4/2016', '1/8/2025'),
  (2201, 23, 4, 'CW-40FD', 'Antenna adapter, Ford 1995 and later', 'CW-40FD.JPG', '', 0, '', 0, 79900, '6/1/2010', '7/14/2020'),
  (2301, 24, 3, 'HI-SW1', 'Steering wheel control interface, universal', 'HI-SW1.JPG', 'HI-SW1.PDF', 1, 'Program for the vehicle before use.', 1, 699900, '9/3/2012', '1/8/2025'),
  -- Remote start and security
  (3001, 31, 2, 'IB-RS420', 'Two-way remote starter with 3000 ft range', 'IB-RS420.JPG', 'IB-RS420.PDF', 1, '', 0, 2999900, '10/1/2019', '4/22/2025'),
  (3002, 31, 2, 'IB-RS210', 'One-way remote starter', 'IB-RS210.JPG', 'IB-RS210.PDF', 1, '', 0, 1499900, '10/1/2019', '4/22/2025'),
  (3003, 32, 2, 'IB-BP-FD1', 'Transponder bypass module, Ford', 'IB-BP-FD1.JPG', 'IB-BP-FD1.PDF', 0, '', 0, 699900, '10/1/2012', '4/22/2025'),
  (3004, 32, 2, 'IB-BP-GM2', 'Data bypass module, GM', 'IB-BP-GM2.JPG', 'IB-BP-GM2.PDF', 0, '', 0, 799900, '10/1/2014', '4/22/2025'),
  (3005, 32, 2, 'IB-BP-TY3', 'Bypass module, Toyota push to start', 'IB-BP-TY3.JPG', 'IB-BP-TY3.PDF', 0, '', 0, 899900, '10/1/2017', '4/22/2025'),
  (3006, 32, 2, 'IB-BP-CH4', 'Bypass module, Jeep and Dodge', 'IB-BP-CH4.JPG', 'IB-BP-CH4.PDF', 0, '', 0, 749900, '10/1/2008', '4/22/2025'),
  (3007, 33, 2, 'IB-AL100', 'Vehicle security system with shock sensor', 'IB-AL100.JPG', 'IB-AL100.PDF', 1, '', 0, 1999900, '8/30/2013', '8/30/2021'),
  -- Safety
  (4001, 41, 7, 'NG-CAM2', 'License plate backup camera', 'NG-CAM2.JPG', 'NG-CAM2.PDF', 1, '', 0, 899900, '10/5/2014', '10/5/2024'),
  (4002, 41, 7, 'NG-TGC-FD', 'Tailgate handle camera, Ford F150 2004-2008', 'NG-TGC-FD.JPG', 'NG-TGC-FD.PDF', 0, '', 0, 1599900, '10/5/2014', '10/5/2024'),
  (4003, 42, 6, 'BL-LB20', '20 inch LED light bar', 'BL-LB20.JPG', '', 1, '', 0, 1299900, '5/5/2016', '10/5/2024'),
  (4004, 42, 6, 'BL-H13', 'H13 LED headlight bulbs, pair', 'BL-H13.JPG', '', 0, '', 0, 599900, '5/5/2016', '10/5/2024');

-- What a product that is not universal fits: every vehicle of the model in
-- the years given.
CREATE TABLE product_fitments (
  product_id INTEGER NOT NULL REFERENCES products(product_id),
  model_id   INTEGER NOT NULL REFERENCES models(model_id),
  first_year INTEGER NOT NULL,
  last_year  INTEGER NOT NULL
);
-- A vehicle's products are found through its model.
CREATE INDEX product_fitments_model ON product_fitments(model_id);

INSERT INTO product_fitments (product_id, model_id, first_year, last_year) VALUES
  (2001, 101, 1997, 2003), (2002, 101, 2004, 2008), (2003, 201, 2014, 2018),
  (2004, 301, 2018, 2024), (2005, 601, 2011, 2018), (2006, 401, 2016, 2021),
  (2101, 101, 1995, 2013), (2101, 102, 1995, 2013), (2101, 103, 1995, 2013),
  (2101, 104, 2000, 2013), (2101, 105, 2001, 2013), (2101, 106, 1995, 2011),
  (2102, 201, 2014, 2026), (2102, 203, 2015, 2026), (2102, 206, 2015, 2026),
  (2103, 301, 2012, 2026), (2103, 302, 2012, 2026), (2103, 305, 2012, 2026),
  (2104, 601, 2007, 2026), (2104, 602, 2011, 2026), (2105, 401, 2016, 2026),
  (2105, 404, 2016, 2026), (2201, 101, 1995, 2014), (2201, 102, 1995, 2014),
  (3003, 101, 1997, 2014), (3003, 102, 1997, 2014), (3003, 103, 1997, 2010),
  (3004, 201, 2007, 2026), (3004, 203, 2007, 2026), (3004, 202, 2008, 2024),
  (3005, 301, 2012, 2026), (3005, 401, 2016, 2026), (3005, 404, 2011, 2026),
  (3005, 501, 2013, 2026),
  (3006, 601, 2007, 2026), (3006, 602, 2005, 2026), (3006, 701, 2002, 2010),
  (4002, 101, 2004, 2008), (4004, 101, 2004, 2014);

-- Where the attribute grid lists a product: the attribute groups it belongs to.
CREATE TABLE product_attribute_groups (
  product_id INTEGER NOT NULL REFERENCES products(product_id),
  group_id   INTEGER NOT NULL REFERENCES attribute_groups(group_id),
  PRIMARY KEY (product_id, group_id)
);

INSERT INTO product_attribute_groups (product_id, group_id) VALUES
  (1001, 2101), (1002, 2101), (1003, 2201), (1003, 2202), (1004, 2204), (1005, 2202),
  (1005, 2205), (1006, 2201), (1007, 2301), (1008, 2302), (1009, 2302), (1010, 2302),
  (2001, 2102), (2002, 2102), (2003, 2102), (2004, 2102), (2005, 2102), (2006, 2102),
  (2101, 2103), (2102, 2103), (2103, 2103), (2104, 2103), (2105, 2103), (2201, 2103),
  (2301, 2103), (3001, 3100), (3002, 3100), (3003, 3301), (3004, 3301), (3005, 3301),
  (3006, 3301), (3007, 3205);

-- Sizes of speakers and subwoofers (depth in inches).
CREATE TABLE product_sizes (
  product_id INTEGER NOT NULL REFERENCES products(product_id),
  size_type  TEXT NOT NULL,
  size       TEXT NOT NULL,
  depth      REAL NOT NULL DEFAULT 0
);
CREATE INDEX product_sizes_product ON product_sizes(product_id);

INSERT INTO product_sizes (product_id, size_type, size, depth) VALUES
  (1003, 'Round', '6.5"', 2.25), (1004, 'Oval', '6" X 9"', 3.1), (1005, 'Round', '5.25"', 2.0),
  (1006, 'Round', '6.5"', 2.6), (1009, 'Round', '10"', 3.5), (1010, 'Round', '12"', 13.0);

-- Products for each vehicle: the fitted ones (universal products are for
-- every vehicle and are not listed here). A pair whose fitments overlap is
-- listed once for each of them: the view is read through IN, and without
-- DISTINCT it is folded into the query that reads it instead of built whole
-- for every call.
CREATE VIEW product_vehicles AS
SELECT f.product_id, v.vehicle_id
FROM product_fitments f
JOIN vehicles v ON v.model_id = f.model_id AND v.year BETWEEN f.first_year AND f.last_year;

-- Categories with the flags the structure records carry: a category has
-- products when a product sits directly in it.
CREATE VIEW product_category_list AS
SELECT c.category_id, c.parent_category_id, c.name, c.flattened_name, c.deleted,
       c.create_date, c.update_date,
       EXISTS (SELECT 1 FROM product_categories s WHERE s.parent_category_id = c.category_id) AS has_categories,
       EXISTS (SELECT 1 FROM products p WHERE p.category_id = c.category_id AND p.active = 1) AS has_products,
       EXISTS (SELECT 1 FROM products p WHERE p.category_id = c.category_id AND p.active = 1
               AND p.universal = 0) AS has_non_universal_products
FROM product_categories c;

------------------------------------------------------------------------------
-- Documents
------------------------------------------------------------------------------

CREATE TABLE document_categories (
  category_id        INTEGER PRIMARY KEY,
  parent_category_id INTEGER NOT NULL DEFAULT 0,
  name               TEXT NOT NULL,
  deleted            INTEGER NOT NULL DEFAULT 0 CHECK (deleted IN (0, 1)),
  create_date        TEXT NOT NULL DEFAULT '',
  update_date        TEXT NOT NULL DEFAULT ''
);

INSERT INTO document_categories (category_id, parent_category_id, name, create_date, update_date) VALUES
  (1, 0, 'Installation Guides', '2/1/2009', '5/2/2025'),
  (11, 1, 'Radio Installation', '2/1/2009', '5/2/2025'),
  (12, 1, 'Remote Start Installation', '2/1/2009', '5/2/2025'),
  (2, 0, 'Wiring Diagrams', '2/1/2009', '3/15/2025'),
  (3, 0, 'Vehicle Images', '2/1/2009', '3/15/2025'),
  (4, 0, 'Technical Bulletins', '6/6/2012', '1/20/2025'),
  -- No documents: the client prunes it.
  (5, 0, 'Archived', '2/1/2009', '2/1/2009');

CREATE TABLE documents (
  document_id   INTEGER PRIMARY KEY,
  category_id   INTEGER NOT NULL REFERENCES document_categories(category_id),
  name          TEXT NOT NULL,
  file_name     TEXT NOT NULL,       -- file name below /Documents/Vehicle/ or /Images/Vehicle/
  publish       INTEGER NOT NULL DEFAULT 1 CHECK (publish IN (0, 1)),
  universal     INTEGER NOT NULL DEFAULT 0 CHECK (universal IN (0, 1)),
  company_id    INTEGER NOT NULL DEFAULT 0,   -- 0: from the content maker
  vehicle_image INTEGER NOT NULL DEFAULT 0 CHECK (vehicle_image IN (0, 1)),
  create_date   TEXT NOT NULL DEFAULT '',
  update_date   TEXT NOT NULL DEFAULT ''
);

INSERT INTO documents (document_id, category_id, name, file_name, publish, universal, vehicle_image, create_date, update_date) VALUES
  (101, 11, 'F150 1997-2003 Radio Installation', 'F150_9703_RADIO.PDF', 1, 0, 0, '4/2/2010', '8/9/2019'),
  (102, 11, 'F150 2004-2008 Radio Installation', 'F150_0408_RADIO.PDF', 1, 0, 0, '4/2/2010', '8/9/2019'),
  (103, 12, 'F150 2004-2008 Remote Start Guide', 'F150_0408_RS.PDF', 1, 0, 0, '11/12/2011', '2/3/2020'),
  (104, 2, 'Ford Truck 2004-2008 Body Wiring', 'FORD_TRK_0408_WIRING.PDF', 1, 0, 0, '11/12/2011', '2/3/2020'),
  (105, 3, 'F150 2004 Dash Removed', 'F150_2004_DASH.JPG', 1, 0, 1, '4/2/2010', '4/2/2010'),
  (106, 11, 'Mustang 2010-2014 Radio Installation', 'MUSTANG_1014_RADIO.PDF', 1, 0, 0, '9/9/2012', '9/9/2012'),
  (107, 4, 'Mustang Shaker System Notes', 'MUSTANG_SHAKER.PDF', 1, 0, 0, '9/9/2012', '5/1/2016'),
  (201, 11, 'Silverado 2014-2018 Radio Installation', 'SILV_1418_RADIO.PDF', 1, 0, 0, '10/10/2014', '6/6/2018'),
  (202, 12, 'GM Truck 2014 and Later Remote Start Guide', 'GM_TRK_14_RS.PDF', 1, 0, 0, '10/10/2014', '6/6/2022'),
  (203, 4, 'GM Data Bus Lock Control', 'GM_DATA_LOCKS.PDF', 1, 0, 0, '10/10/2014', '1/20/2025'),
  (301, 11, 'Camry 2018-2024 Radio Installation', 'CAMRY_1824_RADIO.PDF', 1, 0, 0, '3/3/2018', '3/3/2018'),
  (302, 12, 'Toyota Push To Start Remote Start Guide', 'TOY_PTS_RS.PDF', 1, 0, 0, '3/3/2018', '2/2/2023'),
  (303, 2, 'Hilux 2012-2015 Wiring, Both Steering Sides', 'HILUX_1215_WIRING.PDF', 1, 0, 0, '7/7/2013', '7/7/2013'),
  (304, 3, 'Hilux 2012 Right Hand Drive Dash', 'HILUX_2012_RHD_DASH.JPG', 1, 0, 1, '7/7/2013', '7/7/2013'),
  (401, 11, 'Civic 2016-2021 Radio Installation', 'CIVIC_1621_RADIO.PDF', 1, 0, 0, '5/5/2016', '5/5/2016'),
  (402, 4, 'Odyssey Fiber Optic Audio', 'ODYSSEY_FIBER.PDF', 1, 0, 0, '5/5/2016', '5/5/2016'),
  (501, 12, 'Altima 2019 and Later Remote Start Guide', 'ALTIMA_19_RS.PDF', 1, 0, 0, '8/8/2019', '8/8/2019'),
  (601, 11, 'Wrangler 2011-2018 Radio Installation', 'WRANGLER_1118_RADIO.PDF', 1, 0, 0, '4/4/2011', '4/4/2011'),
  (602, 2, 'Wrangler 2007-2018 Right Hand Drive Wiring', 'WRANGLER_0718_RHD_WIRING.PDF', 1, 0, 0, '4/4/2011', '9/9/2015'),
  (603, 4, 'Grand Cherokee Security Gateway', 'GC_SGW.PDF', 1, 0, 0, '2/2/2021', '1/20/2025'),
  (701, 12, 'Ram 1500 2002-2010 Remote Start Guide', 'RAM_0210_RS.PDF', 1, 0, 0, '6/6/2009', '6/6/2009'),
  (801, 2, 'Outback 2010-2014 Wiring', 'OUTBACK_1014_WIRING.PDF', 1, 0, 0, '3/3/2013', '3/3/2013'),
  -- For every vehicle.
  (901, 4, 'Airbag Safety When Installing Electronics', 'AIRBAG_SAFETY.PDF', 1, 1, 0, '2/1/2009', '5/2/2025'),
  (902, 4, 'Soldering Versus Crimping', 'SOLDER_CRIMP.PDF', 1, 1, 0, '2/1/2009', '2/1/2009'),
  -- Not published yet.
  (903, 11, 'F150 2021 and Later Radio Installation', 'F150_21_RADIO.PDF', 0, 0, 0, '1/5/2025', '1/5/2025');

-- What a document that is not universal applies to: every vehicle of the
-- model in the years given, or only one steering side (right_hand_drive 0 or
-- 1; NULL for both).
CREATE TABLE document_fitments (
  document_id      INTEGER NOT NULL REFERENCES documents(document_id),
  model_id         INTEGER NOT NULL REFERENCES models(model_id),
  first_year       INTEGER NOT NULL,
  last_year        INTEGER NOT NULL,
  right_hand_drive INTEGER
);
-- A vehicle's documents are found through its model.
CREATE INDEX document_fitments_model ON document_fitments(model_id);

INSERT INTO document_fitments (document_id, model_id, first_year, last_year, right_hand_drive) VALUES
  (101, 101, 1997, 2003, NULL), (102, 101, 2004, 2008, NULL), (103, 101, 2004, 2008, NULL),
  (104, 101, 2004, 2008, NULL), (104, 103, 2004, 2008, NULL), (105, 101, 2004, 2004, NULL),
  (106, 102, 2010, 2014, NULL), (107, 102, 2005, 2014, NULL),
  (201, 201, 2014, 2018, NULL), (202, 201, 2014, 2026, NULL), (202, 203, 2015, 2026, NULL),
  (203, 201, 2014, 2026, NULL), (203, 203, 2015, 2026, NULL), (203, 202, 2016, 2024, NULL),
  (301, 301, 2018, 2024, NULL), (302, 301, 2012, 2026, NULL), (302, 304, 2013, 2026, NULL),
  (303, 305, 2012, 2015, NULL), (304, 305, 2012, 2012, 1),
  (401, 401, 2016, 2021, NULL), (402, 404, 2011, 2017, NULL),
  (501, 501, 2019, 2026, NULL), (601, 601, 2011, 2018, NULL), (602, 601, 2007, 2018, 1),
  (603, 602, 2018, 2026, NULL), (701, 701, 2002, 2010, NULL), (801, 801, 2010, 2014, NULL),
  (903, 101, 2021, 2026, NULL);

-- Documents for each vehicle, read through IN as product_vehicles is.
CREATE VIEW document_vehicles AS
SELECT f.document_id, v.vehicle_id
FROM document_fitments f
JOIN vehicles v ON v.model_id = f.model_id AND v.year BETWEEN f.first_year AND f.last_year
             AND (f.right_hand_drive IS NULL OR v.right_hand_drive = f.right_hand_drive);

CREATE VIEW document_category_list AS
SELECT c.category_id, c.parent_category_id, c.name, c.deleted, c.create_date, c.update_date,
       EXISTS (SELECT 1 FROM document_categories s WHERE s.parent_category_id = c.category_id) AS has_categories,
       EXISTS (SELECT 1 FROM documents d WHERE d.category_id = c.category_id AND d.publish = 1) AS has_documents
FROM document_categories c;

------------------------------------------------------------------------------
-- Forum topics about vehicles
------------------------------------------------------------------------------

CREATE TABLE forums (
  forum_id INTEGER PRIMARY KEY,
  name     TEXT NOT NULL
);

INSERT INTO forums (forum_id, name) VALUES
  (1, 'Remote Start & Security'), (2, 'Radio & Audio Installs'), (3, 'Vehicle Wiring'),
  (4, 'General Discussion');

CREATE TABLE forum_topics (
  topic_id       INTEGER PRIMARY KEY,
  forum_id       INTEGER NOT NULL REFERENCES forums(forum_id),
  vehicle_id     INTEGER REFERENCES vehicles(vehicle_id),   -- NULL: about no vehicle
  subject        TEXT NOT NULL,
  author         TEXT NOT NULL,
  num_views      INTEGER NOT NULL DEFAULT 0,
  num_replies    INTEGER NOT NULL DEFAULT 0,
  create_date    TEXT NOT NULL DEFAULT '',
  last_post_date TEXT NOT NULL DEFAULT '',
  locked         INTEGER NOT NULL DEFAULT 0 CHECK (locked IN (0, 1)),
  moved          INTEGER NOT NULL DEFAULT 0 CHECK (moved IN (0, 1)),
  poll_id        INTEGER NOT NULL DEFAULT 0,
  priority       INTEGER NOT NULL DEFAULT 0,
  sticky         INTEGER NOT NULL DEFAULT 0 CHECK (sticky IN (0, 1))
);
CREATE INDEX forum_topics_vehicle ON forum_topics(vehicle_id);

INSERT INTO forum_topics (topic_id, forum_id, vehicle_id, subject, author, num_views, num_replies, create_date, last_post_date, locked, sticky) VALUES
  (5001, 1, 409, '[Ford F150 2004] Remote start cranks but will not stay running', 'dmarsh', 412, 9, '3/14/2015 9:12:00 AM', '3/20/2015 4:40:00 PM', 0, 0),
  (5002, 2, 409, '[2004 Ford F150] Double DIN fit with the factory bezel', 'kwells', 233, 4, '6/2/2016 1:05:00 PM', '6/9/2016 8:15:00 AM', 0, 0),
  (5003, 3, 409, 'Parking light wire moved on late 2004 trucks', 'rtorres', 187, 3, '1/9/2017 10:30:00 AM', '1/11/2017 2:00:00 PM', 0, 0),
  (5004, 2, 409, '[FORD F150 2004]', 'jbell', 12, 0, '2/2/2018 11:00:00 AM', '2/2/2018 11:00:00 AM', 0, 0),
  (5005, 2, 917, '[Ford Mustang 2012] Keeping the Shaker amplifier', 'kwells', 301, 6, '5/5/2014 3:00:00 PM', '5/18/2014 7:45:00 PM', 0, 0),
  (5006, 1, 917, '[Ford Mustang 2012] Manual transmission remote start', 'dmarsh', 145, 2, '11/1/2014 9:00:00 AM', '11/3/2014 6:30:00 PM', 1, 0),
  (5007, 3, 2320, '[Chevrolet Silverado 1500 2015] Lock control over data only', 'ahughes', 520, 11, '4/4/2016 8:20:00 AM', '5/1/2016 12:00:00 PM', 0, 1),
  (5008, 2, 2320, '[Chevrolet Silverado 1500 2015] Chimes after radio swap', 'pnguyen', 98, 1, '7/7/2017 5:10:00 PM', '7/8/2017 9:00:00 AM', 0, 0),
  (5009, 1, 3523, '[Toyota Camry 2018] Push to start bypass programming', 'ahughes', 260, 5, '2/2/2019 10:00:00 AM', '2/6/2019 3:30:00 PM', 0, 0),
  (5010, 2, 3523, '[2018 Toyota Camry] Dash kit gap at the top edge', 'lortiz', 77, 2, '9/9/2019 1:00:00 PM', '9/10/2019 10:00:00 AM', 0, 0),
  (5011, 3, 4367, '[Toyota Hilux 2012] Right hand drive ignition harness', 'gpatel', 88, 3, '3/3/2014 7:45:00 AM', '3/5/2014 6:00:00 PM', 0, 0),
  (5012, 3, 4317, '[Toyota Hilux 2012] Tach wire location', 'gpatel', 54, 1, '3/10/2014 8:00:00 AM', '3/11/2014 9:00:00 AM', 0, 0),
  (5013, 2, 4724, '[Honda Civic 2019] Steering wheel controls with the HI-SW1', 'lortiz', 199, 4, '6/6/2020 2:20:00 PM', '6/12/2020 11:11:00 AM', 0, 0),
  (5014, 2, 5521, '[Honda Odyssey 2016] Fiber optic amplifier, keep or bypass?', 'pnguyen', 340, 8, '8/8/2017 9:00:00 AM', '9/1/2017 4:00:00 PM', 0, 0),
  (5015, 1, 5825, '[Nissan Altima 2020] Remote start with the proximity key', 'ahughes', 121, 2, '12/12/2020 10:10:00 AM', '12/14/2020 1:00:00 PM', 0, 0),
  (5016, 3, 6616, '[Jeep Wrangler 2011] Door trigger at the driver kick', 'rtorres', 176, 3, '5/15/2012 9:30:00 AM', '5/20/2012 5:00:00 PM', 0, 0),
  (5017, 3, 6666, '[Jeep Wrangler 2011] Right hand drive postal conversion wiring', 'rtorres', 230, 6, '7/1/2013 8:00:00 AM', '7/19/2013 3:00:00 PM', 0, 1),
  (5018, 1, 6666, 'Brake switch on the right side of the column', 'mkeane', 64, 1, '8/2/2013 10:00:00 AM', '8/2/2013 2:00:00 PM', 0, 0),
  (5019, 1, 7713, '[Dodge Ram 1500 2008] Bypass module keeps failing to learn', 'dmarsh', 287, 7, '1/20/2010 7:00:00 AM', '2/2/2010 6:00:00 PM', 0, 0),
  (5020, 2, 7713, '[Dodge Ram 1500 2008] Subwoofer under the rear seat', 'kwells', 150, 2, '4/4/2011 4:00:00 PM', '4/5/2011 10:00:00 AM', 0, 0),
  (5021, 3, 8369, '[Subaru Outback 2014] Right hand drive mail carrier, lock wires', 'mkeane', 95, 2, '10/10/2015 9:00:00 AM', '10/12/2015 11:00:00 AM', 0, 0),
  (5022, 1, 7027, '[Jeep Grand Cherokee 2022] Security gateway and remote start', 'ahughes', 410, 12, '3/3/2022 8:00:00 AM', '4/4/2022 9:00:00 AM', 0, 0),
  (5023, 4, NULL, 'Welcome to the installer forums', 'moderator', 2200, 0, '1/1/2010 12:00:00 AM', '1/1/2010 12:00:00 AM', 1, 1);

------------------------------------------------------------------------------
-- Structure dates
------------------------------------------------------------------------------

-- When each content structure last changed; the login result carries these
-- so the client knows when its cached copy is stale.
CREATE TABLE structure_dates (
  structure TEXT PRIMARY KEY,          -- 'Attributes', 'Documents', 'Products'
  updated   TEXT NOT NULL              -- ISO date-time
);

INSERT INTO structure_dates (structure, updated) VALUES
  ('Attributes', '2025-05-02 09:30:00'),
  ('Documents',  '2025-05-02 09:30:00'),
  ('Products',   '2025-04-22 15:10:00');
