// An allocation that fails ends the tool with "kelvarn: out of memory while ..." and
// status 1: run under an address-space limit (prlimit) that a large picture exceeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/pixel_image.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"

namespace kelvarn {
namespace {

using tooltest::kSanitized;
using tooltest::RunProgram;
using tooltest::ScratchDir;
using tooltest::ToolRun;

TEST(OutOfMemory, SaysWhatTheToolWasDoingWithStatusOne) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "prlimit(1) is missing";
    ScratchDir dir;
    // 4096 x 4096 black pixels: a PNG of a few kilobytes that decodes to 64 MiB of RGBA.
    const std::string png = dir.File("big.png");
    {
        const std::vector<uint8_t> bytes = EncodePng(PixelImage(4096, 4096), PngFormat::Opaque);
        ASSERT_FALSE(bytes.empty());
        std::ofstream(png, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const ToolRun run =
        RunProgram("/usr/bin/prlimit", {"--as=48000000", KELVARN_TOOL, "planar", "encode", png,
                                        "--layout", "planes", "-o", dir.File("out.bin")});
    EXPECT_EQ(run.err, "kelvarn: out of memory while running planar encode\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace kelvarn
