// SPDX-License-Identifier: GPL-2.0-or-later
#include "ViewScenes.h"

#include "exchange/MapFile.h"
#include "geometry/PolygonColour.h"
#include "platform/Files.h"
#include "views/EntityModels.h"
#include "views/LeakPathView.h"
#include "views/LevelCameras.h"
#include "views/RenderContext.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace keldo {
namespace {

constexpr int kWidth = 320, kHeight = 200;

// Room A about the origin and room B beside it along +X, sharing the wall x = 112..128, with a
// doorway through it; the camera stands in room A looking along +X at the doorway.
struct Rooms {
    CKELDODoc doc;
    CRenderContext rc;

    Rooms() {
        test::LoadSampleTextures(doc);
        test::PlaceBox(doc, {0, 0, 0}, {256, 128, 256}, BRUSH_ADD, true);
        test::PlaceBox(doc, {240, 0, 0}, {256, 128, 256}, BRUSH_ADD, true);
        test::PlaceBox(doc, {120, -16, 0}, {64, 96, 64}, BRUSH_SUBTRACT);
        rc.SetViewport(0, kWidth, 0, kHeight, doc.textures.paletteEntries.data());
        rc.eye = {-80, 0, 0};
        AimCamera(rc, {1, 0, 0});
    }
    // An entity of the class owning a box placed through the Add command; the world is rebuilt
    // as the next Open would.
    CKeldoBrush& EntityBox(const char* classname, const Vector3& centre, const Vector3& size,
                           const char* texture = "brick1") {
        CEntity e;
        e.AddPair("classname", classname);
        const int index = doc.AppendEntity(e);
        test::PlaceBox(doc, centre, size, BRUSH_ADD, false, 0, texture);
        CKeldoBrush& b = *doc.LastBrush();
        b.flags |= BRUSH_ENTITY;
        b.entity = index;
        return b;
    }
    // The world as an Open builds it, its flat colours from the start of their sequence.
    std::vector<uint8_t> Frame(bool textured = false) {
        SeedPolygonColours(1);
        doc.BuildOpenedWorld();
        rc.ComputeViewMatrix();
        rc.drawType = textured ? cmd::kViewTexture : cmd::kViewSolid;
        if (textured)
            doc.DrawTextured(rc);
        else
            doc.DrawSolid(rc);
        return rc.imagePixels;
    }
    int CentrePixel(const std::vector<uint8_t>& frame) const {
        return frame[static_cast<size_t>(rc.centreY) * kWidth + static_cast<size_t>(rc.centreX)];
    }
};

// The screen box of a world box seen by the camera, widened by a pixel.
Rect ScreenBox(const CRenderContext& rc, const Vector3& lo, const Vector3& hi) {
    Rect r{kWidth, kHeight, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const Vector3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const auto s = rc.PerspectivePoint(p);
        r.left = std::min(r.left, static_cast<int>(s[0]) - 1);
        r.top = std::min(r.top, static_cast<int>(s[1]) - 1);
        r.right = std::max(r.right, static_cast<int>(s[0]) + 2);
        r.bottom = std::max(r.bottom, static_cast<int>(s[1]) + 2);
    }
    return r;
}

TEST(EntityModels, ATriggerFillingTheRoomLeavesItsWallsInView) {
    for (const bool textured : {false, true}) {
        Rooms plain;
        const std::vector<uint8_t> without = plain.Frame(textured);
        Rooms s;
        s.EntityBox("trigger_once", {0, 0, 0}, {224, 96, 224});
        // From inside the trigger all its faces turn away: the room is drawn as without it.
        EXPECT_EQ(s.Frame(textured), without) << textured;
    }
}

TEST(EntityModels, ATriggerAheadIsSeenThroughAndChangesNothingOutsideIt) {
    Rooms plain;
    const std::vector<uint8_t> without = plain.Frame();
    for (const char* look : {"trigger_multiple", "func_door clip"}) {
        Rooms s;
        const bool clip = std::string(look).find("clip") != std::string::npos;
        s.EntityBox(clip ? "func_door" : look, {40, 0, 0}, {32, 32, 32}, clip ? "clip" : "brick1");
        const std::vector<uint8_t> with = s.Frame();
        const Rect box = ScreenBox(s.rc, {24, -16, -16}, {56, 16, 16});
        int inside = 0, kept = 0, changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
                if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) {
                    ASSERT_EQ(with[i], without[i]) << look << " at " << x << ", " << y;
                    continue;
                }
                ++inside;
                kept += with[i] == without[i];
                changed += with[i] != without[i];
            }
        // Its outline and pattern show, and most of the room behind it stays visible.
        EXPECT_GT(changed, inside / 10) << look;
        EXPECT_GT(kept, inside / 2) << look;
    }
}

