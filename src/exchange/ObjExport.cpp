// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/ObjExport.h"

#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "csg/RebuildLimits.h"
#include "document/Document.h"
#include "entities/Entity.h"
#include "exchange/BspWalk.h"
#include "platform/CFormat.h"
#include "platform/Files.h"
#include "textures/Texture.h"
#include "textures/TextureMapping.h"
#include "textures/TexturePng.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace keldo {

namespace {

// Textures the set lacks are mapped as this size.
constexpr int kMissingSide = 64;

// poly points into a node of the tree it was collected from, so that tree must outlive the Face;
// the plane is a copy.
struct Face {
    const CKeldoPoly* poly;
    Plane plane;
};

struct Object {
    std::string name;
    std::vector<Face> faces;
};

// The visible polygons of a tree, as the views draw them.
std::vector<Face> VisibleFaces(const CConstructiveBsp& tree) {
    std::vector<Face> faces;
    ForEachNodePostOrder(tree.root, [&](const BspNode& node) {
        // Polygons in one plane hang off the node as a chain that starts with the node itself, so
        // each link is tested on its own.
        for (const BspNode* p = &node; p; p = p->coplanar)
            if (p->nValid && p->poly.vertexCount >= 3)
                faces.push_back({&p->poly, p->plane});
    });
    return faces;
}

// OBJ's axes: Quake's (x, y, z) is the editor's (x, z, y), and OBJ's is Quake's (x, z, -y).
Vector3 ObjAxes(const Vector3& v) {
    // Negating one axis mirrors the level, which is why BuildObj reverses each polygon's vertices.
    // Quake's (1, 2, 3) is (1, 3, 2) in the editor and is written as (1, 3, -2).
    return {v.x, v.y, -v.z};
}

std::string Numbers(std::initializer_list<double> values) {
    std::string s;
    for (double v : values) {
        s += ' ';
        s += FormatExact(v + 0.0); // no "-0"
    }
    return s;
}

// A file name for a texture's image that every system takes, different from the others'.
std::string ImageFileName(const std::string& texture, std::set<std::string>& taken) {
    // Characters outside the kept set become '_', so "*lava" and "#lava" share the base "_lava";
    // the first gets "_lava.png" and the second "_lava~2.png". The set holds names in lower case,
    // so "WALL" after "wall" becomes "WALL~2.png" and the two do not overwrite each other where
    // file names ignore case.
    std::string base;
    for (char c : texture)
        base += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+' ? c : '_';
    std::string name = base + ".png";
    for (int n = 2;; ++n) {
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (taken.insert(folded).second)
            return name;
        name = base + "~" + FormatInt(n) + ".png";
    }
}

// Statements in .obj and .mtl files are split at blanks, so a name holding one would read as
// several words, and an empty name would leave its statement without an argument.
bool NameCarries(const std::string& name) {
    return !name.empty() &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

// Works in three passes: collect the faces of each object, settle one material per texture name,
// then write the text. Pass in a fresh ObjFiles, because the images, the missing names and the
// face count are added to what is there. On false its contents are incomplete and not for writing.
bool BuildObj(const CConstructiveBsp& world, CKeldoBrush* brushList, const std::vector<CEntity>& entities,
              const CTextureSet& textures, const std::string& mtlName, ObjFiles& files, std::string* error) {
    std::vector<Object> objects;
    objects.push_back({"world", VisibleFaces(world)});
    // Each entity's brushes make a world of their own; the trees live until the text is made.
    std::vector<std::unique_ptr<CConstructiveBsp>> trees;
    for (size_t i = 0; i < entities.size(); ++i) {
        if (!entities[i].IsVisible())
            continue;
        auto tree = std::make_unique<CConstructiveBsp>();
        // One brush that cannot be applied stops the whole export, not just its entity. ExportObj
        // has written no file by then.
        try {
            for (CKeldoBrush* b = brushList; b; b = b->next)
                if (b->IsEntityBrush() && b->entity == static_cast<int>(i) && b->IsVisible())
                    tree->ApplyBrush(*b, b->id);
        } catch (const BrushError& e) {
            if (error)
                *error = std::string("Cannot export to OBJ: ") + e.what();
            return false;
        }
        // An entity without brushes, or whose brushes leave nothing, gets no object.
        if (!tree->root)
            continue;
        // The number is the entity's index in the array, so it keeps names unique and may skip
        // values where entities are hidden or empty. A classname with blanks is left off, while a
        // usable one gives a name like "entity3_func_door".
        std::string name = "entity" + FormatInt(static_cast<long long>(i));
        const std::string classname = entities[i].GetClassname();
        if (NameCarries(classname))
            name += "_" + classname;
        objects.push_back({name, VisibleFaces(*tree)});
        // Moving the pointer leaves the tree where it is, so the faces just collected still point
        // to valid polygons.
        trees.push_back(std::move(tree));
    }

    // One material per texture name, in the order first used.
    struct Material {
        // Null when the set has no usable texture of this name; the material then gets a plain
        // grey and no image.
        const CTexture* texture;
        std::string image;
    };
    std::map<std::string, Material> materials;
    std::vector<std::string> order;
    std::set<std::string> takenImages;
    for (Object& o : objects) {
        for (const Face& f : o.faces) {
            const std::string& name = f.poly->texture.name.str();
            if (!NameCarries(name)) {
                if (error)
                    *error = "Cannot export to OBJ: the texture name \"" + name +
                             "\" cannot be written in an .obj file";
                return false;
            }
            if (materials.count(name))
                continue;
            const CTexture* t = textures.FindTexture(name);
            // The texture coordinates are divided by these sides, so a texture without a size is
            // treated as missing and mapped with kMissingSide.
            if (t && (t->width <= 0 || t->height <= 0))
                t = nullptr;
            materials[name] = {t, t ? ImageFileName(name, takenImages) : std::string()};
            order.push_back(name);
            if (!t)
                files.summary.missing.push_back(name);
        }
        // Grouped by material, so each "usemtl" covers a run of faces.
        std::stable_sort(o.faces.begin(), o.faces.end(), [](const Face& a, const Face& b) {
            // The sort is stable, so faces with the same texture keep the order the tree gave
            // them.
            return a.poly->texture.name.str() < b.poly->texture.name.str();
        });
    }

    files.mtl = "# KELDO OBJ export: one material per texture\n";
    for (const std::string& name : order) {
        const Material& m = materials[name];
        files.mtl += "\nnewmtl " + name + "\n";
        if (m.texture) {
            files.mtl += "Kd 1 1 1\nmap_Kd " + m.image + "\n";
            files.images.emplace_back(m.image, TexturePng(*m.texture, textures.paletteEntries));
        } else {
            files.mtl += "Kd 0.5 0.5 0.5\n"; // not in the WAD
        }
    }

    files.summary.materials = static_cast<int>(order.size());
    // The world object is counted and written even when it has no faces.
    files.summary.objects = static_cast<int>(objects.size());
    std::string& out = files.obj;
    out = "# KELDO OBJ export: Quake units, y up\nmtllib " + mtlName + "\n";
    // OBJ numbers its vertices, coordinates and normals from 1 through the whole file, so these
    // totals must not restart with each object.
    long long vertices = 0, coordinates = 0, normals = 0;
    for (const Object& o : objects) {
        out += "o " + o.name + "\n";
        // Starts empty for each object, so its first face always names a material, even the one
        // the previous object ended with.
        std::string material;
        for (const Face& f : o.faces) {
            const CKeldoPoly& p = *f.poly;
            const std::string& name = p.texture.name.str();
            const Material& m = materials[name];
            const double width = m.texture ? m.texture->width : kMissingSide;
            const double height = m.texture ? m.texture->height : kMissingSide;
            const TexelMapping mapping = FaceTexelMapping(p.texture, f.plane.normal);
            if (name != material) {
                out += "usemtl " + name + "\n";
                material = name;
            }
            // OBJ's axes mirror the editor's, so the vertices are listed the other way round to
            // keep them counter-clockwise seen from the front.
            for (int i = p.vertexCount - 1; i >= 0; --i) {
                const Vector3 v = ObjAxes(p.vertices[i]);
                out += "v" + Numbers({v.x, v.y, v.z}) + "\n";
                // S and T are in texels and are taken from the editor's vertex, because the
                // mapping was made with the editor's normal. Dividing by the image's sides gives
                // OBJ's units: S 96 on a width of 64 is 1.5, a repeat and a half. OBJ's second
                // coordinate grows upward, hence the minus: T 16 on a height of 64 is -0.25.
                out += "vt" +
                       Numbers({mapping.S(p.vertices[i]) / width, -mapping.T(p.vertices[i]) / height}) + "\n";
            }
            const Vector3 n = ObjAxes(f.plane.normal);
            out += "vn" + Numbers({n.x, n.y, n.z}) + "\n";
            // Raised before the "f" line, so it already is the number of the normal just written;
            // the other two totals are raised after it and need the 1 added.
            ++normals;
            out += "f";
            for (int i = 0; i < p.vertexCount; ++i) {
                // The vertices were written in reversed order, so counting up keeps that winding.
                // After a first face of four vertices, the next one starts at 5.
                const std::string v = FormatInt(vertices + 1 + i), t = FormatInt(coordinates + 1 + i);
                out += " " + v + "/" + t + "/" + FormatInt(normals);
            }
            out += "\n";
            ++files.summary.faces;
            vertices += p.vertexCount;
            coordinates += p.vertexCount;
        }
    }
    return true;
}

bool ExportObj(CKELDODoc& doc, const std::string& path, ObjSummary* summary, std::string* error) {
    std::filesystem::path target(path);
    std::filesystem::path mtl = target;
    mtl.replace_extension(".mtl");
    // A target that itself ends in ".mtl" would be overwritten by its own materials, so
    // "level.mtl" gets "level.mtl.mtl" beside it.
    if (mtl == target)
        mtl += ".mtl";
    ObjFiles files;
    // Only the file name goes into "mtllib", since the materials and images are written to the
    // same folder as the .obj.
    if (!BuildObj(doc.world, doc.brushList, doc.entities, doc.textures, mtl.filename().string(), files,
                  error))
        return false;
    // The images and materials first: a complete .obj never names files not yet written.
    const std::filesystem::path folder = target.parent_path();
    auto write = [error](const std::string& file, const std::string& bytes) {
        if (WriteFileAtomically(file, bytes, error))
            return true;
        if (error)
            *error = "cannot write " + *error; // the reason names the file
        return false;
    };
    for (const auto& [name, bytes] : files.images)
        if (!write((folder / name).string(), bytes))
            return false;
    if (!write(mtl.string(), files.mtl) || !write(path, files.obj))
        return false;
    // Filled only once every file is written, so a failed export leaves the caller's summary as it
    // was.
    if (summary)
        *summary = std::move(files.summary);
    return true;
}

} // namespace keldo
