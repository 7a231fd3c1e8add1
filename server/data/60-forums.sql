-- The community forum of the stand-in server: categories, the forums of
-- 30-content.sql with their categories, descriptions and locks, more forums
-- and topics (11 "New Vehicles" and 12 "Older Cars" take the topics posted
-- about a vehicle), the forum authors with their signatures, and the posts of
-- every topic. Needs 10-users.sql and 30-content.sql.
--
-- Post bodies are HTML fragments as the forum keeps them: "<br>" line
-- breaks, character references, [QUOTE=name]...[/QUOTE] blocks (nested too),
-- edit stamps "<edited>[<editID>name</editID>]<editDate>days</editDate></edited>"
-- whose date is the server's date-time (8 hours behind UTC) in days since
-- 12/30/1899 written with ".", smiley and site-relative image tags, and the
-- program's own "<appsig>" signature. Dates are texts as the service sends
-- them ("m/d/yyyy h:nn:ss AM"). A forum's topic and post counts are counted
-- from its topics and posts (view forum_list).

------------------------------------------------------------------------------
-- Categories and forums
------------------------------------------------------------------------------

CREATE TABLE forum_categories (
  category_id INTEGER PRIMARY KEY,
  name        TEXT NOT NULL,
  sort_order  INTEGER NOT NULL DEFAULT 0
);

INSERT INTO forum_categories (category_id, name, sort_order) VALUES
  (1, 'Installation', 1),
  (2, 'Vehicles', 2),
  (3, 'Community', 3),
  (4, 'Archive', 4);                 -- a category without forums

ALTER TABLE forums ADD COLUMN category_id INTEGER REFERENCES forum_categories(category_id);
ALTER TABLE forums ADD COLUMN description TEXT NOT NULL DEFAULT '';
ALTER TABLE forums ADD COLUMN locked INTEGER NOT NULL DEFAULT 0;
ALTER TABLE forums ADD COLUMN sort_order INTEGER NOT NULL DEFAULT 0;

UPDATE forums SET category_id = 1, sort_order = 1,
  description = 'Remote starters, alarms, immobilizer bypass modules and keyless entry.' WHERE forum_id = 1;
UPDATE forums SET category_id = 1, sort_order = 2,
  description = 'Head units, dash kits, amplifiers, speakers and factory integration.' WHERE forum_id = 2;
UPDATE forums SET category_id = 1, sort_order = 3,
  description = 'Wire colors, locations and tests and tricks for finding them.' WHERE forum_id = 3;
UPDATE forums SET category_id = 3, sort_order = 1,
  description = 'Anything that fits nowhere else.' WHERE forum_id = 4;

INSERT INTO forums (forum_id, name, category_id, description, locked, sort_order) VALUES
  (11, 'New Vehicles', 2, 'Installs in vehicles of the last four model years.', 0, 1),
  (12, 'Older Cars', 2, 'Installs in everything older.', 0, 2),
  (5, 'Announcements', 3, 'News from the forum staff. Read only.', 1, 0);

------------------------------------------------------------------------------
-- Authors
------------------------------------------------------------------------------

-- users.forum_author_id names the author a signed-in user posts as.
CREATE TABLE forum_authors (
  author_id INTEGER PRIMARY KEY,
  name      TEXT NOT NULL UNIQUE,
  signature TEXT NOT NULL DEFAULT ''
);

INSERT INTO forum_authors (author_id, name, signature) VALUES
  (1001, 'demo', 'Demo Mobile Electronics<br>Mobile installs since 1998'),
  (1002, 'dmarsh', 'Dan Marsh - MECP Master Installer'),
  (1003, 'kwells', '<i>Kim Wells</i> | Wells Audio &amp; Security'),
  (1004, 'rtorres', ''),
  (1005, 'jbell', 'JB'),
  (1006, 'ahughes', 'Alex Hughes<br><IMG src="/uploads/sig-ahughes.png">'),
  (1007, 'pnguyen', 'Peter N. - &quot;Measure twice, solder once&quot;'),
  (1008, 'lortiz', ''),
  (1009, 'gpatel', 'G. Patel, Coastal Car Tech'),
  (1010, 'mkeane', 'Mike Keane'),
  (1011, 'moderator', 'The forum team');