bool IsFaceColourOf(const CKeldoBrush& brush, int pixel) {
    for (int i = 0; i < brush.polyCount; ++i)
        if (ModelFaceColour(brush, i) == pixel)
            return true;
    return false;
}

TEST(EntityModels, ADoorHidesTheRoomBehindItAndAWallHidesTheDoor) {
    Rooms open;
    const std::vector<uint8_t> without = open.Frame();

    Rooms closed;
    const CKeldoBrush& door = closed.EntityBox("func_door", {120, -16, 0}, {16, 96, 64});
    const std::vector<uint8_t> with = closed.Frame();
    // Through the doorway the door's face is seen, not room B's far wall.
    ASSERT_NE(closed.CentrePixel(with), closed.CentrePixel(without));
    EXPECT_TRUE(IsFaceColourOf(door, closed.CentrePixel(with)));
    // Nothing else of the frame changes: the door is not in the world.
    const Rect doorway = ScreenBox(closed.rc, {112, -64, -32}, {128, 32, 32});
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (x < doorway.left || x >= doorway.right || y < doorway.top || y >= doorway.bottom) {
                ASSERT_EQ(with[static_cast<size_t>(y) * kWidth + x], without[static_cast<size_t>(y) * kWidth + x]);
            }

    // A door in room B out of sight of the doorway: the shared wall hides it whole.
    Rooms hidden;
    hidden.EntityBox("func_door", {200, 0, 90}, {32, 64, 32});
    EXPECT_EQ(hidden.Frame(), without);

    // Models hide each other whatever their order in the list: a second door right behind.
    for (const bool frontFirst : {true, false}) {
        Rooms two;
        const Vector3 size{16, 96, 64};
        const CKeldoBrush* front = nullptr;
        if (frontFirst)
            front = &two.EntityBox("func_door", {120, -16, 0}, size);
        two.EntityBox("func_door", {160, -16, 0}, size);
        if (!frontFirst)
            front = &two.EntityBox("func_door", {120, -16, 0}, size);
        const std::vector<uint8_t> frame = two.Frame();
        EXPECT_TRUE(IsFaceColourOf(*front, two.CentrePixel(frame))) << frontFirst;
    }
}

// A plaque on room A's wall beside the doorway, its face to the camera a little in front of
// the wall's, on it, or a unit inside: where the world and the face are this close, the face
// shows exactly when it is not behind.
TEST(EntityModels, APlaqueOnAWallShowsUnlessSunkIntoIt) {
    Rooms bare;
    const std::vector<uint8_t> without = bare.Frame();
    const struct {
        double front;
        bool shows;
    } cases[] = {{111, true}, {112, true}, {113, false}};
    for (const auto& c : cases) {
        Rooms rooms;
        const CKeldoBrush& plaque = rooms.EntityBox("func_wall", {c.front + 4, 0, 64}, {8, 32, 32});
        const std::vector<uint8_t> frame = rooms.Frame();
        const auto at = rooms.rc.PerspectivePoint({c.front, 0, 64});
        const int pixel = frame[static_cast<size_t>(at[1]) * kWidth + static_cast<size_t>(at[0])];
        EXPECT_EQ(IsFaceColourOf(plaque, pixel), c.shows) << c.front;
        if (!c.shows) {
            EXPECT_EQ(frame, without) << c.front;
        }
    }
}

