// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/Entity.h"

#include "archive/TextArchive.h"
#include "geometry/ViewAxes.h"
#include "geometry/Saturate.h"
#include "platform/CFormat.h"
#include "platform/InputState.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace keldo {

namespace {

// Holds an entity's key/value pairs together with the position the editor works with, and keeps
// the two in step. ReadOrigin and ImportOrigin turn the "origin" text into eOrigin; a drag moves
// dragOrigin through MoveDrag, and MoveEnd commits it to eOrigin and back to the text. Export goes
// through WriteMapPairs, which derives the origin from eOrigin, while Write and Read store the
// whole record in the editor's own archive. Editor axes are used throughout, with the second and
// third numbers swapped at the .map boundary.
std::string OriginText(int a, int b, int c) {
    return FormatInt(a) + " " + FormatInt(b) + " " + FormatInt(c);
}

// An origin in editor axes as a .map file writes it: whole units, Quake's z is the editor's y.
std::string WholeMapOrigin(const Vector3& o) {
    return OriginText(SaturateInt(o.x), SaturateInt(o.z), SaturateInt(o.y));
}

// Rounds to the nearest multiple of step, halves going up: with step 16, 24 becomes 32 and -24
// becomes -16. The step must not be zero.
double Snap(double v, double step) {
    return step * std::floor(v / step + 0.5);
}

} // namespace

// GetValue and SetValue stop at the first match, so where both entities have a key, the pair
// already here wins over the appended one. The other entity must be a different object, as its
// pair count is read anew on each pass.
void CEntity::CopyFrom(const CEntity& other) {
    eStyle = other.eStyle;
    eFlags = other.eFlags;
    eGroup = other.eGroup;
    eOrigin = other.eOrigin;
    dragOrigin = other.dragOrigin;
    mapOrigin = other.mapOrigin;
    for (int i = 0; i < other.PairCount(); ++i)
        AddPair(other.keys[i], other.values[i]);
}

void CEntity::AddPair(std::string key, std::string value) {
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
}

// An index outside the list is ignored, including the -1 that CEntityDialog::currentPair starts
// with. Both vectors lose the same position, which keeps values[i] paired with keys[i].
void CEntity::RemovePair(int i) {
    if (i < 0 || i >= PairCount())
        return;
    keys.erase(keys.begin() + i);
    values.erase(values.begin() + i);
}

// An absent key and a key with an empty value both give an empty string, so callers cannot tell
// them apart.
std::string CEntity::GetValue(std::string_view name) const {
    for (int i = 0; i < PairCount(); ++i)
        if (EqualsNoCase(keys[i], name))
            return values[i];
    return {};
}

void CEntity::SetValue(std::string_view name, const std::string& text) {
    for (int i = 0; i < PairCount(); ++i)
        if (EqualsNoCase(keys[i], name)) {
            values[i] = text;
            return;
        }
}

// Without origin text only the style changes, and eOrigin keeps its last position. With text,
// dragOrigin is reset too, so the next drag starts from the new place.
void CEntity::ReadOrigin() {
    const std::string t = GetValue("origin");
    if (t.empty()) {
        eStyle = ENTITY_NO_ORIGIN;
        return;
    }
    eStyle = ENTITY_POINT;
    // Components the text does not give keep their old values.
    int v[3] = {SaturateInt(eOrigin.x), SaturateInt(eOrigin.y), SaturateInt(eOrigin.z)};
    ScanInts(t, v, 3);
    eOrigin = {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])};
    dragOrigin = eOrigin;
}

void CEntity::ImportOrigin() {
    const std::string t = GetValue("origin");
    if (t.empty()) {
        eStyle = ENTITY_NO_ORIGIN;
        return;
    }
    eStyle = ENTITY_POINT;
    // The old position is laid out in the text's order, x z y, so a component the text omits falls
    // back to its own axis after the swap below.
    int v[3] = {SaturateInt(eOrigin.x), SaturateInt(eOrigin.z), SaturateInt(eOrigin.y)};
    ScanInts(t, v, 3);
    // Quake's z is the editor's y.
    eOrigin = {static_cast<double>(v[0]), static_cast<double>(v[2]), static_cast<double>(v[1])};
    dragOrigin = eOrigin;
    // From here on the key is in editor axes, as ReadOrigin expects: an imported "0 64 24" gives
    // eOrigin (0, 24, 64) and the text "0 24 64". A second import of the same entity would swap
    // the numbers again.
    SetValue("origin", OriginText(SaturateInt(eOrigin.x), SaturateInt(eOrigin.y), SaturateInt(eOrigin.z)));
}

