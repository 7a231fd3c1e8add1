-- Update service of the stand-in server: the newest version of each program
-- the maker publishes, by application identifier, with the address of its
-- setup and what changed (HTML).
--
-- download_url is either a full http(s) address or a path on the content
-- host; the service puts "http://<content host>" before a path, and before
-- the path of a picture of whats_new (src="/...").
--
-- The file runs without its own transaction so the loader may wrap all seed
-- files in one.

CREATE TABLE app_updates (
  application_id TEXT PRIMARY KEY COLLATE NOCASE,
  major          INTEGER NOT NULL,
  minor          INTEGER NOT NULL,
  release        INTEGER NOT NULL,
  build          INTEGER NOT NULL DEFAULT 0,
  download_url   TEXT NOT NULL,
  whats_new      TEXT NOT NULL DEFAULT ''
);

-- The desktop program (its identifier as it sends it with every login).
INSERT INTO app_updates VALUES (
  '{6F1C2A7E-3B58-4D9A-A2E4-71C09D5B8E36}', 1, 1, 0, 412,
  '/Downloads/Torvane/TorvaneSetup-1.1.0.run',
  '<h3>Version 1.1.0</h3>
<p><img src="/Images/Vehicle/MUSTANG_2012.JPG" width="160" height="120" alt="2012 coupe"></p>
<ul>
<li>Vehicle information loads faster on slow connections.</li>
<li>Remote-start wiring notes for 2010 and later line-ups.</li>
<li>The translation panel remembers its last ten texts.</li>
</ul>
<h3>Version 1.0.2</h3>
<ul>
<li>Printing of work orders on letter and A4 paper.</li>
</ul>');

-- The shop-counter kiosk: published without release notes.
INSERT INTO app_updates VALUES (
  '{0B4D7F19-6C2E-4A85-9E31-D52A8C7B40F6}', 2, 4, 1, 77,
  '/Downloads/Kiosk/KioskSetup-2.4.1.run',
  '');

-- The installer's field companion, hosted elsewhere.
INSERT INTO app_updates VALUES (
  '{93E5A2C8-1F7B-4D60-B8A4-6E2C0F9D3B71}', 3, 0, 0, 5,
  'https://downloads.example.com/field/FieldSetup-3.0.0.run',
  '<p>First release of the field companion.</p>');
