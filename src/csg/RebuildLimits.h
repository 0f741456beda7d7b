// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What a rebuild may take, and how it refuses a brush that would take more. A brush whose
// polygons do not enclose a solid, or whose tree splits without end, must never take the
// process down: the rebuild stops with a BrushError naming it and the world stays as it was.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace keldo {

class CKeldoBrush;

// A brush's own tree may hold this many nodes per polygon (and kNodeAllowance more, so that a
// small brush is never refused for a few splits). Every primitive and every imported convex
// brush takes one node per polygon; a few hundred random triangles take over a thousand.
inline constexpr size_t kNodesPerPolygon = 32;
inline constexpr size_t kNodeAllowance = 4096;

// A brush the CSG cannot take: "brush N "NAME": REASON", N its place in the brush list
// counted from 0 (the order of the file).
class BrushError : public std::runtime_error {
public:
    BrushError(int index, const std::string& name, const std::string& reason);
    // Names the brush by its place in the list it is linked into.
    BrushError(const CKeldoBrush& brush, const std::string& reason);

    int index() const { return index_; }
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    // The same error for the brush at another place (a copy about to be appended).
    BrushError At(int index) const { return BrushError(index, name_, reason_); }

private:
    int index_;
    std::string name_;
    std::string reason_;
};

// Thrown when a new node would pass the limit of the innermost NodeLimit alive. Rebuilds turn
// it into a BrushError naming the brush being applied.
class NodeLimitReached : public std::runtime_error {
public:
    NodeLimitReached() : std::runtime_error("the BSP node limit was reached") {}
};

// While alive, at most `total` BSP nodes may exist at once in the thread (an enclosing
// limit that is lower still holds). Nodes of every tree count, pool nodes included.
class NodeLimit {
public:
    explicit NodeLimit(size_t total);
    // Lifts every limit while alive: for work whose nodes may not be left half made.
    struct Lifted {};
    explicit NodeLimit(Lifted);
    ~NodeLimit();
    NodeLimit(const NodeLimit&) = delete;
    NodeLimit& operator=(const NodeLimit&) = delete;

    // The nodes alive now, and the lowest limit in force (SIZE_MAX when none is).
    static size_t Live();
    static size_t Current();
    // Counts nodes made or freed; throws NodeLimitReached when making `count` would pass the limit.
    static void Take(size_t count);
    static void Give(size_t count);

private:
    size_t saved_;
};

// The limit on a brush's own tree while it is built: kNodesPerPolygon nodes per polygon (and
// kNodeAllowance) beyond those alive now, unless an enclosing limit is lower.
class OwnTreeLimit {
public:
    explicit OwnTreeLimit(const CKeldoBrush& brush);
    // What to throw when the limit was reached: which of the two limits it was, for this brush.
    BrushError Error() const;

private:
    const CKeldoBrush& brush_;
    bool perPolygon_; // the own limit is the lower one
    NodeLimit limit_;
};

// "its BSP tree would need more than 32 nodes per polygon".
std::string PerPolygonReason();

// The nodes the BSP memory budget of the settings allows.
size_t BudgetNodes();
// "the BSP trees would need more than the N MB BSP memory budget".
std::string BudgetReason();

// Whether the polygons enclose space: over a closed surface the area vectors of the faces
// sum to zero, whatever T-junctions or rounding the vertices carry; an open sheet or a heap
// of loose triangles leaves a sum far from zero.
bool FormsClosedSolid(const CKeldoBrush& brush);

} // namespace keldo
