// OutputBatch on every system: no file takes its name before the batch publishes; a full
// batch publishes by itself; a failure keeps the files before it and removes the rest; a
// batch dropped unpublished leaves only what the folder held.
#include "platform/output_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/web_build_skip.h"
#include "tests/platform/scratch_folder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

class OutputBatchTest : public ScratchFolderTest {
protected:
    OutputBatchTest() : ScratchFolderTest("kelvarn-batch") {}

    // Opens name in the folder as a file the command names itself, writes bytes and hands
    // it to the batch; the batch's answer is returned.
    std::optional<OutputBatch::Failure> Add(OutputBatch& batch, const std::string& name,
                                            const std::string& bytes) const {
        std::string error;
        std::unique_ptr<OutputFile> out =
            OutputFile::Open(Path(name), error, OutputFile::Link::Replace);
        EXPECT_TRUE(out) << error;
        if (!out) return OutputBatch::Failure{name, error};
        EXPECT_TRUE(out->Write(bytes.data(), bytes.size())) << out->Error();
        return batch.Add(std::move(out), Path(name));
    }

    // The listing of the folder without its temporary files.
    std::string FinalNames() const {
        std::string names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder.Path()))
            if (e.path().filename().string()[0] != '.') names += e.path().filename().string();
        return names;
    }
};

TEST_F(OutputBatchTest, FilesTakeTheirNamesWhenTheBatchPublishes) {
    Put("a.bin", "old a");
    OutputBatch batch;
    const std::string big(200 * 1024, 'b');  // more than OutputFile's buffer
    EXPECT_FALSE(Add(batch, "a.bin", "new a"));
    EXPECT_FALSE(Add(batch, "b.bin", big));
    EXPECT_FALSE(Add(batch, "c.bin", ""));
    EXPECT_EQ(Contents("a.bin"), "old a");
    EXPECT_EQ(FinalNames(), "a.bin");
    ASSERT_FALSE(batch.Publish());
    EXPECT_EQ(Contents("a.bin"), "new a");
    EXPECT_EQ(Contents("b.bin"), big);
    EXPECT_EQ(Contents("c.bin"), "");
    EXPECT_EQ(FolderListing(folder.Path()), "a.bin\nb.bin\nc.bin\n");
    EXPECT_FALSE(batch.Publish());  // nothing pending: nothing to do
}

// A batch that reaches either bound publishes everything it holds by itself.
TEST_F(OutputBatchTest, AFullBatchPublishesByItself) {
    struct Case {
        size_t files;
        size_t bytesEach;
    };
    for (const Case c : {Case{OutputBatch::kMaxFiles, 1}, Case{2, OutputBatch::kMaxBytes / 2}}) {
        SCOPED_TRACE(c.files);
        OutputBatch batch;
        const std::string bytes(c.bytesEach, 'x');
        for (size_t i = 0; i + 1 < c.files; ++i)
            ASSERT_FALSE(Add(batch, "f" + std::to_string(i), bytes));
        EXPECT_EQ(FinalNames(), "");
        ASSERT_FALSE(Add(batch, "last", bytes));
        EXPECT_EQ(FolderListing(folder.Path()).size(), FinalNames().size() + c.files);
        EXPECT_EQ(Contents("last"), bytes);
        fs::remove_all(folder.Path());
        fs::create_directory(folder.Path());
    }
}

// A final name that turns into a folder before the batch publishes cannot take the file:
// the files before it take their names, it and the files after it are removed.
TEST_F(OutputBatchTest, AFailureKeepsTheFilesBeforeItAndRemovesTheRest) {
    OutputBatch batch;
    EXPECT_FALSE(Add(batch, "a.bin", "a"));
    EXPECT_FALSE(Add(batch, "b.bin", "b"));
    EXPECT_FALSE(Add(batch, "c.bin", "c"));
    fs::create_directory(folder.Path() / "b.bin");
    const std::optional<OutputBatch::Failure> failure = batch.Publish();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->name, Path("b.bin"));
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_EQ(Contents("a.bin"), "a");
    EXPECT_EQ(FolderListing(folder.Path()), "a.bin\nb.bin\n");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "b.bin"));
}

TEST_F(OutputBatchTest, ABatchDroppedUnpublishedLeavesTheFolderAsItWas) {
    Put("a.bin", "old");
    {
        OutputBatch batch;
        EXPECT_FALSE(Add(batch, "a.bin", "new"));
        EXPECT_FALSE(Add(batch, "b.bin", "new"));
    }
    EXPECT_EQ(Contents("a.bin"), "old");
    EXPECT_EQ(FolderListing(folder.Path()), "a.bin\n");
}

// Threads that add at once, past the bound, lose no file.
TEST_F(OutputBatchTest, ThreadsAddingAtOnceLoseNoFile) {
    SKIP_IN_WEB_BUILD("the web build's module has no threads (and no export writing with them)");
    constexpr int kThreads = 4;
    const int each = static_cast<int>(OutputBatch::kMaxFiles);
    OutputBatch batch;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                EXPECT_FALSE(Add(batch, name, name));
            }
        });
    for (std::thread& thread : threads) thread.join();
    ASSERT_FALSE(batch.Publish());
    size_t files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.Path())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(Contents(name), name);
        ++files;
    }
    EXPECT_EQ(files, size_t(kThreads * each));
}

}  // namespace
}  // namespace kelvarn
