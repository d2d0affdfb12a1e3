// The types of the entries of a name, walked from the archive's headers.
#include "tools/kelvarn/entry_types.h"

#include <algorithm>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// The tile set test is a range over the codes from BackgroundTiles to BonusTiles, so it holds only
// while no other type has a code between them. A type that DatTypeName calls "unknown" is shown by
// its number alone.
std::string OneType(int type) {
    const std::string number = std::to_string(type);
    if (type >= TypeCode(DatType::BackgroundTiles) && type <= TypeCode(DatType::BonusTiles))
        return "a tile set of type " + number;
    if (type == TypeCode(DatType::Sprite)) return "a sprite of type " + number;
    const std::string name = DatTypeName(type);
    return "an entry of type " + number + (name == "unknown" ? "" : " (" + name + ")");
}

}  // namespace

std::string EntryTypesNote(const std::string& archive, const std::string& name) {
    const Text key = DatEntryKey(EntryNameArgument(name));
    // Holds each type once, in the order the walk first meets it: entries of types 2, 0 and 2
    // leave 2 and 0. Declared outside the try so that the types found before a damaged header are
    // kept.
    std::vector<int> types;
    try {
        WalkDatDirectory(ArgText(archive), 255, [&](const DatHeader& header) {
            const Text entry(header.name, header.name + header.nameLength);
            if (DatEntryKey(entry) == key &&
                std::find(types.begin(), types.end(), header.type) == types.end())
                types.push_back(header.type);
            return true;
        });
    } catch (const TDatDamageException&) {
        // The entries before the damage tell what they can.
    }
    if (types.empty()) return {};
    const std::string shown = name.empty() ? "\"\"" : name;  // the empty name as it is typed
    if (types.size() == 1) return "; " + shown + " is " + OneType(types[0]);
    std::vector<std::string> numbers;
    for (int type : types) numbers.push_back(std::to_string(type));
    std::string list;
    // At least two numbers get here. For 0, 1 and 2 the separators are nothing, ", " and " and ",
    // which gives "0, 1 and 2".
    for (size_t i = 0; i < numbers.size(); ++i)
        list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + numbers[i];
    return "; " + shown + " has the types " + list;
}

}  // namespace kelvarn::tool
