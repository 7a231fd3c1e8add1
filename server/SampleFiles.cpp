#include "server/SampleFiles.h"

#include <set>
#include <utility>

#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

namespace {

// Folder, name and caption of every file the seed names. A vehicle picture
// kept as a document is fetched both as a document and as a picture.
const char* const kSampleFileQueries[] = {
    "SELECT 'Images/Product', image, part_number || ' - ' || description FROM products WHERE image <> ''",
    "SELECT 'Documents/Product', instructions, part_number || ' - ' || description FROM products "
    "WHERE instructions <> ''",
    "SELECT 'Documents/Vehicle', file_name, name FROM documents WHERE file_name <> ''",
    "SELECT 'Images/Vehicle', file_name, name FROM documents WHERE file_name <> '' AND vehicle_image = 1",
    "SELECT 'Images/Vehicle', v.value, a.caption FROM attribute_values v "
    "JOIN attributes a ON a.attribute_id = v.attribute_id "
    "JOIN attribute_types t ON t.attribute_type_id = a.attribute_type_id "
    "WHERE t.attribute_type = 'Image' AND TRIM(v.value) <> ''",
    "SELECT 'Documents/Product', \"FileName\", \"DocumentName\" FROM \"Documents2\" WHERE \"FileName\" <> ''",
};

} // namespace

std::vector<TSampleFile> SeededSampleFiles(TServerDatabase& db) {
    std::vector<TSampleFile> files;
    std::set<std::pair<std::string, std::string>> seen;
    for (const char* sql : kSampleFileQueries) {
        auto q = db.Prepare(sql);
        while (q.Step()) {
            TSampleFile file{q.Text(0), q.Text(1), q.Text(2)};
            if (seen.insert({file.Folder, file.Name}).second)
                files.push_back(std::move(file));
        }
    }
    return files;
}

// Made at build time into the build tree only: no copy in the clone.
std::string DefaultSampleFilesFolder() { return FindSeedFolder("server-samples", ""); }

} // namespace torvane::server
