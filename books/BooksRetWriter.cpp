#include "BooksRetWriter.h"

#include <cstring>

#include "sales/core/QBValues.h"

namespace torvane::books {

pugi::xml_node AppendRet(const server::TSqlStatement& row, pugi::xml_node parent, const std::string& retName) {
    int first = 0;
    std::string name = retName;
    if (row.ColumnCount() > 0 && row.ColumnName(0) == "@Ret") {
        name = row.Text(0);
        first = 1;
    }
    pugi::xml_node ret = parent.append_child(name.c_str());
    for (int column = first; column < row.ColumnCount(); ++column) {
        if (row.IsNull(column))
            continue;
        std::string path = row.ColumnName(column);
        const char kind = path.empty() ? ' ' : path[0];
        if (kind == '$' || kind == '?' || kind == '#')
            path.erase(0, 1);
        std::string value;
        if (kind == '$')
            value = QBAmountText(row.Int64(column));
        else if (kind == '?')
            value = QBBoolText(row.Int(column) != 0);
        else
            value = row.Text(column);
        if (value.empty())
            continue;
        pugi::xml_node at = ret;
        std::size_t start = 0;
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
            const std::string aggregate = path.substr(start, slash - start);
            pugi::xml_node last = at.last_child();
            at = last && aggregate == last.name() ? last : at.append_child(aggregate.c_str());
            start = slash + 1;
        }
        at.append_child(path.substr(start).c_str()).text().set(value.c_str());
    }
    return ret;
}

} // namespace torvane::books
