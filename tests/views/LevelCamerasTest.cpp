// SPDX-License-Identifier: GPL-2.0-or-later
#include "ViewScenes.h"

#include "document/DocumentHost.h"
#include "platform/Files.h"
#include "views/LevelCameras.h"
#include "views/RenderContext.h"

#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldo {
namespace {

// Checks where cameras go when a level or selection is to be shown: which start entity is chosen,
// the eye and direction taken from it, the view of a level without one, centring on a selection,
// and the request an import sends to its host. Most tests fill a document by hand with point
// entities written in Quake text, then compare results in editor axes, where Quake's y and z
// change places. Directions are read back by casting a ray through the centre pixel, which gives
// the camera a 64 x 48 viewport as a side effect.
CEntity PointEntity(const char* classname, const char* quakeOrigin, const char* angle = nullptr) {
    CEntity e;
    e.AddPair("classname", classname);
    e.AddPair("origin", quakeOrigin);
    if (angle)
        e.AddPair("angle", angle);
    e.ImportOrigin();
    return e;
}

// Where a camera looks, from its own turn.
Vector3 Forward(CRenderContext& rc) {
    rc.SetViewport(0, 64, 0, 48, nullptr);
    Vector3 from, dir;
    rc.PixelRay(rc.centreX, rc.centreY, from, dir);
    return dir;
}

// The tolerance is absolute and applies to each axis, so directions must be compared at unit
// length, not merely as parallel vectors.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-6) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6) << what;
    EXPECT_NEAR(a.z, b.z, 1e-6) << what;
}

// A class's rank beats its place in the list: in the first case the deathmatch start at index 1
// loses to the player start at index 2. Class names match in either letter case.
TEST(LevelCameras, ThePlayerStartIsFoundInTheGamesOrder) {
    struct Case {
        std::vector<const char*> classes; // in list order; each at its own origin
        int chosen;                       // index of the one the camera goes to, -1 for none
    };
    const Case cases[] = {
        {{"light", "info_player_deathmatch", "info_player_start"}, 2},
        {{"info_teleport_destination", "info_player_coop", "info_player_deathmatch"}, 2},
        {{"info_teleport_destination", "info_player_coop"}, 1},
        {{"info_teleport_destination", "light"}, 0},
        {{"light", "INFO_PLAYER_START"}, 1},
        {{"light"}, -1},
    };
    for (const Case& c : cases) {
        CKELDODoc doc;
        for (size_t i = 0; i < c.classes.size(); ++i) {
            // Entity i stands at x = 100 * (i + 1), so 100, 200, 300.
            const std::string origin = std::to_string(100 * (i + 1)) + " 0 0";
            doc.AppendEntity(PointEntity(c.classes[i], origin.c_str()));
        }
        const auto start = FindPlayerStart(doc);
        // Stops the test on a mismatch; an expected index of -1 means that no start may be found.
        ASSERT_EQ(start.has_value(), c.chosen >= 0) << c.classes.back();
        if (start) {
            EXPECT_EQ(start->entity, c.chosen) << c.classes.back();
        }
    }
}

TEST(LevelCameras, TheEyeIsAtViewHeightLookingAlongTheAngle) {
    struct Case {
        const char* angle;
        Vector3 forward; // editor axes: Quake's +X is +X, Quake's +Y is +Z
    };
    // A missing or unreadable angle looks along +X, just as "0" does.
    const Case cases[] = {{nullptr, {1, 0, 0}}, {"0", {1, 0, 0}}, {"90", {0, 0, 1}}, {"180", {-1, 0, 0}},
                          {"270", {0, 0, -1}}, {"bad", {1, 0, 0}}};
    for (const Case& c : cases) {
        CKELDODoc doc;
        doc.AppendEntity(PointEntity("info_player_start", "10 20 30", c.angle));
        CRenderContext rc;
        ASSERT_TRUE(PlaceAtPlayerStart(rc, doc));
        // Quake's "10 20 30" becomes (10, 30, 20) in the editor, and the view height is added to
        // y, the editor's up axis.
        ExpectNear(rc.eye, {10, 30 + kPlayerViewHeight, 20}, "eye");
        ExpectNear(Forward(rc), c.forward, c.angle ? c.angle : "no angle");
    }
}

TEST(LevelCameras, WithoutAStartTheWholeLevelIsSeenFromOutside) {
    CKELDODoc empty;
    CRenderContext untouched;
    // With nothing to show, the call reports false and the eye keeps its default position.
    EXPECT_FALSE(PlaceAtPlayerStart(untouched, empty));
    EXPECT_EQ(untouched.eye, (Vector3{0, 0, -500}));

    CKELDODoc doc;
    test::PlaceBox(doc, {1000, 0, 0}, {256, 128, 256}, BRUSH_ADD);
    doc.AppendEntity(PointEntity("light", "2000 0 0"));
    const auto box = LevelBounds(doc);
    ASSERT_TRUE(box);
    // The box spans 1000 - 128 = 872 to 1128 in x. The light, counted as a point, stretches the
    // high side to 2000 and leaves y and z alone.
    ExpectNear(box->lo, {872, -64, -128}, "low corner");
    ExpectNear(box->hi, {2000, 64, 128}, "high corner");
    CRenderContext rc;
    ASSERT_TRUE(PlaceAtPlayerStart(rc, doc));
    // Outside the box, looking at its centre.
    EXPECT_FALSE(rc.eye.x >= box->lo.x && rc.eye.x <= box->hi.x && rc.eye.y >= box->lo.y &&
                 rc.eye.y <= box->hi.y && rc.eye.z >= box->lo.z && rc.eye.z <= box->hi.z);
    const Vector3 centre = (box->lo + box->hi) * 0.5, toCentre = centre - rc.eye;
    // The centre is (1436, 0, 0). Dividing by the length is sound because the eye was just found
    // outside the box, so the distance is not zero.
    ExpectNear(Forward(rc), toCentre * (1.0 / Length(toCentre)), "towards the centre");
}

