// The size at which the file requester opens: its usual size, made smaller to fit the
// work area of the screen it opens on.
#pragma once

namespace kelvarn {

struct DialogSize {
    int width = 0;  // pixels
    int height = 0;
};

// 800 x 600 where the work area (the screen less its panels, in pixels) has room for it
// with a margin; otherwise 90 % of the work area in each direction that is too small.
DialogSize RequesterSize(int workWidth, int workHeight);

}  // namespace kelvarn
