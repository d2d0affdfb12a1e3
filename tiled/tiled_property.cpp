// Looking up a property by name.
#include "tiled/tiled_property.h"

namespace kelvarn {

std::optional<std::string> PropertyValue(const std::vector<TiledProperty>& properties,
                                         const std::string& name) {
    for (const TiledProperty& property : properties)
        if (property.name == name) return property.value;
    return std::nullopt;
}

}  // namespace kelvarn
