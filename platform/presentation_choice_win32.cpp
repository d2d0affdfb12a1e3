// Windows has no render nodes to look at: every machine is taken to have a GPU, and the
// renderer string of the context made decides (Wine's llvmpipe, say).
#include "platform/presentation_choice.h"

namespace kelvarn {

bool HasGpuRenderNode() {
    return true;
}

}  // namespace kelvarn
