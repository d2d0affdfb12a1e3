// The output folder of an export: its sub-folders made, files written into it by paths
// relative to it, each through a temporary file and a rename that replaces whatever has
// the file's name. The files go through one OutputBatch: synced to the disk together and
// renamed when the batch is full or published.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/atomic_file.h"
#include "platform/png_io.h"
#include "scene/level_picture.h"

namespace kelvarn {

class ExportFolder {
public:
    // root: the folder's path (bytes, as the command line gives it). cancel (may be
    // null, must outlive the folder) calls off writes that are not complete yet.
    ExportFolder(std::string root, const std::atomic<bool>* cancel);

    // Makes root (and the folders above it) and the sub-folders given; the failure's
    // message is "cannot create PATH: REASON". A sub-folder that is a symbolic link is
    // refused, so that nothing is written outside root. Temporary files that an earlier
    // command left in root and the sub-folders are removed (RemoveStaleTemporaryFiles).
    std::optional<WriteFailure> Create(std::initializer_list<const char*> subFolders) const;

    // relative: '/'-separated path under root, made of safe names only. The file takes its
    // name when the batch publishes.
    std::optional<WriteFailure> Write(const std::string& relative, std::string_view bytes) const;
    std::optional<WriteFailure> WritePicture(const std::string& relative, const PixelImage& image,
                                             PngFormat format) const;
    // The level's whole picture as an opaque PNG (DrawLevelPng).
    std::optional<WriteFailure> WriteLevelPicture(const std::string& relative,
                                                  const LoadedLevel& level) const;

    // Syncs and renames the files written since the last publish (OutputBatch::Publish);
    // the first failure is returned. A file that the folder still holds when it is
    // dropped is removed.
    std::optional<WriteFailure> Publish() const;

    std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }

private:
    // The PNG's bytes as a whole file; a failure to encode (no bytes) is one too.
    std::optional<WriteFailure> WritePng(const std::string& relative, const uint8_t* png,
                                         size_t size) const;
    std::string root_;
    const std::atomic<bool>* cancel_;
    std::unique_ptr<OutputBatch> batch_;
};

}  // namespace kelvarn
