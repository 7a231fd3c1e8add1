-- The company file of the stand-in accounting package (torvane-books): one
-- SQLite file per company, built from these seed files. Money is in integer
-- cents; dates are "yyyy-mm-dd", times "yyyy-mm-ddThh:nn:ss" (local time).
-- Ids (ListID, TxnID) and edit sequences are the package's texts. Every
-- reference column names the list_id or txn_id of the row it refers to.
--
-- The files run without their own transaction so the loader wraps them all
-- in one.

-- The one company of the file.
CREATE TABLE company (
  company_id    INTEGER PRIMARY KEY CHECK (company_id = 1),
  name          TEXT NOT NULL,
  legal_name    TEXT NOT NULL DEFAULT '',
  addr1         TEXT NOT NULL DEFAULT '',
  addr2         TEXT NOT NULL DEFAULT '',
  addr3         TEXT NOT NULL DEFAULT '',
  addr4         TEXT NOT NULL DEFAULT '',
  city          TEXT NOT NULL DEFAULT '',
  state         TEXT NOT NULL DEFAULT '',
  postal_code   TEXT NOT NULL DEFAULT '',
  country       TEXT NOT NULL DEFAULT '',
  phone         TEXT NOT NULL DEFAULT '',
  fax           TEXT NOT NULL DEFAULT '',
  email         TEXT NOT NULL DEFAULT '',
  web_site      TEXT NOT NULL DEFAULT ''
);

-- Who may use the file over a remote connection: PBKDF2-HMAC-SHA256 of the
-- password with the salt (hexadecimal), never the password itself.
CREATE TABLE remote_users (
  user_name     TEXT PRIMARY KEY COLLATE NOCASE,
  salt          TEXT NOT NULL,
  iterations    INTEGER NOT NULL,
  password_hash TEXT NOT NULL
);

-- Counters of new ids and reference numbers.
CREATE TABLE counters (
  name  TEXT PRIMARY KEY,
  value INTEGER NOT NULL
);

-- The small lists. kind tells the terms apart ('Standard', 'DateDriven').
CREATE TABLE terms (
  list_id                TEXT PRIMARY KEY COLLATE NOCASE,
  kind                   TEXT NOT NULL CHECK (kind IN ('Standard', 'DateDriven')),
  name                   TEXT NOT NULL UNIQUE COLLATE NOCASE,
  is_active              INTEGER NOT NULL DEFAULT 1,
  std_due_days           INTEGER,
  std_discount_days      INTEGER,
  day_of_month_due       INTEGER,
  due_next_month_days    INTEGER,
  discount_day_of_month  INTEGER,
  discount_pct           REAL,
  time_created           TEXT NOT NULL,
  time_modified          TEXT NOT NULL,
  edit_sequence          TEXT NOT NULL
);

CREATE TABLE employees (
  list_id        TEXT PRIMARY KEY COLLATE NOCASE,
  name           TEXT NOT NULL COLLATE NOCASE,
  first_name     TEXT NOT NULL DEFAULT '',
  last_name      TEXT NOT NULL DEFAULT '',
  initials       TEXT NOT NULL DEFAULT '',
  phone          TEXT NOT NULL DEFAULT '',
  email          TEXT NOT NULL DEFAULT '',
  is_active      INTEGER NOT NULL DEFAULT 1,
  time_created   TEXT NOT NULL,
  time_modified  TEXT NOT NULL,
  edit_sequence  TEXT NOT NULL
);

CREATE TABLE sales_reps (
  list_id          TEXT PRIMARY KEY COLLATE NOCASE,
  initial          TEXT NOT NULL UNIQUE COLLATE NOCASE,
  employee_list_id TEXT NOT NULL REFERENCES employees(list_id),
  is_active        INTEGER NOT NULL DEFAULT 1,
  time_created     TEXT NOT NULL,
  time_modified    TEXT NOT NULL,
  edit_sequence    TEXT NOT NULL
);

CREATE TABLE sales_tax_codes (
  list_id        TEXT PRIMARY KEY COLLATE NOCASE,
  name           TEXT NOT NULL UNIQUE COLLATE NOCASE,
  description    TEXT NOT NULL DEFAULT '',
  is_taxable     INTEGER NOT NULL,
  is_active      INTEGER NOT NULL DEFAULT 1,
  time_created   TEXT NOT NULL,
  time_modified  TEXT NOT NULL,
  edit_sequence  TEXT NOT NULL
);

