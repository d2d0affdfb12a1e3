// The demo archive's three levels: a moonlit town, a large cavern and a small vault.
#pragma once

#include "tools/testkit/archive_writer.h"

namespace kelvarn::demo {

// Names of the demo's tile-set entries.
inline constexpr char kBgSetName[] = "DEMOBG";
inline constexpr char kFgSetName[] = "DEMOFG";
inline constexpr char kBonusSetName[] = "DEMOBONUS";

// Adds the levels' entries: LEVEL1 (64 x 32, stored plain), LEVEL2 (128 x 64,
// compressed) and LEVEL3 (24 x 16, compressed), in that order.
void AddDemoLevels(testkit::ArchiveWriter& writer);

}  // namespace kelvarn::demo
