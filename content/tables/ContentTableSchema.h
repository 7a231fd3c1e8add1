#pragma once
// What a generated typed unit tells about its table: each field's definition
// in schema order, the indexes, the identifiers, and the typed operations in
// the order the interface or class declares them, each with a caller, so one
// walk over the schemas can check every table.
#include <string>
#include <vector>

#include "platform/data/DAFieldDefs.h"
#include "platform/data/DAInterfaces.h"
#include "platform/data/DAValue.h"

namespace torvane {

// The typed operations of one field, called on an object that answers the
// table's typed interface (a rules object bound to the table). Values travel
// as a TDAValue of the field's kind; a blob's value is the bytes its stream
// holds.
struct TTypedFieldAccess {
    TDAValue (*GetValue)(IDAUnknown& typed) = nullptr;
    // Null for a blob: its value changes through its stream only.
    void (*SetValue)(IDAUnknown& typed, const TDAValue& value) = nullptr;
    bool (*GetIsNull)(IDAUnknown& typed) = nullptr;
    void (*SetIsNull)(IDAUnknown& typed, bool isNull) = nullptr;
};

struct TContentField {
    TDAFieldDef Def;
    // The server's generator for the field's values; empty when none.
    std::string Generator;
    TTypedFieldAccess Access;
};

struct TContentTableSchema {
    std::string LogicalName;   // the table's name on the server ("Documents2")
    std::string ComponentName; // the content data module's table; empty when none holds it
    std::string UnitName;      // "Documents2Client_Intf"
    std::string InterfaceName; // "IDocuments2"
    TGUID InterfaceId;
    std::string RulesClassName; // "TDocuments2DataTableRules"
    std::string RulesId;        // what the typed rules class is registered under
    std::vector<TContentField> Fields;
    TDAIndexDefs Indexes;
    // The field operations of the interface, which the rules class declares
    // in the same order: after the table operations, slot by slot.
    std::vector<std::string> FieldOperations;

    // The field definitions a memory table of this schema is given.
    TDAFieldDefs FieldDefs() const;
};

// The operations of one field on a business processor's rules object.
struct TProcessorFieldAccess {
    TDAValue (*GetValue)(IDAUnknown& rules) = nullptr;
    bool (*GetIsNull)(IDAUnknown& rules) = nullptr;
    TDAValue (*GetOldValue)(IDAUnknown& rules) = nullptr;
    bool (*GetOldIsNull)(IDAUnknown& rules) = nullptr;
    // Null for a blob.
    void (*SetValue)(IDAUnknown& rules, const TDAValue& value) = nullptr;
    void (*SetIsNull)(IDAUnknown& rules, bool isNull) = nullptr;
};

struct TBusinessProcessorSchema {
    std::string TableName;          // "Documents2"
    std::string UnitName;           // "Documents2Server_Intf"
    std::string ClassName;          // "TDocuments2BusinessProcessorRules"
    std::string DeltaInterfaceName; // "IDocuments2Delta"
    TGUID DeltaInterfaceId;
    // The delta interface's GUID as text: what the class is registered under.
    std::string RegistrationId;
    // Per field, in field order.
    std::vector<TProcessorFieldAccess> Access;
    // The class's own operations, slot by slot after the base class's.
    std::vector<std::string> Operations;
    // What the delta interface adds to the typed interface.
    std::vector<std::string> DeltaOperations;
};

} // namespace torvane
