// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/PrimitiveValues.h"
#include "document/Document.h"
#include "views/CameraMarkers.h"
#include "views/DrawColours.h"
#include "views/ViewDrawing.h"
#include "views/ViewState.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace keldo {
namespace {

using test::RecordingDeviceContext;

struct Scene {
    CKELDODoc doc;
    ViewState view;
    RecordingDeviceContext dc; // 400 x 300

    Scene() {
        view.renderer.SetViewport(0, 400, 0, 300, doc.textures.paletteEntries.data());
        view.renderer.eye = {0, 0, 0};
        // One placed box at (300, 0, 0) in a blue group; the scratch box stays current at the origin.
        CBGroup g;
        g.gCol = 0xFF8000;
        doc.AppendGroup(g);
        doc.currentGroup = 0;
        doc.scratchBrush.placement.Translate(300, 0, 0);
        doc.OnAddBrush();
        doc.currentGroup = -1;
        doc.scratchBrush.placement.SetIdentity();
        doc.scratchBrush.group = -1;
        for (const char* origin : {"0 0 100", "0 0 200", "0 0 -200", "0 0 -300"}) {
            CEntity e;
            e.AddPair("classname", "light");
            e.AddPair("origin", origin);
            e.ReadOrigin();
            doc.AppendEntity(e);
        }
        CEntity door;
        door.AddPair("classname", "func_door");
        door.ReadOrigin();
        doc.AppendEntity(door);
        doc.entities[1].eFlags |= ENTITY_SELECTED;
        doc.currentEntity = 0;
        doc.RefreshGroupState();
    }
    void Draw(int type, double zoom = 0.5, const std::vector<CameraMarker>& cameras = {}) {
        view.viewType = type;
        view.zoom = zoom;
        DrawView(view, doc, dc, cameras);
    }
    std::vector<RecordingDeviceContext::Line> LinesIn(Colour c, int width) const {
        std::vector<RecordingDeviceContext::Line> out;
        for (const auto& l : dc.lines)
            if (l.pen.colour == c && l.pen.width == width)
                out.push_back(l);
        return out;
    }
};

TEST(DrawView, TopViewDrawsGridBrushesEntitiesAndTheCurrentBrush) {
    Scene s;
    s.Draw(cmd::kViewTop);
    EXPECT_FALSE(s.LinesIn(kFineGridColour, 1).empty());
    EXPECT_FALSE(s.LinesIn(0xFF8000, 1).empty()) << "the placed brush in its group colour";
    EXPECT_FALSE(s.LinesIn(kCurrentBrushPen, 1).empty()) << "the current brush in blue";
    // Entities as the boxes of their class with a cross at the origin: a light is 16 units
    // wide, 8 pixels at zoom 0.5. The current one red and the selected one cyan, 2 pixels wide.
    const auto red = s.LinesIn(kRed, 2), cyan = s.LinesIn(kCyan, 2), white = s.LinesIn(kWhite, 1);
    ASSERT_EQ(red.size(), 6u); // four sides, two arms
    ASSERT_EQ(cyan.size(), 6u);
    EXPECT_EQ(red[0].from, (Point{196, 96}));
    EXPECT_EQ(red[0].to, (Point{204, 96}));
    EXPECT_EQ(red[2].to, (Point{196, 104}));
    // The third light in its own colour and the fourth, half in the view at its bottom edge;
    // the door has no origin and no box.
    size_t whiteBoxLines = 0;
    for (const auto& l : white)
        whiteBoxLines += l.from.y >= 246 || l.to.y >= 246;
    EXPECT_EQ(whiteBoxLines, 12u);
    // Zoomed in, the plans name the classes under their boxes.
    const auto named = std::count_if(s.dc.labels.begin(), s.dc.labels.end(),
                                     [](const auto& l) { return l.text == "light"; });
    EXPECT_EQ(named, 4);
    s.dc.labels.clear();
    s.Draw(cmd::kViewTop, 0.25);
    EXPECT_TRUE(std::none_of(s.dc.labels.begin(), s.dc.labels.end(), [](const auto& l) { return l.text == "light"; }))
        << "not when zoomed out";
    // The origin marker of the current brush is the last thing drawn, red, at the centre.
    EXPECT_EQ(s.dc.fills.back().colour, kRed);
    EXPECT_EQ(s.dc.fills.back().rect, (Rect{198, 148, 202, 152}));
}

TEST(DrawView, SelectedCurrentBrushIsCyanButItsOriginMarkerStaysRed) {
    Scene s;
    s.doc.showEntities = 0; // the selected entity's cross is cyan too
    s.doc.currentBrush->flags |= BRUSH_SELECTED;
    s.Draw(cmd::kViewFront);
    EXPECT_TRUE(s.LinesIn(kCurrentBrushPen, 1).empty());
    EXPECT_FALSE(s.LinesIn(kCyan, 2).empty());
    EXPECT_EQ(s.dc.fills.back().colour, kRed);
    EXPECT_EQ(s.dc.fills[s.dc.fills.size() - 2].colour, kCyan);
}

TEST(DrawView, SolidViewCopiesTheFrameThenDrawsOverlays) {
    Scene s;
    s.Draw(cmd::kViewSolid);
    ASSERT_EQ(s.dc.images.size(), 1u);
    EXPECT_TRUE(s.LinesIn(kFineGridColour, 1).empty());
    EXPECT_TRUE(s.LinesIn(0xFF8000, 1).empty()) << "placed brushes only in outline views";
    EXPECT_FALSE(s.LinesIn(kCurrentBrushPen, 1).empty());
    EXPECT_EQ(s.dc.images[0].width, 400);
    // The placed box is off to the right of the camera's view at depth 0: still the image is
    // all background where nothing lies ahead.
    EXPECT_EQ(s.dc.images[0].pixels[0], 0);
}

TEST(DrawView, HiddenBrushAndEntitiesAreNotDrawnInAnyView) {
    for (int type : {cmd::kViewTop, cmd::kView3dWireframe, cmd::kViewSolid, cmd::kViewTexture}) {
        Scene s;
        s.doc.showBrush = 0;
        s.doc.showEntities = 0;
        s.Draw(type);
        EXPECT_TRUE(s.LinesIn(kCurrentBrushPen, 1).empty()) << type;
        for (const auto& f : s.dc.fills)
            EXPECT_NE(f.colour, kCurrentBrushMarker) << type;
        EXPECT_TRUE(s.LinesIn(kRed, 2).empty()) << type;
    }
}

TEST(DrawView, APlacedBrushUnderEditStandsOutAndSubtractiveBrushesAreDashed) {
    Scene s;
    s.doc.showEntities = 0;
    s.doc.scratchBrush.placement.Translate(-300, 0, 0);
    s.doc.OnSubtractBrush();
    s.doc.currentBrush = s.doc.brushList; // the box at x = 300, taken up for editing
    s.doc.editingPlacedBrush = 1;
    s.Draw(cmd::kViewTop);
    EXPECT_TRUE(s.LinesIn(kCurrentBrushPen, 1).empty()) << "not drawn like the scratch brush";
    // A rim and a core line over it, unlike any single group colour.
    const auto edited = s.LinesIn(kEditedBrushColour, kEditedBrushPenWidth);
    ASSERT_FALSE(edited.empty());
    size_t core = 0;
    for (const auto& l : s.LinesIn(kEditedBrushCore, 1))
        core += !l.pen.dashed; // the white dashed lines are the ungrouped subtractive box
    EXPECT_EQ(core, edited.size());
    EXPECT_FALSE(edited[0].pen.dashed);
    bool dashedSeen = false;
    for (const auto& l : s.dc.lines)
        dashedSeen |= l.pen.dashed && l.pen.colour == kWhite; // the subtractive box, ungrouped
    EXPECT_TRUE(dashedSeen);
    EXPECT_TRUE(s.LinesIn(0xFF8000, 1).empty()) << "the edited brush is drawn once, in the edit colour";
}

TEST(DrawView, ACameraInsideSolidSaysSoInsteadOfABlackFrame) {
    for (int type : {cmd::kViewSolid, cmd::kViewTexture}) {
        Scene s;
        s.view.renderer.eye = {300, 0, 0}; // inside the placed box
        s.Draw(type);
        EXPECT_TRUE(s.dc.images.empty()) << type;
        ASSERT_FALSE(s.dc.labels.empty());
        EXPECT_EQ(s.dc.labels[0].text, "camera inside solid");
        EXPECT_EQ(s.dc.fills.front().rect, (Rect{0, 0, 400, 300}));
    }
    Scene outside;
    outside.Draw(cmd::kViewSolid);
    EXPECT_EQ(outside.dc.images.size(), 1u);
    EXPECT_TRUE(outside.dc.labels.empty());
}

TEST(DrawView, ThePlansShowTheOtherViewsCameras) {
    Scene s;
    // A camera at (100, 0, 0) looking along +z: in the top view at zoom 0.5 it stands 50
    // pixels right of the centre, its view line running 28 pixels up the screen.
    const std::vector<CameraMarker> cameras{{{100, 0, 0}, 0, 0}};
    s.Draw(cmd::kViewTop, 0.5, cameras);
    bool square = false;
    for (const auto& f : s.dc.fills)
        square |= f.colour == kCameraColour && f.rect == Rect{247, 147, 254, 154};
    EXPECT_TRUE(square);
    const auto view = s.LinesIn(kCameraColour, 2);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ(view[0].from, (Point{250, 150}));
    EXPECT_EQ(view[0].to, (Point{250, 122}));
    // The perspective views draw no markers.
    Scene p;
    p.Draw(cmd::kView3dWireframe, 0.5, cameras);
    EXPECT_TRUE(p.LinesIn(kCameraColour, 2).empty());
}

// A closed room, 512 units across inside, with one light in its middle.
struct RoomWithLight {
    CKELDODoc doc;
    ViewState view;
    RecordingDeviceContext dc;

