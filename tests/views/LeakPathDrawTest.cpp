// SPDX-License-Identifier: GPL-2.0-or-later
// The leak path drawn over every view type, and the cameras moved along it.

#include "document/Document.h"
#include "views/DrawColours.h"
#include "views/LeakPathView.h"
#include "views/ViewDrawing.h"
#include "views/ViewState.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldo {
namespace {

using test::RecordingDeviceContext;
using Line = RecordingDeviceContext::Line;

struct LeakScene {
    CKELDODoc doc;
    ViewState view;
    RecordingDeviceContext dc; // 400 x 300

    LeakScene() {
        view.renderer.SetViewport(0, 400, 0, 300, doc.textures.paletteEntries.data());
        view.renderer.eye = {0, 0, 0};
        doc.showBrush = 0;
        doc.showEntities = 0;
        // Along x, then along z, then up: editor axes, y up.
        doc.leakPath.Set({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {100, 60, 100}}, "leak.pts");
    }
    std::vector<Line> Draw(int type, double zoom = 0.5) {
        dc = {};
        view.viewType = type;
        view.zoom = zoom;
        DrawView(view, doc, dc);
        std::vector<Line> leak;
        for (const Line& l : dc.lines)
            if (l.pen == Pen{kLeakPathColour, kLeakPathPenWidth})
                leak.push_back(l);
        return leak;
    }
    bool Filled(Colour c, Point at) const {
        for (const auto& f : dc.fills)
            if (f.colour == c && f.rect.left < at.x && at.x < f.rect.right && f.rect.top < at.y &&
                at.y < f.rect.bottom)
                return true;
        return false;
    }
};

TEST(LeakPathDrawing, ThePlanViewsShowThePathOnTheirOwnAxes) {
    LeakScene s;
    struct Case {
        int type;
        std::vector<std::pair<Point, Point>> lines; // centre (200, 150), half a pixel per unit
    };
    const Case cases[] = {
        {cmd::kViewTop, {{{200, 150}, {250, 150}}, {{250, 150}, {250, 100}}, {{250, 100}, {250, 100}}}},
        {cmd::kViewFront, {{{200, 150}, {250, 150}}, {{250, 150}, {250, 150}}, {{250, 150}, {250, 120}}}},
        {cmd::kViewSide, {{{200, 150}, {200, 150}}, {{200, 150}, {250, 150}}, {{250, 150}, {250, 120}}}},
    };
    for (const Case& c : cases) {
        const std::vector<Line> lines = s.Draw(c.type);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.type;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].from, c.lines[i].first) << c.type << " line " << i;
            EXPECT_EQ(lines[i].to, c.lines[i].second) << c.type << " line " << i;
        }
        EXPECT_TRUE(s.Filled(kLeakStartColour, {200, 150})) << c.type;
    }

    // The corner the cameras stand on is marked; a hidden path is not drawn at all.
    s.doc.leakPath.current = 1;
    s.Draw(cmd::kViewTop);
    EXPECT_TRUE(s.Filled(kLeakCurrentColour, {250, 150}));
    s.doc.leakPath.visible = false;
    EXPECT_TRUE(s.Draw(cmd::kViewTop).empty());
    EXPECT_FALSE(s.Filled(kLeakStartColour, {200, 150}));
}

TEST(LeakPathDrawing, LinesStayInsideTheViewHoweverFarThePathGoes) {
    LeakScene s;
    s.doc.leakPath.Set({{-1e6, 0, 0}, {1e6, 0, 5}, {1e6, 0, 1e6}}, "far.pts");
    const std::vector<Line> lines = s.Draw(cmd::kViewTop, 1.0);
    ASSERT_EQ(lines.size(), 1u); // the second piece lies wholly off the view
    for (const Point& p : {lines[0].from, lines[0].to}) {
        EXPECT_GE(p.x, -8);
        EXPECT_LE(p.x, 408);
        EXPECT_NEAR(p.y, 150, 3);
    }
}

TEST(LeakPathDrawing, ThePerspectiveViewsCutThePathAtTheNearPlane) {
    LeakScene s;
    s.view.renderer.eye = {0, 0, -500}; // looking along +z
    s.doc.leakPath.Set({{0, -100, -2000}, {0, -100, 1000}, {0, -100, -3000}}, "x.pts");
    for (int type : {cmd::kView3dWireframe, cmd::kViewSolid, cmd::kViewTexture}) {
        const std::vector<Line> lines = s.Draw(type);
        ASSERT_EQ(lines.size(), 2u) << type; // both pieces cross the near plane
        for (const Line& l : lines) {
            EXPECT_EQ(l.from.x, 200) << type;
            EXPECT_EQ(l.to.x, 200) << type;
            EXPECT_GT(l.from.y, 150) << type; // below the eye
            EXPECT_GT(l.to.y, 150) << type;
        }
    }
    // Wholly behind the eye: nothing.
    s.doc.leakPath.Set({{0, 0, -600}, {50, 0, -900}}, "behind.pts");
    EXPECT_TRUE(s.Draw(cmd::kViewSolid).empty());
}

TEST(LeakPathDrawing, CamerasMoveToTheCurrentCornerAndLookAlongThePath) {
    LeakScene s;
    LeakPath& path = s.doc.leakPath;
    path.Set({{10, 20, 30}, {110, 70, 130}, {-200, 70, 130}}, "walk.pts");
    path.current = 0;

    ViewState top;
    top.viewType = cmd::kViewTop;
    ShowLeakPoint(top, path);
    EXPECT_EQ(top.renderer.eye, (Vector3{10, 20, 30}));

    for (int current : {0, 1, 2}) {
        path.current = current;
        ViewState solid;
        solid.renderer.SetViewport(0, 400, 0, 300, nullptr);
        solid.viewType = cmd::kViewSolid;
        ShowLeakPoint(solid, path);
        solid.renderer.ComputeViewMatrix();
        // The corner and the next one (or the way on from the last) lie ahead at the centre,
        // the corner a step away.
        const Vector3 corner = path.corners[static_cast<size_t>(current)];
        const Vector3 ahead = current < 2 ? path.corners[static_cast<size_t>(current) + 1]
                                          : corner + (corner - path.corners[1]);
        for (const Vector3& p : {corner, ahead}) {
            const auto at = solid.renderer.PerspectivePoint(p);
            EXPECT_NEAR(at[0], 200, 1e-6) << current;
            EXPECT_NEAR(at[1], 150, 1e-6) << current;
        }
        EXPECT_NEAR(Length(corner - solid.renderer.eye), 48, 1e-9) << current;
    }

    // Straight up is as far as the camera pitches; a zero direction leaves it alone.
    CRenderContext rc;
    AimCamera(rc, {0, 5, 0});
    EXPECT_NEAR(rc.pitch, 2048, 1e-9);
    rc.yaw = 77;
    AimCamera(rc, {0, 0, 0});
    EXPECT_EQ(rc.yaw, 77);
}

} // namespace
} // namespace keldo
