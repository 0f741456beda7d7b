// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/LevelStep.h"

#include "csg/TreeSnapshot.h"
#include "document/Document.h"

#include <algorithm>

namespace keldo {

namespace {

size_t EntityBytes(const CEntity& e) {
    size_t n = sizeof(CEntity) + (e.keys.capacity() + e.values.capacity()) * sizeof(std::string);
    for (const std::string& k : e.keys)
        n += k.capacity();
    for (const std::string& v : e.values)
        n += v.capacity();
    return n + e.mapOrigin.capacity();
}

size_t GroupBytes(const CBGroup& g) {
    return sizeof(CBGroup) + g.gName.capacity();
}

size_t CopiesBytes(const std::vector<BrushCopy>& copies) {
    size_t n = copies.capacity() * sizeof(BrushCopy);
    for (const BrushCopy& c : copies)
        n += BrushBytes(*c.brush);
    return n;
}

template <class T, class Size> size_t RunBytes(const RunChange<T>& run, Size size) {
    size_t n = 0;
    for (const T& t : run.before)
        n += size(t);
    for (const T& t : run.after)
        n += size(t);
    return n;
}

// The run from `from` back to `to` (or on): v holds `from` at first and gets `to` there.
template <class T>
void ReplaceRun(std::vector<T>& v, int first, const std::vector<T>& from, const std::vector<T>& to) {
    const size_t at = std::min(static_cast<size_t>(first), v.size());
    const size_t end = std::min(at + from.size(), v.size());
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(at), v.begin() + static_cast<std::ptrdiff_t>(end));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), to.begin(), to.end());
}

} // namespace

size_t BrushBytes(const CKeldoBrush& brush) {
    return sizeof(CKeldoBrush) + brush.polys.capacity() * sizeof(CKeldoPoly) + brush.name.capacity() +
           brush.facePoints.capacity() * sizeof(PlanePoints);
}

EditContext EditContext::Of(const CKELDODoc& doc) {
    EditContext c;
    c.currentBrush = doc.editingPlacedBrush ? doc.currentBrush->id : -1;
    c.currentEntity = doc.currentEntity;
    c.currentGroup = doc.currentGroup;
    for (const CKeldoBrush* b = doc.brushList; b; b = b->next)
        if (b->IsSelected())
            c.selectedBrushes.push_back(b->id);
    for (size_t i = 0; i < doc.entities.size(); ++i)
        if (doc.entities[i].IsSelected())
            c.selectedEntities.push_back(static_cast<int>(i));
    return c;
}

void EditContext::ApplyTo(CKELDODoc& doc) const {
    doc.currentBrush = &doc.scratchBrush;
    doc.editingPlacedBrush = 0;
    size_t next = 0; // the selected ids are in list order
    for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
        if (currentBrush >= 0 && b->id == currentBrush) {
            doc.currentBrush = b;
            doc.editingPlacedBrush = 1;
        }
        const bool selected = next < selectedBrushes.size() && selectedBrushes[next] == b->id;
        if (selected)
            ++next;
        b->flags = selected ? b->flags | BRUSH_SELECTED : b->flags & ~BRUSH_SELECTED;
    }
    const int entityCount = static_cast<int>(doc.entities.size());
    next = 0;
    for (int i = 0; i < entityCount; ++i) {
        const bool selected = next < selectedEntities.size() && selectedEntities[next] == i;
        if (selected)
            ++next;
        CEntity& e = doc.entities[static_cast<size_t>(i)];
        e.eFlags = selected ? e.eFlags | ENTITY_SELECTED : e.eFlags & ~ENTITY_SELECTED;
    }
    doc.currentEntity = currentEntity >= 0 && currentEntity < entityCount ? currentEntity : -1;
    doc.currentGroup = doc.ValidGroup(currentGroup) ? currentGroup : -1;
}

LevelSettings LevelSettings::Of(const CKELDODoc& doc) {
    return {doc.entityDefinitionsPath, doc.worldspawn.keys, doc.worldspawn.values};
}

void LevelSettings::ApplyTo(CKELDODoc& doc) const {
    // The definitions follow the file in force when next asked for.
    doc.entityDefinitionsPath = entityDefinitionsPath;
    doc.worldspawn.keys = worldKeys;
    doc.worldspawn.values = worldValues;
}

size_t LevelSettings::Bytes() const {
    size_t n = entityDefinitionsPath.capacity();
    for (const auto* texts : {&worldKeys, &worldValues}) {
        n += texts->capacity() * sizeof(std::string);
        for (const std::string& t : *texts)
            n += t.capacity();
    }
    return n;
}

LevelStep::LevelStep(CKELDODoc& doc, std::string name) : HistoryStep(std::move(name)), doc_(doc) {}

LevelStep::~LevelStep() = default;

size_t LevelStep::Bytes() const {
    size_t n = sizeof(*this) + name().capacity();
    n += CopiesBytes(removed) + CopiesBytes(added) + CopiesBytes(changedBefore) + CopiesBytes(changedAfter);
    if (scratchBefore)
        n += BrushBytes(*scratchBefore) + BrushBytes(*scratchAfter);
    n += RunBytes(entities, EntityBytes) + RunBytes(groups, GroupBytes);
    n += contextBefore.Bytes() + contextAfter.Bytes() + settingsBefore.Bytes() + settingsAfter.Bytes();
    // A snapshot shared by both sides (a rebuild that changed nothing) counts once.
    if (worldBefore.snapshot)
        n += worldBefore.snapshot->Bytes();
    if (worldAfter.snapshot && worldAfter.snapshot != worldBefore.snapshot)
        n += worldAfter.snapshot->Bytes();
    return n;
}

