// Large picture buffers: the block a thread gives back serves its next one of that size.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/pixel_image.h"

namespace kelvarn {
namespace {

TEST(LargeBuffer, AThreadsNextBlockOfTheSameSizeIsItsLastOne) {
    const size_t size = kLargeBufferBytes;
    void* first = AllocateBuffer(size);
    std::memset(first, 0x5a, size);  // written whole, as the buffers are
    ReleaseBuffer(first, size);
    void* again = AllocateBuffer(size);
    EXPECT_EQ(again, first);
    // Another thread, or another size, gets a block of its own.
    void* other = nullptr;
    std::thread([&] {
        other = AllocateBuffer(size);
        ReleaseBuffer(other, size);
    }).join();
    EXPECT_NE(other, again);
    void* larger = AllocateBuffer(2 * size);
    EXPECT_NE(larger, again);
    ReleaseBuffer(larger, 2 * size);
    ReleaseBuffer(again, size);
}

TEST(LargeBuffer, BlocksInUseAtOnceAreDistinct) {
    const size_t size = kLargeBufferBytes;
    void* a = AllocateBuffer(size);
    void* b = AllocateBuffer(size);
    EXPECT_NE(a, b);
    ReleaseBuffer(a, size);
    ReleaseBuffer(b, size);  // the thread keeps b; a is freed
    void* c = AllocateBuffer(size);
    void* d = AllocateBuffer(size);
    EXPECT_NE(c, d);
    ReleaseBuffer(c, size);
    ReleaseBuffer(d, size);
}

}  // namespace
}  // namespace kelvarn
