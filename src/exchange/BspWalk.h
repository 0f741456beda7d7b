// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspTree.h"

#include <vector>

namespace keldo {

// Calls visit(node) on every node of the tree in post-order: back subtree, front subtree,
// then the node. Without recursion: world trees can be deep.
template <class Visit> void ForEachNodePostOrder(const BspNode* root, Visit visit) {
    struct Item {
        const BspNode* node;
        bool expanded;
    };
    std::vector<Item> stack;
    if (root)
        stack.push_back({root, false});
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (item.expanded) {
            visit(*item.node);
            continue;
        }
        stack.push_back({item.node, true});
        if (item.node->front)
            stack.push_back({item.node->front, false});
        if (item.node->back)
            stack.push_back({item.node->back, false});
    }
}

} // namespace keldo
