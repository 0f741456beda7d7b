// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspTree.h"
#include "textures/Texture.h"
#include "textures/TextureSetup.h"
#include "views/RenderContext.h"

#include <gtest/gtest.h>
#include <set>

namespace keldo {
namespace {

// Red alone makes the 256 entries distinct. With duplicates, row 15 of the shade table would map a
// colour to the lower of two equal indices, and the tests that expect unchanged texels at level 15
// would fail.
std::array<PaletteEntry, 256> DistinctPalette() {
    std::array<PaletteEntry, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37) & 255),
                0};
    return p;
}

// Texels are stored row by row with values from 10 to 209, and texel (0, 0) is 10. Neighbours
// differ, so a shifted or wrongly scaled mapping changes the picture.
CTexture Texture(const std::string& name, int w, int h) {
    CTexture t;
    t.name = name;
    t.width = w;
    t.height = h;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(static_cast<uint8_t>(10 + (x * 3 + y * 5) % 200));
    t.pixels = TexelData(std::move(pixels));
    return t;
}

// One large wall facing the eye at depth z, 20000 units across, drawn with texture (or flat 77).
struct Wall {
    CConstructiveBsp bsp;
    explicit Wall(double z, const CTexture* texture) {
        BspNode* n = bsp.NewNode();
        CKeldoPoly p;
        for (Vector3 v : {Vector3{-1e4, -1e4, z}, {-1e4, 1e4, z}, {1e4, 1e4, z}, {1e4, -1e4, z}})
            p.AddVertex(v);
        // The polygon is set before the mapping, which is worked out from the node's plane.
        n->SetPolygon(p);
        n->poly.colour = 77;
        n->texSetup.SetTexture(texture);
        n->texSetup.SetupMapping(FaceTexture{}, n->plane);
        bsp.root = n;
    }
};

// A 160 x 120 view with its own frame count and gradients to compute. The eye and yaw must be set
// before ComputeViewMatrix, which turns them into the matrix the frame uses.
struct View {
    CRenderContext rc;
    explicit View(Vector3 eye = {0, 0, 0}, double yaw = 0) {
        const auto palette = DistinctPalette();
        rc.SetViewport(0, 160, 0, 120, palette.data());
        rc.eye = eye;
        rc.yaw = yaw;
        rc.ComputeViewMatrix();
    }
    // Returns a copy of the pixels, so an image kept by a test survives the next frame of the same
    // view.
    std::vector<uint8_t> Render(CConstructiveBsp& world) {
        EXPECT_TRUE(rc.RenderWorld(world, true));
        return rc.imagePixels;
    }
};

// The distinct colour indices of an image or a texture, in ascending order as std::includes
// requires.
template <class Bytes> std::set<int> Set(const Bytes& v) {
    return {v.begin(), v.end()};
}

TEST(Shading, LevelsByDepth) {
    struct Case {
        double depth;
        int level;
    };
    // The level is 31 - depth / 64, rounded down and held at 1 or above: 16 gives 30.75, so 30;
    // 1088 gives 31 - 17 = 14; 5000 would give -47 and stays at 1. Shade returns it in 16.16 fixed
    // point, hence the shift by 16.
    for (const Case c : {Case{16, 30}, {17, 30}, {1024, 15}, {1088, 14}, {1920, 1}, {5000, 1}, {1e9, 1}}) {
        Wall w(c.depth, nullptr);
        TextureSetup& st = w.bsp.root->texSetup;
        Matrix4 identity;
        st.PrepareFrame(identity, 80, -80, 1);
        EXPECT_EQ(CRenderContext::Shade(st, 0, 0) >> 16, c.level) << c.depth;
    }
}

