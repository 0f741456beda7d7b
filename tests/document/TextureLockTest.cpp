// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/PrimitiveValues.h"
#include "document/Document.h"
#include "settings/GlobalSettings.h"
#include "textures/FaceAlignment.h"
#include "textures/TextureMapping.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// These tests compare texture coordinates at the corners of a box before and after it is dragged,
// with the texture lock on and off. PlacedBox puts an oddly aligned box under edit, and TexelsOf
// measures it in world space through the same mapping for each face. With the lock on the
// coordinates must stay with the faces; with it off the face settings stay put and the texture
// stays fixed in the world. Results are compared to within this tolerance, a hundredth of a texel.
constexpr double kTexel = 0.01;

// A placed 128 box under edit, its faces aligned oddly, one of them in the Valve form when asked.
CKeldoBrush& PlacedBox(CKELDODoc& doc, bool oneValve) {
    CKeldoBrush box;
    BoxValues v;
    GenerateBox(v, box);
    box.name = "crate";
    for (int i = 0; i < box.polyCount; ++i) {
        FaceTexture& t = box.polys[static_cast<size_t>(i)].texture;
        // The values grow with the face index, so a mix-up of faces would show: face 2 gets an
        // offset of 11 and a rotation of 30.
        t.xOffset = 5.5 * i;
        t.yOffset = -3.25;
        t.rotation = 15.0 * i;
        t.xScale = 0.75;
        t.yScale = 1.5;
    }
    if (oneValve) {
        FaceTexture& t = box.polys[0].texture;
        // Converted after the settings above, so that the Valve form carries the same odd
        // alignment. A single such face is enough for the tests to treat the level as a Valve one.
        t = AsValve220(t, PolygonNormal(box.polys[0]));
    }
    doc.AppendBrush(box);
    // From here on the document's brush is used, not the local box, which ends with this function.
    // The reference returned is good only while the document lives.
    CKeldoBrush& placed = *doc.LastBrush();
    doc.currentBrush = &placed;
    doc.editingPlacedBrush = 1;
    // Brings the world polygons up to date, as one caller reads them directly without refreshing
    // them first.
    placed.UpdateWorld();
    return placed;
}

// The two lists run in step, face by face and vertex by vertex: st[i] is the texture coordinate at
// the point at[i].
struct Texels {
    std::vector<std::pair<double, double>> st;
    std::vector<Vector3> at;
};

Texels TexelsOf(CKeldoBrush& b) {
    // The measurements come from the world polygons, which must first catch up with the latest
    // drag.
    b.UpdateWorld();
    Texels out;
    for (int i = 0; i < b.polyCount; ++i) {
        const CKeldoPoly& w = b.worldPolys[static_cast<size_t>(i)];
        const TexelMapping m = FaceTexelMapping(w.texture, PolygonNormal(w));
        for (int v = 0; v < w.vertexCount; ++v) {
            out.st.emplace_back(m.S(w.vertices[v]), m.T(w.vertices[v]));
            out.at.push_back(w.vertices[v]);
        }
    }
    return out;
}

class TextureLock : public ::testing::Test {
protected:
    // Copies all the settings when the fixture is built, before SetUp changes the mask, so
    // TearDown can put every one of them back.
    GlobalSettings saved = Globals();
    void SetUp() override { Globals().activeAxisMask = kAxisX | kAxisY | kAxisZ; }
    void TearDown() override { Globals() = saved; }
};

TEST_F(TextureLock, AMovedOrTurnedBrushKeepsItsTexelsOnItsFaces) {
    Globals().textureLock = true;
    const struct {
        const char* what;
        bool valveLevel;
        bool turn;
    } cases[] = {{"move", false, false}, {"move with a Valve face", true, false}, {"turn of a Valve level", true, true}};
    for (const auto& c : cases) {
        CKELDODoc doc;
        CKeldoBrush& b = PlacedBox(doc, c.valveLevel);
        const Texels before = TexelsOf(b);
        if (c.turn) {
            doc.RotateStep(300, 0, 0);
            doc.EndRotate();
        } else {
            doc.MoveStep(37, 11, -23);
            doc.EndMove();
        }
        const Texels after = TexelsOf(b);
        ASSERT_EQ(after.st.size(), before.st.size());
        // A drag that did nothing would keep all texels and pass the checks below, so the first
        // corner must really have moved.
        EXPECT_NE(after.at[0], before.at[0]) << c.what << ": the brush did not move";
        for (size_t i = 0; i < before.st.size(); ++i) {
            EXPECT_NEAR(after.st[i].first, before.st[i].first, kTexel) << c.what << " vertex " << i;
            EXPECT_NEAR(after.st[i].second, before.st[i].second, kTexel) << c.what << " vertex " << i;
        }
        if (c.turn) {
            // Only face 0 started in the Valve form; after the turn every face must have it.
            for (int i = 0; i < b.polyCount; ++i)
                EXPECT_TRUE(b.polys[static_cast<size_t>(i)].texture.IsValve()) << "a Valve level takes the turn exactly";
        }
    }
}

TEST_F(TextureLock, AStandardLevelKeepsTheStandardFormAndTheFirstVertexTexels) {
    Globals().textureLock = true;
    CKELDODoc doc;
    CKeldoBrush& b = PlacedBox(doc, false);
    const Texels before = TexelsOf(b);
    doc.RotateStep(300, 0, 0);
    doc.EndRotate();
    const Texels after = TexelsOf(b);
    // The index of the current face's first corner in the flat lists. It grows by each face's
    // vertex count, so faces of four corners start at 0, 4, 8 and so on.
    size_t first = 0;
    for (int i = 0; i < b.polyCount; ++i) {
        EXPECT_FALSE(b.polys[static_cast<size_t>(i)].texture.IsValve());
        // Only the first corner of each face is held to its texel here; the other corners are not
        // compared.
        EXPECT_NEAR(after.st[first].first, before.st[first].first, kTexel) << i;
        EXPECT_NEAR(after.st[first].second, before.st[first].second, kTexel) << i;
        first += static_cast<size_t>(b.worldPolys[static_cast<size_t>(i)].vertexCount);
    }
}

TEST_F(TextureLock, OffTheTexturesStayInTheWorld) {
    Globals().textureLock = false;
    CKELDODoc doc;
    CKeldoBrush& b = PlacedBox(doc, true);
    // Copies taken before the move, to be compared exactly and not within the tolerance.
    std::vector<FaceTexture> textures;
    for (int i = 0; i < b.polyCount; ++i)
        textures.push_back(b.polys[static_cast<size_t>(i)].texture);
    // A point fixed in space on the first face's plane, before and after the move along it.
    const Vector3 fixed = b.worldPolys[0].vertices[0];
    const Vector3 n = PolygonNormal(b.worldPolys[0]);
    const TexelMapping was = FaceTexelMapping(b.worldPolys[0].texture, n);
    doc.MoveStep(16, 0, 0);
    doc.EndMove();
    b.UpdateWorld();
    for (int i = 0; i < b.polyCount; ++i)
        EXPECT_EQ(b.polys[static_cast<size_t>(i)].texture, textures[static_cast<size_t>(i)]);
    // The mapping has to be rebuilt from the refreshed polygons; the same point must then give the
    // same coordinates as before.
    const TexelMapping now = FaceTexelMapping(b.worldPolys[0].texture, PolygonNormal(b.worldPolys[0]));
    EXPECT_NEAR(now.S(fixed), was.S(fixed), kTexel);
    EXPECT_NEAR(now.T(fixed), was.T(fixed), kTexel);
}

} // namespace
} // namespace keldo
