// SPDX-License-Identifier: GPL-2.0-or-later
#include "ReferenceRenderer.h"

#include "csg/BspTree.h"
#include "platform/CFormat.h"
#include "textures/Texture.h"
#include "textures/TextureSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace keldo {

namespace {

// Draws one frame of a BSP world in software, in two stages. Render walks the tree front to back,
// and each polygon facing the eye goes through ClipAndProject and Scan to Insert, which keeps only
// the pixels no earlier polygon has covered and records them as spans. After the walk those spans
// are filled with flat colour, texture or sky. The nearer-first order stands in for a depth
// buffer, so the walk must not be reordered. Span and coverage state builds up in the Reference
// object, which therefore serves a single frame.
int ToInt(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// Saturates at 2.5e17 and maps NaN to 0, so an infinite or undefined quotient from a zero W in
// DrawTextured still gives a defined integer. The limit also leaves room to subtract two results
// or add a texture offset without overflowing 64 bits.
int64_t ToInt64(double v) {
    constexpr double kLimit = 4.0e18 / 16.0;
    if (!(v == v))
        return 0;
    if (v >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (v <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(v);
}

constexpr double kGuardBand = 8192.0;

// Cuts a polygon by one boundary. The callback gives a signed distance, with zero or more counting
// as inside. Inside vertices are copied, and each edge that changes side adds its crossing point,
// so vertex order survives. Points beyond capacity are dropped.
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
            // The two distances lie on different sides here, so the divisor cannot be zero. With
            // da = 2 and db = -6, t is 0.25, a quarter of the way from a to b.
            const double t = da / (da - db);
            out[count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        }
    }
    return count;
}

// Per-frame gradients of one polygon set-up.
struct Gradients {
    // Camera depth in 16.16 fixed point: at the texture origin, then the change per unit of s and
    // of t.
    int depth0, depthS, depthT;
    // U, V and W are linear in screen position: base + perX * dx + perY * dy, measured from the
    // view centre. Dividing gives s = -U / W and t = V / W.
    double uBase, vBase, wBase, uPerX, vPerX, wPerX, uPerY, vPerY, wPerY;
};

Gradients MakeGradients(const TextureSetup& st, const Matrix4& view, double focalX, double focalY) {
    Vector3 oc = st.origin;
    view.TransformPoint(oc);
    const Vector3 sc = view.TransformDirection(st.sAxis);
    const Vector3 tc = view.TransformDirection(st.tAxis);
    Gradients g;
    g.depth0 = ToInt(65536.0 * oc.z);
    g.depthS = ToInt(65536.0 * sc.z);
    g.depthT = ToInt(65536.0 * tc.z);
    // A pixel's ray meets the plane origin + s * sAxis + t * tAxis where these triple products
    // balance. The order of the factors in each cross product fixes its sign, which is why
    // DrawTextured negates U but not V.
    const Vector3 a = Cross(oc, tc), b = Cross(oc, sc), cc = Cross(sc, tc);
    g.uBase = a.z;
    g.uPerX = a.x / focalX;
    g.uPerY = a.y / focalY;
    g.vBase = b.z;
    g.vPerX = b.x / focalX;
    g.vPerY = b.y / focalY;
    g.wBase = cc.z;
    g.wPerX = cc.x / focalX;
    g.wPerY = cc.y / focalY;
    return g;
}

// Turns texture coordinates into a 16.16 row of the shade table by rebuilding the camera depth z
// at that point. The row is 31 - z / 64, so z = 640 gives 0x150000, row 21. s and t must not yet
// include the texture offsets, because the depth gradients start at the unshifted origin.
int Shade(const Gradients& g, int64_t s, int64_t t) {
    const double depth = static_cast<double>(g.depthS) * static_cast<double>(s >> 16) +
                         static_cast<double>(g.depthT) * static_cast<double>(t >> 16) + g.depth0;
    // Extreme coordinates reach here near the horizon of a plane; the clamp keeps the conversion
    // and the multiplication by 32 within 64 bits.
    const double q = std::clamp(std::trunc(depth / 2048.0), -1.0e12, 1.0e12);
    const int64_t value = (0xF800 - static_cast<int64_t>(q)) * 32;
    // Only the whole part is held to rows 1 to 31. The fraction comes from the unclamped value and
    // is joined back on.
    const int64_t whole = std::clamp<int64_t>(value & ~int64_t{0xFFFF}, 0x10000, 0x1F0000);
    return static_cast<int>(whole | (value & 0xFFFF));
}

// Visible pixels x0 up to but not including x1. Columns and row are screen coordinates, so Render
// subtracts the viewport's left and top to find the image byte.
struct RefSpan {
    int x0, x1, row, colour;
    const TextureSetup* setup;
};

// A covered stretch of one row, x1 exclusive. next is an index into runs_, with -1 ending the
// list; an index stays valid when the vector grows.
struct Run {
    int x0, x1, next;
};

// Holds the state of one frame. Render does not empty spans_, runs_ or coveredTotal_, so a second
// frame needs a new object. The render context is held by reference and must outlive it.
class Reference {
public:
    Reference(const CRenderContext& rc) : rc_(rc) {}

    std::vector<uint8_t> Render(const CConstructiveBsp& world, bool textured) {
        const int width = rc_.width, height = rc_.height;
        std::vector<uint8_t> image(static_cast<size_t>(width) * height, 0);
        if (width <= 0 || height <= 0)
            return image;
        rowRuns_.assign(static_cast<size_t>(height), -1);
        rowCovered_.assign(static_cast<size_t>(height), 0);
        struct Step {
            const BspNode* node;
            bool draw;
        };
        std::vector<Step> stack;
        if (world.root)
            stack.push_back({world.root, false});
        // An explicit stack replaces recursion. Once every pixel is covered, nothing further back
        // can show, so the walk ends early.
        while (!stack.empty() && coveredTotal_ < width * height) {
            const Step step = stack.back();
            stack.pop_back();
            if (step.draw) {
                // Polygons sharing the node's plane hang on its coplanar chain, which starts with
                // the node itself. An invalid one is skipped, but its node still orders the
                // subtrees.
                for (const BspNode* n = step.node; n; n = n->coplanar) {
                    if (!n->nValid)
                        continue;
                    ScreenPolygon s = ClipAndProject(n->poly);
                    s.colour = n->poly.colour;
                    if (s.vertexCount >= 3)
                        Scan(s, &n->texSetup);
                }
                continue;
            }
            const BspNode* node = step.node;
            // The last step pushed is the first taken. With the eye in front, the order is front
            // subtree, this plane's polygons, back subtree. Otherwise it is back then front, and
            // the plane's own polygons are left out because they are seen from behind or edge-on.
            if (node->plane.Distance(rc_.eye) > PLANE_EPSILON) {
                if (node->back)
                    stack.push_back({node->back, false});
                stack.push_back({node, true});
                if (node->front)
                    stack.push_back({node->front, false});
            } else {
                if (node->front)
                    stack.push_back({node->front, false});
                if (node->back)
                    stack.push_back({node->back, false});
            }
        }
        // Spans never overlap, so their drawing order does not matter. Pixels without a span keep
        // the initial 0.
        for (const RefSpan& span : spans_) {
            uint8_t* out =
                &image[static_cast<size_t>(span.row - rc_.viewTop) * width + (span.x0 - rc_.viewLeft)];
            if (textured)
                DrawTextured(span, out);
            else
                std::memset(out, span.colour & 0xFF, static_cast<size_t>(span.x1 - span.x0));
        }
        return image;
    }

private:
    // Moves a polygon into camera space, cuts it at the near depth and projects it. The result may
    // have fewer than three vertices, which Render checks before scanning.
    ScreenPolygon ClipAndProject(const CKeldoPoly& poly) const {
        ScreenPolygon out;
        const int n = std::clamp(poly.vertexCount, 0, kMaxPolyVertices);
        Vector3 cam[kMaxPolyVertices];
        const auto& m = rc_.viewMatrix.m;
        for (int i = 0; i < n; ++i) {
            const Vector3& p = poly.vertices[i];
            cam[i] = {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                      m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                      m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
        }
        auto append = [&out](double x, double y, double z) {
            if (out.vertexCount < ScreenPolygon::kCapacity)
                out.vertices[out.vertexCount++] = {x, y, z};
        };
        const double cx = rc_.centreX, cy = rc_.centreY, fx = rc_.focalX, fy = rc_.focalY;
        for (int i = 0; i < n; ++i) {
            const Vector3& v = cam[i];
            if (v.z >= NEAR_DEPTH) {
                append(cx + fx * v.x / v.z, cy + fy * v.y / v.z, v.z);
                continue;
            }
            // A vertex nearer than NEAR_DEPTH is replaced by one crossing point for each neighbour
            // beyond it, previous neighbour first to keep the winding. One such vertex between two
            // visible ones becomes two points; one between two hidden ones vanishes. Each crossing
            // edge is handled only from its near end, so no point is doubled.
            for (const Vector3* nb : {&cam[i > 0 ? i - 1 : n - 1], &cam[i + 1 < n ? i + 1 : 0]}) {
                if (nb->z < NEAR_DEPTH)
                    continue;
                const double t = (NEAR_DEPTH - v.z) / (nb->z - v.z);
                const double ix = v.x + (nb->x - v.x) * t;
                const double iy = v.y + (nb->y - v.y) * t;
                // The factor 0.0625 takes the place of dividing by the depth, which agrees with
                // the branch above only while NEAR_DEPTH is 16.
                append(cx + ix * fx * 0.0625, cy + iy * fy * 0.0625, NEAR_DEPTH);
            }
        }
        return out;
    }

    // Bounds the coordinates so that Scan can convert them to int. A polygon already within the
    // band is returned as it is, keeping its edges and their rounding unchanged. A cut one is
    // returned in clipped_, which the next cut overwrites. Null means a non-finite vertex or
    // nothing left to draw.
    const ScreenPolygon* ClipToGuardBand(const ScreenPolygon& s) {
        const double left = rc_.viewLeft - kGuardBand, right = rc_.viewRight + kGuardBand;
        const double top = rc_.viewTop - kGuardBand, bottom = rc_.viewBottom + kGuardBand;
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
        // The four cuts alternate between the two buffers, since ClipAgainst cannot read and write
        // the same array.
        int n =
            ClipAgainst(s.vertices, s.vertexCount, a, cap, [&](const ScreenVertex& v) { return v.x - left; });
        n = ClipAgainst(a, n, b, cap, [&](const ScreenVertex& v) { return right - v.x; });
        n = ClipAgainst(b, n, a, cap, [&](const ScreenVertex& v) { return v.y - top; });
        n = ClipAgainst(a, n, clipped_.vertices, cap, [&](const ScreenVertex& v) { return bottom - v.y; });
        clipped_.colour = s.colour;
        clipped_.vertexCount = n;
        return n >= 3 ? &clipped_ : nullptr;
    }

    // Converts a convex polygon to one pixel range per row and passes each to Insert. Needs at
    // least three vertices.
    void Scan(const ScreenPolygon& input, const TextureSetup* setup) {
        const ScreenPolygon* clipped = ClipToGuardBand(input);
        if (!clipped)
            return;
        const ScreenPolygon& s = *clipped;
        const int n = s.vertexCount;
        const ScreenVertex* v = s.vertices;
        const int viewLeft = rc_.viewLeft, viewRight = rc_.viewRight, viewTop = rc_.viewTop,
                  viewBottom = rc_.viewBottom;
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
        // The comparisons are strict, so the indices coincide only when all x or all y are equal,
        // which leaves no area.
        if (minX == maxX || minY == maxY)
            return;
        if (std::floor(v[minX].x) >= viewRight || std::floor(v[maxX].x) < viewLeft ||
            std::floor(v[minY].y) >= viewBottom || std::floor(v[maxY].y) < viewTop)
            return;
        // A row belongs to the polygon when top <= y < bottom: from 10.2 to 13.0 that is rows 11
        // and 12. Polygons that meet at a height therefore neither share a row nor leave a gap.
        int yStart = static_cast<int>(std::ceil(v[minY].y));
        int yEnd = static_cast<int>(std::ceil(v[maxY].y));
        if (yStart == yEnd)
            return;
        yStart = std::max(yStart, viewTop);
        yEnd = std::min(yEnd, viewBottom);
        if (yEnd <= yStart)
            return;
        const size_t rows = static_cast<size_t>(yEnd - yStart);
        std::vector<int> left(rows, 0), right(rows, 0);
        auto edge = [&](const ScreenVertex& a, const ScreenVertex& b, std::vector<int>& ends) {
            int yA = static_cast<int>(std::ceil(a.y));
            int yB = static_cast<int>(std::ceil(b.y));
            // Skips edges that are horizontal, run upwards or end above the viewport. What remains
            // has b.y > a.y, so the slope's divisor is not zero.
            if (viewTop >= yB || yA >= yB)
                return;
            // The position carried in double, each row's end rounded on its own: a slope in
            // fixed point would add its rounding once per row.
            const double slope = (b.x - a.x) / (b.y - a.y);
            const double dX = slope * 16384.0;
            yA = std::max(yA, viewTop);
            double X = (a.x + (yA - a.y) * slope) * 16384.0;
            yB = std::min(yB, viewBottom);
            // X has 14 fraction bits, and adding 0x3FFF before the shift rounds up: 10.25 becomes
            // 11, while exactly 10 stays 10. The clamp leaves one pixel beyond each side, and
            // Insert trims the rest.
            for (int y = yA; y < yB; ++y, X += dX)
                ends[static_cast<size_t>(y - yStart)] = static_cast<int>(
                    std::clamp<int64_t>((ToInt64(X) + 0x3FFF) >> 14, viewLeft - 1, viewRight + 1));
        };
        // From the top vertex, stepping backwards through the vertices gives the left ends and
        // stepping forwards gives the right ends. A polygon wound the other way gets them
        // exchanged, so the width test below drops it.
        for (int i = minY; i != maxY;) {
            const int j = i > 0 ? i - 1 : n - 1;
            edge(v[i], v[j], left);
            i = j;
        }
        for (int i = minY; i != maxY;) {
            const int j = i + 1 < n ? i + 1 : 0;
            edge(v[i], v[j], right);
            i = j;
        }
        for (int y = yStart; y < yEnd; ++y) {
            const size_t r = static_cast<size_t>(y - yStart);
            if (right[r] - left[r] > 0)
                Insert(y, left[r], right[r], s.colour, setup);
        }
    }

    // Records newly visible pixels; r counts from the top of the viewport. The counters equal the
    // covered pixels only because Insert passes ranges that were still free. The full-row test and
    // the end of the walk depend on them.
    void NewSpan(int r, int a, int b, int colour, const TextureSetup* setup) {
        spans_.push_back({a, b, rc_.viewTop + r, colour, setup});
        rowCovered_[static_cast<size_t>(r)] += b - a;
        coveredTotal_ += b - a;
    }

    // Adds the uncovered parts of a to b as spans, then merges the whole range into the row's
    // runs. Those runs stay sorted and never overlap or touch. With runs 10-20 and 30-40,
    // inserting 15-35 draws only 20-30 and leaves a single run 10-40.
    void Insert(int row, int a, int b, int colour, const TextureSetup* setup) {
        const int r = row - rc_.viewTop;
        if (r < 0 || r >= rc_.height)
            return;
        if (rowCovered_[static_cast<size_t>(r)] == rc_.width || a == b)
            return;
        if (b < a)
            std::swap(a, b);
        a = std::max(a, rc_.viewLeft);
        b = std::min(b, rc_.viewRight);
        if (b <= a)
            return;
        int prev = -1;
        int q = rowRuns_[static_cast<size_t>(r)];
        // The strict comparison stops at a run that ends exactly at a, so touching runs are merged
        // too.
        while (q >= 0 && runs_[static_cast<size_t>(q)].x1 < a) {
            prev = q;
            q = runs_[static_cast<size_t>(q)].next;
        }
        const int first = q;
        int cur = a, mergedX0 = a, mergedX1 = b;
        while (q >= 0 && runs_[static_cast<size_t>(q)].x0 <= b) {
            const Run run = runs_[static_cast<size_t>(q)];
            // cur is the first column not yet dealt with; a run starting beyond it leaves a
            // visible gap between the two.
            if (run.x0 > cur)
                NewSpan(r, cur, run.x0, colour, setup);
            cur = std::max(cur, run.x1);
            mergedX0 = std::min(mergedX0, run.x0);
            mergedX1 = std::max(mergedX1, run.x1);
            q = run.next;
        }
        if (cur < b)
            NewSpan(r, cur, b, colour, setup);
        // At least one run was absorbed. The first one's slot takes the merged range, so whatever
        // linked to it stays correct, and the other absorbed runs drop out of the list.
        if (first != q) {
            runs_[static_cast<size_t>(first)] = {mergedX0, mergedX1, q};
            return;
        }
        // No run was met, so a new one is linked between prev and q, or becomes the head of the
        // row.
        runs_.push_back({mergedX0, mergedX1, q});
        const int created = static_cast<int>(runs_.size()) - 1;
        if (prev < 0)
            rowRuns_[static_cast<size_t>(r)] = created;
        else
            runs_[static_cast<size_t>(prev)].next = created;
    }

    // Computes the gradients once per texture set-up, as many spans share one. The pointer is the
    // key, so set-ups must stay in place during the frame.
    const Gradients& GradientsOf(const TextureSetup* st) {
        auto it = gradients_.find(st);
        if (it == gradients_.end())
            it = gradients_.emplace(st, MakeGradients(*st, rc_.viewMatrix, rc_.focalX, rc_.focalY)).first;
        return it->second;
    }

    // Divides for perspective only every 16 pixels and steps linearly between. Spans without a
    // usable texture fall back to the flat colour.
    void DrawTextured(const RefSpan& span, uint8_t* out) {
        const TextureSetup* st = span.setup;
        const CTexture* tex = st ? st->texture : nullptr;
        // The pixel count is checked against the dimensions because the wrapped indices below are
        // used without another test.
        const size_t texels =
            tex ? static_cast<size_t>(std::max(tex->width, 0)) * std::max(tex->height, 0) : 0;
        if (!tex || tex->width <= 0 || tex->height <= 0 || tex->pixels.size() < texels) {
            std::memset(out, span.colour & 0xFF, static_cast<size_t>(span.x1 - span.x0));
            return;
        }
        if (tex->width >= 256 && tex->height >= 128 && EqualsNoCase(tex->name, "SKY4")) {
            DrawSky(span, *tex, out);
            return;
        }
        const Gradients& g = GradientsOf(st);
        const int dx = span.x0 - rc_.centreX, dy = span.row - rc_.centreY;
        double U = g.uBase + g.uPerX * dx + g.uPerY * dy;
        double V = g.vBase + g.vPerX * dx + g.vPerY * dy;
        double W = g.wBase + g.wPerX * dx + g.wPerY * dy;
        const double dU = 16 * g.uPerX, dV = 16 * g.vPerX, dW = 16 * g.wPerX;
        double perW = 65536.0 / W;
        int64_t s = ToInt64(-U * perW), t = ToInt64(V * perW);
        // Light is taken before the offsets are added, as Shade needs coordinates relative to the
        // texture origin.
        int64_t light = Shade(g, s, t);
        s += st->sOffset;
        t += st->tOffset;
        // U, V and W run one step ahead, so each division in the loop gives the values at the far
        // end of its run.
        U += dU, V += dV, W += dW;
        const int w = tex->width, h = tex->height;
        // Maps any coordinate into 0 to size - 1. For a power of two the mask also handles
        // negatives: -1 with size 64 gives 63. Otherwise the remainder may be negative and is
        // shifted up, so -1 with size 100 gives 99.
        auto wrap = [](int64_t v, int size) {
            if ((size & (size - 1)) == 0)
                return static_cast<int>(v & (size - 1));
            const int64_t m = v % size;
            return static_cast<int>(m < 0 ? m + size : m);
        };
        int x = span.x0;
        while (x < span.x1) {
            const int runEnd = std::min(x + 16, span.x1);
            perW = 65536.0 / W;
            int64_t s2 = ToInt64(-U * perW), t2 = ToInt64(V * perW);
            const int64_t light2 = Shade(g, s2, t2);
            s2 += st->sOffset;
            t2 += st->tOffset;
            // The far end lies 16 pixels on even when the span stops sooner, so the shift by 4 is
            // the right step for a short last run too.
            const int64_t ds = (s2 - s) >> 4, dt = (t2 - t) >> 4, dl = (light2 - light) >> 4;
            for (; x < runEnd; ++x) {
                const uint8_t texel =
                    tex->pixels[static_cast<size_t>(wrap(t >> 16, h)) * static_cast<size_t>(w) +
                                wrap(s >> 16, w)];
                *out++ = rc_.shadeTable[light >> 16][texel];
                s += ds;
                t += dt;
                light += dl;
            }
            s = s2, t = t2, light = light2;
            U += dU, V += dV, W += dW;
        }
    }

    // Looks the sky up by viewing direction alone, so it does not move as the eye changes
    // position. No shading is applied.
    void DrawSky(const RefSpan& span, const CTexture& sky, uint8_t* out) {
        const double b = (span.row - rc_.centreY) / rc_.focalY;
        const auto& m = rc_.viewMatrix.m;
        auto sample = [&](int x, int64_t& sx, int64_t& sz) {
            const double a = (x - rc_.centreX) / rc_.focalX;
            // Scales the pixel's ray (a, b, 1) to length 128; at the view centre k is exactly 128.
            // The matrix is then applied transposed, turning the camera direction back into world
            // axes, and x and z become 16.16 texture coordinates.
            const double k = std::sqrt(16384.0 / (a * a + b * b + 1));
            const double wx = m[0][0] * a * k + m[1][0] * b * k + m[2][0] * k;
            const double wz = m[0][2] * a * k + m[1][2] * b * k + m[2][2] * k;
            sx = ToInt64(wx * 65536.0);
            sz = ToInt64(wz * 65536.0);
        };
        int64_t sx, sz;
        sample(span.x0, sx, sz);
        int x = span.x0;
        while (x < span.x1) {
            const int runEnd = std::min(x + 16, span.x1);
            int64_t sx2, sz2;
            sample(runEnd, sx2, sz2);
            const int64_t dsx = (sx2 - sx) >> 4, dsz = (sz2 - sz) >> 4;
            for (; x < runEnd; ++x) {
                *out++ = sky.pixels[static_cast<size_t>((sz >> 16) & 127) * sky.width + ((sx >> 16) & 127)];
                sx += dsx;
                sz += dsz;
            }
            sx = sx2, sz = sz2;
        }
    }

    const CRenderContext& rc_;
    std::vector<RefSpan> spans_;
    std::vector<Run> runs_;
    // For each viewport row, the index of its first run, or -1 when empty, and its number of
    // covered pixels.
    std::vector<int> rowRuns_, rowCovered_;
    int coveredTotal_ = 0;
    ScreenPolygon clipped_;
    std::unordered_map<const TextureSetup*, Gradients> gradients_;
};

} // namespace

// A fresh object for every call keeps any state from passing between frames.
std::vector<uint8_t> ReferenceRender(const CConstructiveBsp& world, const CRenderContext& rc, bool textured) {
    return Reference(rc).Render(world, textured);
}

} // namespace keldo
