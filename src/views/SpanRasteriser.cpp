// SPDX-License-Identifier: GPL-2.0-or-later
#include "concurrency/ThreadPool.h"
#include "csg/BspTree.h"
#include "platform/ScopeExit.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace keldo {

namespace {

// Screen coordinates are clipped to this many pixels around the view before they are scanned,
// so the 18.14 edge arithmetic stays far inside its range however far a near-clipped vertex
// projects off screen.
constexpr double kGuardBand = 8192.0;

// Sutherland-Hodgman against one half plane: keeps the points where inside(v) >= 0.
template <class Inside>
int ClipAgainst(const ScreenVertex* in, int n, ScreenVertex* out, int capacity, Inside inside) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const ScreenVertex& a = in[i];
        const ScreenVertex& b = in[i + 1 < n ? i + 1 : 0];
        const double da = inside(a), db = inside(b);
        if (da >= 0 && count < capacity)
            out[count++] = a;
        if ((da >= 0) != (db >= 0) && count < capacity) {
            const double t = da / (da - db);
            out[count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        }
    }
    return count;
}

} // namespace

bool CRenderContext::RenderWorld(CConstructiveBsp& world, bool textured, std::vector<ModelFace>* models) {
    // A view without its frame image (no palette yet, or an empty area) has nothing to draw into.
    if (!imageReady || width <= 0 || height <= 0 || imagePixels.size() != static_cast<size_t>(width) * height)
        return false;
    ResetSpans();
    models_ = models;
    const ScopeExit forgetModels([this] { models_ = nullptr; });
    if (!walkCache_.Current(world) && !walkCache_.AskedBefore(world)) {
        WalkTree(world.root);
        return textured ? PresentTextured() : PresentFlat();
    }
    walkCache_.Update(world);
    const std::vector<WalkCache::Node>& nodes = walkCache_.nodes;
    walkStack_.clear();
    if (walkCache_.root() >= 0)
        walkStack_.push_back({walkCache_.root(), false});
    // Front to back without recursion: a deep tree cannot exhaust the stack.
    while (!walkStack_.empty() && !ScreenFull()) {
        const WalkStep step = walkStack_.back();
        walkStack_.pop_back();
        const WalkCache::Node& node = nodes[static_cast<size_t>(step.node)];
        if (step.draw) {
            // DrawNodePolygons, passing over the polygons that cannot add a span.
            const WalkCache::Polygon* polygon = &walkCache_.polygons[static_cast<size_t>(node.firstPolygon)];
            for (int i = 0; i < node.polygonCount; ++i, ++polygon) {
                BspNode& n = *polygon->node;
                if (CannotDraw(polygon->box) || !n.nValid)
                    continue;
                ScreenPolygon s = ClipAndProject(n.poly);
                s.colour = n.poly.colour;
                if (s.vertexCount >= 3)
                    ScanPolygon(s, &n.texSetup);
            }
            continue;
        }
        // Nothing of the subtree could add a span: what it would draw is already known to be nothing.
        if (CannotDraw(node.subtree))
            continue;
        // The eye strictly in front of the plane (as ClassifyPoint, inlined: this runs per node).
        if (Dot(node.normal, eye) + node.d > PLANE_EPSILON) {
            if (node.back >= 0)
                walkStack_.push_back({node.back, false});
            walkStack_.push_back({step.node, true});
            if (node.front >= 0)
                walkStack_.push_back({node.front, false});
        } else {
            // The node's own polygons face away from the eye.
            if (node.front >= 0)
                walkStack_.push_back({node.front, false});
            if (node.back >= 0)
                walkStack_.push_back({node.back, false});
        }
    }
    return textured ? PresentTextured() : PresentFlat();
}

