#pragma once
// The documents host: plain HTTP GET of "/Images/Product/<file>",
// "/Images/Vehicle/<file>", "/Documents/Product/<file>" and
// "/Documents/Vehicle/<file>", served from the same sub-folders of a
// documents folder. A file name is one plain path segment (not starting with
// "."), so nothing outside those folders is reached; anything else is 404.
#include <httplib.h>

#include <string>

namespace torvane::server {

// Serves the files below documentsFolder ("/"-terminated).
void RegisterDocumentsHost(httplib::Server& http, const std::string& documentsFolder);
// The sample of the server's data: "<seed folder>documents/".
void RegisterSampleDocumentsHost(httplib::Server& http, const std::string& seedFolder);

// Made-up files for tests and benchmarks under the same four paths, added
// before the real ones so they take precedence:
//   "sized-<n>.bin"     n bytes (announced in Content-Length);
//   "slow-<n>.bin"      n bytes in 64 KiB pieces, 50 ms apart;
//   "redirect-<file>"   a 302 to <file> in the same folder.
void RegisterDocumentsHostTestFiles(httplib::Server& http);

} // namespace torvane::server
