// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionSet.h"

#include "entities/ClassTable.h"

namespace keldo {

namespace {

// The boxes Quake's own game code gives its point entities, in Quake's axes.
struct BuiltInSize {
    const char* prefix; // a class name, or the start of several
    ClassSize size;
};

// SizeOf takes the first row whose prefix fits, so a longer prefix must stand above the shorter
// one that covers it. "item_armor1" stops at "item_armor" and gets a box from 0 to 32 in z; were
// "item_" higher up, it would get -24 to 32.
const BuiltInSize kSizes[] = {
    {"info_intermission", {{-16, -16, -16}, {16, 16, 16}}},
    {"info_player_", {{-16, -16, -24}, {16, 16, 24}}},
    {"info_teleport_destination", {{-8, -8, -8}, {8, 8, 32}}},
    {"air_bubbles", {{-8, -8, -8}, {8, 8, 8}}},
    {"ambient_", {{-10, -10, -8}, {10, 10, 8}}},
    {"item_health", {{0, 0, 0}, {32, 32, 32}}},
    {"item_cells", {{0, 0, 0}, {32, 32, 32}}},
    {"item_rockets", {{0, 0, 0}, {32, 32, 32}}},
    {"item_shells", {{0, 0, 0}, {32, 32, 32}}},
    {"item_spikes", {{0, 0, 0}, {32, 32, 32}}},
    {"item_armor", {{-16, -16, 0}, {16, 16, 32}}},
    {"item_", {{-16, -16, -24}, {16, 16, 32}}}, // artifacts, keys, sigil
    {"light_torch_small_walltorch", {{-10, -10, -20}, {10, 10, 20}}},
    {"light_flame_large_yellow", {{-10, -10, -12}, {12, 12, 18}}},
    {"light", {{-8, -8, -8}, {8, 8, 8}}},
    {"monster_army", {{-16, -16, -24}, {16, 16, 40}}},
    {"monster_knight", {{-16, -16, -24}, {16, 16, 40}}},
    {"monster_wizard", {{-16, -16, -24}, {16, 16, 40}}},
    {"monster_zombie", {{-16, -16, -24}, {16, 16, 32}}},
    {"monster_dog", {{-32, -32, -24}, {32, 32, 40}}},
    {"monster_boss", {{-128, -128, -24}, {128, 128, 256}}},
    {"monster_", {{-32, -32, -24}, {32, 32, 64}}}, // ogre, fiend, shambler
    {"misc_explobox", {{0, 0, 0}, {32, 32, 64}}},
    {"misc_fireball", {{-8, -8, -8}, {8, 8, 8}}},
    {"path_corner", {{-8, -8, -8}, {8, 8, 8}}},
    {"trap_", {{-8, -8, -8}, {8, 8, 8}}},
    {"weapon_", {{-16, -16, 0}, {16, 16, 32}}},
};

// rfind with position 0 tests the start of the name only, and case counts. "light_fluoro" passes
// both longer light rows and ends at "light", an 8-unit reach each way; a name no row starts gives
// nullopt.
std::optional<ClassSize> SizeOf(const std::string& classname) {
    for (const BuiltInSize& s : kSizes)
        if (classname.rfind(s.prefix, 0) == 0)
            return s.size;
    return std::nullopt;
}

} // namespace

const DefinitionSet& BuiltInDefinitions() {
    // Built on the first call and kept for the whole run. IsBuiltIn compares against this object's
    // address, so callers must hold it by reference: a copy would no longer count as built in.
    static const DefinitionSet set = [] {
        DefinitionSet s;
        for (const ClassRow& row : ClassTable()) {
            ClassDefinition cls;
            cls.name = row.Classname();
            bool hasOrigin = false;
            for (const auto& pair : row.pairs)
                hasOrigin |= pair.first == "origin";
            // The table has no kind of its own, so a class whose row carries an "origin" pair is a
            // point class and any other is solid. Solid classes are left without a size.
            cls.kind = hasOrigin ? ClassKind::Point : ClassKind::Solid;
            if (hasOrigin)
                cls.size = SizeOf(cls.name);
            cls.newEntity = row;
            s.classes_.push_back(std::move(cls));
        }
        s.Index();
        return s;
    }();
    return set;
}

} // namespace keldo
