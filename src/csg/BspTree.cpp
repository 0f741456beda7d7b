#include "csg/BspTree.h"

#include "geometry/PolygonColour.h"

#include <vector>

namespace keldo {

void BspNode::SetPolygon(const CKeldoPoly& p) {
    poly = p;
    poly.colour = NextPolygonColour();
    plane = ComputePlane(poly);
}

CConstructiveBsp::CConstructiveBsp() = default;

CConstructiveBsp::~CConstructiveBsp() { Clear(); }

BspNode* CConstructiveBsp::NewNode() { return new BspNode(); }

void CConstructiveBsp::FreeNode(BspNode* node) { delete node; }

void FreeSubtree(BspNode* node) {
    std::vector<BspNode*> stack;
    if (node)
        stack.push_back(node);
    while (!stack.empty()) {
        BspNode* n = stack.back();
        stack.pop_back();
        if (n->front)
            stack.push_back(n->front);
        if (n->back)
            stack.push_back(n->back);
        BspNode* c = n->coplanar;
        while (c) {
            BspNode* following = c->coplanar;
            delete c;
            c = following;
        }
        delete n;
    }
}

void CConstructiveBsp::Clear() {
    FreeSubtree(root);
    root = nullptr;
    nodeCount = coplanarCount = insertedCount = splitCount = totalCount = 0;
}

} // namespace keldo
