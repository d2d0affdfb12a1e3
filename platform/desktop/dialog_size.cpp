// The requester's size for a work area.
#include "platform/desktop/dialog_size.h"

#include <algorithm>

namespace kelvarn {

DialogSize RequesterSize(int workWidth, int workHeight) {
    constexpr int kWidth = 800, kHeight = 600;
    return {std::min(kWidth, std::max(1, workWidth * 9 / 10)),
            std::min(kHeight, std::max(1, workHeight * 9 / 10))};
}

}  // namespace kelvarn
