// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Polygon.h"
#include "geometry/Vector3.h"
#include "geometry/ViewAxes.h"
#include "platform/Colour.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry2D.h"
#include "views/WalkCache.h"

#include <array>
#include <cstdint>
#include <vector>

namespace keldo {

class CConstructiveBsp;
struct BspNode;
struct ModelFace;
struct TextureSetup;

// Camera-space depth of the near clipping plane.
inline constexpr double NEAR_DEPTH = 16.0;

// The frame title of a view type ("-Solid Gons-" ...), or "" for an id that is no view type.
const char* FrameTitle(int viewType);
bool IsPerspectiveView(int viewType);

// Left uninitialised on construction: polygons are built in hot loops and only their first
// vertexCount vertices are ever read.
struct ScreenVertex {
    double x, y; // screen position
    double z;    // camera depth
};

// A polygon clipped at the near plane and projected. Each source vertex gives at most two
// output vertices, so twice the polygon capacity always suffices (a 32-vertex polygon cut by
// the near plane gives 33).
struct ScreenPolygon {
    static constexpr int kCapacity = 2 * kMaxPolyVertices;
    int colour = 0;
    int vertexCount = 0;
    ScreenVertex vertices[kCapacity];
};

// One run of uncovered pixels [x0, x1) of a row, with what fills it.
struct Span {
    int x0 = 0, x1 = 0, row = 0;
    int colour = 0;                // low byte: palette index of a flat fill
    TextureSetup* setup = nullptr; // its gradients are prepared when the span is drawn
};

// A covered run of a row: spans of any polygons that touch or overlap are merged into one, so
// a row's list stays short however many polygons it holds.
struct CoveredRun {
    int x0, x1;
    int next; // index of the next run of the row, in increasing x; -1 at the end
};

// A view's camera, viewport and drawing state, its span buffer, and its palette, frame image
// and shading table.
class CRenderContext {
public:
    CRenderContext();

    // Camera.
    Vector3 eye{0, 0, -500};
    double yaw = 0, pitch = 0, roll = 0; // angle units; pitch stays within -2048..2048

    // Viewport (SetViewport).
    int viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
    int width = 0, height = 0;
    int centreX = 0, centreY = 0;
    double focalX = 0, focalY = 0;
    Matrix4 viewMatrix;

    // The draw in progress.
    DeviceContext* dc = nullptr;
    int drawType = 0;
    double drawZoom = 0.1;
    double drawGrid = 64.0;
    Point points[kMaxPolyVertices];

    void ComputeViewMatrix();
    Point ProjectPoint(const Vector3& p) const;
    // Screen position through the camera; (-32, -32) for a point at or behind the eye.
    std::array<double, 2> PerspectivePoint(const Vector3& p) const;
    // The world point of a pixel in the plan views (the coordinate along the view axis is 0).
    Vector3 ScreenToWorld(int sx, int sy) const;
    // The line of sight through a pixel of the perspective types: from the eye, along a
    // direction of unit length.
    void PixelRay(int sx, int sy, Vector3& from, Vector3& dir) const;
    ScreenPolygon ClipAndProject(const CKeldoPoly& poly) const;
    void SetViewport(int left, int right, int top, int bottom, const PaletteEntry* entries);
    void TurnCamera(double a, double b, double c);
    void MoveCamera(double a, double b, double c);
    void PanCamera(double a, double b, double c);

    // Outline drawing through dc.
    void DrawPolygonOutline(const CKeldoPoly& poly, Colour markerColour);
    void DrawGrid(bool showFine, bool showCoarse);
    // The plan views' coordinate labels on the grid lines and the axis legend in the corner,
    // drawn over everything else.
    void DrawGridLabels(bool showFine, bool showCoarse);
    void DrawAxisLegend();
    void DrawMarker(const Point& p, Colour colour);

    // The software rasteriser: the world front to back into the frame image, then the faces
    // of the entity models (when given) over it with a depth test, then the copy to dc.
    // Answers false when nothing was copied (no frame image yet).
    bool RenderWorld(CConstructiveBsp& world, bool textured, std::vector<ModelFace>* models = nullptr);
    void ResetSpans();
    bool ScreenFull() const { return coveredTotal >= width * height; }
    void DrawNodePolygons(BspNode& node);
    void ScanPolygon(const ScreenPolygon& s, TextureSetup* setup);
    // The rows [yStart, yEnd) a polygon covers in the view and their ends in leftEdge_ and
    // rightEdge_: the world's spans and the entity models' rows come from here, so a model face
    // meets the world's faces without a seam. False when it covers no row of the view.
    bool ScanRows(const ScreenPolygon& s, int& yStart, int& yEnd);
    void InsertSpan(int row, int a, int b, int colour, TextureSetup* setup);
    bool PresentFlat();
    bool PresentTextured();
    void DrawTexturedSpan(const Span& span);
    void DrawSkySpan(const Span& span);
    // The 16.16 shading level of raw texture coordinates s, t (16.16) for the current frame's setup.
    static int Shade(const TextureSetup& setup, int64_t s, int64_t t);

