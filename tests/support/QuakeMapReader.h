// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A .map reader of the tests' own, written apart from the editor's: entities with their pairs
// and brushes, faces with their points, texture and alignment in Quake's axes, and each face's
// part of its brush, to compare what the export writes with what a map held.

#include "support/CompilerTextures.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keldo::test {

struct QFace {
    QVec p[3];
    std::string texture;
    bool valve = false;
    QVec u{}, v{}; // Valve 220 axes
    double uOffset = 0, vOffset = 0;
    double xOffset = 0, yOffset = 0, rotation = 0, xScale = 1, yScale = 1;
    int line = 0;
};

struct QBrush {
    std::vector<QFace> faces;
};

struct QEntity {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<QBrush> brushes;
};

// The entities in file order (the world first); throws std::runtime_error on text it cannot read.
std::vector<QEntity> ReadQuakeMap(std::string_view text);

// A face's plane as the compiler takes it: normal (p0 - p1) x (p2 - p1), normalised; n . x = d.
struct QPlane {
    QVec n{};
    double d = 0;
};
QPlane FacePlane(const QFace& face);

// Each face's polygon on its brush (its plane cut down by the others), empty for a face whose
// plane bounds nothing.
std::vector<std::vector<QVec>> FacePolygons(const QBrush& brush);

CompilerTexinfo FaceTexinfo(const QFace& face);

// Why the compiler would not take the brush as a solid ("" when it would): a face without a
// plane, a plane twice (or two facing each other in one plane: no volume), fewer than four
// faces that bound it, more than 32 face lines, or a side left open.
std::string SolidProblem(const QBrush& brush);

} // namespace keldo::test
