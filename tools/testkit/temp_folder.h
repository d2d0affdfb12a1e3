// A new folder of its own under the system's temporary folder, for tests and benchmarks
// on every system (no mkdtemp on Windows).
#pragma once

#include <filesystem>
#include <string>

namespace kelvarn::testkit {

// Creates "PREFIX-" plus a random suffix under the temporary folder and returns its path;
// empty when no folder could be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);

}  // namespace kelvarn::testkit
