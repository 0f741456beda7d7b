// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/Export3dm.h"

#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "exchange/BspWalk.h"
#include "platform/CFormat.h"
#include "platform/Files.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace keldo {

namespace {

// Vertices are shared when x, y and z are exactly equal. The search is by hash instead of
// the linear scan, with the same answer: -0.0 equals 0.0, and a NaN equals nothing.
struct VertexKey {
    uint64_t bits[3];
    bool operator==(const VertexKey&) const = default;
};

struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint64_t b : k.bits)
            h = (h ^ b) * 1099511628211ull + (h >> 29);
        return static_cast<size_t>(h);
    }
};

// Maps a coordinate to a bit pattern, so that keys can be compared and hashed as integers.
uint64_t Bits(double v) {
    // The test also holds for -0.0, whose sign bit differs; the assignment leaves +0.0 in both
    // cases, so the two zeros give one key.
    if (v == 0.0)
        v = 0.0;
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

class C3dmExport {
public:
    // The walk's order fixes the output: polygons are listed as they are taken, and vertices are
    // numbered by first use.
    void Collect(const BspNode* root) {
        ForEachNodePostOrder(root, [&](const BspNode& node) {
            for (const BspNode* p = &node; p; p = p->coplanar)
                Take(*p);
        });
    }

    std::string Text() const {
        std::string out;
        // A size estimate only; a longer text still grows the string.
        out.reserve(vertices_.size() * 40 + polygons_.size() * 64);
        out += "; 3DM Export from KELDO\nVERTICES\n";
        out += FormatInt(static_cast<long long>(vertices_.size()));
        out += '\n';
        for (const Vector3& v : vertices_) {
            AppendSpaced(out, FormatFixed(v.x), FormatFixed(v.y), FormatFixed(v.z));
            out += '\n';
        }
        out += "POLYGONS\n";
        out += FormatInt(static_cast<long long>(polygons_.size()));
        out += '\n';
        for (const Polygon& p : polygons_) {
            out += *p.texture;
            out += '\n';
            out += FormatInt(p.count);
            out += '\n';
            for (int i = 0; i < p.count; ++i) {
                out += FormatInt(indices_[p.first + i]);
                out += ' ';
            }
            out += "\n0\n1\n0 0 0\n0 0 0\n0 0 0\n\n";
        }
        return out;
    }

    Export3dmCounts Counts() const {
        return {static_cast<long long>(vertices_.size()), static_cast<long long>(polygons_.size())};
    }

private:
    struct Polygon {
        // Not owned: it points at a string reached through the node, so the world must stay
        // unchanged until Text has run.
        const std::string* texture;
        int count;
        size_t first; // into indices_
    };

    // Polygons skipped here add no vertices either, so the vertex list holds only points that some
    // written polygon uses.
    void Take(const BspNode& n) {
        if (!n.nValid || !n.brush)
            return;
        // The start is read before the loop appends: after one four-sided polygon, the next gets
        // first = 4.
        Polygon p{&n.poly.texture.name.str(), n.poly.vertexCount, indices_.size()}; // the face's own texture
        for (int i = 0; i < n.poly.vertexCount; ++i)
            indices_.push_back(IndexOf(n.poly.vertices[i]));
        polygons_.push_back(p);
    }

    // Gives the zero-based position of v in vertices_, adding it if it is new.
    int IndexOf(const Vector3& v) {
        const int next = static_cast<int>(vertices_.size());
        // Two NaNs with equal bits would match as keys, so such a vertex bypasses the map and gets
        // its own entry every time.
        if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) {
            vertices_.push_back(v);
            return next;
        }
        // An existing key keeps its old number: with 8 vertices stored, a new point gets 8, while
        // a repeat of the third returns 2.
        auto [it, inserted] = index_.try_emplace(VertexKey{{Bits(v.x), Bits(v.y), Bits(v.z)}}, next);
        if (inserted)
            vertices_.push_back(v);
        return it->second;
    }

    std::vector<Vector3> vertices_;
    std::unordered_map<VertexKey, int, VertexKeyHash> index_;
    std::vector<Polygon> polygons_;
    std::vector<int> indices_;
};

} // namespace

std::string Export3dmText(const CConstructiveBsp& world, Export3dmCounts* counts) {
    C3dmExport exporter;
    exporter.Collect(world.root);
    if (counts)
        *counts = exporter.Counts();
    return exporter.Text();
}

bool Export3dm(const CConstructiveBsp& world, const std::string& path, std::string* error) {
    // The whole text is built in memory before the write starts.
    return WriteFileAtomically(path, Export3dmText(world), error);
}

} // namespace keldo