------------------------------------------------------------------------------
-- More topics: the vehicle forums and the announcements
------------------------------------------------------------------------------

INSERT INTO forum_topics (topic_id, forum_id, vehicle_id, subject, author, num_views, num_replies, create_date, last_post_date, locked, sticky, priority) VALUES
  (5024, 11, 7027, '[Jeep Grand Cherokee 2022] Where is the factory amplifier?', 'kwells', 58, 0, '5/2/2022 10:15:00 AM', '5/2/2022 10:15:00 AM', 0, 0, 0),
  (5025, 11, NULL, 'Which new trucks still have a key start?', 'dmarsh', 140, 0, '2/14/2023 8:40:00 AM', '2/14/2023 8:40:00 AM', 0, 0, 0),
  (5026, 12, 7713, '[Dodge Ram 1500 2008] Door lock motor upgrade', 'mkeane', 33, 0, '9/3/2019 6:05:00 PM', '9/3/2019 6:05:00 PM', 0, 0, 0),
  (5027, 12, NULL, 'Sourcing harnesses for 90s imports', 'gpatel', 410, 0, '11/11/2011 11:11:00 AM', '11/11/2011 11:11:00 AM', 1, 0, 0),
  (5028, 5, NULL, 'Forum rules and posting guidelines', 'moderator', 3100, 0, '1/1/2010 12:05:00 AM', '1/1/2010 12:05:00 AM', 1, 1, 1);

------------------------------------------------------------------------------
-- Posts
------------------------------------------------------------------------------

