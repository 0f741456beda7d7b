// SPDX-License-Identifier: GPL-2.0-or-later
// The tree builder: partitions of indexed lists, and the build order of one thread.
#include "csg/BspTreeBuilder.h"

namespace keldo::bsp_build {

namespace {

// Cuts a spanning polygon's node in two along the plane: the node keeps the front part, and a
// new node of the same face holds the back part.
BspNode* SplitOffBack(const Plane& plane, BspNode* c) {
    BspNode* b = CConstructiveBsp::NewNode();
    CKeldoPoly backPart;
    SplitPolygon(plane, c->poly, backPart);
    SetFragment(*b, backPart, c->plane);
    b->nBid = c->nBid;
    b->nPolNum = c->nPolNum;
    b->brush = c->brush;
    b->texSetup = c->texSetup;
    b->nValid = 1;
    b->flipped = 0;
    return b;
}

} // namespace

void PartitionNodes(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList) {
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
                    BspNode* b = SplitOffBack(plane, c);
                    append(frontList, frontTail, c);
                    append(backList, backTail, b);
                }
            }
            c = nextInChain;
        }
        e = nextEntry;
    }
}

int TreeBuilder::Classify(uint32_t id, const Plane& plane, int axis, double k) const {
    const Item& item = store_.items[id];
    if (item.kind == kCounted) {
        if (axis >= 0) {
            const double lo = k * store_.Lo(id, axis) + plane.d, hi = k * store_.Hi(id, axis) + plane.d;
            const bool front = std::max(lo, hi) > PLANE_EPSILON, back = std::min(lo, hi) < -PLANE_EPSILON;
            if (front != back)
                return front ? POLY_FRONT : POLY_BACK;
            if (front)
                return POLY_SPANNING;
        } else if (FinitePlane(plane)) {
            Box box;
            box.min = {store_.Lo(id, 0), store_.Lo(id, 1), store_.Lo(id, 2)};
            box.max = {store_.Hi(id, 0), store_.Hi(id, 1), store_.Hi(id, 2)};
            double lo, hi;
            BoxDistances(plane, box, lo, hi);
            if (lo > PLANE_EPSILON + kTouchSlack)
                return POLY_FRONT;
            if (hi < -PLANE_EPSILON - kTouchSlack)
                return POLY_BACK;
        }
    }
    return ClassifyPolygon(plane, item.node->poly);
}

