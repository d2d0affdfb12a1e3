// Objects placed from templates made whole before the TMX reader sees them: what the
// template gives, what the instance keeps, gids renumbered into the map's tile set, and
// the templates that are refused.
#include "tiled/tmx_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tiled/tmx_reader.h"

namespace kelvarn {
namespace {

// Puts object instances into a map text, lets ResolveTemplates fill them in from templates held in
// memory, and reads the result with ReadTmx. MapWith replaces the word OBJECTS in this text with
// the instances of a test. The fixture's Resolve supplies files from its map and logs each path
// asked for, so tests can also check what was read. Its Objects adds the reading step and returns
// the objects of the first object layer.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="2" height="1" tilewidth="16" tileheight="16" infinite="0" nextlayerid="3" nextobjectid="9">
 <tileset firstgid="1" source="../tilesets/BG.tsx"/>
 <tileset firstgid="521" source="../tilesets/sprites.tsx"/>
 <layer id="1" name="background" width="2" height="1">
  <data encoding="csv">
1,2
</data>
 </layer>
 <objectgroup id="2" name="actors">
  <object id="1" name="HERO" gid="521" x="0" y="16" width="16" height="16"/>
  OBJECTS
 </objectgroup>
</map>
)";

// A template numbers tiles by its own tile set entry: gid 2 with firstgid 1 is tile 1 of
// sprites.tsx. The map has that tile set at 521, so the same tile is 522 there.
const char* const kRobot = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="../tilesets/sprites.tsx"/>
 <object name="ROBOT" type="Actor2" gid="2" width="16" height="24">
  <properties>
   <property name="ActorType" type="int" value="2"/>
   <property name="SpriteFile" value="ROBOT"/>
  </properties>
 </object>
</template>
)";

// No tile set and no gid, so there is nothing to renumber; the text element has to be carried over
// instead.
const char* const kGhost = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="GHOST" type="Actor5" width="60" height="12">
  <properties>
   <property name="ActorType" type="int" value="5"/>
  </properties>
  <text pixelsize="12" color="#ffffff">GHOST</text>
 </object>
</template>
)";

std::string MapWith(const std::string& objects) {
    std::string map = kMap;
    // 7 is the length of the word OBJECTS. If kMap lost that word, find would give npos and
    // replace would throw std::out_of_range.
    map.replace(map.find("OBJECTS"), 7, objects);
    return map;
}

class Templates : public ::testing::Test {
protected:
    TemplateResolution Resolve(const std::string& tmx) {
        return ResolveTemplates(tmx, "project/levels/",
                                [this](const std::string& path) -> std::optional<std::string> {
                                    // Logged before the lookup, so paths that are not found are
                                    // recorded as well.
                                    read.push_back(path);
                                    auto it = files.find(path);
                                    // nullopt tells ResolveTemplates that the file cannot be read,
                                    // which differs from a file that is there but empty.
                                    if (it == files.end()) return std::nullopt;
                                    return it->second;
                                });
    }
    // The objects of the actors layer of the resolved map.
    std::vector<TiledObject> Objects(const std::string& objects) {
        const TemplateResolution resolved = Resolve(MapWith(objects));
        EXPECT_EQ(resolved.error, "");
        const TmxReading reading = ReadTmx(resolved.tmx);
        EXPECT_TRUE(reading.map) << reading.error;
        // An EXPECT does not stop the helper, so it returns an empty list here rather than
        // dereference an unset map. The size assertions in the tests then fail before anything is
        // indexed.
        if (!reading.map) return {};
        return reading.map->objectLayers.at(0).objects;
    }

    // The keys are the folder given to Resolve followed by the template attribute as written. The
    // ".." stays in the path, so a resolver that normalized its paths would miss these entries.
    std::map<std::string, std::string> files{{"project/levels/../templates/Actor2.tx", kRobot},
                                             {"project/levels/../templates/Actor5.tx", kGhost}};
    std::vector<std::string> read;
};

