#pragma once
// The documents host: plain HTTP GET of "/Images/Product/<file>",
// "/Images/Vehicle/<file>", "/Documents/Product/<file>" and
// "/Documents/Vehicle/<file>", served from the same sub-folders of a
// documents folder. A file name is one plain path segment (not starting with
// "."), so nothing outside those folders is reached; anything else is 404.
#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

namespace torvane::server {

// Serves the files below documentsFolder ("/"-terminated); a name missing
// there is looked for below each fallback folder in turn.
void RegisterDocumentsHost(httplib::Server& http, const std::string& documentsFolder,
                           const std::vector<std::string>& fallbackFolders = {});
// The sample of the server's data: "<seed folder>documents/", then the
// made-up sample files (server/SampleFiles.h) of samplesFolder, by default
// DefaultSampleFilesFolder().
void RegisterSampleDocumentsHost(httplib::Server& http, const std::string& seedFolder,
                                 const std::string& samplesFolder = {});

// Made-up files for tests and benchmarks under the same four paths, added
// before the real ones so they take precedence:
//   "sized-<n>.bin"     n bytes (announced in Content-Length);
//   "slow-<n>.bin"      n bytes in 64 KiB pieces, 50 ms apart;
//   "redirect-<file>"   a 302 to <file> in the same folder.
void RegisterDocumentsHostTestFiles(httplib::Server& http);

// The outside forum site as the stand-in plays it: "/forum/" (a small home
// page), the smileys of posts under "/forum/smileys/<file>" and the pictures
// posts name site-relatively ("/uploads/<file>", completed to
// "/forum/uploads/<file>"), served from "<seed folder>forum/". OnRequest,
// when given, hears the path of every request (tests count them).
using TForumSiteRequestHook = std::function<void(const std::string& path)>;
void RegisterForumSite(httplib::Server& http, const std::string& seedFolder, TForumSiteRequestHook onRequest = {});

// Made-up pictures of the forum site for tests, added before the real ones:
//   "/forum/uploads/oversized.jpg"  4 MiB + 1 byte (announced);
//   "/forum/uploads/slow.jpg"       64 KiB in 1 KiB pieces, 200 ms apart.
// Any other name the seed folder lacks is missing (404).
void RegisterForumSiteTestFiles(httplib::Server& http, TForumSiteRequestHook onRequest = {});

} // namespace torvane::server
