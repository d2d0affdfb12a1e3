/*
 * Gives the actors of a Tiled map a type text of the form ActorN, taken from their ActorType
 * property. SetActorTypes changes the map in place: ObjectActorType reads the number of each
 * object, ActorTypeName makes the text, and an object without a valid number keeps the type it
 * had.
 */
#include "tiled/actor_types.h"

namespace kelvarn {

std::string ActorTypeName(uint16_t actorType) {
    return "Actor" + std::to_string(actorType);
}

std::optional<uint16_t> ObjectActorType(const TiledObject& object) {
    for (const TiledProperty& property : object.properties) {
        if (property.name != "ActorType") continue;
        // Five digits are enough for 65535, so the length test also keeps std::stol from
        // overflowing; a sign or a space fails the digit test.
        if (property.value.empty() || property.value.size() > 5 ||
            property.value.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const long value = std::stol(property.value);
        if (value > 65535) return std::nullopt;
        return static_cast<uint16_t>(value);
    }
    return std::nullopt;
}

void SetActorTypes(TiledMap& map) {
    for (TiledObjectLayer& layer : map.objectLayers) {
        if (layer.name != "actors") continue;
        for (TiledObject& object : layer.objects)
            if (std::optional<uint16_t> type = ObjectActorType(object))
                object.type = ActorTypeName(*type);
    }
}

}  // namespace kelvarn
