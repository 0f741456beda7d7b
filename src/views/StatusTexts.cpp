// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/StatusTexts.h"

#include "document/Document.h"
#include "geometry/QuakeAxes.h"
#include "geometry/ViewAxes.h"
#include "platform/CFormat.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace keldo {

namespace {

// A full turn is 8192 units, so 1024 units come out as 45 degrees.
constexpr double kDegreesPerUnit = 360.0 / 8192.0;

double SnapTo(double v, double step) {
    if (!(step > 0))
        return v;
    const double s = step * std::round(v / step);
    // Dividing by a tiny step can overflow to infinity, in which case the unrounded value is
    // shown.
    return std::isfinite(s) ? s : v;
}

std::string Triple(const Vector3& v, const char* between = " ") {
    return StatusNumber(v.x) + between + StatusNumber(v.y) + between + StatusNumber(v.z);
}

// A box of the world in Quake's axes: size, and the two corners.
struct QuakeBox {
    Vector3 min, max;
    bool empty = true;

    // Grows the box by one brush's bounds. Bounds inverted in x count as nothing and leave empty
    // as it was. The converted corners are used as min and max without sorting them again, so this
    // relies on ToQuakeAxes keeping the order along each axis.
    void Add(const Vector3& editorMin, const Vector3& editorMax) {
        if (editorMax.x < editorMin.x)
            return;
        const Vector3 a = ToQuakeAxes(editorMin), b = ToQuakeAxes(editorMax);
        // The first box replaces both corners, so whatever min and max held before does not enter
        // the union.
        if (empty) {
            min = a;
            max = b;
            empty = false;
            return;
        }
        min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
        max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
    }
    std::string Size() const { return "Size " + Triple(max - min, " x "); }
};

const char* ToolName(int mode) {
    switch (mode) {
    case cmd::kModeCamera:
        return "Camera";
    case cmd::kModeMoveRotate:
        return "Move/Rotate Brush";
    case cmd::kModeScale:
        return "Scale Brush";
    case cmd::kModeShear:
        return "Shear Brush";
    case cmd::kModeEntity:
        return "Move/Select Entity";
    case cmd::kModeSelectBox:
        return "Select/Deselect Box";
    case cmd::kModeSelectBrush:
        return "Select Brush";
    default:
        return "No tool";
    }
}

// The brush whose transform a drag shows: the current brush, or in group movement mode the
// first brush of the current group (they all carry the group's transform); null for none.
CKeldoBrush* DraggedBrush(CKELDODoc& doc) {
    if (!doc.groupMovementMode)
        return doc.currentBrush;
    const int g = doc.CurrentGroupOrNone();
    // A negative g stops the loop at once, so brushes that also carry a negative group number are
    // not matched.
    for (CKeldoBrush* b = doc.brushList; b && g >= 0; b = b->next)
        if (b->group == g)
            return b;
    return nullptr;
}

// The box of what a drag moves: the current brush, or every brush of the current group.
QuakeBox DraggedBox(CKELDODoc& doc) {
    QuakeBox box;
    if (!doc.groupMovementMode) {
        doc.currentBrush->UpdateWorld();
        box.Add(doc.currentBrush->boundsMin, doc.currentBrush->boundsMax);
        return box;
    }
    const int g = doc.CurrentGroupOrNone();
    for (CKeldoBrush* b = doc.brushList; b && g >= 0; b = b->next)
        if (b->group == g) {
            // The update comes before the bounds are read, as it does for the single brush above.
            b->UpdateWorld();
            box.Add(b->boundsMin, b->boundsMax);
        }
    return box;
}

std::string EntityText(const CKELDODoc& doc) {
    if (doc.currentEntity < 0 || doc.currentEntity >= static_cast<int>(doc.entities.size()))
        return "No entity";
    const CEntity& e = doc.entities[doc.currentEntity];
    const std::string name = e.GetClassname().empty() ? "Entity" : e.GetClassname();
    // Only point entities get a position; the others are shown by name alone.
    if (e.eStyle != ENTITY_POINT)
        return name;
    return name + " at " + Triple(ToQuakeAxes(e.dragOrigin));
}

} // namespace

// Values within 0.005 of a whole number are written as that number, so 127.998 gives "128";
// 12.3456 gives "12.35" and 0.5 gives "0.5".
std::string StatusNumber(double v) {
    // Infinities and NaN must leave here, because converting them to an integer below would be
    // undefined.
    if (!std::isfinite(v))
        return FormatG(v);
    const double whole = std::round(v);
    if (std::fabs(v - whole) < 0.005)
        return FormatInt(static_cast<long long>(whole) + 0); // never "-0"
    // Rounding to hundredths first means the cut below drops only zeros instead of truncating the
    // value. The cut keeps the point and two digits, so it needs FormatFixed to write at least two
    // decimals.
    std::string s = FormatFixed(std::round(v * 100) / 100);
    // Two decimals at most, without trailing zeros.
    s.erase(s.find('.') + 3);
    while (s.back() == '0')
        s.pop_back();
    return s;
}

