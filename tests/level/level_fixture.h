// Shared by the level tests: loading a level from an archive file written by the test
// kit, with the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/level_map.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"

namespace kelvarn::leveltest {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::LevelBuilder;

class LevelTest : public ::testing::Test {
protected:
    // Writes the archive to a file of this test's own and loads the level from it.
    QuarlMapPtr Load(const ArchiveWriter& writer, const std::string& name) {
        const std::string path =
            (std::filesystem::path(::testing::TempDir()) /
             (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              ".DAT"))
                .string();
        EXPECT_TRUE(writer.WriteFile(path));
        QuarlMapPtr map = LoadLevelMap(TextFromBytes(path), TextFromBytes(name), *messages);
        std::filesystem::remove(path);
        return map;
    }
    QuarlMapPtr Load(const LevelBuilder& level) {
        ArchiveWriter writer;
        level.AddTo(writer);
        return Load(writer, level.Name());
    }

    // The texts shown so far; every one must have been shown as non-fatal.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const auto& [text, error] : messages->shown) {
            EXPECT_FALSE(error) << BytesFromText(text);
            texts.push_back(BytesFromText(text));
        }
        return texts;
    }

    std::shared_ptr<RecordingMessageBox> messages = std::make_shared<RecordingMessageBox>();
};

}  // namespace kelvarn::leveltest
