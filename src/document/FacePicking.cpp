// SPDX-License-Identifier: GPL-2.0-or-later
// Faces picked in a perspective view for texturing, and their textures given without a rebuild.

#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "textures/TextureLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace keldo {

namespace {

// Where the line from `from` along `dir` meets the polygon from the side it is seen from (its
// front; its back for a subtractive brush, whose faces are seen from inside), as a distance
// along dir; negative when it does not.
double FaceHit(const CKeldoPoly& poly, const Vector3& from, const Vector3& dir, bool fromBehind) {
    if (poly.vertexCount < 3)
        return -1.0;
    // Left unnormalised: its length cancels out in t, and the edge test scales its tolerance to
    // match.
    const Vector3 n = Cross(poly.vertices[1] - poly.vertices[0], poly.vertices[2] - poly.vertices[0]);
    const double facing = Dot(n, dir);
    // Written as a negated comparison so that a NaN from a degenerate polygon is turned away too.
    if (!(fromBehind ? facing > 0.0 : facing < 0.0)) // seen from the other side, or edge on
        return -1.0;
    // Measured in multiples of dir, which need not have unit length. From height 10 above a floor
    // at 0, with dir pointing down by 2, t is 5.
    const double t = Dot(n, poly.vertices[0] - from) / facing;
    if (!(t > 0.0))
        return -1.0;
    const Vector3 p = from + dir * t;
    // Inside a convex polygon wound counter-clockwise about n: left of every edge.
    for (int i = 0; i < poly.vertexCount; ++i) {
        const Vector3& a = poly.vertices[i];
        const Vector3& b = poly.vertices[(i + 1) % poly.vertexCount];
        // The small slack accepts points on an edge, so rounding does not let a line slip between
        // two faces that share it.
        if (Dot(Cross(b - a, p - a), n) < -1e-9 * Dot(n, n))
            return -1.0;
    }
    return t;
}

} // namespace

std::optional<CKELDODoc::FacePick> CKELDODoc::FaceAt(const Vector3& from, const Vector3& dir) const {
    FacePick best;
    double nearest = std::numeric_limits<double>::infinity();
    for (CKeldoBrush* b = brushList; b; b = b->next) {
        // A hidden brush can neither be picked nor block the faces behind it.
        if (!b->IsVisible())
            continue;
        b->UpdateWorld();
        for (int i = 0; i < b->polyCount && i < static_cast<int>(b->worldPolys.size()); ++i) {
            const double t = FaceHit(b->worldPolys[i], from, dir, b->operation == BRUSH_SUBTRACT);
            // The strict comparison gives a tie to the face met first in brush order.
            if (t > 0.0 && t < nearest) {
                nearest = t;
                best = {b->id, i};
            }
        }
    }
    // An unchanged, negative id means that no face was hit.
    if (best.brushId < 0)
        return std::nullopt;
    return best;
}

bool CKELDODoc::PickFace(const Vector3& from, const Vector3& dir, bool add) {
    const std::optional<FacePick> hit = FaceAt(from, dir);
    if (!hit) {
        // A miss drops the picks, except when adding, where they are kept.
        if (!add)
            DropFacePick();
        return false;
    }
    const FacePick best = *hit;
    if (!add)
        pickedFaces.clear();
    // When adding, a second pick of the same face takes it out again. Otherwise the list was just
    // emptied, so the face is simply picked.
    if (auto it = std::find(pickedFaces.begin(), pickedFaces.end(), best); it != pickedFaces.end())
        pickedFaces.erase(it);
    else
        pickedFaces.push_back(best);
    Redraw();
    return true;
}

void CKELDODoc::DropFacePick() {
    if (pickedFaces.empty())
        return;
    pickedFaces.clear();
    Redraw();
}

CKeldoBrush* CKELDODoc::PickedBrush(const FacePick& pick) const {
    // Picks hold a brush id and a face number instead of pointers, so they can outlast the brush.
    // This check gives null for a brush that is gone or a face number out of range.
    CKeldoBrush* b = brushList ? brushList->FindById(pick.brushId) : nullptr;
    return b && pick.face >= 0 && pick.face < b->polyCount ? b : nullptr;
}