double CEntity::PlaneDistance(const Vector3& p) const {
    return PlaneDistance(p, 0);
}

double CEntity::PlaneDistance(const Vector3& p, int viewType) const {
    if (eStyle != ENTITY_POINT)
        return 100000.0;
    // Depth along the view is left out: points 3 and 4 units apart on the view's two axes are 5
    // apart, however far they lie in the third.
    const PlanAxes axes = AxesForView(viewType, p);
    const double d1 = Component(p, axes.first) - Component(eOrigin, axes.first);
    const double d2 = Component(p, axes.second) - Component(eOrigin, axes.second);
    return std::sqrt(d1 * d1 + d2 * d2);
}

bool CEntity::InBox(const Vector3& a, const Vector3& b) const {
    return InBox(a, b, 0);
}

bool CEntity::InBox(const Vector3& a, const Vector3& b, int viewType) const {
    PlanAxes axes{};
    Vector3 p = eOrigin;
    if (viewType == cmd::kViewTop || viewType == cmd::kViewSide || viewType == cmd::kViewFront) {
        axes = AxesForView(viewType, p);
    } else {
        // Without a view the origin inherits the box's zero coordinates and those choose the axes.
        if (a.x == 0.0)
            p.x = 0.0;
        if (a.y == 0.0)
            p.y = 0.0;
        if (a.z == 0.0)
            p.z = 0.0;
        axes = AxesFromZeros(p);
    }
    // Only the two axes of the view are tested. The corner a must hold the lower values, because a
    // reversed range contains no point.
    for (int axis : {axes.first, axes.second}) {
        const double v = Component(p, axis);
        if (v < Component(a, axis) || v > Component(b, axis))
            return false;
    }
    return true;
}

// Moves only dragOrigin, leaving eOrigin as the starting point that MoveEnd compares against.
void CEntity::MoveDrag(double dx, double dy, double dz) {
    if (eStyle != ENTITY_POINT)
        return;
    const int mask = Globals().activeAxisMask;
    if (mask & kAxisX)
        dragOrigin.x -= dx;
    if (mask & kAxisY)
        dragOrigin.y -= dy;
    if (mask & kAxisZ)
        dragOrigin.z -= dz;
    // Truncation goes towards zero and covers all three components, including those the mask left
    // alone: 9.5 becomes 9 and -9.5 becomes -9.
    dragOrigin = {std::trunc(dragOrigin.x), std::trunc(dragOrigin.y), std::trunc(dragOrigin.z)};
}

void CEntity::MoveEnd(double step) {
    const int mask = Globals().activeAxisMask;
    if (mask & kAxisX)
        dragOrigin.x = Snap(dragOrigin.x, step);
    if (mask & kAxisY)
        dragOrigin.y = Snap(dragOrigin.y, step);
    if (mask & kAxisZ)
        dragOrigin.z = Snap(dragOrigin.z, step);
    // The distances are compared after snapping, and ties favour z, then y, then x: a drag of (16,
    // 16, 8) moves only y.
    if (CurrentInput().IsShiftDown()) {
        const double dx = std::fabs(dragOrigin.x - eOrigin.x);
        const double dy = std::fabs(dragOrigin.y - eOrigin.y);
        const double dz = std::fabs(dragOrigin.z - eOrigin.z);
        if (dy >= dx) {
            if (dz >= dy)
                eOrigin.z = dragOrigin.z;
            else
                eOrigin.y = dragOrigin.y;
        } else if (dz >= dx) {
            eOrigin.z = dragOrigin.z;
        } else {
            eOrigin.x = dragOrigin.x;
        }
        // Drops the drag on the two axes that did not win, so both origins agree again.
        dragOrigin = eOrigin;
    } else {
        eOrigin = dragOrigin;
    }
    SetValue("origin", OriginText(SaturateInt(eOrigin.x), SaturateInt(eOrigin.y), SaturateInt(eOrigin.z)));
}

void CEntity::WriteMapPairs(std::string& out) const {
    out += "{\n";
    for (int i = 0; i < PairCount(); ++i) {
        out += '"';
        out += keys[i];
        out += "\"\t\"";
        if (EqualsNoCase(keys[i], "origin"))
            out += MapOriginText();
        else
            out += values[i];
        out += "\"\n";
    }
}

