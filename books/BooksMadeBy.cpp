/*
 * Notes which message set added which object, taking the object ids from the set's qbXML answer,
 * and looks the pairs up from either side. Record creates the table when it needs it; the lookups
 * ask sqlite_master first, so they answer empty on a file without the table and leave its schema
 * alone.
 */
#include "BooksMadeBy.h"

#include <pugixml.hpp>

#include <string_view>

namespace torvane::books {

namespace {

void Prepare(server::TServerDatabase& company) {
    company.ExecuteFixed("CREATE TABLE IF NOT EXISTS test_made_by (object_id TEXT PRIMARY KEY, set_id TEXT NOT NULL)");
}

bool Recorded(server::TServerDatabase& company) {
    server::TSqlStatement table =
        company.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'test_made_by'");
    return table.Step();
}

} // namespace

void TBooksMadeBy::Record(server::TServerDatabase& company, const std::string& setId, const std::string& answer) {
    pugi::xml_document document;
    // An answer that does not parse records nothing and does not create the table either.
    if (!document.load_buffer(answer.data(), answer.size()))
        return;
    Prepare(company);
    for (const pugi::xml_node& rs : document.child("QBXML").child("QBXMLMsgsRs").children()) {
        const std::string_view name = rs.name();
        // A missing or non-numeric statusCode must not pass for success, hence the default of -1
        // rather than 0.
        if (!name.ends_with("AddRs") || rs.attribute("statusCode").as_int(-1) != 0)
            continue;
        for (const pugi::xml_node& ret : rs.children()) {
            // TxnID wins when both are present; a child with neither is skipped.
            const pugi::xml_node id = ret.child("TxnID") ? ret.child("TxnID") : ret.child("ListID");
            if (id)
                company.Prepare("INSERT OR REPLACE INTO test_made_by (object_id, set_id) VALUES (?1, ?2)")
                    .Bind(1, std::string(id.text().get()))
                    .Bind(2, setId)
                    .Execute();
        }
    }
}

std::string TBooksMadeBy::SetOf(server::TServerDatabase& company, const std::string& objectId) {
    if (!Recorded(company))
        return {};
    server::TSqlStatement find = company.Prepare("SELECT set_id FROM test_made_by WHERE object_id = ?1");
    find.Bind(1, objectId);
    // object_id is the primary key, so one step sees the only possible row.
    return find.Step() ? find.Text(0) : std::string();
}

std::vector<std::string> TBooksMadeBy::ObjectsOf(server::TServerDatabase& company, const std::string& setId) {
    std::vector<std::string> objects;
    if (!Recorded(company))
        return objects;
    server::TSqlStatement find =
        company.Prepare("SELECT object_id FROM test_made_by WHERE set_id = ?1 ORDER BY object_id");
    find.Bind(1, setId);
    while (find.Step())
        objects.push_back(find.Text(0));
    return objects;
}

} // namespace torvane::books