std::optional<FaceTexture> CKELDODoc::FirstPickedTexture() const {
    // Stale picks are passed over, so this is the first pick that still exists, not necessarily
    // the first in the list.
    for (const FacePick& pick : pickedFaces)
        if (CKeldoBrush* b = PickedBrush(pick)) {
            FaceTexture t = b->polys[static_cast<size_t>(pick.face)].texture;
            // A face without a name of its own uses its brush's; only the returned copy is filled
            // in.
            if (t.name.empty())
                t.name = b->NameHandle();
            return t;
        }
    return std::nullopt;
}

void CKELDODoc::ApplyTextureToPickedFaces(const std::string& name) {
    if (pickedFaces.empty())
        return;
    ChangeRecorder change(*this, pickedFaces.size() == 1 ? "Texture Face" : "Texture Faces",
                          ChangeRecorder::kAllBrushes);
    const TextureName handle(name);
    bool changed = false;
    for (const FacePick& pick : pickedFaces) {
        CKeldoBrush* b = PickedBrush(pick);
        if (!b)
            continue;
        CKeldoPoly& face = b->polys[static_cast<size_t>(pick.face)];
        if (face.texture.name == handle)
            continue;
        // Only the name changes, so the face keeps its offsets and the rest of its alignment.
        face.texture.name = handle;
        b->UpdateWorld();
        changed = true;
    }
    if (!changed)
        return;
    RetextureWorld(&FacesPicked());
    change.RetexturedFaces(FacesPicked());
    SetModifiedFlag();
    Redraw();
}

const std::vector<std::pair<int, int>>& CKELDODoc::FacesPicked() {
    // The returned reference is to this member, so the next call overwrites what an earlier caller
    // still holds.
    facesPicked_.clear();
    for (const FacePick& pick : pickedFaces)
        facesPicked_.emplace_back(pick.brushId, pick.face);
    return facesPicked_;
}

int CKELDODoc::RetextureWorld(const std::vector<std::pair<int, int>>* faces) {
    std::unordered_set<long long> wanted;
    // Brush id and face share one key, the id in the upper 32 bits: brush 3, face 2 gives
    // 12884901890. The lookup below must pack them the same way.
    if (faces)
        for (const auto& [id, face] : *faces)
            wanted.insert(static_cast<long long>(id) << 32 | static_cast<unsigned>(face));
    std::unordered_set<CKeldoBrush*> updated;
    TextureLookup lookup(&textures);
    int changed = 0;
    // Walks the tree with its own stack, so a deep tree does not deepen the call stack. Null
    // children are pushed too and skipped when popped.
    std::vector<BspNode*> stack{world.root};
    while (!stack.empty()) {
        BspNode* n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        stack.push_back(n->front);
        stack.push_back(n->back);
        stack.push_back(n->coplanar);
        CKeldoBrush* b = n->brush;
        if (!b || n->nPolNum < 0 || n->nPolNum >= static_cast<int>(b->worldPolys.size()))
            continue;
        // A null faces means the whole tree is compared.
        if (faces && !wanted.count(static_cast<long long>(b->id) << 32 | static_cast<unsigned>(n->nPolNum)))
            continue;
        // Many nodes can come from one brush, which is updated only the first time it is met.
        if (updated.insert(b).second)
            b->UpdateWorld();
        const FaceTexture& wanted = b->worldPolys[static_cast<size_t>(n->nPolNum)].texture;
        if (n->poly.texture == wanted)
            continue;
        n->poly.texture = wanted;
        n->texSetup.SetTexture(lookup.Find(wanted.name));
        n->texSetup.SetupMapping(wanted, n->plane);
        // Counts nodes, not faces: a face split over three nodes adds three.
        ++changed;
    }
    return changed;
}

} // namespace keldo
