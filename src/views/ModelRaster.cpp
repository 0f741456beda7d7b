// SPDX-License-Identifier: GPL-2.0-or-later
#include "concurrency/ThreadPool.h"
#include "textures/TextureSetup.h"
#include "views/EntityModels.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace keldo {

// Entity models are drawn after the world's spans with a depth test: along each row of a model
// face, the world's inverse depth over a span follows from the plane of its polygon, the face's
// from its own plane, and the nearer wins (both are linear in x, so a span is mostly decided at
// its two ends). Opaque faces keep the depth they drew, so models hide each other in any order;
// see-through faces come last and keep none, so what lies behind them stays visible.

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
constexpr double kDepthSlack = 1.0 - 1e-5;

// The see-through pattern: thin diagonal lines, the pixels where x + y is a multiple of the
// step; the first such pixel of a row at or after x lies this far on.
constexpr int kPatternStep = 4;
int PatternOffset(int x, int y) {
    return (kPatternStep - ((x + y) & (kPatternStep - 1))) & (kPatternStep - 1);
}

} // namespace

void CRenderContext::DrawModels(bool textured) {
    if (!models_ || models_->empty())
        return;
    if (!(focalX > 0) || !(focalY < 0))
        return;
    // The world's spans chained by row (the spans of a row never overlap); a row is copied out
    // of the chain, so that its walk reads its spans one after another, when a model first
    // reaches it.
    const size_t rows = static_cast<size_t>(height);
    rowSpanStart_.assign(rows + 1, 0);
    rowLastSpan_.assign(rows, -1);
    spanBefore_.resize(spanPool.size());
    for (size_t i = 0; i < spanPool.size(); ++i) {
        const size_t r = static_cast<size_t>(spanPool[i].row - viewTop);
        ++rowSpanStart_[r + 1];
        spanBefore_[i] = rowLastSpan_[r];
        rowLastSpan_[r] = static_cast<int>(i);
    }
    for (size_t r = 0; r < rows; ++r)
        rowSpanStart_[r + 1] += rowSpanStart_[r];
    rowSpans_.resize(spanPool.size());
    // Rows are put in increasing x, and polygons given their planes, only when a model reaches them.
    rowSorted_.assign(rows, 0);
    const size_t pixelCount = rows * static_cast<size_t>(width);
    if (modelStamp_.size() != pixelCount || modelFrame_ == UINT32_MAX) {
        modelStamp_.assign(pixelCount, 0);
        modelDepth_.assign(pixelCount, 0.0f);
        threadPlanes_.clear();
        modelFrame_ = 0;
    }
    ++modelFrame_;

    // A polygon's spans share its plane: made once per polygon and frame, found again through
    // a small table of each thread's by the address of the polygon's mapping.
    auto spanDepth = [&](std::vector<PlaneEntry>& planes, const RowSpan& span) -> const SpanDepth& {
        const size_t slot = (reinterpret_cast<uintptr_t>(span.setup) >> 4) & (kPlaneCacheSize - 1);
        PlaneEntry& entry = planes[slot];
        if (entry.setup != span.setup || entry.depth.frame != modelFrame_) {
            DepthPlane plane;
            const bool usable = span.setup && PlaneOfSetup(*span.setup, viewMatrix, focalX, focalY, plane);
            entry.setup = span.setup;
            entry.depth = {plane.a, plane.b, plane.c, usable, modelFrame_};
        }
        return entry.depth;
    };
    auto sortedRow = [&](int r) {
        if (!rowSorted_[static_cast<size_t>(r)]) {
            rowSorted_[static_cast<size_t>(r)] = 1;
            RowSpan* first = rowSpans_.data() + rowSpanStart_[static_cast<size_t>(r)];
            RowSpan* last = rowSpans_.data() + rowSpanStart_[static_cast<size_t>(r) + 1];
            RowSpan* out = first;
            for (int i = rowLastSpan_[static_cast<size_t>(r)]; i >= 0 && out < last;
                 i = spanBefore_[static_cast<size_t>(i)]) {
                const Span& span = spanPool[static_cast<size_t>(i)];
                *out++ = {span.x0, span.x1, span.setup};
            }
            std::sort(first, last, [](const RowSpan& p, const RowSpan& q) { return p.x0 < q.x0; });
        }
    };

    // The faces' rows, in the order they are drawn (opaque faces, then see-through ones); then
    // the rows are drawn in bands on the shared pool. A row's pixels and depths are touched by
    // its own band alone, in that order, so the frame is the one a single thread draws.
    modelRows_.clear();
    modelLeft_.clear();
    modelRight_.clear();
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
            ScreenPolygon projected = ClipAndProject(*face.poly);
            if (projected.vertexCount < 3)
                continue;
            const ScreenPolygon* clipped = ClipToGuardBand(projected);
            if (!clipped)
                continue;
            int yStart = 0, yEnd = 0;
            if (!ScanRows(*clipped, yStart, yEnd))
                continue;
            if (seeThroughPass && (tintIndex < 0 || face.tint != lastTint)) {
                lastTint = face.tint;
                tintIndex = NearestColour(RedOf(face.tint), GreenOf(face.tint), BlueOf(face.tint));
            }
            // The gradients are made here, not by whichever band first draws the face.
            if (textured && !seeThroughPass)
                face.setup.PrepareFrame(viewMatrix, focalX, focalY, frameNumber);
            const size_t rowCount = static_cast<size_t>(yEnd - yStart);
            modelRows_.push_back(
                {&face, plane.a, plane.b, plane.c, yStart, yEnd, modelLeft_.size(), tintIndex});
            modelLeft_.insert(modelLeft_.end(), leftEdge_.begin(),
                              leftEdge_.begin() + static_cast<std::ptrdiff_t>(rowCount));
            modelRight_.insert(modelRight_.end(), rightEdge_.begin(),
                               rightEdge_.begin() + static_cast<std::ptrdiff_t>(rowCount));
        }
    }
    if (modelRows_.empty())
        return;
    ThreadPool& pool = ThreadPool::Shared();
    threadPlanes_.resize(static_cast<size_t>(pool.Threads()));
    for (std::vector<PlaneEntry>& planes : threadPlanes_)
        if (planes.size() != kPlaneCacheSize)
            planes.assign(kPlaneCacheSize, PlaneEntry{});
    const int bandRows = std::max((height + pool.Threads() * 2 - 1) / (pool.Threads() * 2), 1);
    const int bands = (height + bandRows - 1) / bandRows;
    pool.ForEach(static_cast<size_t>(bands), [&](size_t band, int slot) {
        std::vector<PlaneEntry>& planes = threadPlanes_[static_cast<size_t>(slot)];
        const int bandTop = viewTop + static_cast<int>(band) * bandRows;
        const int bandBottom = std::min(bandTop + bandRows, viewBottom);
        for (const ModelRows& m : modelRows_) {
            ModelFace& face = *m.face;
            const bool seeThroughPass = face.seeThrough;
            const DepthPlane plane{m.a, m.b, m.c};
            const int yStart = m.yStart, yEnd = m.yEnd;
            const int* leftEdge = modelLeft_.data() + m.edges;
            const int* rightEdge = modelRight_.data() + m.edges;
            const int tintIndex = m.tint;
            for (int y = std::max(yStart, bandTop); y < std::min(yEnd, bandBottom); ++y) {
                const size_t k = static_cast<size_t>(y - yStart);
                const int x0 = std::max(leftEdge[k], viewLeft), x1 = std::min(rightEdge[k], viewRight);
                if (x1 <= x0)
                    continue;
                const int r = y - viewTop;
                const size_t rowStart = static_cast<size_t>(r) * static_cast<size_t>(width);
                float* depth = &modelDepth_[rowStart];
                uint32_t* stamp = &modelStamp_[rowStart];
                uint8_t* pixels = &imagePixels[rowStart];
                const double base = plane.a + plane.c * (y - centreY);
                auto faceZ = [&](int x) { return base + plane.b * (x - centreX); };
                // Whether a pixel the world leaves to the face is not taken by a nearer model.
                auto clearOfModels = [&](int x, double z) {
                    const size_t i = static_cast<size_t>(x - viewLeft);
                    return stamp[i] != modelFrame_ || z >= depth[i] * kDepthSlack;
                };

                // The see-through pattern and the face's outline: the ends of its rows and of
                // the rows above and below, so a flat edge is drawn along its length.
                int leftTo = 0, rightFrom = 0;
                bool edgeRow = false;
                if (seeThroughPass) {
                    edgeRow = y == yStart || y + 1 == yEnd;
                    const int lA = leftEdge[k], rA = rightEdge[k] - 1;
                    const int lB = k > 0 ? leftEdge[k - 1] : lA, rB = k > 0 ? rightEdge[k - 1] - 1 : rA;
                    const int lC = y + 1 < yEnd ? leftEdge[k + 1] : lA;
                    const int rC = y + 1 < yEnd ? rightEdge[k + 1] - 1 : rA;
                    leftTo = std::max({lA, lB, lC});
                    rightFrom = std::min({rA, rB, rC});
                    edgeRow = edgeRow || leftTo + 1 >= rightFrom;
                }
                auto mark = [&](int x) {
                    const double z = faceZ(x);
                    if (clearOfModels(x, z))
                        pixels[x - viewLeft] = static_cast<uint8_t>(tintIndex);
                };
                // [a, b) is nearer than the world: drawn there, pixel by pixel against the models.
                auto visible = [&](int a, int b) {
                    if (seeThroughPass) {
                        if (edgeRow) {
                            for (int x = a; x < b; ++x)
                                mark(x);
                            return;
                        }
                        const int innerFrom = std::clamp(leftTo + 1, a, b),
                                  innerTo = std::clamp(rightFrom, innerFrom, b);
                        for (int x = a; x < innerFrom; ++x)
                            mark(x);
                        for (int x = innerFrom + PatternOffset(innerFrom, y); x < innerTo; x += kPatternStep)
                            mark(x);
                        for (int x = innerTo; x < b; ++x)
                            mark(x);
                        return;
                    }
                    int x = a;
                    while (x < b) {
                        while (x < b && !clearOfModels(x, faceZ(x)))
                            ++x;
                        const int runStart = x;
                        for (; x < b; ++x) {
                            const double z = faceZ(x);
                            if (!clearOfModels(x, z))
                                break;
                            depth[x - viewLeft] = static_cast<float>(z);
                            stamp[x - viewLeft] = modelFrame_;
                        }
                        if (x == runStart)
                            continue;
                        Span span;
                        span.x0 = runStart;
                        span.x1 = x;
                        span.row = y;
                        span.colour = face.colour;
                        span.setup = &face.setup;
                        if (textured)
                            DrawTexturedSpan(span);
                        else
                            std::memset(pixels + (runStart - viewLeft), span.colour & 0xFF,
                                        static_cast<size_t>(x - runStart));
                    }
                };

                // Along the row, a world span at a time: where the face is nearer at both ends
                // of a span it is nearer all along (both depths are linear in x), farther at
                // both ends it is hidden; only a span the face crosses is tested pixel by pixel.
                sortedRow(r);
                const RowSpan* first = rowSpans_.data() + rowSpanStart_[static_cast<size_t>(r)];
                const RowSpan* last = rowSpans_.data() + rowSpanStart_[static_cast<size_t>(r) + 1];
                // Runs next to each other (the face nearer across a span's end) are drawn as one.
                int pendingFrom = 0, pendingTo = 0;
                auto emit = [&](int a, int b) {
                    if (a >= b)
                        return;
                    if (a == pendingTo && pendingFrom < pendingTo) {
                        pendingTo = b;
                        return;
                    }
                    if (pendingFrom < pendingTo)
                        visible(pendingFrom, pendingTo);
                    pendingFrom = a;
                    pendingTo = b;
                };
                const RowSpan* q =
                    std::partition_point(first, last, [&](const RowSpan& s) { return s.x1 <= x0; });
                int x = x0;
                while (x < x1) {
                    if (q == last || q->x0 >= x1) {
                        emit(x, x1); // nothing of the world: infinitely far
                        break;
                    }
                    const RowSpan& span = *q;
                    if (span.x0 > x) {
                        emit(x, span.x0);
                        x = span.x0;
                    }
                    const int end = std::min(span.x1, x1);
                    const SpanDepth& world = spanDepth(planes, span);
                    if (!world.usable) {
                        emit(x, end);
                    } else {
                        const double worldBase = world.a + world.c * (y - centreY);
                        auto nearer = [&](int at) {
                            return faceZ(at) >= (worldBase + world.b * (at - centreX)) * kDepthSlack;
                        };
                        const bool atStart = nearer(x), atEnd = nearer(end - 1);
                        if (atStart && atEnd) {
                            emit(x, end);
                        } else if (atStart || atEnd) {
                            // One crossing: where the difference of the two lines changes sign,
                            // then put right against the test itself at the pixels beside it.
                            const auto difference = [&](int at) {
                                return faceZ(at) - (worldBase + world.b * (at - centreX)) * kDepthSlack;
                            };
                            const double d0 = difference(x), d1 = difference(end - 1);
                            const double t = d0 != d1 ? d0 / (d0 - d1) : 0.5;
                            int split =
                                x + 1 + static_cast<int>(std::floor(std::clamp(t, 0.0, 1.0) * (end - 1 - x)));
                            split = std::clamp(split, x + 1, end - 1);
                            while (split > x + 1 && nearer(split - 1) != atStart)
                                --split;
                            while (split < end - 1 && nearer(split) == atStart)
                                ++split;
                            if (atStart)
                                emit(x, split);
                            else
                                emit(split, end);
                        }
                    }
                    x = end;
                    ++q;
                }
                if (pendingFrom < pendingTo)
                    visible(pendingFrom, pendingTo);
            }
        }
    });
}

} // namespace keldo
