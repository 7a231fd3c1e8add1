#pragma once
// The pictures and documents the sample data names, with the folder of the
// documents host each is fetched from: product pictures and instructions,
// the vehicle documents, the vehicle pictures of image attributes and the
// product documents of the content tables. The seed folder keeps a few real
// files; the rest are made at build time by server/samples (real JPEG
// pictures and multi-page PDFs with a caption) into the samples folder,
// which the documents host serves after the seed folder's.
#include <string>
#include <vector>

namespace torvane::server {

class TServerDatabase;

struct TSampleFile {
    std::string Folder; // "Images/Product", "Images/Vehicle", "Documents/Product" or "Documents/Vehicle"
    std::string Name;   // the plain file name the seed gives
    std::string Caption;
};

// Every file the database names, once per folder and name, in a stable order.
std::vector<TSampleFile> SeededSampleFiles(TServerDatabase& db);

// The folder of the made-up files: "server-samples/" beside the running
// program when it is there, else the build's.
std::string DefaultSampleFilesFolder();

// A file name that stays in its folder: one plain path segment, not starting
// with ".".
bool PlainFileName(const std::string& name);

// Where the sample files are looked for, first first: "<seed folder>documents/"
// (the files kept in the clone), then samplesFolder, by default
// DefaultSampleFilesFolder().
std::vector<std::string> SampleFileRoots(const std::string& seedFolder, const std::string& samplesFolder = {});

// The path of <root>/<folder>/<name> in the first root that has it as a
// regular file; empty when none has it or the name is no plain name.
std::string FindSampleFile(const std::vector<std::string>& roots, const std::string& folder, const std::string& name);

} // namespace torvane::server