-- Customer messages, payment methods, customer types, ship methods: a name each.
CREATE TABLE simple_lists (
  list_id        TEXT PRIMARY KEY COLLATE NOCASE,
  list_name      TEXT NOT NULL CHECK (list_name IN ('CustomerMsg', 'PaymentMethod', 'CustomerType', 'ShipMethod')),
  name           TEXT NOT NULL COLLATE NOCASE,
  payment_method_type TEXT,
  is_active      INTEGER NOT NULL DEFAULT 1,
  time_created   TEXT NOT NULL,
  time_modified  TEXT NOT NULL,
  edit_sequence  TEXT NOT NULL,
  UNIQUE (list_name, name)
);

CREATE TABLE price_levels (
  list_id           TEXT PRIMARY KEY COLLATE NOCASE,
  name              TEXT NOT NULL UNIQUE COLLATE NOCASE,
  fixed_percentage  REAL NOT NULL,
  is_active         INTEGER NOT NULL DEFAULT 1,
  time_created      TEXT NOT NULL,
  time_modified     TEXT NOT NULL,
  edit_sequence     TEXT NOT NULL
);

-- Classes nest: full_name joins the names from the top with ":".
CREATE TABLE classes (
  list_id          TEXT PRIMARY KEY COLLATE NOCASE,
  name             TEXT NOT NULL,
  full_name        TEXT NOT NULL UNIQUE COLLATE NOCASE,
  parent_list_id   TEXT REFERENCES classes(list_id),
  sublevel         INTEGER NOT NULL DEFAULT 0,
  is_active        INTEGER NOT NULL DEFAULT 1,
  time_created     TEXT NOT NULL,
  time_modified    TEXT NOT NULL,
  edit_sequence    TEXT NOT NULL
);

-- Customers and their jobs (a job has a parent customer and the full name
-- "Customer:Job"). Card data as the package keeps it.
CREATE TABLE customers (
  list_id            TEXT PRIMARY KEY COLLATE NOCASE,
  name               TEXT NOT NULL,
  full_name          TEXT NOT NULL UNIQUE COLLATE NOCASE,
  parent_list_id     TEXT REFERENCES customers(list_id),
  sublevel           INTEGER NOT NULL DEFAULT 0,
  is_active          INTEGER NOT NULL DEFAULT 1,
  company_name       TEXT NOT NULL DEFAULT '',
  salutation         TEXT NOT NULL DEFAULT '',
  first_name         TEXT NOT NULL DEFAULT '',
  middle_name        TEXT NOT NULL DEFAULT '',
  last_name          TEXT NOT NULL DEFAULT '',
  contact            TEXT NOT NULL DEFAULT '',
  alt_contact        TEXT NOT NULL DEFAULT '',
  phone              TEXT NOT NULL DEFAULT '',
  alt_phone          TEXT NOT NULL DEFAULT '',
  fax                TEXT NOT NULL DEFAULT '',
  email              TEXT NOT NULL DEFAULT '',
  bill_addr1         TEXT NOT NULL DEFAULT '',
  bill_addr2         TEXT NOT NULL DEFAULT '',
  bill_addr3         TEXT NOT NULL DEFAULT '',
  bill_addr4         TEXT NOT NULL DEFAULT '',
  bill_city          TEXT NOT NULL DEFAULT '',
  bill_state         TEXT NOT NULL DEFAULT '',
  bill_postal_code   TEXT NOT NULL DEFAULT '',
  bill_country       TEXT NOT NULL DEFAULT '',
  ship_addr1         TEXT NOT NULL DEFAULT '',
  ship_addr2         TEXT NOT NULL DEFAULT '',
  ship_addr3         TEXT NOT NULL DEFAULT '',
  ship_addr4         TEXT NOT NULL DEFAULT '',
  ship_city          TEXT NOT NULL DEFAULT '',
  ship_state         TEXT NOT NULL DEFAULT '',
  ship_postal_code   TEXT NOT NULL DEFAULT '',
  ship_country       TEXT NOT NULL DEFAULT '',
  card_number        TEXT NOT NULL DEFAULT '',
  card_exp_month     INTEGER,
  card_exp_year      INTEGER,
  card_name          TEXT NOT NULL DEFAULT '',
  card_address       TEXT NOT NULL DEFAULT '',
  card_postal_code   TEXT NOT NULL DEFAULT '',
  customer_type_list_id  TEXT REFERENCES simple_lists(list_id),
  terms_list_id          TEXT REFERENCES terms(list_id),
  sales_rep_list_id      TEXT REFERENCES sales_reps(list_id),
  sales_tax_code_list_id TEXT REFERENCES sales_tax_codes(list_id),
  item_sales_tax_list_id TEXT REFERENCES items(list_id),
  payment_method_list_id TEXT REFERENCES simple_lists(list_id),
  price_level_list_id    TEXT REFERENCES price_levels(list_id),
  balance_cents      INTEGER NOT NULL DEFAULT 0,
  credit_limit_cents INTEGER,
  account_number     TEXT NOT NULL DEFAULT '',
  resale_number      TEXT NOT NULL DEFAULT '',
  notes              TEXT NOT NULL DEFAULT '',
  time_created       TEXT NOT NULL,
  time_modified      TEXT NOT NULL,
  edit_sequence      TEXT NOT NULL
);
CREATE INDEX customers_parent ON customers (parent_list_id);

