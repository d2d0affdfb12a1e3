// XCOMPOSEFILE set aside while SDL's video starts.
#include "platform/desktop/compose_table.h"

#include <cstdlib>

namespace kelvarn {

EmptyComposeTable::EmptyComposeTable() {
    if (const char* own = std::getenv("XCOMPOSEFILE")) own_ = own;
    setenv("XCOMPOSEFILE", "/dev/null", 1);
}

EmptyComposeTable::~EmptyComposeTable() {
    if (own_)
        setenv("XCOMPOSEFILE", own_->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}

}  // namespace kelvarn
