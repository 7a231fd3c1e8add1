-- Vehicle catalogue of the stand-in server: makes, models, body types and one
-- row per vehicle (make, model, year, body type, trim level and steering side).
--
-- Flags are INTEGER 0 or 1. Date texts of vehicles are "m/d/yyyy", as the
-- vehicle service sends them. Vehicle ids are stable: a vehicle's id is
-- line-up * 100 + (year - 1995), plus 50 for the right-hand-drive chassis, so
-- 409 is the 2004 line-up 4 vehicle and 6666 the 2011 line-up 66 vehicle on
-- the right.
--
-- The file runs without its own transaction so the loader may wrap all seed
-- files in one.

CREATE TABLE makes (
  make_id INTEGER PRIMARY KEY,
  name    TEXT NOT NULL
);

CREATE TABLE models (
  model_id INTEGER PRIMARY KEY,
  make_id  INTEGER NOT NULL REFERENCES makes(make_id),
  name     TEXT NOT NULL
);
CREATE INDEX models_make ON models(make_id);

CREATE TABLE body_types (
  body_type_id INTEGER PRIMARY KEY,
  name         TEXT NOT NULL
);

CREATE TABLE vehicles (
  vehicle_id          INTEGER PRIMARY KEY,
  make_id             INTEGER NOT NULL REFERENCES makes(make_id),
  model_id            INTEGER NOT NULL REFERENCES models(model_id),
  year                INTEGER NOT NULL,
  body_type_id        INTEGER NOT NULL REFERENCES body_types(body_type_id),
  trim                TEXT NOT NULL DEFAULT '',
  right_hand_drive    INTEGER NOT NULL DEFAULT 0 CHECK (right_hand_drive IN (0, 1)),
  default_trim_level  INTEGER NOT NULL DEFAULT 0 CHECK (default_trim_level IN (0, 1)),
  publish             INTEGER NOT NULL DEFAULT 1 CHECK (publish IN (0, 1)),
  deleted             INTEGER NOT NULL DEFAULT 0 CHECK (deleted IN (0, 1)),
  -- 0 when the vehicle has no separate video body type.
  video_body_type_id  INTEGER NOT NULL DEFAULT 0,
  create_date         TEXT NOT NULL DEFAULT '',
  update_date         TEXT NOT NULL DEFAULT ''
);
CREATE INDEX vehicles_branch ON vehicles(make_id, model_id, year, body_type_id, trim);

-- A company's own key for a vehicle (the "correlated id" of the vehicle
-- service). Company ids are those of the server's company table.
CREATE TABLE company_vehicle_ids (
  company_id    INTEGER NOT NULL,
  correlated_id TEXT NOT NULL,
  vehicle_id    INTEGER NOT NULL REFERENCES vehicles(vehicle_id),
  PRIMARY KEY (company_id, correlated_id)
);

INSERT INTO makes (make_id, name) VALUES
  (1, 'Ford'), (2, 'Chevrolet'), (3, 'Toyota'), (4, 'Honda'), (5, 'Nissan'),
  (6, 'Jeep'), (7, 'Dodge'), (8, 'Subaru'),
  -- A make without vehicles: listed, but has_vehicles is 0.
  (9, 'Saturn');

INSERT INTO models (model_id, make_id, name) VALUES
  (101, 1, 'F150'), (102, 1, 'Mustang'), (103, 1, 'Explorer'), (104, 1, 'Focus'),
  (105, 1, 'Escape'), (106, 1, 'Ranger'),
  (107, 1, 'Bronco'),            -- no vehicles yet
  (201, 2, 'Silverado 1500'), (202, 2, 'Malibu'), (203, 2, 'Tahoe'),
  (204, 2, 'Camaro'), (205, 2, 'Equinox'), (206, 2, 'Colorado'),
  (301, 3, 'Camry'), (302, 3, 'Corolla'), (303, 3, 'Tacoma'), (304, 3, 'RAV4'),
  (305, 3, 'Hilux'), (306, 3, 'Land Cruiser'),
  (401, 4, 'Civic'), (402, 4, 'Accord'), (403, 4, 'CR-V'), (404, 4, 'Odyssey'),
  (405, 4, 'Pilot'),
  (501, 5, 'Altima'), (502, 5, 'Frontier'), (503, 5, 'Rogue'), (504, 5, 'Maxima'),
  (505, 5, 'Patrol'),
  (601, 6, 'Wrangler'), (602, 6, 'Grand Cherokee'), (603, 6, 'Cherokee'),
  (604, 6, 'Gladiator'),
  (701, 7, 'Ram 1500'), (702, 7, 'Charger'), (703, 7, 'Durango'),
  (704, 7, 'Grand Caravan'),
  (801, 8, 'Outback'), (802, 8, 'Forester'), (803, 8, 'Impreza'), (804, 8, 'WRX'),
  (901, 9, 'Ion');               -- make without vehicles

