// Records and arrays a read builds come from the read's pool: each stays
// owned on its own, may outlive the rest of the read and may be freed on
// another thread; a failed read gives everything back.
#include "platform/remoting/ROObjectPool.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/roTest_Intf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace torvane;
using torvane::test::CompareRecords;
using torvane::test::FillFields;

namespace {

// Many filled records of two classes in one array, written once.
std::string ManyRecords(roChildArray& array, int count) {
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<roChild> r = i % 3 ? std::make_unique<roChild>() : std::make_unique<roChild2>();
        FillFields(*r, r->GetClassInfo(), 7919u * static_cast<uint32_t>(i + 1), 2);
        r->Name += std::string(40, 'n'); // on the heap, not inside the string
        array.Add(std::move(r));
    }
    TROBinaryMemoryStream stream;
    TROStreamSerializer s(stream);
    s.WriteArray("Values", &array);
    return stream.Bytes();
}

std::unique_ptr<roChildArray> ReadArrayFrom(const std::string& bytes) {
    TROBinaryMemoryStream stream(bytes);
    TROStreamSerializer s(stream);
    std::unique_ptr<roChildArray> back;
    s.ReadArray("Values", back);
    return back;
}

TEST(ObjectPool, ElementsTakenOutOutliveTheirArrayAndEditLikeAnyRecord) {
    roChildArray sent;
    const std::string bytes = ManyRecords(sent, 300);
    auto back = ReadArrayFrom(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 300);

    // Keep a few elements, free the rest with the array, then change and
    // replace parts of the kept ones.
    std::vector<std::unique_ptr<TROComplexType>> kept;
    for (int i : {0, 150, 299})
        kept.push_back(back->ExtractObject(i));
    back.reset();
    const int keptIndexes[] = {0, 150, 299};
    for (size_t k = 0; k < kept.size(); ++k) {
        auto* r = static_cast<roChild*>(kept[k].get());
        EXPECT_EQ(CompareRecords(r, sent.GetItems(keptIndexes[k])), "");
        r->Name = std::string(500, 'x');
        EXPECT_EQ(r->Name.size(), 500u);
    }
    kept.clear();

    // Nested arrays of records: a tree whose branches are freed one by one.
    roNode root;
    roNode* level = &root;
    for (int depth = 0; depth < 20; ++depth) {
        for (int i = 0; i < 5; ++i) {
            auto child = std::make_unique<roNode>();
            child->Id = depth * 10 + i;
            level->GetChildren()->Add(std::move(child));
        }
        level = level->GetChildren()->GetItems(0);
    }
    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    writer.WriteRecord("Root", &root);
    stream.SetPosition(0);
    TROStreamSerializer reader(stream);
    std::unique_ptr<roNode> tree;
    reader.ReadRecord("Root", tree);
    ASSERT_TRUE(tree);
    EXPECT_EQ(CompareRecords(tree.get(), &root), "");
    std::unique_ptr<TROComplexType> branch = tree->GetChildren()->ExtractObject(0);
    tree.reset();
    EXPECT_EQ(static_cast<roNode*>(branch.get())->GetChildren()->Count(), 5);
}

TEST(ObjectPool, ARepliesRecordsMayBeFreedOnOtherThreads) {
    roChildArray sent;
    const std::string bytes = ManyRecords(sent, 200);
    std::vector<std::unique_ptr<roChildArray>> replies;
    for (int i = 0; i < 4; ++i)
        replies.push_back(ReadArrayFrom(bytes));
    // Each thread frees every other element of each reply, the main thread the rest.
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&replies, t] {
            for (auto& reply : replies)
                for (int i = t; i < reply->Count(); i += 2)
                    reply->SetItemRef(i, nullptr);
        });
    for (auto& thread : threads)
        thread.join();
    for (auto& reply : replies) {
        EXPECT_EQ(reply->Count(), 200);
        EXPECT_EQ(reply->GetItems(0), nullptr);
        reply.reset();
    }
}

TEST(ObjectPool, AFailedReadGivesBackWhatItBuiltAndTheNextReadWorks) {
    roChildArray sent;
    const std::string bytes = ManyRecords(sent, 50);
    for (size_t cut : {bytes.size() / 3, bytes.size() - 1}) {
        std::unique_ptr<roChildArray> before = std::make_unique<roChildArray>();
        roChildArray* kept = before.get();
        TROBinaryMemoryStream stream(bytes.substr(0, cut));
        TROStreamSerializer s(stream);
        EXPECT_THROW(s.ReadArray("Values", before), Exception);
        EXPECT_EQ(before.get(), kept) << "the caller keeps its value";
    }
    auto back = ReadArrayFrom(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(CompareRecords(back.get(), &sent), "");
}

// Frees gathered in a batch reach their chunks when the batch ends (a chunk
// kept alive by one object stays), whether the objects of one chunk are
// freed in a run or alternate between chunks, in nested batches, and while
// another thread frees objects of the same chunks one by one.
TEST(ObjectPool, FreesGatheredInABatchGiveEveryChunkBack) {
    const long long chunksBefore = ro_pool::ChunksHeld();
    std::vector<void*> blocks;
    {
        TROReadPoolScope scope;
        for (int i = 0; i < 3000; ++i)
            blocks.push_back(ro_pool::Allocate(48 + i % 5 * 40)); // many chunks
    }
    std::vector<void*> mine;
    std::vector<void*> theirs;
    for (size_t i = 0; i < blocks.size(); ++i)
        (i % 7 == 3 ? theirs : mine).push_back(blocks[i]);
    void* survivor = mine.back();
    mine.pop_back();
    std::thread other([&theirs] {
        for (void* block : theirs)
            ro_pool::Free(block);
    });
    {
        TROFreeBatch outer;
        // First and last alternately: every free changes chunk.
        for (size_t lo = 0, hi = mine.size(); lo < hi;) {
            ro_pool::Free(mine[lo++]);
            if (lo < hi) {
                TROFreeBatch inner;
                ro_pool::Free(mine[--hi]);
            }
        }
    }
    other.join();
    // The last object of its chunk, freed outside any batch, still counts.
    std::memset(survivor, 0x5A, 48);
    EXPECT_GT(ro_pool::ChunksHeld(), chunksBefore);
    ro_pool::Free(survivor);
    EXPECT_EQ(ro_pool::ChunksHeld(), chunksBefore);

    // And a whole read freed through its arrays.
    roChildArray sent;
    const std::string bytes = ManyRecords(sent, 500);
    for (int round = 0; round < 3; ++round) {
        auto back = ReadArrayFrom(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(CompareRecords(back.get(), &sent), "");
    }
    EXPECT_EQ(ro_pool::ChunksHeld(), chunksBefore);
}

TEST(ObjectPool, MemoryOutsideAReadComesFromTheHeapAndScopesNest) {
    // Blocks of every size, inside and outside a scope, freed in any order.
    std::vector<void*> blocks;
    blocks.push_back(ro_pool::Allocate(24));
    {
        TROReadPoolScope outer;
        {
            TROReadPoolScope inner;
            for (size_t size : {1u, 16u, 100u, 2000u, 5000u, 70000u})
                blocks.push_back(ro_pool::Allocate(size));
        }
        blocks.push_back(ro_pool::Allocate(64));
    }
    blocks.push_back(ro_pool::Allocate(64));
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    }
    for (size_t i = blocks.size(); i-- > 0;)
        ro_pool::Free(blocks[i]);
    ro_pool::Free(nullptr);
}

} // namespace
