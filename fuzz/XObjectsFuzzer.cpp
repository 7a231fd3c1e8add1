// The XML object loader on the structure cache files: the input is a cache
// file for one of the three trees the program keeps there (byte 0 picks the
// tree, the rest is the file), loaded through LoadXObjectFromFile as the
// program loads its cache.
//
// A load must return true or false or raise the layer's Exception (bad
// numbers, values out of range); a tree loaded without failure must save and
// load back to the same file. Anything else (a crash, a sanitizer report, a
// stack overflow, a leak, a changed tree, a time-out) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes a filled tree of
// each kind there first, as a seed corpus.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "utils/XObjects.h"

using namespace torvane;

namespace {

struct TTree {
    const char* RootName;
    std::function<std::unique_ptr<TXObject>()> Create;
};

const TTree kTrees[] = {
    {"AttributeStructure", [] { return std::make_unique<ThvAttributeStructure>(); }},
    {"DocumentStructure", [] { return std::make_unique<ThvDocumentCategoryList>(); }},
    {"ProductStructure2", [] { return std::make_unique<ThvProductCategoryList>(); }},
};

std::string Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/torvane-fuzz-xobjects-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern) + "/";
    }();
    return folder;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// Gives every writable property a value and every list two items, down to depth.
void Fill(TXObject& object, int depth, int& counter) {
    for (const TXProperty& p : object.XClass().Properties()) {
        ++counter;
        switch (p.Kind) {
        case TXPropertyKind::Object:
            if (TXObject* held = p.GetObject(object); held && depth > 0)
                Fill(*held, depth - 1, counter);
            break;
        case TXPropertyKind::String:
            if (p.SetString)
                p.SetString(object, "text " + std::to_string(counter));
            break;
        case TXPropertyKind::Float:
            if (p.SetFloat)
                p.SetFloat(object, 45000.25 + counter);
            break;
        default:
            if (p.SetOrdinal)
                p.SetOrdinal(object, p.MaxValue > 0 ? std::min<std::int64_t>(counter % 3, p.MaxValue) : counter);
            break;
        }
    }
    if (auto* list = dynamic_cast<TXList*>(&object); list && depth > 0)
        for (int i = 0; i < 2; ++i)
            Fill(*list->NewItem(), depth - 1, counter);
}

void WriteSeeds(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < std::size(kTrees); ++i) {
        const std::unique_ptr<TXObject> tree = kTrees[i].Create();
        int counter = 0;
        Fill(*tree, 4, counter);
        const std::string file = Folder() + "seed.xml";
        if (!SaveXObjectToFile(*tree, kTrees[i].RootName, file))
            Fail("a filled tree does not save");
        std::ofstream out(folder + "/seed-" + std::to_string(i), std::ios::binary);
        out << static_cast<char>(i) << ReadFile(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const TTree& tree = kTrees[data[0] % std::size(kTrees)];
    const std::string input = Folder() + "input.xml";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const std::unique_ptr<TXObject> loaded = tree.Create();
    try {
        if (!LoadXObjectFromFile(*loaded, tree.RootName, input))
            return 0;
    } catch (const Exception&) {
        return 0; // EConvertError, ERangeError and the like: the expected failures
    }
    // What loaded without failure saves and loads back unchanged.
    const std::string first = Folder() + "first.xml";
    const std::string second = Folder() + "second.xml";
    if (!SaveXObjectToFile(*loaded, tree.RootName, first))
        Fail("a loaded tree does not save");
    const std::unique_ptr<TXObject> again = tree.Create();
    try {
        if (!LoadXObjectFromFile(*again, tree.RootName, first))
            Fail("a saved tree does not load");
    } catch (const Exception& error) {
        Fail(std::string("a saved tree does not load: ") + error.what());
    }
    if (!SaveXObjectToFile(*again, tree.RootName, second))
        Fail("a reloaded tree does not save");
    if (ReadFile(first) != ReadFile(second))
        Fail("a tree changed through a save and a load");
    return 0;
}