TEST(EntityModels, HidingEntityBrushesTakesEffectWithoutARebuild) {
    Rooms open;
    const std::vector<uint8_t> without = open.Frame();
    Rooms s;
    s.EntityBox("func_door", {120, -16, 0}, {16, 96, 64});
    ASSERT_NE(s.Frame(), without);
    s.doc.OnShowEntityBrushes();
    s.rc.ComputeViewMatrix();
    s.doc.DrawSolid(s.rc);
    EXPECT_EQ(s.rc.imagePixels, without);
}

// The models' faces are kept from frame to frame: a brush changed after a frame is drawn as a
// level that never showed it before draws it.
TEST(EntityModels, AModelChangedAfterAFrameIsDrawnAsChanged) {
    struct Change {
        const char* what;
        void (*apply)(CKeldoBrush&);
        bool seenInSolid;
    };
    const Change changes[] = {
        {"moved", [](CKeldoBrush& b) { b.placement.Translate(0, 0, 40); }, true},
        {"turned", [](CKeldoBrush& b) { b.liveRotation[0].x += 512; }, true},
        {"retextured", [](CKeldoBrush& b) { b.SetName("floor01"); }, false},
        {"reshaped",
         [](CKeldoBrush& b) {
             for (int i = 0; i < b.polyCount; ++i)
                 for (int v = 0; v < b.polys[static_cast<size_t>(i)].vertexCount; ++v)
                     b.polys[static_cast<size_t>(i)].vertices[v].y *= 0.5;
         },
         true},
        {"made a world brush", [](CKeldoBrush& b) { b.flags &= ~BRUSH_ENTITY; }, true},
        {"made a subtraction", [](CKeldoBrush& b) { b.operation = BRUSH_SUBTRACT; }, true},
    };
    for (const bool textured : {false, true}) {
        for (const Change& c : changes) {
            Rooms drawn, fresh;
            CKeldoBrush& door = drawn.EntityBox("func_door", {120, -16, 0}, {16, 96, 64});
            c.apply(fresh.EntityBox("func_door", {120, -16, 0}, {16, 96, 64}));
            const std::vector<uint8_t> before = drawn.Frame(textured);
            c.apply(door);
            const std::vector<uint8_t> after = drawn.Frame(textured);
            if (textured || c.seenInSolid) {
                EXPECT_NE(after, before) << c.what << textured;
            }
            EXPECT_EQ(after, fresh.Frame(textured)) << c.what << textured;
        }
    }
}

TEST(EntityModels, ToolTexturesAreKnownByName) {
    for (const char* name : {"trigger", "CLIP", "hint", "skip", "hintskip"})
        EXPECT_TRUE(IsToolTexture(name)) << name;
    for (const char* name : {"", "triggers", "clip1", "*water"})
        EXPECT_FALSE(IsToolTexture(name)) << name;
}

// A real deathmatch level whose trigger fills its arena: from the player start the textured
// view shows walls, not one colour.
TEST(EntityModels, LqDm13FromItsPlayerStartShowsItsWalls) {
    const auto corpus = test::CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    std::string error;
    const auto text = ReadWholeFile((corpus / "maps" / "lq_lqdm13.map").string(), &error);
    ASSERT_TRUE(text) << error;
    const MapParseResult parsed = ParseMapText(*text);
    ASSERT_TRUE(parsed.ok) << parsed.message;
    CKELDODoc doc;
    ASSERT_TRUE(doc.textures.LoadPalette((corpus / "wads" / "palette.lmp").string()));
    doc.textures.LoadWad((corpus / "wads" / "lq_dev_legacy.wad").string());
    ASSERT_TRUE(AppendParsedMap(doc, parsed.map));
    doc.BuildOpenedWorld();
    CRenderContext rc;
    rc.SetViewport(0, kWidth, 0, kHeight, doc.textures.paletteEntries.data());
    ASSERT_TRUE(FindPlayerStart(doc));
    ASSERT_TRUE(PlaceAtPlayerStart(rc, doc));
    rc.ComputeViewMatrix();
    rc.drawType = cmd::kViewTexture;
    doc.DrawTextured(rc);
    std::map<int, int> counts;
    for (uint8_t p : rc.imagePixels)
        ++counts[p];
    int most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    EXPECT_LT(most, kWidth * kHeight / 2);
    EXPECT_GT(counts.size(), 16u);
}

} // namespace
} // namespace keldo
