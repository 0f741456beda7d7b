// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace keldo {

class CConstructiveBsp;
class CEntity;
class CKELDODoc;
class CKeldoBrush;
class CTextureSet;

// The files of an OBJ export: the .obj text, the .mtl text beside it, and a PNG of each texture
// the level's texture set holds.
struct ObjSummary {
    int objects = 0, faces = 0, materials = 0;
    std::vector<std::string> missing; // texture names the set lacks, mapped as 64 x 64
};

struct ObjFiles {
    std::string obj;
    std::string mtl;
    std::vector<std::pair<std::string, std::string>> images; // file name beside the .obj, bytes
    ObjSummary summary;
};

// The OBJ of a level: the world's visible polygons (as the views show them) as the object
// "world", and the visible brushes of each visible entity, carved as a world of their own, as
// an object each. Vertices are in Quake units with Quake's up axis turned to OBJ's (OBJ x, y,
// z = Quake x, z, -y); texture coordinates u = s / width and v = -t / height by the compiler's
// mapping; one material per texture name, named as the texture. mtlName is the .mtl file the
// .obj names. Answers false with a message for a texture name the format cannot carry.
bool BuildObj(const CConstructiveBsp& world, CKeldoBrush* brushList, const std::vector<CEntity>& entities,
              const CTextureSet& textures, const std::string& mtlName, ObjFiles& files, std::string* error);

// Writes the level's OBJ to path, with its .mtl (path's name with ".mtl") and PNGs beside it,
// each through a temporary file; summary (when given) says what they hold.
bool ExportObj(CKELDODoc& doc, const std::string& path, ObjSummary* summary, std::string* error);

} // namespace keldo