-- Items of the twelve kinds (kind is the Ret element without "Item" and
-- "Ret": 'Service', 'Inventory', 'SalesTax', 'Group', ...). A sales tax
-- item has its rate and vendor; a discount may have a percentage instead
-- of a price.
CREATE TABLE items (
  list_id                TEXT PRIMARY KEY COLLATE NOCASE,
  kind                   TEXT NOT NULL CHECK (kind IN ('Service', 'NonInventory', 'OtherCharge', 'Inventory',
                           'InventoryAssembly', 'FixedAsset', 'Subtotal', 'Discount', 'Payment', 'SalesTax',
                           'SalesTaxGroup', 'Group')),
  name                   TEXT NOT NULL,
  full_name              TEXT NOT NULL UNIQUE COLLATE NOCASE,
  parent_list_id         TEXT REFERENCES items(list_id),
  sublevel               INTEGER NOT NULL DEFAULT 0,
  is_active              INTEGER NOT NULL DEFAULT 1,
  sales_desc             TEXT NOT NULL DEFAULT '',
  sales_price_cents      INTEGER,
  price_percent          REAL,
  purchase_desc          TEXT NOT NULL DEFAULT '',
  purchase_cost_cents    INTEGER,
  quantity_on_hand       REAL,
  quantity_on_order      REAL,
  quantity_on_sales_order REAL,
  reorder_point          REAL,
  sales_tax_code_list_id TEXT REFERENCES sales_tax_codes(list_id),
  tax_rate               REAL,
  tax_vendor_name        TEXT,
  time_created           TEXT NOT NULL,
  time_modified          TEXT NOT NULL,
  edit_sequence          TEXT NOT NULL
);
CREATE INDEX items_parent ON items (parent_list_id);

