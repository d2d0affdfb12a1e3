// The bounded level list: the first map info entries kept, all of them counted.
#include "archive/level_listing.h"

#include <gtest/gtest.h>

#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;

// Names come out in listing order, so comparing them checks which entries were kept and their
// order.
std::vector<Text> Names(const LevelListing& listing) {
    std::vector<Text> names;
    for (const DatFileEntryPtr& entry : listing.levels) names.push_back(entry->FFileName);
    return names;
}

TEST(LevelListing, KeepsTheFirstLevelsAndCountsThemAll) {
    ArchiveWriter writer;
    // Only the type 0 entries are expected back: the type 1 "ONE" and the type 64 "S" must be
    // neither kept nor counted, while "TWO" counts although it has no data.
    writer.Add(0, "ONE", {1}).Add(1, "ONE", {2}).Add(0, "TWO", {}).Add(64, "S", {3});
    writer.Add(0, "THREE", {4}).Add(0, "FOUR", {5});
    const MemoryStreamPtr archive = writer.ToStream();
    const struct {
        size_t most;
        std::vector<Text> names;
    } cases[] = {
        {0, {}},
        {2, {u"ONE", u"TWO"}},
        {4, {u"ONE", u"TWO", u"THREE", u"FOUR"}},
        {kMaxListedLevels, {u"ONE", u"TWO", u"THREE", u"FOUR"}},
    };
    for (const auto& c : cases) {
        // All cases share one stream, so each read has to start from its beginning again.
        archive->Seek(0);
        const LevelListing listing = ReadLevelListing(StreamSource(archive), c.most);
        EXPECT_EQ(Names(listing), c.names) << c.most;
        // The limit must not stop the count: with most 0 no name is kept, yet the total is 4.
        EXPECT_EQ(listing.total, 4) << c.most;
    }
}

}  // namespace
}  // namespace kelvarn
