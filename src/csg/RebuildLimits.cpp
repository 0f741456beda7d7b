// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/RebuildLimits.h"

#include "brushes/Brush.h"
#include "csg/BspTree.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace keldo {

namespace {

// Counts live BSP nodes against a limit and words the errors for brushes that would pass it. The
// count is shared by the whole process, while the limit belongs to each thread. A NodeLimit lowers
// or lifts its thread's limit and its destructor puts the former one back, so nested ones must end
// in reverse order, as scoped locals do. OwnTreeLimit derives its limit from one brush's polygon
// count.
int PlaceInList(const CKeldoBrush& brush) {
    int index = 0;
    for (const CKeldoBrush* b = brush.prev; b; b = b->prev)
        ++index;
    return index;
}

std::atomic<size_t> liveNodes{0};
thread_local size_t nodeLimit = SIZE_MAX;

} // namespace

BrushError::BrushError(int index, const std::string& name, const std::string& reason)
    : std::runtime_error("brush " + std::to_string(index) + " \"" + name + "\": " + reason), index_(index),
      name_(name), reason_(reason) {}

BrushError::BrushError(const CKeldoBrush& brush, const std::string& reason)
    : BrushError(PlaceInList(brush), brush.name, reason) {}

NodeLimit::NodeLimit(size_t total) : saved_(nodeLimit) {
    // A nested limit can only tighten: asking for 500 inside a limit of 200 leaves 200 in force.
    if (total < nodeLimit)
        nodeLimit = total;
}

NodeLimit::NodeLimit(Lifted) : saved_(nodeLimit) {
    nodeLimit = SIZE_MAX;
}

NodeLimit::~NodeLimit() {
    nodeLimit = saved_;
}

size_t NodeLimit::Live() {
    return liveNodes.load(std::memory_order_relaxed);
}

size_t NodeLimit::Current() {
    return nodeLimit;
}

void NodeLimit::Take(size_t count) {
    const size_t live = liveNodes.load(std::memory_order_relaxed);
    // The first test keeps the subtraction from wrapping when more nodes are alive than a newly
    // lowered limit allows. With a limit of 100 and 98 alive, 2 more pass and 3 throw, before
    // anything is counted.
    if (live > nodeLimit || count > nodeLimit - live)
        throw NodeLimitReached();
    liveNodes.fetch_add(count, std::memory_order_relaxed);
}

void NodeLimit::Give(size_t count) {
    liveNodes.fetch_sub(count, std::memory_order_relaxed);
}

namespace {

size_t OwnTreeNodes(const CKeldoBrush& brush) {
    return NodeLimit::Live() + kNodesPerPolygon * static_cast<size_t>(std::max(brush.polyCount, 0)) +
           kNodeAllowance;
}

} // namespace

// perPolygon_ is declared before limit_, so it is compared with the enclosing limit. Once limit_
// exists, Current() already includes this one.
OwnTreeLimit::OwnTreeLimit(const CKeldoBrush& brush)
    : brush_(brush), perPolygon_(OwnTreeNodes(brush) < NodeLimit::Current()), limit_(OwnTreeNodes(brush)) {}

BrushError OwnTreeLimit::Error() const {
    return BrushError(brush_, perPolygon_ ? PerPolygonReason() : BudgetReason());
}

std::string PerPolygonReason() {
    return "its BSP tree would need more than " + std::to_string(kNodesPerPolygon) + " nodes per polygon";
}

size_t BudgetNodes() {
    const uint64_t nodes = Globals().bspMemoryBudget / sizeof(BspNode);
    return nodes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(nodes);
}

std::string BudgetReason() {
    return "the BSP trees would need more than the " + Megabytes(Globals().bspMemoryBudget) +
           " BSP memory budget";
}

bool FormsClosedSolid(const CKeldoBrush& brush) {
    Vector3 sum;
    double total = 0;
    const int count = std::min<int>(brush.polyCount, static_cast<int>(brush.worldPolys.size()));
    for (int i = 0; i < count; ++i) {
        const CKeldoPoly& p = brush.worldPolys[i];
        if (!UsablePolygon(p))
            continue;
        Vector3 area; // twice the area vector (Newell)
        for (int k = 0; k < p.vertexCount; ++k)
            area = area + Cross(p.vertices[k], p.vertices[(k + 1) % p.vertexCount]);
        // For a unit cube opposite faces cancel, leaving 0 against a total of 12; without its top
        // the sum has length 2 against 10, far over the tolerance.
        sum = sum + area;
        total += Length(area);
    }
    // Rounding to six digits in the file and capped split parts leave far less than this.
    return Length(sum) <= 1e-3 * total;
}

} // namespace keldo
