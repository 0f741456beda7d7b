// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/DefinitionSet.h"
#include "geometry/Vector3.h"
#include "platform/Colour.h"

#include <optional>
#include <string_view>

namespace keldo {

// How the views draw a point entity of a class: its box relative to the origin, in editor axes
// (y up), and its colour when the class has one.
struct PointEntityLook {
    Vector3 mins;
    Vector3 maxs;
    std::optional<Colour> colour;
};

// The class's size and colour in set; a class set does not know, or knows without a size,
// takes the built-in table's size, and a class neither knows is a 16-unit cube about its origin.
PointEntityLook LookOfClass(const DefinitionSet& set, std::string_view classname);

} // namespace keldo
