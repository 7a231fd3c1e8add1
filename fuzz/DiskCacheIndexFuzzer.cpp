// The disk cache's index file: the input is the index, loaded as the program
// loads it at start; the cache is then used (entries looked up, added, the
// capacity lowered so entries are evicted, the index saved and loaded back).
//
// Every path the cache hands out lies inside its folder, no file outside the
// folder is written or deleted, and the index saved loads back to the same
// entries. Anything else (a crash, a sanitizer report, an escaped path, a
// changed index) is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "utils/hvDiskCache.h"

using namespace torvane;
namespace fs = std::filesystem;

namespace {

std::string Root() {
    static const std::string root = [] {
        char pattern[] = "/tmp/torvane-fuzz-cache-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern) + "/";
    }();
    return root;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

void Write(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckInside(const std::string& folder, const std::string& path) {
    if (path.empty())
        return;
    if (path.rfind(folder, 0) != 0 || path.find('/', folder.size()) != std::string::npos ||
        path.substr(folder.size()) == "." || path.substr(folder.size()) == "..")
        Fail("a path outside the cache folder: " + path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = Root();
    const std::string folder = root + "Cache/";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    // Files beside the folder that nothing may touch.
    Write(root + "outside.txt", "outside");
    Write(folder + "kept.png", "kept");

    const std::string index(reinterpret_cast<const char*>(data), size);
    Write(folder + "cache.dat", index);
    ThvDiskCache cache;
    cache.SetFolder(folder);
    cache.SetIndexFileName("cache.dat");
    cache.Load();
    for (const std::string& key : cache.Keys())
        CheckInside(folder, cache.Get(key));
    try {
        cache.Put("http://host/new.png", "new");
        cache.Put("http://host/new.png", "newer");
    } catch (const std::exception&) {
        Fail("a put into a writable folder failed");
    }
    cache.SetCapacity(static_cast<std::int32_t>(cache.Count() / 2));
    cache.Save();
    ThvDiskCache loaded;
    loaded.SetFolder(folder);
    loaded.SetIndexFileName("cache.dat");
    loaded.Load();
    if (loaded.Keys() != cache.Keys() || loaded.Files() != cache.Files())
        Fail("the saved index loads back otherwise");
    cache.SetCapacity(0);
    if (Read(root + "outside.txt") != "outside")
        Fail("a file outside the cache folder changed");
    return 0;
}
