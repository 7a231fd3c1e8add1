-- What the client's customer-scoped queries need at a shop's size (a hundred
-- thousand invoices): they find the customer by its full name or list id,
-- then its documents or payments. The customer key compares without case,
-- so only an index of the same collation serves that join. Files built
-- before these indexes get them, and their statistics, when next opened.
CREATE INDEX IF NOT EXISTS txns_customer_type_date ON txns (customer_list_id COLLATE NOCASE, txn_type, txn_date);
CREATE INDEX IF NOT EXISTS payments_customer_date ON payments (customer_list_id COLLATE NOCASE, txn_date);

-- The planner's statistics: without them it prefers the index that spares
-- the ORDER BY over the one that finds a few rows (one RefNumber).
ANALYZE;
