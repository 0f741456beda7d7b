// SPDX-License-Identifier: GPL-2.0-or-later
// The OBJ export on a small level: axes, winding, texture coordinates, objects and materials.

#include "exchange/ObjExport.h"
#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspTree.h"
#include "entities/Entity.h"
#include "platform/CFormat.h"
#include "support/TestSupport.h"
#include "textures/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace keldo {
namespace {

// Exports a small hand-built level with BuildObj and checks the result by reading the text back.
// ReadObj resolves the indices, so an ObjFace carries its own corners, texture coordinates and
// normal, and the checks can work on plain geometry. The first test compares fixed pieces of the
// OBJ and MTL text, the missing textures and the image before it goes over the faces; the second
// expects a refusal with an exact message.
struct ObjFace {
    std::string object, material;
    // v and vt run in parallel, one entry per corner, while vn is a single normal, taken from the
    // last corner read.
    std::vector<Vector3> v;
    std::vector<std::pair<double, double>> vt;
    Vector3 vn;
};

// The faces of an .obj text with their objects, materials and indexed data resolved.
std::vector<ObjFace> ReadObj(const std::string& text) {
    // These tables grow as lines are read, so a face can only refer to data that stands above it
    // in the text.
    std::vector<Vector3> v, vn;
    std::vector<std::pair<double, double>> vt;
    std::vector<ObjFace> faces;
    // Both stay in force for the faces that follow until another "o" or "usemtl" line replaces
    // them.
    std::string object, material;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        double a = 0, b = 0, c = 0;
        if (kind == "o") {
            words >> object;
        } else if (kind == "usemtl") {
            words >> material;
        } else if (kind == "v") {
            words >> a >> b >> c;
            v.push_back({a, b, c});
        } else if (kind == "vt") {
            words >> a >> b;
            vt.push_back({a, b});
        } else if (kind == "vn") {
            words >> a >> b >> c;
            vn.push_back({a, b, c});
        } else if (kind == "f") {
            ObjFace f{object, material, {}, {}, {}};
            for (std::string corner; words >> corner;) {
                int iv = 0, it = 0, in = 0;
                char slash;
                std::istringstream parts(corner);
                // A corner reads as position/texture/normal, counted from 1: "5/2/3" takes v[4],
                // vt[1] and vn[2]. A part that cannot be read leaves 0, which the range check
                // below reports.
                parts >> iv >> slash >> it >> slash >> in;
                EXPECT_TRUE(iv >= 1 && iv <= static_cast<int>(v.size()) && it >= 1 &&
                            it <= static_cast<int>(vt.size()) && in >= 1 && in <= static_cast<int>(vn.size()))
                    << line;
                // at() throws on a bad index, since the check above reports it but does not stop.
                // An index of 0 becomes a huge size_t here.
                f.v.push_back(v.at(static_cast<size_t>(iv - 1)));
                f.vt.push_back(vt.at(static_cast<size_t>(it - 1)));
                f.vn = vn.at(static_cast<size_t>(in - 1));
            }
            faces.push_back(f);
        }
    }
    return faces;
}

