// Decoding the hvProduct16 records of RemoteRecordsBench.cpp with cereal, for
// comparison in the same run: the same values and nested arrays in plain
// structs of the same shape (every field of the record chain, the nested
// records held by value in vectors), written with BinaryOutputArchive and
// read with BinaryInputArchive straight from the bytes in memory. Timed and
// counted like BM_DecodeProduct16: reading and freeing the records again.
// Built only when cereal is installed (bench/CMakeLists.txt).
#include "support/Product16Records.h"

#include <benchmark/benchmark.h>
#include <cereal/archives/binary.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using namespace torvane;
using namespace torvane::bench;

namespace {

// The Plain structs hold records as ordinary values, so copying or destroying one carries its
// nested strings and vectors along. Plain() fills them from the fixture's objects, CerealBytes()
// archives a vector of them once per count, and the benchmark decodes that message over and over
// through MemoryBuffer. One serialize() serves both directions: the output archive reads the
// members it is handed and the input archive assigns them. The bytes carry no field names, so the
// argument order of serialize() is the format.
struct PlainProductSize {
    std::string SizeType;
    std::string Size;
    double Depth = 0;
    bool Deleted = false;
    // Binary size is the sum of the parts: a bool takes 1 byte, a double 8, and a string an 8-byte
    // length plus its characters. With Size "10" and SizeType "US" that makes 1 + 8 + 10 + 10 = 29
    // bytes.
    template <class A> void serialize(A& a) { a(Deleted, Depth, Size, SizeType); }
};

struct PlainProductSpec {
    int32_t ProductSpecId = 0;
    std::string ProductSpec;
    int32_t Order = 0;
    bool Deleted = false;
    template <class A> void serialize(A& a) { a(Deleted, Order, ProductSpec, ProductSpecId); }
};

struct PlainProductFeature {
    int32_t ProductFeatureId = 0;
    std::string ProductFeature;
    bool value = false;
    template <class A> void serialize(A& a) { a(ProductFeature, ProductFeatureId, value); }
};

struct PlainProductAttributeValue {
    int32_t AttributeId = 0;
    std::string AttributeValue;
    bool AnyValue = false;
    bool Deleted = false;
    template <class A> void serialize(A& a) { a(AnyValue, AttributeId, AttributeValue, Deleted); }
};

struct PlainAttributeValue {
    int32_t AttributeID = 0;
    std::string Value;
    template <class A> void serialize(A& a) { a(AttributeID, Value); }
};

// Every field of hvProduct16 and its ancestors; money as its raw count.
struct PlainProduct {
    int32_t ProductID = 0, CategoryID = 0, ManufacturerID = 0;
    std::string Manufacturer, PartNumber, Description, CreateDate, Updatedate;
    std::string Link, Image, Instructions;
    bool Universal = false;
    std::vector<int32_t> AttributeGroups;
    std::string ApplicationNotes;
    bool Marquells = false, Quorvexs = false;
    std::vector<PlainProductSize> Sizes;
    std::vector<int32_t> CategoryIds, DeletedCategoryIds;
    bool DynamicProductDetails = false;
    std::vector<PlainProductSpec> Specs;
    std::string LargeDescription, StartYear, EndYear;
    bool Active = false;
    int64_t MSRPPrice = 0, MAPPrice = 0, OnlinePrice = 0, StorePrice = 0, SpecialPrice = 0;
    bool OrderForms = false;
    std::vector<PlainProductAttributeValue> AttributeValues;
    bool OnLanding = false;
    std::string CustomCategory;
    std::vector<PlainProductFeature> ProductFeatures;
    std::string UPC;
    int64_t ListPrice = 0;
    std::string SKU;
    bool SpecialOrder = false, AvailableInStore = false, AvailableOnline = false;
    std::vector<PlainAttributeValue> ProductAttributeValues;
    bool RequiredAccessory = false;