INSERT INTO body_types (body_type_id, name) VALUES
  (1, 'Sedan'), (2, 'Coupe'), (3, 'Convertible'), (4, 'Hatchback'), (5, 'Wagon'),
  (6, 'SUV'), (7, 'Regular Cab Pickup'), (8, 'Extended Cab Pickup'),
  (9, 'Crew Cab Pickup'), (10, 'Minivan');

-- Line-ups: one trim level of one model and body type over a run of years,
-- built with the left-hand ('L'), right-hand ('R') or both ('LR') chassis.
-- Only used to build the vehicles below; dropped afterwards.
CREATE TABLE seed_lineups (
  lineup_id     INTEGER PRIMARY KEY,
  model_id      INTEGER NOT NULL,
  body_type_id  INTEGER NOT NULL,
  trim          TEXT NOT NULL,
  first_year    INTEGER NOT NULL,
  last_year     INTEGER NOT NULL,
  steering      TEXT NOT NULL DEFAULT 'L',
  default_trim  INTEGER NOT NULL DEFAULT 0
);

INSERT INTO seed_lineups (lineup_id, model_id, body_type_id, trim, first_year, last_year, steering, default_trim) VALUES
  -- Ford
  ( 1, 101, 7, 'XL',           1997, 2008, 'L', 1),
  ( 2, 101, 7, 'XLT',          1997, 2008, 'L', 0),
  ( 3, 101, 8, 'XLT',          1997, 2008, 'L', 1),
  ( 4, 101, 9, 'Lariat',       2001, 2008, 'L', 1),
  ( 5, 101, 9, 'XLT',          2009, 2020, 'L', 1),
  ( 6, 101, 9, 'Lariat',       2009, 2026, 'L', 0),
  ( 7, 101, 9, 'Platinum',     2015, 2026, 'L', 0),
  ( 8, 102, 2, '',             1995, 2004, 'L', 1),
  ( 9, 102, 2, 'GT',           1995, 2014, 'L', 0),
  (10, 102, 3, 'GT',           1995, 2014, 'L', 1),
  (11, 102, 2, 'EcoBoost',     2015, 2026, 'L', 1),
  (12, 103, 6, 'XLT',          1995, 2010, 'L', 1),
  (13, 103, 6, 'Limited',      2011, 2026, 'L', 1),
  (14, 104, 1, 'SE',           2000, 2018, 'L', 1),
  (15, 104, 4, 'SE',           2000, 2018, 'L', 1),
  (16, 104, 4, 'ST',           2013, 2018, 'L', 0),
  (17, 105, 6, 'XLT',          2001, 2019, 'L', 1),
  (18, 105, 6, 'Titanium',     2013, 2026, 'L', 0),
  (19, 106, 7, 'XL',           1995, 2011, 'L', 1),
  (20, 106, 9, 'Lariat',       2019, 2026, 'L', 1),
  -- Chevrolet
  (21, 201, 7, 'Work Truck',   1999, 2013, 'L', 1),
  (22, 201, 8, 'LT',           1999, 2013, 'L', 1),
  (23, 201, 9, 'LT',           2007, 2026, 'L', 1),
  (24, 201, 9, 'High Country', 2014, 2026, 'L', 0),
  (25, 202, 1, 'LS',           1997, 2012, 'L', 1),
  (26, 202, 1, 'LT',           2008, 2024, 'L', 0),
  (27, 203, 6, 'LS',           1995, 2006, 'L', 1),
  (28, 203, 6, 'LT',           2007, 2026, 'L', 1),
  (29, 204, 2, 'SS',           1995, 2002, 'L', 1),
  (30, 204, 2, 'SS',           2010, 2024, 'L', 1),
  (31, 204, 3, 'SS',           2011, 2024, 'L', 1),
  (32, 205, 6, 'LT',           2005, 2026, 'L', 1),
  (33, 206, 8, 'LT',           2004, 2012, 'L', 1),
  (34, 206, 9, 'Z71',          2015, 2026, 'L', 1),
  -- Toyota
  (35, 301, 1, 'LE',           1995, 2026, 'L', 1),
  (36, 301, 1, 'XLE',          2002, 2026, 'L', 0),
  (37, 302, 1, 'CE',           1995, 2008, 'L', 1),
  (38, 302, 1, 'LE',           2009, 2026, 'L', 1),
  (39, 303, 7, '',             1995, 2004, 'L', 1),
  (40, 303, 9, 'TRD Off-Road', 2005, 2026, 'L', 1),
  (41, 304, 6, 'LE',           1996, 2026, 'L', 1),
  (42, 304, 6, 'Limited',      2006, 2026, 'L', 0),
  (43, 305, 7, 'SR',           2005, 2015, 'LR', 1),
  (44, 305, 9, 'SR5',          2016, 2026, 'R', 1),
  (45, 306, 6, 'GX',           1998, 2007, 'LR', 1),
  (46, 306, 6, 'VX',           2008, 2021, 'LR', 1),
  -- Honda
  (47, 401, 1, 'LX',           1996, 2026, 'L', 1),
  (48, 401, 2, 'EX',           1996, 2015, 'L', 1),
  (49, 401, 4, 'Type R',       2017, 2026, 'L', 1),
  (50, 402, 1, 'LX',           1995, 2017, 'L', 1),
  (51, 402, 1, 'EX-L',         2003, 2026, 'L', 0),
  (52, 402, 2, 'EX',           1998, 2017, 'L', 1),
  (53, 403, 6, 'EX',           1997, 2026, 'L', 1),
  (54, 404, 10, 'EX',          1999, 2026, 'L', 1),
  (55, 404, 10, 'Touring',     2005, 2026, 'L', 0),
  (56, 405, 6, 'EX-L',         2003, 2026, 'L', 1),
  -- Nissan
  (57, 501, 1, 'S',            1998, 2026, 'L', 1),
  (58, 501, 1, 'SL',           2002, 2026, 'L', 0),
  (59, 502, 8, 'XE',           1998, 2004, 'L', 1),
  (60, 502, 9, 'SV',           2005, 2026, 'L', 1),
  (61, 503, 6, 'SV',           2008, 2026, 'L', 1),
  (62, 504, 1, 'SE',           1995, 2023, 'L', 1),
  (63, 505, 6, 'LE',           2010, 2026, 'LR', 1),
  -- Jeep
  (64, 601, 6, 'SE',           1997, 2006, 'L', 1),
  (65, 601, 6, 'Sport',        1997, 2006, 'L', 0),
  (66, 601, 6, 'Sport',        2007, 2026, 'LR', 1),
  (67, 601, 6, 'Sahara',       1997, 2026, 'L', 0),
  (68, 601, 6, 'Rubicon',      2003, 2026, 'L', 0),
  (69, 602, 6, 'Laredo',       1995, 2026, 'L', 1),
  (70, 602, 6, 'Limited',      1995, 2026, 'L', 0),
  (71, 602, 6, 'Overland',     2002, 2026, 'L', 0),
  (72, 603, 6, 'Sport',        1995, 2001, 'L', 1),
  (73, 603, 6, 'Latitude',     2014, 2023, 'L', 1),
  (74, 604, 9, 'Rubicon',      2020, 2026, 'L', 1),
  -- Dodge
  (75, 701, 7, 'ST',           1995, 2010, 'L', 1),
  (76, 701, 8, 'SLT',          1995, 2010, 'L', 1),
  (77, 701, 9, 'Laramie',      2002, 2010, 'L', 1),
  (78, 702, 1, 'SE',           2006, 2023, 'L', 1),
  (79, 702, 1, 'R/T',          2006, 2023, 'L', 0),
  (80, 703, 6, 'SLT',          1998, 2026, 'L', 1),
  (81, 704, 10, 'SE',          1995, 2020, 'L', 1),
  -- Subaru
  (82, 801, 5, '2.5i',         1995, 2004, 'L', 1),
  (83, 801, 5, '2.5i',         2005, 2026, 'LR', 1),
  (84, 801, 5, '3.6R Limited', 2010, 2019, 'L', 0),
  (85, 802, 6, '2.5X',         1998, 2013, 'L', 1),
  (86, 802, 6, 'Premium',      2014, 2026, 'L', 1),
  (87, 803, 1, '2.5i',         1995, 2026, 'L', 1),
  (88, 803, 4, '2.5i',         2008, 2026, 'L', 1),
  (89, 804, 1, 'Base',         2002, 2026, 'L', 1),
  (90, 804, 1, 'STI',          2004, 2021, 'L', 0);