void CRenderContext::WalkTree(BspNode* root) {
    treeStack_.clear();
    if (root)
        treeStack_.push_back({root, false});
    while (!treeStack_.empty() && !ScreenFull()) {
        const TreeStep step = treeStack_.back();
        treeStack_.pop_back();
        if (step.draw) {
            DrawNodePolygons(*step.node);
            continue;
        }
        BspNode* node = step.node;
        if (node->plane.Distance(eye) > PLANE_EPSILON) {
            if (node->back)
                treeStack_.push_back({node->back, false});
            treeStack_.push_back({node, true});
            if (node->front)
                treeStack_.push_back({node->front, false});
        } else {
            if (node->front)
                treeStack_.push_back({node->front, false});
            if (node->back)
                treeStack_.push_back({node->back, false});
        }
    }
}

namespace {

// The least of a x over [lo, hi].
double MinLinear(double a, double lo, double hi) {
    return a >= 0 ? a * lo : a * hi;
}

} // namespace

bool CRenderContext::CannotDraw(const WalkCache::Box& box) const {
    if (!box.bounded)
        return false;
    if (box.lo[0] > box.hi[0] || box.lo[1] > box.hi[1] || box.lo[2] > box.hi[2])
        return true; // no vertex at all
    if (!(focalX > 0) || !(focalY < 0))
        return false;
    // The box in camera space, widened for the rounding of the transform.
    const auto& m = viewMatrix.m;
    double lo[3], hi[3];
    for (int j = 0; j < 3; ++j) {
        double centre = m[j][3], extent = 0, size = std::fabs(m[j][3]);
        for (int i = 0; i < 3; ++i) {
            const double c = 0.5 * (static_cast<double>(box.lo[i]) + box.hi[i]);
            const double h = 0.5 * (static_cast<double>(box.hi[i]) - box.lo[i]);
            centre += m[j][i] * c;
            extent += std::fabs(m[j][i]) * h;
            size += std::fabs(m[j][i]) * (std::fabs(c) + h);
        }
        extent += 1e-9 * size + 1e-9;
        lo[j] = centre - extent;
        hi[j] = centre + extent;
    }
    // Every vertex nearer than the near plane: clipping leaves nothing.
    if (hi[2] < NEAR_DEPTH)
        return true;
    // Every vertex, and every crossing of the near plane between them, projects two pixels or
    // more beyond one side of the view (a x x + b y + c z > 0 over the box); the scan then
    // rejects the polygon by its extreme vertex.
    const double cx = centreX, cy = centreY;
    auto beyond = [&](double a, double b, double c) {
        return MinLinear(a, lo[0], hi[0]) + MinLinear(b, lo[1], hi[1]) + MinLinear(c, lo[2], hi[2]) > 0;
    };
    if (beyond(focalX, 0, -(viewRight + 2 - cx)) || beyond(-focalX, 0, viewLeft - 2 - cx) ||
        beyond(0, -focalY, viewTop - 2 - cy) || beyond(0, focalY, -(viewBottom + 2 - cy)))
        return true;
    // Wholly in front of the near plane: its picture lies inside the projections of the corners.
    if (lo[2] <= NEAR_DEPTH)
        return false;
    double sx0 = 1e300, sx1 = -1e300, sy0 = 1e300, sy1 = -1e300;
    for (const double z : {lo[2], hi[2]}) {
        for (const double x : {lo[0], hi[0]}) {
            const double sx = cx + focalX * x / z;
            sx0 = std::min(sx0, sx);
            sx1 = std::max(sx1, sx);
        }
        for (const double y : {lo[1], hi[1]}) {
            const double sy = cy + focalY * y / z;
            sy0 = std::min(sy0, sy);
            sy1 = std::max(sy1, sy);
        }
    }
    // Spans of polygons inside reach at most a pixel or two past the rounded extremes.
    constexpr double kMargin = 3;
    const double x0 = std::max<double>(std::floor(sx0) - kMargin, viewLeft);
    const double x1 = std::min<double>(std::ceil(sx1) + kMargin, viewRight);
    const double y0 = std::max<double>(std::floor(sy0) - kMargin, viewTop);
    const double y1 = std::min<double>(std::ceil(sy1) + kMargin, viewBottom);
    if (!(x0 < x1) || !(y0 < y1))
        return true; // wholly off the view
    return AreaCovered(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y0),
                       static_cast<int>(y1));
}

