// The custom properties of Tiled's maps, tile sets, tiles and objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvarn {

// A custom property; type "" is a string, "int" a number.
struct TiledProperty {
    std::string name;
    std::string value;  // UTF-8
    std::string type;
};

// The value of the named property, or nullopt.
std::optional<std::string> PropertyValue(const std::vector<TiledProperty>& properties,
                                         const std::string& name);

}  // namespace kelvarn