void TreeBuilder::Split(BspNode* splitter, ListIndex& list, ListIndex& front, ListIndex& back) {
    if (progress_)
        progress_->Step();
    // The lists are not linked through next while they are built: every polygon ends as a
    // node, whose next Partition leaves empty when it takes the node as splitter.
    splitter->next = nullptr;
    const Plane plane = splitter->plane;
    double k = 0;
    const int axis = AxisOf(plane, k);
    std::vector<uint8_t>& side = store_.side;
    // The polygons that stay whole keep their places; split ones are filed anew below.
    std::vector<uint32_t> newFront, newBack;
    uint32_t splitterId = 0;
    front.entries.reserve(list.entries.size());
    for (uint32_t id : list.entries) {
        BspNode* c = store_.items[id].node;
        side[id] = 0;
        if (c == splitter) {
            splitterId = id;
            continue;
        }
        const int cls = Classify(id, plane, axis, k);
        if (cls == POLY_FRONT || cls == POLY_COPLANAR_SAME) {
            front.entries.push_back(id);
            side[id] = 1;
        } else if (cls == POLY_BACK || cls == POLY_COPLANAR_OPPOSITE) {
            back.entries.push_back(id);
            side[id] = 2;
        } else {
            BspNode* b = SplitOffBack(plane, c);
            newFront.push_back(store_.Add(c));
            newBack.push_back(store_.Add(b));
            front.entries.push_back(newFront.back());
            back.entries.push_back(newBack.back());
        }
    }
    for (uint32_t id : list.entries)
        if (store_.items[id].kind == kEmpty && side[id] != 0)
            ++(side[id] == 1 ? front.empty : back.empty);
    if (newFront.empty() && (front.entries.empty() || back.entries.empty())) {
        // Everything on one side: that side's orders are the list's without the splitter.
        ListIndex& to = front.entries.empty() ? back : front;
        // The candidates' scores lose the splitter, and nothing else changes.
        to.known.reserve(to.entries.size());
        for (size_t e = 0; e < list.entries.size(); ++e) {
            if (list.entries[e] == splitterId)
                continue;
            ListIndex::Known known = e < list.known.size() ? list.known[e] : ListIndex::Known{};
            if (known.spans >= 0)
                known.spans -= CountsAgainst(store_, splitterId, store_.items[list.entries[e]]);
            to.known.push_back(known);
        }
        to.along = std::move(list.along);
        to.odd = std::move(list.odd);
        to.gone = std::move(list.gone);
        const Item& s = store_.items[splitterId];
        if (s.kind == kCounted)
            to.gone.push_back(splitterId);
        else if (s.kind == kOdd)
            to.odd.erase(std::find(to.odd.begin(), to.odd.end(), splitterId));
        if (to.gone.size() > kMaxGone) {
            // Gone polygons are on neither side.
            auto drop = [&side](std::vector<Filed>& order) {
                order.erase(std::remove_if(order.begin(), order.end(),
                                           [&side](const Filed& f) { return side[f.id] == 0; }),
                            order.end());
            };
            for (int d = 0; d < store_.Directions(); ++d) {
                ListIndex::Along& a = to.along[static_cast<size_t>(d)];
                drop(a.byLo);
                drop(a.byHi);
                drop(a.flat);
                drop(a.thin);
            }
            to.gone.clear();
        }
        list = ListIndex();
        return;
    }
    // Filtering keeps the order of the extents.
    auto filter = [&side](const auto& from, auto& toFront, auto& toBack) {
        for (const auto& f : from) {
            const uint8_t to = side[Id(f)];
            if (to == 1)
                toFront.push_back(f);
            else if (to == 2)
                toBack.push_back(f);
        }
    };
    for (int d = 0; d < store_.Directions(); ++d) {
        const ListIndex::Along& from = list.along[static_cast<size_t>(d)];
        ListIndex::Along& toFront = front.along[static_cast<size_t>(d)];
        ListIndex::Along& toBack = back.along[static_cast<size_t>(d)];
        toFront.byLo.reserve(front.entries.size());
        toFront.byHi.reserve(front.entries.size());
        toBack.byLo.reserve(back.entries.size());
        toBack.byHi.reserve(back.entries.size());
        filter(from.byLo, toFront.byLo, toBack.byLo);
        filter(from.byHi, toFront.byHi, toBack.byHi);
        filter(from.flat, toFront.flat, toBack.flat);
        filter(from.thin, toFront.thin, toBack.thin);
    }
    filter(list.odd, front.odd, back.odd);
    list = ListIndex();
    for (auto [pieces, to] : {std::pair{&newFront, &front}, std::pair{&newBack, &back}}) {
        if (pieces->empty())
            continue;
        const ListIndex::Sizes from = to->SizesNow();
        for (uint32_t id : *pieces)
            to->File(store_, id);
        to->Order(store_, from);
    }
}

void TreeBuilder::Run(BspNode* node, BspNode* frontList, BspNode* backList) {
    // The front side of every node is built completely before its back side, as a recursive
    // build would, but on an explicit stack: trees built this way can be very deep.
    struct Frame {
        BspNode* node;
        ListIndex front;
        ListIndex back;
        int stage;
    };
    if (!haveDirections_)
        FindDirections(frontList, backList);
    std::vector<Frame> stack;
    stack.push_back({node, Index(frontList), Index(backList), 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.stage == 2) {
            stack.pop_back();
            continue;
        }
        const bool toFront = f.stage == 0;
        ++f.stage;
        ListIndex list = std::move(toFront ? f.front : f.back);
        if (list.entries.empty())
            continue;
        if (defer_ && list.entries.size() <= deferLength_) {
            defer_(f.node, toFront, list.chained ? list.head : Link(list), list.entries.size());
            continue;
        }
        // Shorter lists are chosen for faster on this thread than the pool's threads are woken.
        constexpr size_t kParallelChoice = 512;
        BspNode* splitter = pool_ && list.entries.size() >= kParallelChoice
                                ? bsp_build::ChooseOn(*pool_, marks_, store_, list)
                                : Choose(store_, list);
        (toFront ? f.node->front : f.node->back) = splitter;
        ListIndex subFront, subBack;
        if (list.chained) {
            // Chains are undone by the partition; the lists it gives are indexed afresh.
            BspNode* frontHead = nullptr;
            BspNode* backHead = nullptr;
            if (progress_)
                progress_->Step();
            PartitionNodes(splitter, list.head, frontHead, backHead);
            subFront = Index(frontHead);
            subBack = Index(backHead);
        } else {
            Split(splitter, list, subFront, subBack);
        }
        stack.push_back({splitter, std::move(subFront), std::move(subBack), 0});
    }
}

BspNode* TreeBuilder::Link(const ListIndex& list) const {
    BspNode* head = nullptr;
    BspNode* tail = nullptr;
    for (uint32_t id : list.entries) {
        BspNode* n = store_.items[id].node;
        n->next = nullptr;
        (tail ? tail->next : head) = n;
        tail = n;
    }
    return head;
}

} // namespace keldo::bsp_build
