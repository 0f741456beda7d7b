// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/ClassTable.h"

#include <initializer_list>

namespace keldo {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Builds the built-in list of entity classes once and hands out the same constant list from then
// on. ClassTable triggers BuildTable on its first call, and BuildTable makes a run of AddClasses
// calls, each adding one row per name with a shared set of default pairs. Rows land in the order
// of the calls and of the names within them, so moving a call changes the table order.
void AddClasses(std::vector<ClassRow>& table, std::initializer_list<const char*> names, const Pairs& rest) {
    for (const char* name : names) {
        ClassRow row;
        // Has to be the first pair, since ClassRow::Classname returns the value of the front pair
        // without looking at its key. The func_door row thus holds five pairs: its classname, then
        // angle 0, speed 100, sounds 1 and wait 4.
        row.pairs.emplace_back("classname", name);
        row.pairs.insert(row.pairs.end(), rest.begin(), rest.end());
        table.push_back(std::move(row));
    }
}

// Classes with equal defaults are still split over several calls where another class stands
// between them in table order: func_door, func_wall and func_dm_only all use mover.
std::vector<ClassRow> BuildTable() {
    const Pairs origin = {{"origin", "1 1 1"}};
    const Pairs mover = {{"angle", "0"}, {"speed", "100"}, {"sounds", "1"}, {"wait", "4"}};
    const Pairs light = {{"origin", "1 1 1"}, {"light", "300"}};
    const Pairs trigger = {{"style", "32"}, {"target", ""}, {"wait", ""}, {"delay", ""}};

    std::vector<ClassRow> t;
    AddClasses(t,
               {"info_intermission", "info_player_start", "info_player_deathmatch", "info_player_coop",
                "info_player_start2", "info_teleport_destination", "air_bubbles", "ambient_drip",
                "ambient_drone", "ambient_comp_hum", "ambient_swamp1", "ambient_swamp2"},
               origin);
    AddClasses(t, {"func_door"}, mover);
    // Differs from mover only in its speed, 10 instead of 100.
    AddClasses(t, {"func_door_secret"}, {{"angle", "0"}, {"speed", "10"}, {"sounds", "1"}, {"wait", "4"}});
    AddClasses(t, {"func_wall", "func_button", "func_train"}, mover);
    // The mover keys with angle -1 instead of 0, and height as a fifth default.
    AddClasses(t, {"func_plat"},
               {{"angle", "-1"}, {"speed", "100"}, {"sounds", "1"}, {"wait", "4"}, {"height", "128"}});
    AddClasses(t, {"func_dm_only"}, mover);
    AddClasses(t,
               {"item_cells", "item_rockets", "item_shells", "item_spikes", "item_health",
                "item_artifact_envirosuit", "item_artifact_super_damage", "item_artifact_invulnerability",
                "item_artifact_invisibility", "item_armorInv", "item_armor2", "item_armor1", "item_key1",
                "item_key2", "item_sigil"},
               origin);
    AddClasses(t,
               {"light", "light_torch_small_walltorch", "light_flame_large_yellow",
                "light_flame_small_yellow", "light_flame_small_white", "light_fluoro", "light_fluorospark"},
               light);
    AddClasses(t,
               {"monster_army", "monster_dog", "monster_ogre", "monster_knight", "monster_zombie",
                "monster_wizard", "monster_demon1", "monster_shambler", "monster_boss", "misc_fireball",
                "misc_explobox"},
               origin);
    AddClasses(t, {"path_corner"}, {{"origin", "1 1 1"}, {"target", ""}, {"targetname", ""}});
    AddClasses(t, {"trap_spikeshooter", "trap_shooter"}, origin);
    AddClasses(t, {"trigger_teleport"}, trigger);
    // The trigger defaults without a target pair.
    AddClasses(t, {"trigger_changelevel", "trigger_setskill"},
               {{"style", "32"}, {"wait", ""}, {"delay", ""}});
    AddClasses(t,
               {"trigger_counter", "trigger_once", "trigger_multiple", "trigger_onlyregistered",
                "trigger_secret", "trigger_monsterjump", "trigger_relay"},
               trigger);
    AddClasses(t,
               {"weapon_supershotgun", "weapon_nailgun", "weapon_supernailgun", "weapon_grenadelauncher",
                "weapon_rocketlauncher", "weapon_lightning"},
               origin);
    return t;
}

} // namespace

// The static local is built on first use, and the language makes that initialisation happen once
// even with several threads. The vector is never changed afterwards, so pointers to its rows stay
// valid until the program's static objects are destroyed.
const std::vector<ClassRow>& ClassTable() {
    static const std::vector<ClassRow> table = BuildTable();
    return table;
}

} // namespace keldo
