#pragma once
// TPickerRows: the entries an accounting picker shows, read while the
// picker's model shows them. A fill hands the model its own copy, so nothing
// it reads is changed or freed meanwhile; a copy may be made on any thread
// and is only read after.
#include <QVariant>
#include <string>

namespace torvane {

class TPickerRows {
public:
    virtual ~TPickerRows() = default;
    virtual int Count() const = 0;
    virtual const std::string& IdOf(int entry) const = 0;
    // Empty for a root entry.
    virtual const std::string& ParentIdOf(int entry) const = 0;
    // An invalid value: an empty cell.
    virtual QVariant CellOf(int entry, int column) const = 0;
};

} // namespace torvane
