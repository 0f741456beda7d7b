// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspTree.h"
#include "archive/PolygonRecord.h"
#include "archive/TextArchive.h"
#include "brushes/Brush.h"
#include "platform/CFormat.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace keldo {

void CConstructiveBsp::Write(TextArchive& ar) const {
    // Every open rebuilds the world from the brushes, so its record keeps the six digits it
    // always had: exact numbers would only make the file longer.
    const bool sixDigits = std::exchange(ar.sixDigits, true);
    WriteNodes(ar);
    ar.sixDigits = sixDigits;
}

void CConstructiveBsp::WriteNodes(TextArchive& ar) const {
    ar.WriteLine("CConstructiveBsp1");
    if (!root) {
        ar.WriteInt("CoCount", 0);
        ar.WriteLine("End CConstructiveBsp");
        return;
    }
    // Depth first, back subtree before front, each subtree complete before its parent's next line.
    struct Frame {
        const BspNode* node;
        int stage;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const BspNode* n = f.node;
        if (f.stage == 0) {
            f.stage = 1;
            int k = 0;
            for (const BspNode* c = n; c; c = c->coplanar)
                ++k;
            ar.WriteInt("CoCount", k);
            for (const BspNode* c = n; c; c = c->coplanar) {
                WritePolygon(ar, c->poly, c->brush ? c->brush->NameHandle() : TextureName());
                ar.WriteInt("nValid", c->nValid);
                ar.WriteInt("nBid", c->nBid);
                ar.WriteInt("nPolNum", c->nPolNum);
            }
            ar.WriteInt("nB", n->back ? 1 : 0);
            if (n->back)
                stack.push_back({n->back, 0});
        } else if (f.stage == 1) {
            f.stage = 2;
            ar.WriteInt("nF", n->front ? 1 : 0);
            if (n->front)
                stack.push_back({n->front, 0});
        } else {
            stack.pop_back();
        }
    }
    ar.WriteLine("End CConstructiveBsp");
}

namespace {

// Owns a tree while it is read, so a failed read frees what was made so far.
struct TreeGuard {
    BspNode* root = nullptr;
    ~TreeGuard() { FreeSubtree(root); }
    BspNode* Release() { return std::exchange(root, nullptr); }
};

// Key lookups of the node records. No end line is active there, so a missing key is looked
// for up to the end of the file; remembering where each key was last looked for and found
// answers the next lookup from a later line without reading the same lines again, which keeps
// a damaged record of many nodes from being read in quadratic time.
class KeyFinder {
public:
    explicit KeyFinder(TextArchive& ar) : ar_(ar) {}

    bool Find(const std::string& key) {
        const size_t pos = ar_.Position();
        auto it = known_.find(key);
        if (it != known_.end() && pos >= it->second.from &&
            (it->second.at == kNone || pos <= it->second.at)) {
            if (it->second.at == kNone)
                return false;
            ar_.SetPosition(it->second.at);
            ar_.ReadLine();
            ar_.TrimLine();
            return true;
        }
        const bool found = ar_.FindKey(key);
        known_[key] = {pos, found ? ar_.Position() - 1 : kNone};
        return found;
    }

    int Int(const std::string& key, int fallback) {
        int value = fallback;
        if (Find(key) && ar_.ParseInt(value))
            return value;
        return fallback;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Known {
        size_t from; // the lookup started at this line
        size_t at;   // and found the key at this line (kNone: nowhere after it)
    };
    TextArchive& ar_;
    std::unordered_map<std::string, Known> known_;
};

// One polygon of a node record with its three value lines; a missing key keeps the default.
void ReadNodePolygon(TextArchive& ar, KeyFinder& keys, BspNode& node) {
    CKeldoPoly poly;
    ReadPolygon(ar, poly);
    node.SetPolygon(poly);
    node.nValid = keys.Int("nValid", node.nValid);
    node.nBid = keys.Int("nBid", node.nBid);
    node.nPolNum = keys.Int("nPolNum", node.nPolNum);
}

// Reads the node's own polygons: false when the record has no count or a count of 0.
bool ReadNodePolygons(TextArchive& ar, KeyFinder& keys, BspNode& node) {
    int k = 0;
    if (!keys.Find("CoCount") || !ar.ParseInt(k) || k == 0)
        return false;
    // Every polygon takes at least two lines ("CKeldoPoly" and its count): a larger count
    // than the rest of the file could hold is refused before anything is made.
    if (k < 0 || static_cast<size_t>(k) > ar.RemainingLines() / 2)
        ar.Fail("a \"CoCount\" the rest of the file can hold");
    ReadNodePolygon(ar, keys, node);
    BspNode* last = &node;
    for (int i = 1; i < k; ++i) {
        BspNode* c = CConstructiveBsp::NewNode();
        last->coplanar = c; // linked at once, so the guard frees it if the read fails
        last = c;
        ReadNodePolygon(ar, keys, *c);
    }
    return true;
}

} // namespace

void CConstructiveBsp::Read(TextArchive& ar) {
    Touch();
    Clear();
    const std::string enclosing = std::exchange(ar.endLine, "End CConstructiveBsp");
    const size_t start = ar.Position();
    const bool found = ar.FindKey("CConstructiveBsp1");
    // While node records are read no end line is active: lookups run on to the end of the file.
    ar.endLine.clear();
    if (!found) {
        ar.SetPosition(start);
        ar.endLine = enclosing;
        return;
    }
    try {
        TreeGuard tree;
        KeyFinder keys(ar);
        tree.root = NewNode();
        if (ReadNodePolygons(ar, keys, *tree.root)) {
            // Node records nest without limit: read them on an explicit stack.
            struct Frame {
                BspNode* node;
                int stage;
            };
            std::vector<Frame> stack{{tree.root, 0}};
            while (!stack.empty()) {
                Frame& f = stack.back();
                BspNode* n = f.node;
                if (f.stage == 2) {
                    stack.pop_back();
                    continue;
                }
                const bool back = f.stage == 0;
                ++f.stage;
                if (keys.Int(back ? "nB" : "nF", 0) == 0)
                    continue;
                BspNode* child = NewNode();
                (back ? n->back : n->front) = child;
                // A child without a valid record stays as a node without vertices.
                if (ReadNodePolygons(ar, keys, *child))
                    stack.push_back({child, 0});
            }
            root = tree.Release();
            newTracked_ = false;
        }
        // The line after the record, normally "End CConstructiveBsp". A damaged file may have
        // lost it: the next record's header is then left for its reader.
        const size_t after = ar.Position();
        while (ar.ReadLine())
            if (ar.TrimLine() > 0) {
                if (!StartsWithNoCase(ar.line, "End CConstructiveBsp"))
                    ar.SetPosition(after);
                break;
            }
    } catch (...) {
        ar.endLine = enclosing;
        throw;
    }
    ar.endLine = enclosing;
}

} // namespace keldo
