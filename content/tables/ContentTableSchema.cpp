/*
 * Builds a table's plain field definitions, in schema order, from its Fields.
 */
#include "ContentTableSchema.h"

namespace torvane {

TDAFieldDefs TContentTableSchema::FieldDefs() const {
    TDAFieldDefs defs;
    for (const TContentField& field : Fields)
        defs.Add(field.Def);
    return defs;
}

} // namespace torvane