TEST(LevelCameras, CentreOnSelectionTakesTheCurrentEntityOrBrush) {
    CKELDODoc doc;
    test::PlaceBox(doc, {500, 0, 0}, {64, 64, 64}, BRUSH_ADD);
    doc.AppendEntity(PointEntity("light", "0 300 0"));
    CRenderContext plan, camera;
    camera.SetViewport(0, 64, 0, 48, nullptr);
    // Recorded before any centring, as the reference that the camera's direction must still match
    // afterwards.
    const Vector3 forward = Forward(camera);

    // The scratch brush is current and no entity: the brush at the origin.
    auto box = SelectionBox(doc);
    ASSERT_TRUE(box);
    // The current entity, in the entity tool or with no placed brush under edit.
    doc.currentEntity = 0;
    box = SelectionBox(doc);
    ASSERT_TRUE(box);
    ExpectNear((box->lo + box->hi) * 0.5, {0, 0, 300}, "the light");
    // A plan view's eye goes exactly to the box's centre, while the perspective camera below must
    // stand back from it.
    CentreOn(plan, false, *box);
    ExpectNear(plan.eye, {0, 0, 300}, "a plan view's centre");
    CentreOn(camera, true, *box);
    // The perspective camera keeps its direction and has the light straight ahead.
    ExpectNear(Forward(camera), forward, "direction");
    const Vector3 ahead = Vector3{0, 0, 300} - camera.eye;
    ExpectNear(ahead * (1.0 / Length(ahead)), forward, "light ahead");

    // A placed brush under edit outside the entity tool.
    doc.currentBrush = doc.brushList;
    doc.editingPlacedBrush = 1;
    doc.mode = cmd::kModeMoveRotate;
    // currentEntity is still 0 here, so this also shows that the placed brush under edit wins over
    // a current entity in this mode.
    box = SelectionBox(doc);
    ASSERT_TRUE(box);
    ExpectNear((box->lo + box->hi) * 0.5, {500, 0, 0}, "the placed brush");
}

// Counts the requests to show the player start and ignores the other notifications.
struct StartHost : DocumentHost {
    int shown = 0;
    void UpdateAllViews() override {}
    void SetGridPaneText(int, bool) override {}
    void FillGroupCombo() override {}
    void ShowPlayerStart() override { ++shown; }
};

// File > Import from Quake (MAP) rebuilds the world with the map at once and asks the views to
// show its player start; Undo takes both back.
TEST(LevelCameras, ImportRebuildsTheWorldAndShowsThePlayerStart) {
    test::TempDir dir;
    const std::string path = dir.File("room.map");
    // The six planes lie at 0 and 64 on each axis and bound a cube of 64 units; the start stands
    // above it at Quake z = 100.
    const std::string map = "{\n\"classname\" \"worldspawn\"\n{\n"
                            "( 0 0 0 ) ( 0 1 0 ) ( 0 0 1 ) base 0 0 0 1 1\n"
                            "( 64 0 0 ) ( 64 0 1 ) ( 64 1 0 ) base 0 0 0 1 1\n"
                            "( 0 0 0 ) ( 0 0 1 ) ( 1 0 0 ) base 0 0 0 1 1\n"
                            "( 0 64 0 ) ( 1 64 0 ) ( 0 64 1 ) base 0 0 0 1 1\n"
                            "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n"
                            "( 0 0 64 ) ( 0 1 64 ) ( 1 0 64 ) base 0 0 0 1 1\n"
                            "}\n}\n"
                            "{\n\"classname\" \"info_player_start\"\n\"origin\" \"32 32 100\"\n}\n";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, map, &error)) << error;
    CKELDODoc doc;
    test::ScriptedPrompts prompts;
    // Queued as the answer to the import's file prompt.
    prompts.openFiles.push_back(path);
    StartHost host;
    doc.SetPrompts(&prompts);
    doc.SetHost(&host);
    // Makes the later check meaningful: a tree found after the import must have come from it.
    ASSERT_EQ(doc.world.root, nullptr);
    doc.OnImportMap();
    EXPECT_NE(doc.world.root, nullptr) << "the world is built without a rebuild asked for";
    EXPECT_EQ(host.shown, 1);
    ASSERT_TRUE(FindPlayerStart(doc));
    doc.OnUndo();
    EXPECT_EQ(doc.world.root, nullptr);
    EXPECT_EQ(doc.brushList, nullptr);
    // The host is declared after the document and so is destroyed first; detaching it keeps the
    // document from holding a dangling pointer.
    doc.SetHost(nullptr);
}

} // namespace
} // namespace keldo