    template <class A> void serialize(A& a) {
        // Fields go in alphabetical order, ignoring case, not in order of declaration. A member
        // left out here would still compile, but it would be missing from the message and keep its
        // default after decoding, so the benchmark would do less work than the record calls for.
        a(Active, ApplicationNotes, AttributeGroups, AttributeValues, AvailableInStore, AvailableOnline, CategoryID,
          CategoryIds, CreateDate, CustomCategory, DeletedCategoryIds, Description, DynamicProductDetails, EndYear,
          Image, Instructions, LargeDescription, Link, ListPrice, Manufacturer, ManufacturerID, MAPPrice, Marquells,
          MSRPPrice, OnLanding, OnlinePrice, OrderForms, PartNumber, ProductAttributeValues, ProductFeatures, ProductID,
          Quorvexs, RequiredAccessory, Sizes, SKU, SpecialOrder, SpecialPrice, Specs, StartYear, StorePrice, Universal,
          UPC, Updatedate);
    }
};

// The array must not be null, since Count() is called on it at once; an empty one gives an empty
// vector.
std::vector<int32_t> Integers(hvIntegerArray* array) {
    std::vector<int32_t> values;
    for (int i = 0; i < array->Count(); ++i)
        values.push_back((*array)[i]);
    return values;
}

// Copies field by field, so a member added to PlainProduct needs a line here as well as in
// serialize(); without it the message would carry the default value.
PlainProduct Plain(hvProduct16& p) {
    PlainProduct q;
    q.ProductID = p.ProductID;
    q.CategoryID = p.CategoryID;
    q.ManufacturerID = p.ManufacturerID;
    q.Manufacturer = p.Manufacturer;
    q.PartNumber = p.PartNumber;
    q.Description = p.Description;
    q.CreateDate = p.CreateDate;
    q.Updatedate = p.Updatedate;
    q.Link = p.Link;
    q.Image = p.Image;
    q.Instructions = p.Instructions;
    q.Universal = p.Universal;
    q.AttributeGroups = Integers(p.GetAttributeGroups());
    q.ApplicationNotes = p.ApplicationNotes;
    q.Marquells = p.Marquells;
    q.Quorvexs = p.Quorvexs;
    for (int i = 0; i < p.GetSizes()->Count(); ++i) {
        const hvProductSize& s = *(*p.GetSizes())[i];
        // The braces fill members in declaration order, which differs from the order in
        // serialize(). Reordering the two strings of the struct would still compile and swap their
        // values. The element is dereferenced, so the array must hold no null entries.
        q.Sizes.push_back({s.SizeType, s.Size, s.Depth, s.Deleted});
    }
    q.CategoryIds = Integers(p.GetCategoryIds());
    q.DeletedCategoryIds = Integers(p.GetDeletedCategoryIds());
    q.DynamicProductDetails = p.DynamicProductDetails;
    for (int i = 0; i < p.GetSpecs()->Count(); ++i) {
        const hvProductSpec& s = *(*p.GetSpecs())[i];
        q.Specs.push_back({s.ProductSpecId, s.ProductSpec, s.Order, s.Deleted});
    }
    q.LargeDescription = p.LargeDescription;
    q.StartYear = p.StartYear;
    q.EndYear = p.EndYear;
    q.Active = p.Active;
    q.MSRPPrice = p.MSRPPrice.Value;
    q.MAPPrice = p.MAPPrice.Value;
    q.OnlinePrice = p.OnlinePrice.Value;
    q.StorePrice = p.StorePrice.Value;
    q.SpecialPrice = p.SpecialPrice.Value;
    q.OrderForms = p.OrderForms;
    for (int i = 0; i < p.GetAttributeValues()->Count(); ++i) {
        const hvProductAttributeValue& v = *(*p.GetAttributeValues())[i];
        // AnyValue and Deleted are neighbouring bools, so the compiler would not notice if they
        // changed places.
        q.AttributeValues.push_back({v.AttributeId, v.AttributeValue, v.AnyValue, v.Deleted});
    }
    q.OnLanding = p.OnLanding;
    q.CustomCategory = p.CustomCategory;
    for (int i = 0; i < p.GetProductFeatures()->Count(); ++i) {
        const hvProductFeature& f = *(*p.GetProductFeatures())[i];
        q.ProductFeatures.push_back({f.ProductFeatureId, f.ProductFeature, f.value});
    }
    q.UPC = p.UPC;
    q.ListPrice = p.ListPrice.Value;
    q.SKU = p.SKU;
    q.SpecialOrder = p.SpecialOrder;
    q.AvailableInStore = p.AvailableInStore;
    q.AvailableOnline = p.AvailableOnline;
    for (int i = 0; i < p.GetProductAttributeValues()->Count(); ++i) {
        const hvAttributeValue& v = *(*p.GetProductAttributeValues())[i];
        q.ProductAttributeValues.push_back({v.AttributeID, v.Value});
    }
    q.RequiredAccessory = p.RequiredAccessory;
    return q;
}

// The cereal message of the fixture's records, built once per size.
const std::string& CerealBytes(int count) {
    // Map nodes stay put when other counts are added, so a reference returned earlier remains
    // valid.
    static std::map<int, std::string> messages;
    std::string& bytes = messages[count];
    // Empty means not built yet. A finished message is never empty, because even a vector of no
    // records writes its 8-byte count.
    if (bytes.empty()) {
        hvProduct16Array& products = Products(count).products;
        std::vector<PlainProduct> plain;
        for (int i = 0; i < products.Count(); ++i)
            plain.push_back(Plain(*products[i]));
        std::ostringstream out;
        {
            // The archive's scope closes before out.str() is taken, as cereal asks, because an
            // archive is only sure to have written everything once it is destroyed.
            cereal::BinaryOutputArchive archive(out);
            archive(plain);
        }
        bytes = out.str();
    }
    return bytes;
}

// Reads bytes in place, as our decoder reads its stream (no copy first).
class MemoryBuffer : public std::streambuf {
public:
    // Keeps pointers into the string, which must outlive the buffer and stay unchanged while it is
    // read.
    explicit MemoryBuffer(const std::string& bytes) {
        // setg() takes non-const pointers, but only a get area is set and nothing here writes
        // through it.
        char* begin = const_cast<char*>(bytes.data());
        // The whole message is the get area. At its end the inherited underflow() reports end of
        // file, so a message cut short makes cereal throw instead of reading on.
        setg(begin, begin, begin + bytes.size());
    }
};

void BM_DecodeProduct16Cereal(benchmark::State& state) {
    // Fetched before TimeRuns, so building the message on first use stays out of the measured
    // lambda.
    const std::string& bytes = CerealBytes(static_cast<int>(state.range(0)));
    TimeRuns(state, bytes, [&bytes] {
        // Reading moves the buffer's position to the end, so each run needs a new one to start at
        // the first byte.
        MemoryBuffer buffer(bytes);
        std::istream in(&buffer);
        std::vector<PlainProduct> products;
        {
            cereal::BinaryInputArchive archive(in);
            archive(products);
        }
        // Lets the pointer escape while the records still exist, so the compiler cannot drop the
        // decoding as unused.
        benchmark::DoNotOptimize(products.data());
        // Destroys the records with their strings and nested vectors inside the lambda; the outer
        // vector's own storage goes when the lambda returns.
        products = {};
    });
}

} // namespace

// Each Arg is the record count that arrives as state.range(0) and picks the message in
// CerealBytes().
BENCHMARK(BM_DecodeProduct16Cereal)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
