// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The world of one additive brush in an empty level, built by plain insertion (which is what
// adding a brush to an empty world comes to): for tests of what reads world trees.

#include "brushes/Brush.h"
#include "csg/BspTree.h"

#include <utility>
#include <vector>

namespace keldo::test {

// A node the world will own and free, made as the world makes its own.
inline BspNode* WorldNode(const BspNode& n) {
    BspNode* node = CConstructiveBsp::NewNode();
    *node = n;
    return node;
}

inline void Insert(CConstructiveBsp& world, const BspNode& prepared) {
    std::vector<std::pair<BspNode*, BspNode>> work;
    if (!world.root) {
        world.root = WorldNode(prepared);
        return;
    }
    work.push_back({world.root, prepared});
    while (!work.empty()) {
        auto [at, n] = work.back();
        work.pop_back();
        const int side = ClassifyPolygon(at->plane, n.poly);
        auto place = [&](BspNode*& child, const BspNode& what) {
            if (child)
                work.push_back({child, what});
            else
                child = WorldNode(what);
        };
        if (side == POLY_FRONT || side == POLY_COPLANAR_SAME) {
            place(at->front, n);
        } else if (side == POLY_BACK || side == POLY_COPLANAR_OPPOSITE) {
            place(at->back, n);
        } else {
            BspNode back = n;
            CKeldoPoly backPoly;
            SplitPolygon(at->plane, n.poly, backPoly);
            back.SetPolygon(backPoly);
            place(at->front, n);
            place(at->back, back);
        }
    }
}

inline void SingleBrushWorld(CKeldoBrush& brush, CConstructiveBsp& world) {
    brush.UpdateWorld();
    for (int i = 0; i < brush.polyCount; ++i) {
        BspNode n;
        n.SetPolygon(brush.worldPolys[i]);
        n.brush = &brush;
        n.nPolNum = i;
        Insert(world, n);
    }
}

} // namespace keldo::test
