/*
 * Lists the files that the database's rows name and finds such files on disk. SeededSampleFiles
 * gathers folder, name and caption from a fixed set of queries. SampleFileRoots gives the root
 * folders in search order, and FindSampleFile takes them with a folder and a name and returns the
 * first regular file that matches.
 */
#include "server/SampleFiles.h"

#include <filesystem>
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
            // Folder and name together are the key: when two rows name the same file, the first
            // one's caption stays. The order of the queries therefore decides which caption wins.
            if (seen.insert({file.Folder, file.Name}).second)
                files.push_back(std::move(file));
        }
    }
    return files;
}

// Made at build time into the build tree only: no copy in the clone.
std::string DefaultSampleFilesFolder() { return FindSeedFolder("server-samples", ""); }

bool PlainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and refusing both slashes keeps the name to a
    // single path component. A zero byte would end the path early when it reaches the system as a
    // C string.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::vector<std::string> SampleFileRoots(const std::string& seedFolder, const std::string& samplesFolder) {
    return {(std::filesystem::path(seedFolder) / "documents").string() + "/",
            samplesFolder.empty() ? DefaultSampleFilesFolder() : samplesFolder};
}

// Only the name is checked here. The folder must be relative, since joining an absolute one would
// replace the root. An empty result means a refused name or no match.
std::string FindSampleFile(const std::vector<std::string>& roots, const std::string& folder, const std::string& name) {
    if (!PlainFileName(name))
        return {};
    for (const std::string& root : roots) {
        const std::filesystem::path path = std::filesystem::path(root) / folder / name;
        std::error_code ec;
        // With the error code this call does not throw on a file system error: a root that is
        // missing or cannot be read counts as no match and the next one is tried.
        if (std::filesystem::is_regular_file(path, ec))
            return path.string();
    }
    return {};
}

} // namespace torvane::server
