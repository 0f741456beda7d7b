// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small levels, built brush by brush, for the keldo-tool tests.

#include "document/Document.h"
#include "geometry/Vector3.h"

#include <string>

namespace keldo::test {

// Appends a box brush of the given size (x, height y, z) centred at centre, with texture name,
// operation and group, as the Add and Subtract commands would place it; answers the brush.
CKeldoBrush& AddBox(CKELDODoc& doc, const Vector3& centre, const Vector3& size, const char* texture,
                    int operation = BRUSH_ADD, int group = -1);

// Saves the level to path (failing the test when it cannot) and answers path quoted for the shell.
std::string SavedLevel(CKELDODoc& doc, const std::string& path);

} // namespace keldo::test