TEST(ObjExport, WorldAndEntityObjectsInQuakeUnitsYUpWithTheCompilersTexelsPerTextureSize) {
    CKeldoBrush box, door;
    GenerateBox(BoxValues{}, box); // 128 units about the origin
    box.name = "crate";
    for (int i = 0; i < box.polyCount; ++i)
        box.polys[i].texture = FaceTexture{8, 4, 0, 1, 1};
    GenerateBox(BoxValues{}, door);
    door.name = "nowad";
    // The door now spans 436 to 564 in x, well clear of the box, which ends at 64.
    door.placement.Translate(500, 0, 0);
    door.flags |= BRUSH_ENTITY;
    door.entity = 0;
    box.next = &door;
    door.prev = &box;
    CConstructiveBsp world;
    // Only the box goes into the world tree; the door reaches BuildObj through the brush list that
    // starts at box.
    world.ApplyBrush(box, 1);
    CEntity e;
    e.AddPair("classname", "func_door");
    CTextureSet set;
    CTexture& crate = set.textures.emplace_back();
    crate.name = "CRATE"; // names match ignoring case
    crate.width = 32;
    crate.height = 16;
    crate.pixels = std::vector<uint8_t>(32 * 16, 7);

    ObjFiles files;
    std::string error;
    ASSERT_TRUE(BuildObj(world, &box, {e}, set, "level.mtl", files, &error)) << error;
    EXPECT_TRUE(files.obj.starts_with("# KELDO OBJ export: Quake units, y up\nmtllib level.mtl\n"));
    EXPECT_EQ(files.summary.missing, std::vector<std::string>{"nowad"});
    EXPECT_NE(files.mtl.find("newmtl crate\nKd 1 1 1\nmap_Kd crate.png\n"), std::string::npos);
    EXPECT_NE(files.mtl.find("newmtl nowad\nKd 0.5 0.5 0.5\n"), std::string::npos);
    // One image for two materials: the texture missing from the set gets a plain grey material and
    // no picture.
    ASSERT_EQ(files.images.size(), 1u);
    EXPECT_EQ(files.images[0].first, "crate.png");
    EXPECT_TRUE(files.images[0].second.starts_with("\x89PNG"));

    const std::vector<ObjFace> faces = ReadObj(files.obj);
    // Two boxes of six faces, each face written whole and not cut into triangles.
    ASSERT_EQ(faces.size(), 12u);
    int top = 0;
    for (const ObjFace& f : faces) {
        const bool ofWorld = f.object == "world";
        EXPECT_TRUE(ofWorld || f.object == "entity0_func_door");
        EXPECT_EQ(f.material, ofWorld ? "crate" : "nowad");
        // Counter-clockwise seen from outside, and the normal given says the same.
        const Vector3 n = Cross(f.v[1] - f.v[0], f.v[2] - f.v[0]);
        EXPECT_NEAR(Dot(n / Length(n), f.vn), 1.0, 1e-9);
        const Vector3 centre{ofWorld ? 0.0 : 500.0, 0, 0};
        // From the centre of a convex box to a corner of a face, an outward normal gives a
        // positive product, here 64.
        EXPECT_GT(Dot(f.vn, f.v[0] - centre), 0);
        if (ofWorld && f.vn.y > 0.5) {
            // The top, Quake's floor-facing plane: s = Quake x + 8, t = -Quake y + 4, and OBJ's
            // z is -Quake y, so u = (x + 8) / 32 and v = -t / 16 = (-z - 4) / 16.
            ++top;
            for (size_t i = 0; i < f.v.size(); ++i) {
                EXPECT_EQ(f.v[i].y, 64);
                // At x = 64 this is 72 / 32 = 2.25. Below, z = 64 gives -68 / 16 = -4.25;
                // coordinates run past 0 to 1 and are not wrapped.
                EXPECT_NEAR(f.vt[i].first, (f.v[i].x + 8) / 32, 1e-12);
                EXPECT_NEAR(f.vt[i].second, (-f.v[i].z - 4) / 16, 1e-12);
            }
        }
    }
    // Without this count the texture checks would pass unseen if no face were taken for the top.
    EXPECT_EQ(top, 1);
}

TEST(ObjExport, ATextureNameTheFormatCannotCarryStopsTheExport) {
    CKeldoBrush box;
    GenerateBox(BoxValues{}, box);
    // Names in the text end at white space, so a reader such as ReadObj would take only "two" from
    // this one.
    box.name = "two words";
    CConstructiveBsp world;
    world.ApplyBrush(box, 1);
    ObjFiles files;
    std::string error;
    EXPECT_FALSE(BuildObj(world, &box, {}, CTextureSet{}, "x.mtl", files, &error));
    EXPECT_EQ(error,
              "Cannot export to OBJ: the texture name \"two words\" cannot be written in an .obj file");
}

} // namespace
} // namespace keldo
