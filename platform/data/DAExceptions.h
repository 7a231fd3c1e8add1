#pragma once
// Errors of the data table layer.
#include "platform/SysUtils.h"

namespace torvane {

// Base of the table layer's own errors: a wrong state, an unknown field or
// parameter, a value of the wrong kind.
class EDAException : public Exception {
public:
    using Exception::Exception;
};

// A table's BusinessRulesID or a business processor's rules id that no
// rules class is registered under.
class EDAInvalidRulesID : public EDAException {
public:
    using EDAException::EDAException;
};

// A table file that cannot be read or written: missing, truncated, damaged,
// of another format version or holding other fields. The message names the
// table and the file.
class EDATableFileError : public EDAException {
public:
    using EDAException::EDAException;
};

// An interface asked of a table (or rules object) that does not offer it.
class EIntfCastError : public Exception {
public:
    using Exception::Exception;
};

} // namespace torvane
