// The common object base: every record and stream of the system derives from it and is
// held by shared pointer, where a null pointer is a valid value.
#pragma once

#include <memory>

namespace kelvarn {

class TObject {
public:
    virtual ~TObject() = default;
};
using ObjectPtr = std::shared_ptr<TObject>;

}  // namespace kelvarn
