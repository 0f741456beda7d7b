// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/ClassLook.h"

namespace keldo {

namespace {

// Quake's axes are z up; the editor's y up.
Vector3 EditorAxes(const Vector3& quake) {
    // Swapping y and z without changing a sign keeps each mins below its maxs: {16, 16, 24}
    // becomes {16, 24, 16}.
    return {quake.x, quake.z, quake.y};
}

} // namespace

PointEntityLook LookOfClass(const DefinitionSet& set, std::string_view classname) {
    PointEntityLook look{{-8, -8, -8}, {8, 8, 8}, std::nullopt};
    const ClassDefinition* cls = set.Find(classname);
    if (cls)
        look.colour = cls->colour;
    std::optional<ClassSize> size = cls ? cls->size : std::nullopt;
    // Only the size falls back to the built-in table, never the colour. When that table has no
    // size either, the cube set at the top stays.
    if (!size && !set.IsBuiltIn())
        if (const ClassDefinition* builtIn = BuiltInDefinitions().Find(classname))
            size = builtIn->size;
    if (size) {
        look.mins = EditorAxes(size->mins);
        look.maxs = EditorAxes(size->maxs);
    }
    return look;
}

} // namespace keldo