TEST_F(Templates, LeaveAMapWithoutInstancesAsItIs) {
    const std::string map = MapWith("");
    const TemplateResolution resolved = Resolve(map);
    // Without instances the text must come back byte for byte, not parsed and written anew, and no
    // file may be asked for.
    EXPECT_EQ(resolved.tmx, map);
    EXPECT_EQ(resolved.error, "");
    EXPECT_TRUE(read.empty());
}

TEST_F(Templates, GiveWhatTheInstanceLacks) {
    const std::vector<TiledObject> objects =
        Objects(R"(<object id="7" template="../templates/Actor2.tx" x="32" y="48"/>
  <object id="8" template="../templates/Actor5.tx" x="5" y="6"/>)");
    // The HERO object of kMap comes first, so the two instances are at indexes 1 and 2.
    ASSERT_EQ(objects.size(), 3u);
    const TiledObject& robot = objects[1];
    EXPECT_EQ(robot.id, 7);
    EXPECT_EQ(robot.name, "ROBOT");
    EXPECT_EQ(robot.gid, 522u);  // tile 1 of sprites.tsx, which starts at 521 in the map
    EXPECT_EQ(robot.x, 32);
    EXPECT_EQ(robot.y, 48);
    EXPECT_EQ(robot.width, 16);
    EXPECT_EQ(robot.height, 24);
    EXPECT_EQ(PropertyValue(robot.properties, "ActorType"), "2");
    EXPECT_EQ(PropertyValue(robot.properties, "SpriteFile"), "ROBOT");
    const TiledObject& ghost = objects[2];
    EXPECT_EQ(ghost.gid, 0u);
    ASSERT_TRUE(ghost.text);
    EXPECT_EQ(ghost.text->text, "GHOST");
    EXPECT_EQ(ghost.width, 60);
    // Each template is read once for a map, however many of its objects name it.
    Objects(R"(<object id="7" template="../templates/Actor2.tx" x="1" y="2"/>
  <object id="8" template="../templates/Actor2.tx" x="3" y="4"/>)");
    // The log spans both calls of Objects: one read from the first map and one from the second,
    // although two objects of the second name the template. A read per object would give 3.
    EXPECT_EQ(std::count(read.begin(), read.end(), "project/levels/../templates/Actor2.tx"), 2);
}

TEST_F(Templates, KeepWhatTheInstanceSets) {
    const std::vector<TiledObject> objects = Objects(
        R"(<object id="7" template="../templates/Actor2.tx" name="BOSS" gid="521" x="1" y="2">
   <properties>
    <property name="SpriteFile" value="HERO"/>
   </properties>
  </object>)");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].name, "BOSS");
    // A gid set on the instance already counts in the map's numbering, so it is kept as it is and
    // not shifted like the template's.
    EXPECT_EQ(objects[1].gid, 521u);
    EXPECT_EQ(PropertyValue(objects[1].properties, "SpriteFile"), "HERO");
    EXPECT_EQ(PropertyValue(objects[1].properties, "ActorType"), "2");
    // Properties merge by name: the instance's SpriteFile takes the place of the template's, and
    // ActorType is added, giving two and not three.
    EXPECT_EQ(objects[1].properties.size(), 2u);
}

TEST_F(Templates, RefuseTemplatesThatCannotBeUsed) {
    // Swaps the 11 characters of "sprites.tsx" for a tile set that kMap does not list, so the
    // template's gid has no counterpart in the map.
    files["project/levels/other.tx"] =
        std::string(kRobot).replace(std::string(kRobot).find("sprites.tsx"), 11, "other.tsx");
    files["project/levels/empty.tx"] = "<template/>";
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"missing.tx", "cannot read the object template missing.tx"},
        {"empty.tx", "the object template empty.tx holds no object"},
        {"other.tx",
         "the object template other.tx shows a tile of a tile set the map does not use"},
    };
    // missing.tx is left out of files on purpose. The whole error is compared, and it names the
    // template as the map's attribute does, without the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TemplateResolution resolved = Resolve(
            MapWith(std::string("<object id=\"7\" template=\"") + c.file + "\" x=\"1\" y=\"2\"/>"));
        EXPECT_EQ(resolved.error, c.error);
    }
}

}  // namespace
}  // namespace kelvarn