std::string CursorText(int viewType, const Vector3& world, double snap) {
    ScreenAxes axes;
    if (!PlanScreenAxes(viewType, axes))
        return {};
    // Snapping is applied to the world component before it is formatted; a snap of 0 shows it
    // unrounded.
    auto one = [&](int axis) {
        return std::string(1, QuakeAxisName(axis)) + " " + StatusNumber(SnapTo(Component(world, axis), snap));
    };
    return one(axes.right) + "  " + one(axes.up);
}

std::string CameraText(const Vector3& eye) {
    return "Camera " + Triple(ToQuakeAxes(eye));
}

std::string EditingText(const CKELDODoc& doc) {
    const int placed = doc.CountBrushes();
    const CKeldoBrush* b = doc.currentBrush;
    // The scratch brush is not one of the placed brushes, so it reads as a new brush, just like
    // having no current brush.
    if (!b || b == &doc.scratchBrush) {
        return "New brush (" + FormatInt(placed) + " placed)";
    }
    // The number shown is the brush's position in brushList, counted from 1, so it changes when
    // the list order does.
    int index = 1;
    for (const CKeldoBrush* p = doc.brushList; p && p != b; p = p->next)
        ++index;
    std::string text = "Brush " + FormatInt(index) + " of " + FormatInt(placed) + ", " +
                       (b->operation == BRUSH_SUBTRACT ? "subtractive" : "additive");
    if (b->IsWater())
        text += ", water";
    // A negative index means the brush has no entity; the group test below works the same way.
    if (const int e = doc.EntityOf(*b); e >= 0)
        text += ", entity " + doc.entities[e].GetClassname();
    if (const int g = doc.GroupOf(*b); g >= 0)
        text += ", group " + doc.groups[g].gName;
    return text;
}

std::string ToolText(int mode, int axisMask, bool groupMovement) {
    std::string text = ToolName(mode);
    // The axes as the Axis menu and its keys name them.
    std::string free, locked;
    for (const auto& [bit, name] : {std::pair{kAxisX, 'X'}, std::pair{kAxisY, 'Y'}, std::pair{kAxisZ, 'Z'}}) {
        // A set bit in axisMask means the axis is free. With X and Z set the text becomes ", axes
        // X Z (Y locked)"; with no bit set it is ", every axis locked", without the bracketed
        // part.
        std::string& list = (axisMask & bit) ? free : locked;
        if (!list.empty())
            list += ' ';
        list += name;
    }
    text += free.empty() ? ", every axis locked" : ", axes " + free;
    if (!free.empty() && !locked.empty())
        text += " (" + locked + " locked)";
    if (groupMovement)
        text += ", group movement";
    return text;
}

std::string GeometryText(CKELDODoc& doc, bool dragging) {
    // The entity tool is answered before any brush is looked at, and its text is the same idle or
    // dragging.
    if (doc.mode == cmd::kModeEntity)
        return EntityText(doc);
    const QuakeBox box = DraggedBox(doc);
    CKeldoBrush* brush = DraggedBrush(doc);
    if (box.empty || !brush)
        return doc.groupMovementMode ? "No group to move" : "Empty brush";
    const std::string bounds = box.Size() + "  Bounds " + Triple(box.min) + " to " + Triple(box.max);
    if (!dragging)
        return bounds;
    // Selects which of the brush's transforms is read below, matching the brush that DraggedBrush
    // chose.
    const int set = doc.groupMovementMode ? GROUP_TRANSFORM : OWN_TRANSFORM;
    switch (doc.mode) {
    case cmd::kModeMoveRotate:
        if (doc.rotating) {
            // The angles the drag shows, which are the ones its end commits.
            const Vector3 r = brush->RotateEndValue(doc.RotationStepSize(), set);
            return "Yaw " + StatusNumber(r.x * kDegreesPerUnit) + "\u00b0  Pitch " +
                   StatusNumber(r.y * kDegreesPerUnit) + "\u00b0  Roll " + StatusNumber(r.z * kDegreesPerUnit) +
                   "\u00b0";
        }
        // A move that is not a rotation shows the same size and position as a scale.
        [[fallthrough]];
    case cmd::kModeScale: {
        // A brush is placed by its origin, a group by its centre.
        const Vector3 at = doc.groupMovementMode ? (box.min + box.max) * 0.5 : ToQuakeAxes(brush->WorldOrigin());
        return box.Size() + "  Position " + Triple(at);
    }
    case cmd::kModeShear:
        return "Shear " + Triple(brush->shear[set]) + "  " + box.Size();
    // A drag with any other tool keeps the idle text.
    default:
        return bounds;
    }
}

} // namespace keldo