CREATE TABLE forum_posts (
  thread_id      INTEGER PRIMARY KEY,
  topic_id       INTEGER NOT NULL REFERENCES forum_topics(topic_id),
  author_id      INTEGER NOT NULL REFERENCES forum_authors(author_id),
  subject        TEXT NOT NULL DEFAULT '',
  body           TEXT NOT NULL DEFAULT '',
  create_date    TEXT NOT NULL DEFAULT '',
  update_date    TEXT NOT NULL DEFAULT '',   -- empty until the post is edited
  show_signature INTEGER NOT NULL DEFAULT 1,
  ip_address     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX forum_posts_topic ON forum_posts(topic_id, thread_id);

-- Forums with their topic and post counts.
CREATE VIEW forum_list AS
SELECT f.forum_id, f.category_id, f.name, f.description, f.locked, f.sort_order,
       (SELECT count(*) FROM forum_topics t WHERE t.forum_id = f.forum_id) AS num_topics,
       (SELECT count(*) FROM forum_posts p JOIN forum_topics t ON t.topic_id = p.topic_id
         WHERE t.forum_id = f.forum_id) AS num_posts
FROM forums f;

INSERT INTO forum_posts (thread_id, topic_id, author_id, subject, body, create_date, update_date, show_signature, ip_address) VALUES
  -- 5001 Remote start cranks but will not stay running
  (7001, 5001, 1002, '[Ford F150 2004] Remote start cranks but will not stay running',
   'Installed a remote starter with a bypass module on a 2004 F150. It cranks, runs for two seconds and dies.<br>Tach is set to &quot;virtual&quot;. Ideas?<edited><editID>dmarsh</editID><editDate>42077.3958333333</editDate></edited>',
   '3/14/2015 9:12:00 AM', '3/14/2015 9:30:00 AM', 1, '192.0.2.10'),
  (7002, 5001, 1003, 'Re: Remote start cranks but will not stay running',
   '[QUOTE=dmarsh]It cranks, runs for two seconds and dies.[/QUOTE]<br>Sounds like the bypass did not learn the key. Redo the learn with the key in the ignition <IMG src="smileys/wink.gif" border="0">',
   '3/14/2015 11:40:00 AM', '', 1, '192.0.2.11'),
  (7003, 5001, 1002, 'Re: Remote start cranks but will not stay running',
   '[QUOTE=kwells][QUOTE=dmarsh]It cranks, runs for two seconds and dies.[/QUOTE]<br>Redo the learn with the key in the ignition[/QUOTE]<br>That was it. Thanks! <img SRC="smileys/biggrin.gif"><appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>',
   '3/20/2015 4:40:00 PM', '', 1, '192.0.2.10'),

  -- 5002 Double DIN fit with the factory bezel
  (7004, 5002, 1003, '[2004 Ford F150] Double DIN fit with the factory bezel',
   'Does a double DIN radio fit the factory bezel, or do I need a dash kit?<br><IMG src="/uploads/f150-bezel.jpg" width="320">',
   '6/2/2016 1:05:00 PM', '', 1, '192.0.2.11'),
  (7005, 5002, 1007, 'Re: Double DIN fit with the factory bezel',
   'You need the kit. The bezel opening is 1.5 DIN &amp; the trim ring will not clear.',
   '6/9/2016 8:15:00 AM', '', 0, '192.0.2.12'),

  -- 5003 Parking light wire moved on late 2004 trucks
  (7006, 5003, 1004, 'Parking light wire moved on late 2004 trucks',
   'On trucks built after March 2004 the parking light wire is brown/white at the headlight switch, not at the BCM.<edited><editDate>42744.5</editDate></edited>',
   '1/9/2017 10:30:00 AM', '1/9/2017 12:00:00 PM', 0, '198.51.100.4'),
  (7007, 5003, 1010, 'Re: Parking light wire moved on late 2004 trucks',
   'Confirmed on a May 2004 build. Test with a meter, not a test light &lt; it can trip the BCM &gt;.<appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>',
   '1/11/2017 2:00:00 PM', '', 1, '198.51.100.7'),

  -- 5004 (subject holds only the vehicle)
  (7008, 5004, 1005, '[FORD F150 2004]',
   'Anyone have the wiring diagram for the 2004 F150 Heritage?',
   '2/2/2018 11:00:00 AM', '', 1, '203.0.113.20'),

  -- 5005 Keeping the Shaker amplifier
  (7009, 5005, 1003, '[Ford Mustang 2012] Keeping the Shaker amplifier',
   'Customer wants a new head unit but keeps the Shaker amp. Line out converter or integration module?',
   '5/5/2014 3:00:00 PM', '', 1, '192.0.2.11'),
  (7010, 5005, 1002, 'Re: Keeping the Shaker amplifier',
   'Integration module. The Shaker amp expects the factory EQ curve &#8212; a plain converter sounds thin.',
   '5/18/2014 7:45:00 PM', '', 1, '192.0.2.10'),

  -- 5006 Manual transmission remote start (locked)
  (7011, 5006, 1002, '[Ford Mustang 2012] Manual transmission remote start',
   'Do not. <b>Never</b> remote start a manual without a proper reservation mode.',
   '11/1/2014 9:00:00 AM', '', 1, '192.0.2.10'),
  (7012, 5006, 1011, 'Re: Manual transmission remote start',
   'Topic locked. See the forum rules.',
   '11/3/2014 6:30:00 PM', '', 1, '192.0.2.1'),

  -- 5007 Lock control over data only
  (7013, 5007, 1006, '[Chevrolet Silverado 1500 2015] Lock control over data only',
   'No analog lock wires on this one: locks are on the data bus only. <IMG src="smileys/eek.gif">',
   '4/4/2016 8:20:00 AM', '', 1, '203.0.113.5'),
  (7014, 5007, 1007, 'Re: Lock control over data only',
   '[QUOTE=ahughes]locks are on the data bus only[/QUOTE]<br>Right, the bypass module handles them. Make sure its firmware is current.<edited><editID>pnguyen</editID><editDate>42499.7083333333</editDate></edited><edited><editID>pnguyen</editID><editDate>42500.375</editDate></edited>',
   '4/20/2016 3:00:00 PM', '5/10/2016 9:00:00 AM', 1, '192.0.2.12'),
  (7015, 5007, 1006, 'Re: Lock control over data only',
   'Firmware update fixed it.',
   '5/1/2016 12:00:00 PM', '', 1, '203.0.113.5'),

  -- 5008 Chimes after radio swap
  (7016, 5008, 1007, '[Chevrolet Silverado 1500 2015] Chimes after radio swap',
   'Lost the door chimes after the radio swap. Interface set to &quot;retain chimes&quot; already.',
   '7/7/2017 5:10:00 PM', '', 1, '192.0.2.12'),
  (7017, 5008, 1008, 'Re: Chimes after radio swap',
   'The chime output needs the small speaker in the harness. Did you connect it?',
   '7/8/2017 9:00:00 AM', '', 1, '198.51.100.9'),

  -- 5009 Push to start bypass programming
  (7018, 5009, 1006, '[Toyota Camry 2018] Push to start bypass programming',
   'Programming order that worked for me:<br>1. Module in, door open<br>2. Press start twice<br>3. Wait for the LED <IMG src="/uploads/camry-led.png">',
   '2/2/2019 10:00:00 AM', '', 1, '203.0.113.5'),
  (7019, 5009, 1002, 'Re: Push to start bypass programming',
   'Same here, plus a firmware flash first. <IMG src="smileys/thumbsup.gif">',
   '2/6/2019 3:30:00 PM', '', 1, '192.0.2.10'),

  -- 5010 Dash kit gap at the top edge
  (7020, 5010, 1008, '[2018 Toyota Camry] Dash kit gap at the top edge',
   'There is a 2 mm gap at the top of the dash kit. Normal?',
   '9/9/2019 1:00:00 PM', '', 1, '198.51.100.9'),
  (7021, 5010, 1003, 'Re: Dash kit gap at the top edge',
   'Shim the radio cage down. Kits for this car run tall.',
   '9/10/2019 10:00:00 AM', '', 1, '192.0.2.11'),

  -- 5011 Right hand drive ignition harness
  (7022, 5011, 1009, '[Toyota Hilux 2012] Right hand drive ignition harness',
   'On the RHD Hilux the ignition harness is on the right of the column, colors are the same.',
   '3/3/2014 7:45:00 AM', '', 1, '203.0.113.30'),
  (7023, 5011, 1004, 'Re: Right hand drive ignition harness',
   '[QUOTE=gpatel]colors are the same[/QUOTE]<br>Not on the diesel: the second ignition is pink, not blue.',
   '3/5/2014 6:00:00 PM', '', 0, '198.51.100.4'),

  -- 5012 Tach wire location
  (7024, 5012, 1009, '[Toyota Hilux 2012] Tach wire location',
   'Tach wire: green at the ECU, pin 22. <IMG src="/uploads/hilux-ecu.jpg"><appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>',
   '3/10/2014 8:00:00 AM', '', 1, '203.0.113.30'),
  (7025, 5012, 1010, 'Re: Tach wire location',
   'Thanks, saved me an hour.',
   '3/11/2014 9:00:00 AM', '', 1, '198.51.100.7'),

  -- 5013 Steering wheel controls with the HI-SW1
  (7026, 5013, 1008, '[Honda Civic 2019] Steering wheel controls with the HI-SW1',
   'Steering wheel controls work except volume down. Any ideas?',
   '6/6/2020 2:20:00 PM', '', 1, '198.51.100.9'),
  (7027, 5013, 1003, 'Re: Steering wheel controls with the HI-SW1',
   'Relearn the buttons in order, volume down last. <IMG src="smileys/smile.gif">',
   '6/12/2020 11:11:00 AM', '', 1, '192.0.2.11'),

  -- 5014 Fiber optic amplifier, keep or bypass?
  (7028, 5014, 1007, '[Honda Odyssey 2016] Fiber optic amplifier, keep or bypass?',
   'Keep the fiber optic amp or bypass it for an aftermarket amp?',
   '8/8/2017 9:00:00 AM', '', 1, '192.0.2.12'),
  (7029, 5014, 1002, 'Re: Fiber optic amplifier, keep or bypass?',
   'Bypass. The factory amp&#39;s output is limited to 25 W a channel.',
   '8/20/2017 9:00:00 AM', '', 1, '192.0.2.10'),
  (7030, 5014, 1007, 'Re: Fiber optic amplifier, keep or bypass?',
   '[QUOTE=dmarsh]Bypass.[/QUOTE]<br>Done, and the customer is happy.<edited><editID>pnguyen</editID><editDate>42979.6736111111</editDate></edited>',
   '9/1/2017 4:00:00 PM', '9/1/2017 4:10:00 PM', 1, '192.0.2.12'),

  -- 5015 Remote start with the proximity key
  (7031, 5015, 1006, '[Nissan Altima 2020] Remote start with the proximity key',
   'Proximity key cars need the key in the module''s box. Any kit that avoids that?',
   '12/12/2020 10:10:00 AM', '', 1, '203.0.113.5'),
  (7032, 5015, 1005, 'Re: Remote start with the proximity key',
   'The data bypass with key cloning works without a key in the car.',
   '12/14/2020 1:00:00 PM', '', 1, '203.0.113.20'),

  -- 5016 Door trigger at the driver kick
  (7033, 5016, 1004, '[Jeep Wrangler 2011] Door trigger at the driver kick',
   'Door trigger is the violet/orange wire at the driver kick panel, negative.',
   '5/15/2012 9:30:00 AM', '', 0, '198.51.100.4'),
  (7034, 5016, 1010, 'Re: Door trigger at the driver kick',
   'Works on the two door as well.',
   '5/20/2012 5:00:00 PM', '', 1, '198.51.100.7'),

  -- 5017 Right hand drive postal conversion wiring (sticky)
  (7035, 5017, 1004, '[Jeep Wrangler 2011] Right hand drive postal conversion wiring',
   'Collected notes on the RHD postal conversion:<br>- Ignition on the right of the column<br>- Brake switch moves too<br><IMG src="/uploads/wrangler-rhd.jpg"><edited><editID>rtorres</editID><editDate>41457.4166666667</editDate></edited><edited><editDate>41474.5833333333</editDate></edited>',
   '7/1/2013 8:00:00 AM', '7/19/2013 2:00:00 PM', 1, '198.51.100.4'),
  (7036, 5017, 1010, 'Re: Right hand drive postal conversion wiring',
   '[QUOTE=rtorres]Brake switch moves too[/QUOTE]<br>Good list. I added the brake switch topic.',
   '7/19/2013 3:00:00 PM', '', 1, '198.51.100.7'),

  -- 5018 Brake switch on the right side of the column
  (7037, 5018, 1010, 'Brake switch on the right side of the column',
   'On RHD Wranglers the brake switch is on the right side; white/tan is the brake wire.',
   '8/2/2013 10:00:00 AM', '', 1, '198.51.100.7'),
  (7038, 5018, 1004, 'Re: Brake switch on the right side of the column',
   'Confirmed &amp; thanks.',
   '8/2/2013 2:00:00 PM', '', 1, '198.51.100.4'),

  -- 5019 Bypass module keeps failing to learn
  (7039, 5019, 1002, '[Dodge Ram 1500 2008] Bypass module keeps failing to learn',
   'Module flashes red three times during the learn.',
   '1/20/2010 7:00:00 AM', '', 1, '192.0.2.10'),
  (7040, 5019, 1006, 'Re: Bypass module keeps failing to learn',
   'Three red flashes = no data. Check the CAN high and low wires at the OBD port.',
   '1/25/2010 11:00:00 AM', '', 1, '203.0.113.5'),
  (7041, 5019, 1002, 'Re: Bypass module keeps failing to learn',
   '[QUOTE=ahughes]Check the CAN high and low wires[/QUOTE]<br>Swapped. Works now <IMG src="smileys/smile.gif"><IMG src="smileys/smile.gif">',
   '2/2/2010 6:00:00 PM', '', 1, '192.0.2.10'),

  -- 5020 Subwoofer under the rear seat
  (7042, 5020, 1003, '[Dodge Ram 1500 2008] Subwoofer under the rear seat',
   'Best enclosure for under the rear seat of the quad cab?',
   '4/4/2011 4:00:00 PM', '', 1, '192.0.2.11'),
  (7043, 5020, 1008, 'Re: Subwoofer under the rear seat',
   'A sealed 0.8 cu ft box with two 8&quot; drivers.',
   '4/5/2011 10:00:00 AM', '', 1, '198.51.100.9'),

  -- 5021 Right hand drive mail carrier, lock wires
  (7044, 5021, 1010, '[Subaru Outback 2014] Right hand drive mail carrier, lock wires',
   'Lock wires on the RHD Outback are in the passenger kick.',
   '10/10/2015 9:00:00 AM', '', 1, '198.51.100.7'),
  (7045, 5021, 1009, 'Re: Right hand drive mail carrier, lock wires',
   'Same on the 2015.',
   '10/12/2015 11:00:00 AM', '', 1, '203.0.113.30'),

  -- 5022 Security gateway and remote start
  (7046, 5022, 1006, '[Jeep Grand Cherokee 2022] Security gateway and remote start',
   'The security gateway blocks the bypass module. You need the gateway bypass cable first.',
   '3/3/2022 8:00:00 AM', '', 1, '203.0.113.5'),
  (7047, 5022, 1002, 'Re: Security gateway and remote start',
   '[QUOTE=ahughes][QUOTE=ahughes]The security gateway blocks the bypass module.[/QUOTE]<br>You need the gateway bypass cable first.[/QUOTE]<br>Cable on order, will report back.<edited><editID>dmarsh</editID><editDate>44654.3333333333</editDate></edited>',
   '4/1/2022 7:00:00 AM', '4/3/2022 8:00:00 AM', 1, '192.0.2.10'),
  (7048, 5022, 1002, 'Re: Security gateway and remote start',
   'Cable in, everything works.',
   '4/4/2022 9:00:00 AM', '', 1, '192.0.2.10'),

  -- 5023 Welcome to the installer forums (locked, sticky)
  (7049, 5023, 1011, 'Welcome to the installer forums',
   'Welcome! Please read the rules before posting &amp; search before asking. <IMG src="smileys/smile.gif"><br>&nbsp;&nbsp;Happy installing.',
   '1/1/2010 12:00:00 AM', '', 1, '192.0.2.1'),

  -- 5024 Where is the factory amplifier? (New Vehicles)
  (7050, 5024, 1003, '[Jeep Grand Cherokee 2022] Where is the factory amplifier?',
   'Where is the factory amplifier on the 2022 Grand Cherokee?<appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>',
   '5/2/2022 10:15:00 AM', '', 1, '192.0.2.11'),
  (7051, 5024, 1006, 'Re: Where is the factory amplifier?',
   'Behind the left rear quarter panel trim. <IMG src="/uploads/gc-amp.jpg" alt="amp">',
   '5/3/2022 9:00:00 AM', '', 1, '203.0.113.5'),

  -- 5025 Which new trucks still have a key start? (New Vehicles)
  (7052, 5025, 1002, 'Which new trucks still have a key start?',
   'Trying to keep a list of current trucks with a key start &lt;not push to start&gt;.',
   '2/14/2023 8:40:00 AM', '', 1, '192.0.2.10'),
  (7053, 5025, 1001, 'Re: Which new trucks still have a key start?',
   'Base trims of most fleet trucks still do.<appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>',
   '2/15/2023 1:00:00 PM', '', 1, '127.0.0.1'),

  -- 5026 Door lock motor upgrade (Older Cars)
  (7054, 5026, 1010, '[Dodge Ram 1500 2008] Door lock motor upgrade',
   'The factory lock motors are weak. Anyone replaced them with 5-wire actuators?',
   '9/3/2019 6:05:00 PM', '', 1, '198.51.100.7'),

  -- 5027 Sourcing harnesses for 90s imports (Older Cars, locked)
  (7055, 5027, 1009, 'Sourcing harnesses for 90s imports',
   'Salvage yards are the best source. Locking this as a reference.',
   '11/11/2011 11:11:00 AM', '', 1, '203.0.113.30'),

  -- 5028 Forum rules and posting guidelines (Announcements)
  (7056, 5028, 1011, 'Forum rules and posting guidelines',
   '1. Be civil.<br>2. Put the vehicle in the subject: [Make Model Year].<br>3. No &quot;for sale&quot; posts.',
   '1/1/2010 12:05:00 AM', '', 1, '192.0.2.1');

-- Topic reply counts and last post dates as the posts give them.
UPDATE forum_topics SET
  num_replies = (SELECT count(*) - 1 FROM forum_posts p WHERE p.topic_id = forum_topics.topic_id),
  last_post_date = (SELECT p.create_date FROM forum_posts p WHERE p.topic_id = forum_topics.topic_id
                    ORDER BY p.thread_id DESC LIMIT 1)
WHERE EXISTS (SELECT 1 FROM forum_posts p WHERE p.topic_id = forum_topics.topic_id);