void LevelStep::Restore(bool before) {
    // Nothing may point into a brush that is about to go; the context names the current one again.
    doc_.currentBrush = &doc_.scratchBrush;
    doc_.editingPlacedBrush = 0;

    const std::vector<BrushCopy>& leaving = before ? added : removed;
    const std::vector<BrushCopy>& coming = before ? removed : added;
    const std::vector<BrushCopy>& changed = before ? changedBefore : changedAfter;
    if (!leaving.empty() || !changed.empty()) {
        const auto byId = doc_.BrushesById();
        for (const BrushCopy& c : leaving)
            if (const auto it = byId.find(c.id); it != byId.end())
                doc_.DestroyBrush(it->second);
        for (const BrushCopy& c : changed)
            if (const auto it = byId.find(c.id); it != byId.end())
                it->second->CopyFrom(*c.brush);
    }
    for (const BrushCopy& c : coming)
        doc_.InsertBrushAt(*c.brush, c.id, c.position);
    if (scratchBefore) {
        doc_.scratchBrush.CopyFrom(before ? *scratchBefore : *scratchAfter);
        doc_.scratchBrush.document = &doc_;
    }
    if (!entities.empty()) {
        ReplaceRun(doc_.entities, entities.first, before ? entities.after : entities.before,
                   before ? entities.before : entities.after);
        doc_.draggedEntity_ = -1;
    }
    if (!groups.empty())
        ReplaceRun(doc_.groups, groups.first, before ? groups.after : groups.before,
                   before ? groups.before : groups.after);
    if (settingsChanged)
        (before ? settingsBefore : settingsAfter).ApplyTo(doc_);
    (before ? contextBefore : contextAfter).ApplyTo(doc_);
    doc_.RefreshGroupState();
}

void LevelStep::Undo() {
    Restore(true);
    try {
        UndoWorld();
    } catch (...) {
        TakeBack(false);
        throw;
    }
    if (!retexturedFaces.empty())
        doc_.RetextureWorld(&retexturedFaces);
}

void LevelStep::Redo() {
    Restore(false);
    try {
        RedoWorld();
    } catch (...) {
        TakeBack(true);
        throw;
    }
    if (!retexturedFaces.empty())
        doc_.RetextureWorld(&retexturedFaces);
}

// A world that could not be made (a brush the rebuild refused) was left as it stood, so the
// level goes back to the side that world belongs to, and the step stays where it was.
void LevelStep::TakeBack(bool before) {
    Restore(before);
    doc_.world.RelinkBrushes(doc_.brushList);
}

// The world of the side the step goes back to. When the world stands as the step left it, a
// step that did not touch the world leaves it so; otherwise that side's world is made again
// the way it was kept.
void LevelStep::UndoWorld() {
    if (doc_.worldExact_ && worldChange == WorldChange::None) {
        doc_.world.RelinkBrushes(doc_.brushList);
        doc_.worldFresh_ = worldBefore.source == WorldSide::Source::QuickRebuild;
        doc_.worldExact_ = beforeWasExact;
        return;
    }
    doc_.worldExact_ = MakeWorldOf(worldBefore) && beforeWasExact;
}

// The world of the side after the step: when the world stands exactly as the step found it,
// the step's own change is made again; otherwise that side's world is made again as above.
void LevelStep::RedoWorld() {
    if (!doc_.worldExact_ || !beforeWasExact) {
        doc_.worldExact_ = MakeWorldOf(worldAfter);
        return;
    }
    switch (worldChange) {
    case WorldChange::None:
        doc_.world.RelinkBrushes(doc_.brushList);
        break;
    case WorldChange::AddedBrush:
        doc_.world.brushList = doc_.brushList;
        if (CKeldoBrush* brush = doc_.brushList ? doc_.brushList->FindById(appliedBrush) : nullptr)
            doc_.ApplyToWorld(*brush, brush->id);
        break;
    case WorldChange::QuickRebuild:
        doc_.RebuildWorldQuickly();
        break;
    case WorldChange::Replaced:
        doc_.world.RestoreSnapshot(*worldAfter.snapshot);
        doc_.world.RelinkBrushes(doc_.brushList);
        break;
    }
    doc_.worldFresh_ = worldAfter.source == WorldSide::Source::QuickRebuild;
    doc_.worldExact_ = true;
}

bool LevelStep::MakeWorldOf(const WorldSide& side) {
    switch (side.source) {
    case WorldSide::Source::QuickRebuild:
        doc_.RebuildWorldQuickly();
        doc_.worldFresh_ = true;
        return true;
    case WorldSide::Source::Snapshot:
        doc_.world.RestoreSnapshot(*side.snapshot);
        doc_.world.RelinkBrushes(doc_.brushList);
        doc_.worldFresh_ = false;
        return true;
    case WorldSide::Source::Unknown:
        break;
    }
    // Kept in no way (it lagged behind the brushes, and no copy was taken): a quick rebuild of
    // the brush list stands in, so that at least the world shows the brushes. One the world
    // already is stays.
    if (!doc_.worldFresh_ || ChangesPlacedBrushes() || worldChange != WorldChange::None)
        doc_.RebuildWorldQuickly();
    else
        doc_.world.RelinkBrushes(doc_.brushList);
    doc_.worldFresh_ = true;
    return false;
}

} // namespace keldo