    void Box(const Vector3& centre, double size, bool subtract) {
        CKeldoBrush& b = doc.scratchBrush;
        b.scale[0] = {size / 128, size / 128, size / 128};
        b.placement.SetIdentity();
        b.placement.Translate(centre.x, centre.y, centre.z);
        if (subtract)
            doc.OnSubtractBrush();
        else
            doc.OnAddBrush();
    }
    RoomWithLight() {
        view.renderer.SetViewport(0, 400, 0, 300, doc.textures.paletteEntries.data());
        // The walls in a green group, the light (in none) white.
        CBGroup walls;
        walls.gCol = 0x00FF00;
        doc.currentGroup = doc.AppendGroup(walls);
        Box({0, 0, 0}, 576, false);
        Box({0, 0, 0}, 512, true);
        doc.currentGroup = -1;
        doc.RefreshGroupState();
        doc.scratchBrush.placement.Translate(0, 0, 5000); // out of the way
        CEntity e;
        e.AddPair("classname", "light");
        e.AddPair("origin", "0 0 0");
        e.ReadOrigin();
        doc.AppendEntity(e);
    }
    size_t EntityLines(int type, const Vector3& eye) {
        dc = RecordingDeviceContext{};
        view.renderer.eye = eye;
        view.viewType = type;
        DrawView(view, doc, dc);
        size_t n = 0;
        for (const auto& l : dc.lines)
            n += l.pen.colour == kWhite && l.pen.width == 1 && !l.pen.dashed;
        return n;
    }
};

TEST(DrawView, EntitiesAreHiddenByTheWorldInTheFilledViewsOnly) {
    RoomWithLight r;
    r.doc.showBrush = 0;
    // From inside the room the light's twelve edges and its cross are seen.
    EXPECT_EQ(r.EntityLines(cmd::kViewSolid, {0, 0, -200}), 14u);
    // From outside, behind the wall: the solid and textured views hide it, the wireframe not.
    EXPECT_EQ(r.EntityLines(cmd::kViewSolid, {0, 0, -600}), 0u);
    EXPECT_EQ(r.EntityLines(cmd::kViewTexture, {0, 0, -600}), 0u);
    EXPECT_EQ(r.EntityLines(cmd::kView3dWireframe, {0, 0, -600}), 14u);
    // Half in a wall, only the pieces outside it show.
    r.doc.entities[0].dragOrigin = {256, 0, 0};
    const size_t half = r.EntityLines(cmd::kViewSolid, {128, 0, -200});
    EXPECT_GT(half, 0u);
    for (const auto& l : r.dc.lines) {
        if (l.pen.colour == kWhite && l.pen.width == 1 && !l.pen.dashed) {
            EXPECT_LE(std::max(l.from.x, l.to.x), 200 + r.view.renderer.focalX * 128 / 192 + 1)
                << "nothing drawn past the wall's face at x = 256";
        }
    }
    // Out of the view, or with the camera inside its box, nothing is drawn.
    EXPECT_EQ(r.EntityLines(cmd::kView3dWireframe, {-400, 0, -200}), 0u);
    EXPECT_EQ(r.EntityLines(cmd::kView3dWireframe, {250, 2, 3}), 0u);
}

} // namespace
} // namespace keldo