TEST(Textured, OwnColoursAtDepth1024BrighterNearerDarkestFarAway) {
    const CTexture tex = Texture("brick", 16, 16);
    View v;
    std::set<int> own, level23, level1;
    for (uint8_t t : tex.pixels) {
        own.insert(t);
        level23.insert(v.rc.shadeTable[23][t]);
        level1.insert(v.rc.shadeTable[1][t]);
    }
    // The walls stand square to the view, so depth, and with it the shade level, is the same
    // across a whole frame. At 1024 that is level 15, the row that leaves colours unchanged.
    Wall at1024(1024, &tex), at512(512, &tex), at3000(3000, &tex);
    const auto image = v.Render(at1024.bsp);
    EXPECT_EQ(image[60 * 160 + 80], tex.pixels[0]) << "the ray through the centre meets texel (0, 0)";
    const std::set<int> seen = Set(image);
    EXPECT_TRUE(std::includes(own.begin(), own.end(), seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 20u);
    const std::set<int> nearer = Set(v.Render(at512.bsp)); // level 31 - 512 / 64 = 23
    EXPECT_TRUE(std::includes(level23.begin(), level23.end(), nearer.begin(), nearer.end()));
    // Beyond depth 1920 the level stays at 1. Equality is stricter than the inclusions above: each
    // shade that row 1 gives for this texture must also appear.
    EXPECT_EQ(Set(v.Render(at3000.bsp)), level1);
}

TEST(Textured, FacesWithoutAUsableTextureKeepTheirFlatColour) {
    CTexture empty = Texture("bad", 4, 4);
    // A width of zero makes the texture unusable although it still has pixels; the face must then
    // be drawn as if it had none.
    empty.width = 0;
    View v;
    Wall none(300, nullptr), zero(300, &empty);
    EXPECT_EQ(Set(v.Render(none.bsp)), std::set<int>{77});
    EXPECT_EQ(Set(v.Render(zero.bsp)), std::set<int>{77});
    EXPECT_TRUE(v.rc.RenderWorld(none.bsp, false));
    EXPECT_EQ(Set(v.rc.imagePixels), std::set<int>{77});
}

TEST(Textured, SkyByNameInAnyCaseIsAFixedDome) {
    const CTexture skies[] = {Texture("sKy4", 256, 128), Texture("SKY4", 256, 128)};
    // One has the right size but another name, the other the right name but another size: both
    // must match for a sky, so these two are drawn as ordinary walls.
    const CTexture others[] = {Texture("sky1", 256, 128), Texture("SKY4", 64, 64)};
    for (const CTexture& sky : skies) {
        Wall w(400, &sky);
        // The two views differ only in the eye's position, not in direction, so any difference
        // between their images comes from the movement.
        View here, there({300, 50, -100});
        const auto a = here.Render(w.bsp);
        EXPECT_EQ(a, there.Render(w.bsp)) << sky.name << ": the sky does not move with the eye";
        // Straight ahead is the world direction (0, 0, 128): texel row 128 & 127 = 0, column 0.
        EXPECT_EQ(a[60 * 160 + 80], sky.pixels[0]);
        const std::set<int> texels = Set(sky.pixels), seen = Set(a);
        EXPECT_TRUE(std::includes(texels.begin(), texels.end(), seen.begin(), seen.end()))
            << "unshaded texels";
    }
    for (const CTexture& other : others) {
        Wall w(400, &other);
        View here, there({300, 50, -100});
        EXPECT_NE(here.Render(w.bsp), there.Render(w.bsp)) << other.name << " " << other.width;
    }
}

TEST(Textured, TwoViewsNeverShareGradients) {
    const CTexture tex = Texture("brick", 16, 16);
    // Gradients are kept in the wall's own texture setup, so two views drawing the same wall meet
    // there. The second wall is drawn by b alone and gives the picture b2 must reproduce.
    Wall shared(500, &tex), alone(500, &tex);
    View b({40, 20, 0}, 300);
    const auto expected = b.Render(alone.bsp);
    View a, b2({40, 20, 0}, 300);
    a.Render(shared.bsp);
    // Both views are on their first frame; b2 must not reuse the gradients a computed.
    EXPECT_EQ(b2.Render(shared.bsp), expected);
    // Equal counts confirm that the frame number alone could not have told the two views apart,
    // which is the case this test is meant to cover.
    EXPECT_EQ(a.rc.frameCount, 1);
    EXPECT_EQ(b2.rc.frameCount, 1);
}

} // namespace
} // namespace keldo
