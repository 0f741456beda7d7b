#include "csg/BspTree.h"
#include "csg/CsgGeometry.h"

#include <cmath>
#include <vector>

namespace keldo {

BspNode* CConstructiveBsp::ChooseSplitter(BspNode* list) {
    if (!list)
        return nullptr;
    // Every counted polygon with the entry it belongs to and a bounding sphere, so that most
    // polygons are seen to lie on one side of a candidate without looking at their vertices.
    struct Counted {
        const BspNode* node;
        size_t entry;
        Vector3 centre;
        double radius;
    };
    std::vector<BspNode*> entries;
    std::vector<Counted> counted;
    for (BspNode* e = list; e; e = e->next) {
        const size_t index = entries.size();
        entries.push_back(e);
        for (BspNode* c = e; c; c = c->coplanar) {
            if (!c->nValid)
                continue;
            const Vector3 centre = Centroid(c->poly);
            double radius = 0;
            for (int i = 0; i < c->poly.vertexCount; ++i)
                radius = std::max(radius, Length(c->poly.vertices[i] - centre));
            counted.push_back({c, index, centre, c->poly.vertexCount > 0 ? radius : -1.0});
        }
    }

    long long best = 5555555;
    BspNode* chosen = nullptr;
    for (size_t ci = 0; ci < entries.size() && best > 0; ++ci) {
        const Plane& plane = entries[ci]->plane;
        long long score = 0;
        for (const Counted& c : counted) {
            if (c.entry == ci)
                continue;
            if (c.radius >= 0 && std::fabs(plane.Distance(c.centre)) > c.radius + PLANE_EPSILON + 1e-9)
                continue; // wholly on one side
            if (ClassifyPolygon(plane, c.node->poly) == POLY_SPANNING) {
                score += 100;
                if (score >= best)
                    break; // cannot win any more
            }
        }
        if (score < best) {
            best = score;
            chosen = entries[ci];
        }
    }
    return chosen ? chosen : list;
}

void CConstructiveBsp::Partition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
                                 Progress* progress) {
    if (progress)
        progress->Step();
    frontList = backList = nullptr;
    BspNode* frontTail = nullptr;
    BspNode* backTail = nullptr;
    auto append = [](BspNode*& head, BspNode*& tail, BspNode* n) {
        n->next = nullptr;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
    };
    const Plane plane = splitter->plane;
    for (BspNode* e = list; e;) {
        BspNode* nextEntry = e->next;
        for (BspNode* c = e; c;) {
            BspNode* nextInChain = c->coplanar;
            c->coplanar = nullptr;
            c->next = nullptr;
            if (c != splitter) {
                const int cls = ClassifyPolygon(plane, c->poly);
                if (cls == POLY_FRONT || cls == POLY_COPLANAR_SAME) {
                    append(frontList, frontTail, c);
                } else if (cls == POLY_BACK || cls == POLY_COPLANAR_OPPOSITE) {
                    append(backList, backTail, c);
                } else {
                    BspNode* b = NewNode();
                    CKeldoPoly backPart;
                    SplitPolygon(plane, c->poly, backPart);
                    SetFragment(*b, backPart, c->plane);
                    b->nBid = c->nBid;
                    b->nPolNum = c->nPolNum;
                    b->brush = c->brush;
                    b->texSetup = c->texSetup;
                    b->nValid = 1;
                    b->flipped = 0;
                    append(frontList, frontTail, c);
                    append(backList, backTail, b);
                }
            }
            c = nextInChain;
        }
        e = nextEntry;
    }
}

void CConstructiveBsp::BuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress) {
    // The front side of every node is built completely before its back side, as a recursive
    // build would, but on an explicit stack: trees built this way can be very deep.
    struct Frame {
        BspNode* node;
        BspNode* front;
        BspNode* back;
        int stage;
    };
    std::vector<Frame> stack{{node, frontList, backList, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.stage == 2) {
            stack.pop_back();
            continue;
        }
        const bool front = f.stage == 0;
        ++f.stage;
        BspNode* list = front ? f.front : f.back;
        if (!list)
            continue;
        BspNode* parent = f.node;
        BspNode* splitter = ChooseSplitter(list);
        (front ? parent->front : parent->back) = splitter;
        BspNode* subFront = nullptr;
        BspNode* subBack = nullptr;
        Partition(splitter, list, subFront, subBack, progress);
        stack.push_back({splitter, subFront, subBack, 0});
    }
}

} // namespace keldo