-- One vehicle per line-up, year and steering side. Create dates fall in the
-- spring of the year before the model year, update dates two years later
-- (never after 2025).
INSERT INTO vehicles (vehicle_id, make_id, model_id, year, body_type_id, trim,
                      right_hand_drive, default_trim_level, publish, deleted,
                      video_body_type_id, create_date, update_date)
WITH RECURSIVE years(year) AS (
  SELECT 1995 UNION ALL SELECT year + 1 FROM years WHERE year < 2026
),
sides(rhd) AS (VALUES (0), (1))
SELECT l.lineup_id * 100 + (y.year - 1995) + s.rhd * 50,
       m.make_id, l.model_id, y.year, l.body_type_id, l.trim,
       s.rhd, l.default_trim, 1, 0, 0,
       printf('%d/%d/%d', 1 + (l.lineup_id % 5), 1 + (l.lineup_id * 7) % 28, y.year - 1),
       printf('%d/%d/%d', 1 + (l.lineup_id * 3) % 12, 1 + (l.lineup_id * 11) % 28,
              min(y.year + 1, 2025))
FROM seed_lineups l
JOIN models m ON m.model_id = l.model_id
JOIN years y ON y.year BETWEEN l.first_year AND l.last_year
JOIN sides s ON (s.rhd = 0 AND l.steering LIKE '%L%') OR (s.rhd = 1 AND l.steering LIKE '%R%')
ORDER BY 1;