-- Data extensions of items (owner 0: the shop's own fields such as UPC).
CREATE TABLE item_data_ext (
  list_id   TEXT NOT NULL REFERENCES items(list_id),
  owner_id  TEXT NOT NULL DEFAULT '0',
  name      TEXT NOT NULL,
  value     TEXT NOT NULL,
  PRIMARY KEY (list_id, owner_id, name)
);

-- The lines of a group item.
CREATE TABLE item_group_lines (
  group_list_id TEXT NOT NULL REFERENCES items(list_id),
  position      INTEGER NOT NULL,
  item_list_id  TEXT NOT NULL REFERENCES items(list_id),
  quantity      REAL NOT NULL,
  PRIMARY KEY (group_list_id, position)
);

-- Estimates, sales orders (the shop's work orders) and invoices.
CREATE TABLE txns (
  txn_id                 TEXT PRIMARY KEY COLLATE NOCASE,
  txn_type               TEXT NOT NULL CHECK (txn_type IN ('Estimate', 'SalesOrder', 'Invoice')),
  txn_number             INTEGER NOT NULL,
  ref_number             TEXT NOT NULL DEFAULT '',
  txn_date               TEXT NOT NULL,
  customer_list_id       TEXT NOT NULL REFERENCES customers(list_id),
  class_list_id          TEXT REFERENCES classes(list_id),
  terms_list_id          TEXT REFERENCES terms(list_id),
  sales_rep_list_id      TEXT REFERENCES sales_reps(list_id),
  item_sales_tax_list_id TEXT REFERENCES items(list_id),
  customer_msg_list_id   TEXT REFERENCES simple_lists(list_id),
  po_number              TEXT NOT NULL DEFAULT '',
  due_date               TEXT,
  ship_date              TEXT,
  memo                   TEXT NOT NULL DEFAULT '',
  sales_tax_percentage   REAL NOT NULL DEFAULT 0,
  sales_tax_total_cents  INTEGER NOT NULL DEFAULT 0,
  subtotal_cents         INTEGER NOT NULL DEFAULT 0,
  is_manually_closed     INTEGER NOT NULL DEFAULT 0,
  is_to_be_printed       INTEGER NOT NULL DEFAULT 0,
  -- The document's own bill address when own_bill_address is 1, else the
  -- customer's.
  own_bill_address       INTEGER NOT NULL DEFAULT 0,
  bill_addr1             TEXT NOT NULL DEFAULT '',
  bill_addr2             TEXT NOT NULL DEFAULT '',
  bill_addr3             TEXT NOT NULL DEFAULT '',
  bill_addr4             TEXT NOT NULL DEFAULT '',
  bill_city              TEXT NOT NULL DEFAULT '',
  bill_state             TEXT NOT NULL DEFAULT '',
  bill_postal_code       TEXT NOT NULL DEFAULT '',
  bill_country           TEXT NOT NULL DEFAULT '',
  customer_sales_tax_code_list_id TEXT REFERENCES sales_tax_codes(list_id),
  time_created           TEXT NOT NULL,
  time_modified          TEXT NOT NULL,
  edit_sequence          TEXT NOT NULL,
  -- Sales orders and invoices: how the goods go, and the document's own ship
  -- address when own_ship_address is 1, else the customer's.
  ship_method_list_id    TEXT REFERENCES simple_lists(list_id),
  own_ship_address       INTEGER NOT NULL DEFAULT 0,
  ship_addr1             TEXT NOT NULL DEFAULT '',
  ship_addr2             TEXT NOT NULL DEFAULT '',
  ship_addr3             TEXT NOT NULL DEFAULT '',
  ship_addr4             TEXT NOT NULL DEFAULT '',
  ship_city              TEXT NOT NULL DEFAULT '',
  ship_state             TEXT NOT NULL DEFAULT '',
  ship_postal_code       TEXT NOT NULL DEFAULT '',
  ship_country           TEXT NOT NULL DEFAULT ''
);
CREATE INDEX txns_type_date ON txns (txn_type, txn_date);
CREATE INDEX txns_customer ON txns (customer_list_id);
CREATE INDEX txns_ref_number ON txns (ref_number);

CREATE TABLE txn_lines (
  txn_id                 TEXT NOT NULL REFERENCES txns(txn_id) ON DELETE CASCADE,
  position               INTEGER NOT NULL,
  txn_line_id            TEXT NOT NULL,
  item_list_id           TEXT REFERENCES items(list_id),
  description            TEXT NOT NULL DEFAULT '',
  quantity               REAL,
  rate_cents             INTEGER,
  amount_cents           INTEGER NOT NULL DEFAULT 0,
  sales_tax_code_list_id TEXT REFERENCES sales_tax_codes(list_id),
  -- The group item the line came from, a percentage instead of a rate, the
  -- price level and class of the line, an estimate line's markup.
  group_list_id          TEXT REFERENCES items(list_id),
  rate_percent           REAL,
  price_level_list_id    TEXT REFERENCES price_levels(list_id),
  class_list_id          TEXT REFERENCES classes(list_id),
  markup_rate            REAL,
  markup_rate_percent    REAL,
  PRIMARY KEY (txn_id, position)
);

-- Received payments and the invoices each was applied to.
CREATE TABLE payments (
  txn_id                 TEXT PRIMARY KEY COLLATE NOCASE,
  txn_number             INTEGER NOT NULL,
  customer_list_id       TEXT NOT NULL REFERENCES customers(list_id),
  txn_date               TEXT NOT NULL,
  ref_number             TEXT NOT NULL DEFAULT '',
  total_amount_cents     INTEGER NOT NULL,
  payment_method_list_id TEXT REFERENCES simple_lists(list_id),
  memo                   TEXT NOT NULL DEFAULT '',
  card_number            TEXT NOT NULL DEFAULT '',
  card_exp_month         INTEGER,
  card_exp_year          INTEGER,
  card_name              TEXT NOT NULL DEFAULT '',
  card_address           TEXT NOT NULL DEFAULT '',
  card_postal_code       TEXT NOT NULL DEFAULT '',
  -- The merchant service's answer as the payment's CreditCardTxnResultInfo
  -- markup; a payment keeps only the last four digits of its card.
  card_result            TEXT NOT NULL DEFAULT '',
  time_created           TEXT NOT NULL,
  time_modified          TEXT NOT NULL,
  edit_sequence          TEXT NOT NULL
);
CREATE INDEX payments_customer ON payments (customer_list_id);

CREATE TABLE payment_applications (
  payment_txn_id  TEXT NOT NULL REFERENCES payments(txn_id) ON DELETE CASCADE,
  position        INTEGER NOT NULL,
  invoice_txn_id  TEXT NOT NULL REFERENCES txns(txn_id),
  amount_cents    INTEGER NOT NULL,
  PRIMARY KEY (payment_txn_id, position)
);
CREATE INDEX payment_applications_invoice ON payment_applications (invoice_txn_id);
CREATE INDEX txn_lines_item ON txn_lines (item_list_id);

-- A transaction made from another (an invoice from a work order, ...).
CREATE TABLE txn_links (
  from_txn_id TEXT NOT NULL REFERENCES txns(txn_id),
  to_txn_id   TEXT NOT NULL REFERENCES txns(txn_id),
  PRIMARY KEY (from_txn_id, to_txn_id)
);
CREATE INDEX txn_links_to ON txn_links (to_txn_id);
