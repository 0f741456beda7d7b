#include "textures/TextureSetup.h"
#include "views/EntityModels.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace keldo {

// Entity models are drawn after the world's spans with a depth test: the world's inverse depth
// at a pixel follows from the plane of the span that covers it, a model face's from its own
// plane, and the nearer wins. Opaque faces write their depth, so models hide each other in any
// order; see-through faces come last and write none, so what lies behind them stays visible.

namespace {

// Inverse camera depth over the screen: 1/z = a + b dx + c dy about the view centre.
struct DepthPlane {
    double a = 0, b = 0, c = 0;
};

// The camera-space plane n . p = k seen through the pixels p = z (dx / fx, dy / fy, 1). An
// edge-on plane gives nothing: its polygon covers no pixel anyway.
bool FromCameraPlane(const Vector3& n, double k, double fx, double fy, DepthPlane& out) {
    if (!(std::fabs(k) > 1e-12) || !std::isfinite(k))
        return false;
    out = {n.z / k, n.x / (fx * k), n.y / (fy * k)};
    return std::isfinite(out.a) && std::isfinite(out.b) && std::isfinite(out.c);
}

// A world span's plane, from its texture mapping (its axes lie in the polygon's plane).
bool PlaneOfSetup(const TextureSetup& st, const Matrix4& view, double fx, double fy, DepthPlane& out) {
    Vector3 oc = st.origin;
    view.TransformPoint(oc);
    const Vector3 n = Cross(view.TransformDirection(st.sAxis), view.TransformDirection(st.tAxis));
    return FromCameraPlane(n, Dot(n, oc), fx, fy, out);
}

bool PlaneOfFace(const Plane& plane, const Matrix4& view, double fx, double fy, DepthPlane& out) {
    const double squared = Dot(plane.normal, plane.normal);
    if (!(squared > 0))
        return false;
    Vector3 on = plane.normal * (-plane.d / squared);
    view.TransformPoint(on);
    const Vector3 n = view.TransformDirection(plane.normal);
    return FromCameraPlane(n, Dot(n, on), fx, fy, out);
}

// Nearer by more than the rounding of the two planes' depths: a model face lying on a world
// face shows the model.
constexpr float kDepthSlack = 1.0f - 1e-5f;

// The see-through pattern: thin diagonal lines, a quarter of the pixels.
bool PatternPixel(int x, int y) {
    return ((x + y) & 3) == 0;
}

} // namespace

void CRenderContext::FillWorldDepth(int r) {
    float* row = &depth_[static_cast<size_t>(r) * static_cast<size_t>(width)];
    std::fill(row, row + width, 0.0f); // nothing drawn: infinitely far
    const double dy = viewTop + r - centreY;
    TextureSetup* last = nullptr;
    DepthPlane plane;
    bool usable = false;
    for (int i = rowSpanStart_[static_cast<size_t>(r)]; i < rowSpanStart_[static_cast<size_t>(r) + 1]; ++i) {
        const Span& span = spanPool[static_cast<size_t>(rowSpans_[static_cast<size_t>(i)])];
        if (!span.setup)
            continue;
        if (span.setup != last) {
            last = span.setup;
            usable = PlaneOfSetup(*span.setup, viewMatrix, focalX, focalY, plane);
        }
        if (!usable)
            continue;
        const double base = plane.a + plane.c * dy;
        for (int x = span.x0; x < span.x1; ++x)
            row[x - viewLeft] = static_cast<float>(base + plane.b * (x - centreX));
    }
    depthRowReady_[static_cast<size_t>(r)] = 1;
}