DROP TABLE seed_lineups;

-- Ford's 2026 vehicles are entered but not published yet.
UPDATE vehicles SET publish = 0 WHERE make_id = 1 AND year = 2026;
-- Two withdrawn entries: the service no longer lists deleted vehicles.
UPDATE vehicles SET deleted = 1, publish = 0 WHERE vehicle_id IN (800, 3900);
-- Convertibles carry the coupe's video body type.
UPDATE vehicles SET video_body_type_id = 2 WHERE body_type_id = 3;

INSERT INTO company_vehicle_ids (company_id, correlated_id, vehicle_id) VALUES
  (1, '10045', 409),
  (1, '10046', 917),
  (1, '10047', 4367),
  (1, '20001', 6666),
  (1, '20002', 8369),
  (2, 'F150-04-LAR', 409),
  (2, 'WRA-11-RHD', 6666);

-- Makes and models with their "has vehicles" flag: true when the make or
-- model has at least one published vehicle that is not deleted.
CREATE VIEW make_list AS
SELECT k.make_id, k.name,
       EXISTS (SELECT 1 FROM vehicles v
               WHERE v.make_id = k.make_id AND v.publish = 1 AND v.deleted = 0) AS has_vehicles
FROM makes k;

CREATE VIEW model_list AS
SELECT m.model_id, m.make_id, m.name,
       EXISTS (SELECT 1 FROM vehicles v
               WHERE v.model_id = m.model_id AND v.publish = 1 AND v.deleted = 0) AS has_vehicles
FROM models m;

-- Every vehicle with the names of its make, model and body types.
CREATE VIEW vehicle_details AS
SELECT v.vehicle_id, v.make_id, k.name AS make, v.model_id, m.name AS model,
       v.year, v.body_type_id, b.name AS body_type, v.trim,
       v.right_hand_drive, v.default_trim_level, v.publish, v.deleted,
       v.video_body_type_id, COALESCE(vb.name, '') AS video_body_type,
       v.create_date, v.update_date
FROM vehicles v
JOIN makes k ON k.make_id = v.make_id
JOIN models m ON m.model_id = v.model_id
JOIN body_types b ON b.body_type_id = v.body_type_id
LEFT JOIN body_types vb ON vb.body_type_id = v.video_body_type_id;
