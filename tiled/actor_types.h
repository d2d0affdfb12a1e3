// The Tiled object type (class) of an actor: one per ActorType, "ActorN".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tiled/tiled_map.h"

namespace kelvarn {

// "Actor" followed by the type in decimal.
std::string ActorTypeName(uint16_t actorType);

// The ActorType property of an object, when it has one that is a whole number in 0-65535.
std::optional<uint16_t> ObjectActorType(const TiledObject& object);

// Every object of the layer "actors" that has an ActorType gets the type of its name.
void SetActorTypes(TiledMap& map);

}  // namespace kelvarn
