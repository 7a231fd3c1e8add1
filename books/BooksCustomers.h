#pragma once
// Customers and jobs added and changed. A job's full name is its parent's
// full name, ":", and its name; a full name in use answers 805 with the name
// in double quotes. A change must name the edit sequence last read and
// raises it; it writes only the elements it holds.
//
// Handlers: BooksCustomerHandlers() (books/BooksHandlers.h).
