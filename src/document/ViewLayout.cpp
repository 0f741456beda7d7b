// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ViewLayout.h"

#include "archive/TextArchive.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cmath>

namespace keldo {

namespace {

// A level holds no more windows than anyone could use.
constexpr int kMaxSavedViews = 64;
constexpr double kMaxGrid = 65536.0;
constexpr double kMinZoom = 0.001, kMaxZoom = 64.0;
constexpr double kMaxCoordinate = 1.0e7;

// Every value between the two ids passes, so the view ids must stay contiguous, with these two at
// the ends.
bool IsViewType(int t) {
    return t >= cmd::kView3dWireframe && t <= cmd::kViewTexture;
}

// Besides NaN and infinity this refuses large values: a component of exactly 1.0e7 already fails.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) < kMaxCoordinate &&
           std::fabs(v.y) < kMaxCoordinate && std::fabs(v.z) < kMaxCoordinate;
}

// The value of a key of the record, when the record has it and it reads.
template <class T> bool ReadInt(TextArchive& ar, const char* key, T& out) {
    int v = 0;
    if (!ar.FindKey(key) || !ar.ParseInt(v))
        return false;
    out = v;
    return true;
}

// Reads each field on its own, so a missing or unusable one keeps its default and the rest still
// count. The caller first sets endLine to this view's end line.
SavedView ReadView(TextArchive& ar) {
    SavedView v;
    const SavedView defaults;
    if (int t = 0; ReadInt(ar, "vType", t) && IsViewType(t))
        v.viewType = t;
    // The parse writes straight into v.eye, so a failed one may leave it half changed; the default
    // is put back whole.
    if (ar.FindKey("vEye") && (ar.ParseVector(v.eye) != 3 || !Finite(v.eye)))
        v.eye = defaults.eye;
    if (ar.FindKey("vTurn")) {
        double a[3] = {0, 0, 0};
        // The three angles are taken together or not at all. Only the pitch is limited: 3000
        // becomes 2048.
        if (ar.ParseDoubles(a, 3) == 3 && Finite({a[0], a[1], a[2]})) {
            v.yaw = a[0];
            v.pitch = std::clamp(a[1], -2048.0, 2048.0);
            v.roll = a[2];
        }
    }
    if (ar.FindKey("vZoom")) {
        double z = 0;
        // The finite test has to come first, since clamp would let a NaN through. A zoom of 100
        // becomes 64, and 0 becomes 0.001.
        if (ar.ParseDoubles(&z, 1) == 1 && std::isfinite(z))
            v.zoom = std::clamp(z, kMinZoom, kMaxZoom);
    }
    // Only the three lowest bits are kept, so 9 is read as 1.
    if (int m = 0; ReadInt(ar, "vAxes", m))
        v.axisMask = m & 7;
    if (ar.FindKey("vFrame")) {
        int f[5] = {0, 0, 0, 0, 0};
        // Fewer than five numbers leave the default frame. Positions may be negative, but sizes
        // are raised to at least 0, and an unknown state becomes Normal.
        if (ScanInts(ar.ValuePart(), f, 5) == 5) {
            v.x = f[0];
            v.y = f[1];
            v.width = std::max(0, f[2]);
            v.height = std::max(0, f[3]);
            v.state = f[4] == SavedView::Minimised || f[4] == SavedView::Maximised ? f[4] : SavedView::Normal;
        }
    }
    return v;
}

} // namespace

// Keys are written in the order in which ReadViewLayout looks for them; ViewCount precedes the
// views because it sets how many the reader tries to read.
void WriteViewLayout(TextArchive& ar, const ViewLayout& layout, double gridSize, int snapToGrid) {
    ar.WriteKey("Class CViewLayout");
    ar.WriteDoubles("GridSize", {gridSize});
    ar.WriteInt("SnapToGrid", snapToGrid ? 1 : 0);
    ar.WriteKey("LayoutArea", FormatInt(layout.areaWidth) + " " + FormatInt(layout.areaHeight));
    ar.WriteInt("ViewCount", static_cast<long long>(layout.views.size()));
    ar.WriteInt("ActiveView", layout.active);
    for (const SavedView& v : layout.views) {
        ar.WriteKey("CSavedView");
        ar.WriteInt("vType", v.viewType);
        ar.WriteVector("vEye", v.eye);
        ar.WriteDoubles("vTurn", {v.yaw, v.pitch, v.roll});
        ar.WriteDoubles("vZoom", {v.zoom});
        ar.WriteInt("vAxes", v.axisMask);
        ar.WriteKey("vFrame", FormatInt(v.x) + " " + FormatInt(v.y) + " " + FormatInt(v.width) + " " +
                                  FormatInt(v.height) + " " + FormatInt(v.state));
        ar.WriteKey("End CSavedView");
    }
    ar.WriteKey("End CViewLayout");
}

// gridSize and snapToGrid keep the caller's values unless the record holds usable ones.
void ReadViewLayout(TextArchive& ar, std::optional<ViewLayout>& layout, double& gridSize, int& snapToGrid) {
    layout.reset();
    // The caller's end line is put back on both ways out, as the archive is shared with the code
    // that reads the rest of the level.
    const std::string saved = ar.endLine;
    ar.endLine = "End CViewLayout";
    if (!ar.FindKey("Class CViewLayout")) {
        ar.endLine = saved;
        return;
    }
    ViewLayout l;
    if (ar.FindKey("GridSize")) {
        double g = 0;
        if (ar.ParseDoubles(&g, 1) == 1 && g >= 1 && g <= kMaxGrid)
            gridSize = g;
    }
    if (int s = 0; ReadInt(ar, "SnapToGrid", s))
        snapToGrid = s ? 1 : 0;
    if (ar.FindKey("LayoutArea")) {
        int a[2] = {0, 0};
        if (ScanInts(ar.ValuePart(), a, 2) == 2) {
            l.areaWidth = std::max(0, a[0]);
            l.areaHeight = std::max(0, a[1]);
        }
    }
    int count = 0;
    // The result can be ignored: without a readable ViewCount the count stays 0 and no view is
    // read.
    ReadInt(ar, "ViewCount", count);
    ReadInt(ar, "ActiveView", l.active);
    count = std::clamp(count, 0, kMaxSavedViews);
    for (int i = 0; i < count; ++i) {
        if (!ar.FindKey("CSavedView"))
            break;
        ar.endLine = "End CSavedView";
        l.views.push_back(ReadView(ar));
        ar.endLine = "End CViewLayout";
        // Moves past the end of this view before the next one is looked for, whichever of its keys
        // were read.
        ar.FindKey("End CSavedView");
    }
    // Checked against the views really read, not ViewCount, so it must follow the loop. With three
    // views, -1 to 2 are kept and 3 becomes -1, none active.
    if (l.active < -1 || l.active >= static_cast<int>(l.views.size()))
        l.active = -1;
    layout = std::move(l);
    ar.endLine = saved;
}

} // namespace keldo