bool CRenderContext::AreaCovered(int x0, int x1, int y0, int y1) const {
    const int a = x0 - viewLeft, b = x1 - viewLeft; // b > a
    const int firstWord = a >> 6, lastWord = (b - 1) >> 6;
    const uint64_t firstMask = ~uint64_t{0} << (a & 63);
    const uint64_t lastMask = ~uint64_t{0} >> (63 - ((b - 1) & 63));
    for (int y = y0; y < y1; ++y) {
        const size_t r = static_cast<size_t>(y - viewTop);
        if (rowCovered[r] == width)
            continue;
        const uint64_t* row = &coverBits_[r * static_cast<size_t>(coverWords_)];
        if (firstWord == lastWord) {
            const uint64_t mask = firstMask & lastMask;
            if ((row[firstWord] & mask) != mask)
                return false;
            continue;
        }
        if ((row[firstWord] & firstMask) != firstMask || (row[lastWord] & lastMask) != lastMask)
            return false;
        for (int w = firstWord + 1; w < lastWord; ++w)
            if (row[w] != ~uint64_t{0})
                return false;
    }
    return true;
}

void CRenderContext::ResetSpans() {
    if (spanCapacity != 64 * height) {
        spanCapacity = 64 * height;
        spanPool = {};
        spanPool.reserve(static_cast<size_t>(spanCapacity));
        runPool = {};
        runPool.reserve(static_cast<size_t>(spanCapacity));
    }
    spanPool.clear();
    runPool.clear();
    rowRuns.assign(static_cast<size_t>(height), -1);
    rowCovered.assign(static_cast<size_t>(height), 0);
    coverWords_ = (width + 63) / 64;
    coverBits_.assign(static_cast<size_t>(coverWords_) * static_cast<size_t>(height), 0);
    spanCount = 0;
    coveredTotal = 0;
}

void CRenderContext::DrawNodePolygons(BspNode& node) {
    for (BspNode* n = &node; n; n = n->coplanar) {
        if (!n->nValid)
            continue;
        ScreenPolygon s = ClipAndProject(n->poly);
        s.colour = n->poly.colour;
        if (s.vertexCount >= 3)
            ScanPolygon(s, &n->texSetup);
    }
}

const ScreenPolygon* CRenderContext::ClipToGuardBand(const ScreenPolygon& s) {
    const double left = viewLeft - kGuardBand, right = viewRight + kGuardBand;
    const double top = viewTop - kGuardBand, bottom = viewBottom + kGuardBand;
    bool inside = true;
    for (int i = 0; i < s.vertexCount; ++i) {
        const ScreenVertex& v = s.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return nullptr;
        inside = inside && v.x >= left && v.x <= right && v.y >= top && v.y <= bottom;
    }
    if (inside)
        return &s;
    constexpr int cap = ScreenPolygon::kCapacity;
    ScreenVertex a[cap], b[cap];
    int n = ClipAgainst(s.vertices, s.vertexCount, a, cap, [&](const ScreenVertex& v) { return v.x - left; });
    n = ClipAgainst(a, n, b, cap, [&](const ScreenVertex& v) { return right - v.x; });
    n = ClipAgainst(b, n, a, cap, [&](const ScreenVertex& v) { return v.y - top; });
    n = ClipAgainst(a, n, clipped_.vertices, cap, [&](const ScreenVertex& v) { return bottom - v.y; });
    clipped_.colour = s.colour;
    clipped_.vertexCount = n;
    return n >= 3 ? &clipped_ : nullptr;
}

