#include "csg/BspTree.h"
#include "document/PolygonRecord.h"
#include "document/TextArchive.h"

#include <utility>
#include <vector>

namespace keldo {

void CConstructiveBsp::Write(TextArchive& ar) const {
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
                WritePolygon(ar, c->poly);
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

// One polygon of a node record with its three value lines; a missing key keeps the default.
void ReadNodePolygon(TextArchive& ar, BspNode& node) {
    CKeldoPoly poly;
    ReadPolygon(ar, poly);
    node.SetPolygon(poly);
    int value = 0;
    if (ar.FindKey("nValid") && ar.ParseInt(value))
        node.nValid = value;
    if (ar.FindKey("nBid") && ar.ParseInt(value))
        node.nBid = value;
    if (ar.FindKey("nPolNum") && ar.ParseInt(value))
        node.nPolNum = value;
}

// Reads the node's own polygons: false when the record has no count or a count of 0.
bool ReadNodePolygons(TextArchive& ar, BspNode& node) {
    int k = 0;
    if (!ar.FindKey("CoCount") || !ar.ParseInt(k) || k == 0)
        return false;
    // Every polygon takes at least two lines ("CKeldoPoly" and its count): a larger count
    // than the rest of the file could hold is refused before anything is made.
    if (k < 0 || static_cast<size_t>(k) > ar.RemainingLines() / 2)
        ar.Fail("a \"CoCount\" the rest of the file can hold");
    ReadNodePolygon(ar, node);
    BspNode* last = &node;
    for (int i = 1; i < k; ++i) {
        BspNode* c = CConstructiveBsp::NewNode();
        last->coplanar = c; // linked at once, so the guard frees it if the read fails
        last = c;
        ReadNodePolygon(ar, *c);
    }
    return true;
}

bool ReadChildFlag(TextArchive& ar, const char* key) {
    int value = 0;
    return ar.FindKey(key) && ar.ParseInt(value) && value != 0;
}

} // namespace

void CConstructiveBsp::Read(TextArchive& ar) {
    Clear();
    const std::string enclosing = std::exchange(ar.endLine, "End CConstructiveBsp");
    const size_t start = ar.Position();
    const bool found = ar.FindHeader("CConstructiveBsp1");
    // While node records are read no end line is active: lookups run on to the end of the file.
    ar.endLine.clear();
    if (!found) {
        ar.SetPosition(start);
        ar.endLine = enclosing;
        return;
    }
    try {
        TreeGuard tree;
        tree.root = NewNode();
        if (ReadNodePolygons(ar, *tree.root)) {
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
                if (!ReadChildFlag(ar, back ? "nB" : "nF"))
                    continue;
                BspNode* child = NewNode();
                (back ? n->back : n->front) = child;
                // A child without a valid record stays as a node without vertices.
                if (ReadNodePolygons(ar, *child))
                    stack.push_back({child, 0});
            }
            root = tree.Release();
            newTracked_ = false;
        }
        // The line after the record, normally "End CConstructiveBsp".
        while (ar.ReadLine())
            if (ar.TrimLine() > 0)
                break;
    } catch (...) {
        ar.endLine = enclosing;
        throw;
    }
    ar.endLine = enclosing;
}

} // namespace keldo