void CRenderContext::DrawModels(bool textured) {
    if (!models_ || models_->empty())
        return;
    if (!(focalX > 0) || !(focalY < 0))
        return;
    // The world's spans by row, so each row's depth is filled only when a model reaches it.
    const size_t rows = static_cast<size_t>(height);
    rowSpanStart_.assign(rows + 1, 0);
    for (const Span& span : spanPool)
        ++rowSpanStart_[static_cast<size_t>(span.row - viewTop) + 1];
    for (size_t r = 0; r < rows; ++r)
        rowSpanStart_[r + 1] += rowSpanStart_[r];
    rowSpans_.resize(spanPool.size());
    {
        std::vector<int> fill(rowSpanStart_.begin(), rowSpanStart_.end() - 1);
        for (size_t i = 0; i < spanPool.size(); ++i)
            rowSpans_[static_cast<size_t>(fill[static_cast<size_t>(spanPool[i].row - viewTop)]++)] =
                static_cast<int>(i);
    }
    depth_.resize(rows * static_cast<size_t>(width));
    depthRowReady_.assign(rows, 0);

    Colour lastTint = 0;
    int tintIndex = -1;
    for (const bool seeThroughPass : {false, true}) {
        for (ModelFace& face : *models_) {
            if (face.seeThrough != seeThroughPass)
                continue;
            // A closed solid shows only the faces turned to the eye.
            if (face.plane.Distance(eye) <= PLANE_EPSILON)
                continue;
            DepthPlane plane;
            if (!PlaneOfFace(face.plane, viewMatrix, focalX, focalY, plane))
                continue;
            ScreenPolygon projected = ClipAndProject(face.poly);
            if (projected.vertexCount < 3)
                continue;
            const ScreenPolygon* clipped = ClipToGuardBand(projected);
            if (!clipped)
                continue;
            int yStart = 0, yEnd = 0;
            if (!ScanModelRows(*clipped, yStart, yEnd))
                continue;
            if (seeThroughPass && (tintIndex < 0 || face.tint != lastTint)) {
                lastTint = face.tint;
                tintIndex = NearestColour(RedOf(face.tint), GreenOf(face.tint), BlueOf(face.tint));
            }
            for (int y = yStart; y < yEnd; ++y) {
                const size_t k = static_cast<size_t>(y - yStart);
                const int x0 = std::max(leftEdge_[k], viewLeft), x1 = std::min(rightEdge_[k], viewRight);
                if (x1 <= x0)
                    continue;
                const int r = y - viewTop;
                if (!depthRowReady_[static_cast<size_t>(r)])
                    FillWorldDepth(r);
                float* depth = &depth_[static_cast<size_t>(r) * static_cast<size_t>(width)];
                uint8_t* pixels = &imagePixels[static_cast<size_t>(r) * static_cast<size_t>(width)];
                const double base = plane.a + plane.c * (y - centreY);
                if (seeThroughPass) {
                    // The pattern, and the face's outline: the ends of its rows and of the rows
                    // above and below, so a flat edge is drawn along its length.
                    const bool edgeRow = y == yStart || y + 1 == yEnd;
                    const int lA = leftEdge_[k], rA = rightEdge_[k] - 1;
                    const int lB = k > 0 ? leftEdge_[k - 1] : lA, rB = k > 0 ? rightEdge_[k - 1] - 1 : rA;
                    const int lC = y + 1 < yEnd ? leftEdge_[k + 1] : lA;
                    const int rC = y + 1 < yEnd ? rightEdge_[k + 1] - 1 : rA;
                    const int leftTo = std::max({lA, lB, lC}), rightFrom = std::min({rA, rB, rC});
                    for (int x = x0; x < x1; ++x) {
                        const bool outline = edgeRow || x <= leftTo || x >= rightFrom;
                        if (!outline && !PatternPixel(x, y))
                            continue;
                        const float z = static_cast<float>(base + plane.b * (x - centreX));
                        if (z >= depth[x - viewLeft] * kDepthSlack)
                            pixels[x - viewLeft] = static_cast<uint8_t>(tintIndex);
                    }
                    continue;
                }
                // Runs of pixels nearer than what is drawn there take the face.
                int x = x0;
                while (x < x1) {
                    while (x < x1 &&
                           static_cast<float>(base + plane.b * (x - centreX)) < depth[x - viewLeft] * kDepthSlack)
                        ++x;
                    const int runStart = x;
                    for (; x < x1; ++x) {
                        const float z = static_cast<float>(base + plane.b * (x - centreX));
                        if (z < depth[x - viewLeft] * kDepthSlack)
                            break;
                        depth[x - viewLeft] = z;
                    }
                    if (x == runStart)
                        continue;
                    Span span;
                    span.x0 = runStart;
                    span.x1 = x;
                    span.row = y;
                    span.colour = face.poly.colour;
                    span.setup = &face.setup;
                    if (textured)
                        DrawTexturedSpan(span);
                    else
                        std::memset(pixels + (runStart - viewLeft), span.colour & 0xFF,
                                    static_cast<size_t>(x - runStart));
                }
            }
        }
    }
}

bool CRenderContext::ScanModelRows(const ScreenPolygon& s, int& yStart, int& yEnd) {
    // The rows and ends of a polygon exactly as ScanPolygon finds them, so a model face meets
    // the world's faces without a seam.
    const int n = s.vertexCount;
    const ScreenVertex* v = s.vertices;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 1; i < n; ++i) {
        if (v[i].x < v[minX].x)
            minX = i;
        if (v[i].x > v[maxX].x)
            maxX = i;
        if (v[i].y < v[minY].y)
            minY = i;
        if (v[i].y > v[maxY].y)
            maxY = i;
    }
    if (minX == maxX || minY == maxY)
        return false;
    if (std::floor(v[minX].x) >= viewRight || std::floor(v[maxX].x) < viewLeft ||
        std::floor(v[minY].y) >= viewBottom || std::floor(v[maxY].y) < viewTop)
        return false;
    yStart = std::max(static_cast<int>(std::ceil(v[minY].y)), viewTop);
    yEnd = std::min(static_cast<int>(std::ceil(v[maxY].y)), viewBottom);
    if (yEnd <= yStart)
        return false;
    const size_t rows = static_cast<size_t>(yEnd - yStart);
    leftEdge_.assign(rows, 0);
    rightEdge_.assign(rows, 0);
    const int top = yStart;
    auto scanEdge = [&](const ScreenVertex& a, const ScreenVertex& b, std::vector<int>& ends) {
        int yA = static_cast<int>(std::ceil(a.y));
        int yB = static_cast<int>(std::ceil(b.y));
        if (viewTop >= yB || yA >= yB)
            return;
        const double slope = (b.x - a.x) / (b.y - a.y);
        const double dX = slope * 16384.0;
        yA = std::max(yA, viewTop);
        double X = (a.x + (yA - a.y) * slope) * 16384.0;
        yB = std::min(yB, viewBottom);
        for (int y = yA; y < yB; ++y, X += dX) {
            if (y < top)
                continue;
            const int64_t end =
                std::clamp<int64_t>((SaturateInt64(X) + 0x3FFF) >> 14, viewLeft - 1, viewRight + 1);
            ends[static_cast<size_t>(y - top)] = static_cast<int>(end);
        }
    };
    for (int i = minY; i != maxY;) {
        const int j = i > 0 ? i - 1 : n - 1;
        scanEdge(v[i], v[j], leftEdge_);
        i = j;
    }
    for (int i = minY; i != maxY;) {
        const int j = i + 1 < n ? i + 1 : 0;
        scanEdge(v[i], v[j], rightEdge_);
        i = j;
    }
    return true;
}

} // namespace keldo