void CRenderContext::ScanPolygon(const ScreenPolygon& input, TextureSetup* setup) {
    if (height <= 0 || static_cast<int>(rowRuns.size()) != height)
        return;
    const ScreenPolygon* clipped = ClipToGuardBand(input);
    if (!clipped)
        return;
    int yStart = 0, yEnd = 0;
    if (!ScanRows(*clipped, yStart, yEnd))
        return;
    for (int y = yStart; y < yEnd; ++y) {
        const size_t r = static_cast<size_t>(y - yStart);
        if (rightEdge_[r] - leftEdge_[r] > 0)
            InsertSpan(y, leftEdge_[r], rightEdge_[r], clipped->colour, setup);
    }
}

bool CRenderContext::ScanRows(const ScreenPolygon& s, int& yStart, int& yEnd) {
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

    // One edge A -> B (A above B) fills its rows' ends in 18.14 fixed point, rounded up. The
    // position is carried from row to row in double and only each row's end is rounded: a
    // slope rounded to fixed point would add its rounding once per row, so two edges on one
    // line (a polygon's edge and its neighbour's, split where the polygon was not) would drift
    // apart and leave pixels between them uncovered.
    auto scanEdge = [&](const ScreenVertex& a, const ScreenVertex& b, std::vector<int>& ends) {
        int yA = static_cast<int>(std::ceil(a.y));
        int yB = static_cast<int>(std::ceil(b.y));
        if (viewTop >= yB || yA >= yB)
            return;
        const double slope = (b.x - a.x) / (b.y - a.y);
        const double dX = slope * 16384.0;
        // Rows above the view are skipped by starting at the top row directly.
        yA = std::max(yA, viewTop);
        double X = (a.x + (yA - a.y) * slope) * 16384.0;
        yB = std::min(yB, viewBottom);
        for (int y = yA; y < yB; ++y, X += dX) {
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

void CRenderContext::NewSpan(int r, int a, int b, int colour, TextureSetup* setup) {
    Span span;
    span.x0 = a;
    span.x1 = b;
    span.row = viewTop + r;
    span.colour = colour;
    span.setup = setup;
    spanPool.push_back(span); // past the reserved pool the vector grows instead of overrunning
    spanCount = static_cast<int>(spanPool.size());
    rowCovered[static_cast<size_t>(r)] += b - a;
    coveredTotal += b - a;
    // Mark [a, b) in the coverage bits (sized by ResetSpans for this viewport).
    if (coverWords_ != (width + 63) / 64 || coverBits_.size() != static_cast<size_t>(coverWords_) * height)
        return;
    uint64_t* row = &coverBits_[static_cast<size_t>(r) * static_cast<size_t>(coverWords_)];
    const int p = a - viewLeft, q = b - viewLeft;
    const int firstWord = p >> 6, lastWord = (q - 1) >> 6;
    const uint64_t firstMask = ~uint64_t{0} << (p & 63);
    const uint64_t lastMask = ~uint64_t{0} >> (63 - ((q - 1) & 63));
    if (firstWord == lastWord) {
        row[firstWord] |= firstMask & lastMask;
        return;
    }
    row[firstWord] |= firstMask;
    for (int w = firstWord + 1; w < lastWord; ++w)
        row[w] = ~uint64_t{0};
    row[lastWord] |= lastMask;
}

void CRenderContext::InsertSpan(int row, int a, int b, int colour, TextureSetup* setup) {
    const int r = row - viewTop;
    if (r < 0 || r >= height || r >= static_cast<int>(rowRuns.size()))
        return;
    if (rowCovered[static_cast<size_t>(r)] == width || a == b)
        return;
    if (b < a)
        std::swap(a, b);
    a = std::max(a, viewLeft);
    b = std::min(b, viewRight);
    if (b <= a)
        return;
    // Skip the runs wholly left of [a, b) (one ending at a touches it and is merged).
    int prev = -1;
    int q = rowRuns[static_cast<size_t>(r)];
    while (q >= 0 && runPool[static_cast<size_t>(q)].x1 < a) {
        prev = q;
        q = runPool[static_cast<size_t>(q)].next;
    }
    // The uncovered gaps of [a, b) between the runs it meets become spans; those runs and
    // [a, b) become one run.
    const int first = q;
    int cur = a, mergedX0 = a, mergedX1 = b;
    while (q >= 0 && runPool[static_cast<size_t>(q)].x0 <= b) {
        const CoveredRun run = runPool[static_cast<size_t>(q)];
        if (run.x0 > cur)
            NewSpan(r, cur, run.x0, colour, setup);
        cur = std::max(cur, run.x1);
        mergedX0 = std::min(mergedX0, run.x0);
        mergedX1 = std::max(mergedX1, run.x1);
        q = run.next;
    }
    if (cur < b)
        NewSpan(r, cur, b, colour, setup);
    if (first != q) {
        runPool[static_cast<size_t>(first)] = {mergedX0, mergedX1, q};
        return;
    }
    runPool.push_back({mergedX0, mergedX1, q});
    const int created = static_cast<int>(runPool.size()) - 1;
    if (prev < 0)
        rowRuns[static_cast<size_t>(r)] = created;
    else
        runPool[static_cast<size_t>(prev)].next = created;
}

bool CRenderContext::CopyImage() {
    if (!dc)
        return true;
    dc->CopyIndexedImage(imagePixels.data(), width, height, paletteTable.data(), 0, 0);
    return true;
}

template <class Draw> void CRenderContext::FillInBands(Draw draw) {
    ThreadPool& pool = ThreadPool::Shared();
    const size_t rows = static_cast<size_t>(std::max(height, 0));
    const size_t rowBytes = static_cast<size_t>(std::max(width, 0));
    const size_t wanted =
        std::min<size_t>(static_cast<size_t>(pool.Threads()) * 2, std::max<size_t>(rows, 1));
    const size_t bandRows = std::max<size_t>((rows + wanted - 1) / wanted, 1);
    const size_t bands = std::max<size_t>((rows + bandRows - 1) / bandRows, 1);
    auto bandOf = [&](const Span& span) { return static_cast<size_t>(span.row - viewTop) / bandRows; };
    // The spans of each band, in their order (a counting sort by band).
    bandStart_.assign(bands + 1, 0);
    for (const Span& span : spanPool)
        ++bandStart_[bandOf(span) + 1];
    for (size_t b = 0; b < bands; ++b)
        bandStart_[b + 1] += bandStart_[b];
    bandOrder_.resize(spanPool.size());
    bandPlace_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (size_t i = 0; i < spanPool.size(); ++i)
        bandOrder_[bandPlace_[bandOf(spanPool[i])]++] = static_cast<uint32_t>(i);
    pool.ForEach(bands, [&](size_t b, int) {
        const size_t first = b * bandRows, last = std::min(rows, first + bandRows);
        std::memset(imagePixels.data() + first * rowBytes, 0, (last - first) * rowBytes);
        for (size_t k = bandStart_[b]; k < bandStart_[b + 1]; ++k)
            draw(spanPool[bandOrder_[k]]);
    });
}

bool CRenderContext::PresentFlat() {
    FillInBands([this](const Span& span) {
        uint8_t* out = &imagePixels[static_cast<size_t>(span.row - viewTop) * width + (span.x0 - viewLeft)];
        std::memset(out, span.colour & 0xFF, static_cast<size_t>(span.x1 - span.x0));
    });
    DrawModels(false);
    return CopyImage();
}

namespace {
long long NextFrameNumber() {
    static long long counter = 0;
    return ++counter;
}
} // namespace

bool CRenderContext::PresentTextured() {
    ++frameCount;
    // Numbers unique across all views: a polygon's cached gradients belong to one view's frame.
    frameNumber = NextFrameNumber();
    // The texture gradients of the frame are worked out here, once per face, rather than by
    // the first span of each face on whichever thread draws it.
    for (const Span& span : spanPool)
        if (span.setup)
            span.setup->PrepareFrame(viewMatrix, focalX, focalY, frameNumber);
    FillInBands([this](const Span& span) { DrawTexturedSpan(span); });
    DrawModels(true);
    return CopyImage();
}

} // namespace keldo
