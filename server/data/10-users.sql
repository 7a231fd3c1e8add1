-- Companies and users of the user service. The sign-in ("Login25") checks a
-- user's password against password_hash, PBKDF2-HMAC-SHA-256 of the password
-- with password_salt (hex) and password_iterations; no password is stored.
--
-- Accounts:
--   demo   / demo    company 1, every right (the demo account)
--   viewer / viewer  company 2, no rights at all

CREATE TABLE companies (
  company_id           INTEGER PRIMARY KEY,
  name                 TEXT NOT NULL,
  billing_rate         INTEGER NOT NULL DEFAULT 0,   -- ten-thousandths
  app_billing_rate     INTEGER NOT NULL DEFAULT 0,   -- ten-thousandths
  serial_prefix        TEXT NOT NULL DEFAULT '',
  homepage_path        TEXT NOT NULL DEFAULT '',
  top_tier_app         INTEGER NOT NULL DEFAULT 0,
  member               INTEGER NOT NULL DEFAULT 0,
  last_npd_submission  TEXT,                         -- date-time; NULL: never submitted
  authorized_use       INTEGER NOT NULL DEFAULT 1,
  assoc_distributor_id TEXT NOT NULL DEFAULT '',
  scheduling_enabled   INTEGER NOT NULL DEFAULT 0,
  scheduling_setup     INTEGER NOT NULL DEFAULT 0,
  -- What the company's scheduling writes added on additions_day (UTC
  -- "yyyy-mm-dd"), counted against the day's caps (server/DailyAdditions.h).
  additions_day        TEXT NOT NULL DEFAULT '',
  appointments_added   INTEGER NOT NULL DEFAULT 0,
  links_added          INTEGER NOT NULL DEFAULT 0,
  ids_mapped           INTEGER NOT NULL DEFAULT 0,
  reports_noted        INTEGER NOT NULL DEFAULT 0,
  appointment_bytes    INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE users (
  user_id             INTEGER PRIMARY KEY,
  company_id          INTEGER NOT NULL REFERENCES companies(company_id),
  username            TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_salt       TEXT NOT NULL,
  password_hash       TEXT NOT NULL,
  password_iterations INTEGER NOT NULL,
  active              INTEGER NOT NULL DEFAULT 1,
  can_admin           INTEGER NOT NULL DEFAULT 0,
  can_edit            INTEGER NOT NULL DEFAULT 0,
  can_select          INTEGER NOT NULL DEFAULT 0,
  can_synch           INTEGER NOT NULL DEFAULT 0,
  can_local           INTEGER NOT NULL DEFAULT 0,
  can_call            INTEGER NOT NULL DEFAULT 0,
  can_task            INTEGER NOT NULL DEFAULT 0,
  can_web_admin       INTEGER NOT NULL DEFAULT 0,
  mera_level          INTEGER NOT NULL DEFAULT 0,
  forum_author_id     INTEGER NOT NULL DEFAULT 0
);

-- The application services a company subscribes to (the login result's
-- Services list).
CREATE TABLE company_services (
  company_id     INTEGER NOT NULL REFERENCES companies(company_id),
  app_service_id TEXT NOT NULL,
  name           TEXT NOT NULL,
  price          INTEGER NOT NULL DEFAULT 0,          -- ten-thousandths
  deleted        INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (company_id, app_service_id)
);

INSERT INTO companies (company_id, name, billing_rate, app_billing_rate, serial_prefix, homepage_path,
                       top_tier_app, member, last_npd_submission, authorized_use, assoc_distributor_id,
                       scheduling_enabled, scheduling_setup) VALUES
  (1, 'Demo Mobile Electronics', 495000, 195000, 'DME', '', 1, 1, '2025-04-28 17:05:00', 1, '', 1, 1),
  (2, 'Northside Car Audio', 295000, 0, 'NCA', '', 0, 0, NULL, 1, 'DIST-0042', 0, 0);

INSERT INTO users (user_id, company_id, username, password_salt, password_hash, password_iterations, active,
                   can_admin, can_edit, can_select, can_synch, can_local, can_call, can_task, can_web_admin,
                   mera_level, forum_author_id) VALUES
  (1, 1, 'demo', '6d0f3a9c2b7e41d58a1c9e3f5b2d7a40',
   '3559e89b764e0560205732ecb932b467cf9ce1b97d8322997051fb04849094b9', 10000, 1,
   1, 1, 1, 1, 1, 1, 1, 1, 2, 1001),
  (2, 2, 'viewer', 'c41e8b2a9f7d3065e1b4a8c2d9f0e7b3',
   'c1119651daea6b81e6ea7c4b5b1c795a4e70266ec9f3eb7dcc3aa459c9466617', 10000, 1,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO company_services (company_id, app_service_id, name, price, deleted) VALUES
  (1, '{6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}', 'Vehicle information', 295000, 0),
  (1, '{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C5E}', 'Installation scheduling', 100000, 0),
  (2, '{6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}', 'Vehicle information', 295000, 0);