    // Palette, frame image and shading table.
    bool SetUpPalette(const PaletteEntry* entries);
    bool CreatePaletteObject() { return true; } // the table itself is the palette
    bool CreateFrameImage();
    void BuildShadeTable(double brightness, int targetRed, int targetGreen, int targetBlue);
    int NearestColour(int r, int g, int b) const;

    // Span buffer.
    long long frameCount = 0;   // textured frames drawn by this view
    long long frameNumber = -1; // process-wide unique number of the textured frame in progress
    std::vector<Span> spanPool;
    std::vector<CoveredRun> runPool;
    std::vector<int> rowRuns; // first covered run of each row, -1 for none
    int spanCapacity = 0;
    int spanCount = 0;
    int coveredTotal = 0;
    std::vector<int> rowCovered;

    // Palette, frame image, shading table.
    bool paletteReady = false;
    std::array<PaletteEntry, 256> paletteTable{};
    bool imageReady = false;
    std::vector<uint8_t> imagePixels; // height rows of width palette indices, top row first
    uint8_t shadeTable[32][256]{};

private:
    // Where the grid of a plan view lies: the axes shown, the world coordinates (h, v) at the
    // view centre, the pixel half extents about it and the same in world units.
    struct PlanGrid {
        ScreenAxes axes{};
        double h = 0, v = 0;
        int halfW = 0, halfH = 0;
        double w = 0, hh = 0;
    };
    // False for the perspective types, or when the zoom gives no usable extents.
    bool PlanGridFrame(PlanGrid& frame) const;

    // A new span [a, b) of row r (an index into the row arrays).
    void NewSpan(int r, int a, int b, int colour, TextureSetup* setup);
    // s itself when it lies inside the guard band around the view, else its part inside the
    // band in clipped_; null when nothing of it is left or it has a non-finite vertex.
    const ScreenPolygon* ClipToGuardBand(const ScreenPolygon& s);
    bool CopyImage();
    // Clears the frame and fills every span, drawn by draw, in bands of rows on the shared
    // thread pool: spans never overlap, so each pixel is the one a single thread draws.
    template <class Draw> void FillInBands(Draw draw);
    std::vector<uint32_t> bandOrder_; // spans by band
    std::vector<uint32_t> bandStart_;
    std::vector<uint32_t> bandPlace_;
    // True when no polygon with every vertex inside box can add a span to this frame: the box
    // lies wholly nearer than the near plane, wholly beyond one side of the view by a margin, or
    // over pixels that are all covered already. Conservative: false whenever in doubt.
    bool CannotDraw(const WalkCache::Box& box) const;
    bool AreaCovered(int x0, int x1, int y0, int y1) const;
    struct WalkStep {
        int node;  // index into walkCache_.nodes
        bool draw; // draw the node's polygons (else visit its subtrees)
    };
    WalkCache walkCache_;
    // The entity models of the frame in progress, drawn when the world's spans are.
    std::vector<ModelFace>* models_ = nullptr;
    void DrawModels(bool textured);
    // The world's spans of each row in increasing x (a row is put in order when a model first
    // reaches it), and the inverse-depth plane of each polygon (made when first asked for): a
    // model's row is tested against them a run at a time.
    struct RowSpan {
        int x0, x1;
        const TextureSetup* setup; // the polygon's mapping, which names its plane
    };
    std::vector<int> rowSpanStart_;             // where each row's spans lie in rowSpans_
    std::vector<int> rowLastSpan_, spanBefore_; // each row's spans chained, last first; -1 ends
    std::vector<RowSpan> rowSpans_;
    std::vector<char> rowSorted_;
    struct SpanDepth {
        double a = 0, b = 0, c = 0;
        bool usable = false; // else the span is taken as infinitely far
        uint32_t frame = 0;  // the model frame it was made for
    };
    struct PlaneEntry {
        const TextureSetup* setup = nullptr;
        SpanDepth depth;
    };
    static constexpr size_t kPlaneCacheSize = 4096;
    std::vector<std::vector<PlaneEntry>> threadPlanes_; // one table for each thread of the pool
    // A model face's rows as the bands draw them: its depth plane, its rows and their ends (at
    // edges in modelLeft_ and modelRight_), its see-through colour.
    struct ModelRows {
        ModelFace* face;
        double a, b, c;
        int yStart, yEnd;
        size_t edges;
        int tint;
    };
    std::vector<ModelRows> modelRows_;
    std::vector<int> modelLeft_, modelRight_;
    // The inverse depth opaque model faces drew at each pixel, valid where its stamp is the
    // frame's: the models hide each other in any order.
    std::vector<float> modelDepth_;
    std::vector<uint32_t> modelStamp_;
    uint32_t modelFrame_ = 0;
    // The same walk over the tree itself, for a world just changed.
    void WalkTree(BspNode* root);
    struct TreeStep {
        BspNode* node;
        bool draw;
    };
    std::vector<TreeStep> treeStack_;
    // One bit per pixel of the frame, set where a span covers it; rows of coverWords_ words.
    std::vector<uint64_t> coverBits_;
    int coverWords_ = 0;
    std::vector<WalkStep> walkStack_;
    std::vector<int> leftEdge_, rightEdge_;
    ScreenPolygon clipped_;
};

} // namespace keldo