// A mapOrigin of "10.5 20 30.25" is returned unchanged while eOrigin is (10, 30, 20). Once the
// entity moves to (16, 30, 20) the text no longer fits, and the result is "16 20 30".
std::string CEntity::MapOriginText() const {
    double q[3];
    // Quake's z is the editor's y; the entity holds the text's numbers truncated.
    if (!mapOrigin.empty() && ScanDoubles(mapOrigin, q, 3) == 3 && SaturateInt(q[0]) == eOrigin.x &&
        SaturateInt(q[2]) == eOrigin.y && SaturateInt(q[1]) == eOrigin.z)
        return mapOrigin;
    return WholeMapOrigin(eOrigin);
}

void CEntity::Write(TextArchive& ar) const {
    ar.WriteKey("CEntity");
    ar.WriteInt("eStyle", eStyle);
    ar.WriteVector("eOrigin", eOrigin);
    ar.WriteInt("eFlags", eFlags);
    ar.WriteInt("eGroup", eGroup);
    ar.WriteInt("ePairCount", PairCount());
    for (int i = 0; i < PairCount(); ++i) {
        ar.WriteKeyKeepingEnd("K", keys[i]);
        ar.WriteKeyKeepingEnd("V", values[i]);
    }
    // Kept only while it says more than the whole-unit origin does.
    if (!mapOrigin.empty() && MapOriginText() == mapOrigin && mapOrigin != WholeMapOrigin(eOrigin))
        ar.WriteKey("eMapOrigin", mapOrigin);
    ar.WriteKey("End CEntity");
}

void CEntity::Read(TextArchive& ar) {
    if (!ar.FindKey("CEntity"))
        return;
    // The archive's end line is narrowed to this record while its fields are read, and the
    // enclosing one is put back at the end for the caller. Fields that are not found keep the
    // values the entity already had.
    const std::string enclosing = ar.endLine;
    ar.endLine = "End CEntity";
    if (ar.FindKey("eStyle"))
        ar.ParseInt(eStyle);
    if (ar.FindKey("eOrigin"))
        ar.ParseVector(eOrigin);
    if (ar.FindKey("eFlags"))
        ar.ParseInt(eFlags);
    if (ar.FindKey("eGroup"))
        ar.ParseInt(eGroup);
    int count = 0;
    if (ar.FindKey("ePairCount"))
        ar.ParseInt(count);
    // Each pair stands on two lines, so a count beyond what is left of the file is not believed.
    if (count < 0)
        count = 0;
    // With 40 lines left, a stated count of 500 is cut to 20.
    if (static_cast<size_t>(count) > ar.RemainingLines() / 2)
        count = static_cast<int>(ar.RemainingLines() / 2);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (ar.FindKey("K"))
            text = ar.TextValueKeepingEnd();
        // One push per pass for each vector, whether or not its line was found, so keys and values
        // always grow together.
        keys.push_back(text);
        if (ar.FindKey("V"))
            text = ar.TextValueKeepingEnd();
        values.push_back(text);
    }
    if (ar.FindKey("eMapOrigin"))
        mapOrigin = ar.TextValue();
    ar.FindKey("End CEntity");
    ar.endLine = enclosing;
}

// Turns "0 64 24.5" into "0 24.5 64", and a second call restores the order. A swapped value comes
// back with single spaces, whatever separated the numbers before.
std::string SwapOriginAxes(const std::string& value) {
    // The numbers' own text is kept, so nothing is rounded on the way.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        size_t end = i;
        while (end < value.size() && value[end] != ' ' && value[end] != '\t')
            ++end;
        if (end > i)
            words.push_back(value.substr(i, end - i));
        i = end;
    }
    double v = 0;
    if (words.size() != 3)
        return value;
    for (const std::string& w : words)
        if (ScanDoubles(w, &v, 1) != 1)
            return value;
    return words[0] + " " + words[2] + " " + words[1];
}

bool IsOriginKey(std::string_view key) {
    return EqualsNoCase(key, "origin");
}

// Selection is tested first, so an entity that is both selected and current is drawn cyan.
Colour EntityDrawColour(const CEntity& entity, bool isCurrent) {
    if (entity.IsSelected())
        return kCyan;
    return isCurrent ? kRed : entity.colour;
}

} // namespace keldo
