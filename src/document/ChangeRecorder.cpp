// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/ChangeRecorder.h"

#include "csg/TreeSnapshot.h"
#include "document/Document.h"

#include <functional>
#include <iterator>
#include <unordered_set>

namespace keldo {

namespace {

std::unique_ptr<CKeldoBrush> CopyOf(const CKeldoBrush& brush) {
    auto copy = std::make_unique<CKeldoBrush>();
    copy->CopyFrom(brush);
    return copy;
}

// Entities that differ only in what the level derives (colour, visibility) or in what the
// edit context holds (selection) are the same entity.
bool SameEntity(const CEntity& a, const CEntity& b) {
    auto plain = [](CEntity e) {
        e.eFlags &= ~(ENTITY_SELECTED | ENTITY_VISIBLE);
        e.colour = 0;
        return e;
    };
    return plain(a) == plain(b);
}

// The run of `after` that differs from `before`, trimmed of the common head and tail.
template <class T, class Same>
RunChange<T> ChangedRun(std::vector<T>& before, const std::vector<T>& after, Same same) {
    const size_t nb = before.size(), na = after.size();
    size_t head = 0;
    while (head < nb && head < na && same(before[head], after[head]))
        ++head;
    size_t tail = 0;
    while (tail < nb - head && tail < na - head && same(before[nb - 1 - tail], after[na - 1 - tail]))
        ++tail;
    RunChange<T> run;
    run.first = static_cast<int>(head);
    run.before.assign(std::make_move_iterator(before.begin() + static_cast<std::ptrdiff_t>(head)),
                      std::make_move_iterator(before.end() - static_cast<std::ptrdiff_t>(tail)));
    run.after.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                     after.end() - static_cast<std::ptrdiff_t>(tail));
    return run;
}

} // namespace

ChangeRecorder::ChangeRecorder(CKELDODoc& doc, std::string name, unsigned scope, Kind kind)
    : doc_(doc), name_(std::move(name)), kind_(kind) {
    if (doc_.recordingDepth_ > 0)
        return;
    if (kind_ == Kind::Command) {
        // A drag still under way is a step of its own, taken before this one.
        doc_.FinishDrag();
        ++doc_.recordingDepth_;
    }
    recording_ = true;
    idsBefore_ = doc_.BrushIds();
    freshBefore_ = doc_.worldFresh_;
    exactBefore_ = doc_.worldExact_;
    contextBefore_ = EditContext::Of(doc_);
    settingsBefore_ = LevelSettings::Of(doc_);

    const bool scratchCurrent = doc_.currentBrush == &doc_.scratchBrush;
    if ((scope & kScratch) || ((scope & kCurrentBrush) && scratchCurrent))
        scratchBefore_ = CopyOf(doc_.scratchBrush);
    if (scope & (kCurrentBrush | kGroupBrushes | kAllBrushes)) {
        const int group = doc_.CurrentGroupOrNone();
        int position = 0;
        for (CKeldoBrush* b = doc_.brushList; b; b = b->next, ++position) {
            const bool take = (scope & kAllBrushes) || ((scope & kCurrentBrush) && b == doc_.currentBrush) ||
                              ((scope & kGroupBrushes) && group >= 0 && b->group == group);
            if (take)
                brushesBefore_.push_back({b->id, position, CopyOf(*b)});
        }
    }
    if (scope & kEntities)
        entitiesBefore_ = doc_.entities;
    if (scope & kGroups)
        groupsBefore_ = doc_.groups;
}

ChangeRecorder::~ChangeRecorder() {
    try {
        Commit();
    } catch (...) {
        // A step that could not be made would leave the history out of step with the level.
        doc_.history.Clear();
    }
}

void ChangeRecorder::Discard() {
    if (!recording_)
        return;
    recording_ = false;
    if (kind_ == Kind::Command)
        --doc_.recordingDepth_;
}

void ChangeRecorder::AppliedBrush(int id) {
    if (!recording_)
        return;
    worldChange_ = WorldChange::AddedBrush;
    appliedBrush_ = id;
}

void ChangeRecorder::AboutToRebuild(bool quickWithoutWater) {
    if (!recording_)
        return;
    worldChange_ = quickWithoutWater ? WorldChange::QuickRebuild : WorldChange::Replaced;
    // A world no quick rebuild would make again is copied before it goes.
    if (!freshBefore_ && !worldBefore_)
        worldBefore_ = std::make_shared<const TreeSnapshot>(doc_.world.TakeSnapshot());
}

void ChangeRecorder::Commit() {
    if (!recording_)
        return;
    Discard(); // no longer recording, whatever follows
    if (std::unique_ptr<LevelStep> step = MakeStep())
        doc_.history.Record(std::move(step));
}

bool ChangeRecorder::QuickRebuildTakesLast(const CKeldoBrush& brush) const {
    // Neither the Add command nor a rebuild gives an entity's brush to the world, which stays
    // as it was.
    if (brush.IsEntityBrush())
        return true;
    return brush.IsVisible() && !brush.IsWater();
}

std::unique_ptr<LevelStep> ChangeRecorder::MakeStep() {
    auto step = std::make_unique<LevelStep>(doc_, name_);

    const std::vector<int> idsAfter = doc_.BrushIds();
    auto changed = [&](BrushCopy& c, const CKeldoBrush& now) {
        if (!now.SameContent(*c.brush)) {
            step->changedAfter.push_back({c.id, c.position, CopyOf(now)});
            step->changedBefore.push_back(std::move(c));
        }
    };
    if (idsAfter == idsBefore_) {
        // Most commands keep the list as it was: each copy's brush is still at its position.
        const CKeldoBrush* b = doc_.brushList;
        int position = 0;
        for (BrushCopy& c : brushesBefore_) {
            for (; position < c.position; ++position)
                b = b->next;
            changed(c, *b);
        }
    } else {
        const std::unordered_set<int> before(idsBefore_.begin(), idsBefore_.end());
        const std::unordered_set<int> after(idsAfter.begin(), idsAfter.end());
        const auto byId = doc_.BrushesById();
        // Copies in list order, so the removed brushes come out in ascending positions.
        for (BrushCopy& c : brushesBefore_) {
            if (after.count(c.id))
                changed(c, *byId.at(c.id));
            else
                step->removed.push_back(std::move(c));
        }
        for (size_t i = 0; i < idsAfter.size(); ++i)
            if (!before.count(idsAfter[i]))
                step->added.push_back({idsAfter[i], static_cast<int>(i), CopyOf(*byId.at(idsAfter[i]))});
    }
    if (scratchBefore_ && !doc_.scratchBrush.SameContent(*scratchBefore_)) {
        step->scratchBefore = std::move(scratchBefore_);
        step->scratchAfter = CopyOf(doc_.scratchBrush);
    }
    if (entitiesBefore_)
        step->entities = ChangedRun(*entitiesBefore_, doc_.entities, SameEntity);
    if (groupsBefore_)
        step->groups = ChangedRun(*groupsBefore_, doc_.groups, std::equal_to<CBGroup>());
    if (LevelSettings now = LevelSettings::Of(doc_); !(now == settingsBefore_)) {
        step->settingsChanged = true;
        step->settingsBefore = std::move(settingsBefore_);
        step->settingsAfter = std::move(now);
    }
    step->contextBefore = std::move(contextBefore_);
    step->contextAfter = EditContext::Of(doc_);

    // Whether the world is now what a quick rebuild of the brush list would make.
    bool fresh = false;
    switch (worldChange_) {
    case WorldChange::QuickRebuild:
        fresh = true;
        break;
    case WorldChange::Replaced:
        fresh = false;
        break;
    case WorldChange::AddedBrush: {
        const CKeldoBrush* last = doc_.LastBrush();
        fresh = doc_.worldFresh_ && step->added.size() == 1 && step->removed.empty() &&
                step->changedBefore.empty() && last && last->id == appliedBrush_ &&
                QuickRebuildTakesLast(*last);
        break;
    }
    case WorldChange::None:
        fresh = doc_.worldFresh_ && !step->ChangesPlacedBrushes();
        break;
    }
    step->worldChange = worldChange_;
    step->appliedBrush = appliedBrush_;
    step->retexturedFaces = retextured_;
    step->beforeWasExact = exactBefore_;
    using Source = WorldSide::Source;
    step->worldBefore.source = freshBefore_   ? Source::QuickRebuild
                               : worldBefore_ ? Source::Snapshot
                                              : Source::Unknown;
    step->worldBefore.snapshot = worldBefore_;
    if (fresh) {
        step->worldAfter.source = Source::QuickRebuild;
    } else if (worldChange_ == WorldChange::Replaced) {
        step->worldAfter.source = Source::Snapshot;
        step->worldAfter.snapshot = std::make_shared<const TreeSnapshot>(doc_.world.TakeSnapshot());
    }

    doc_.worldFresh_ = fresh;
    if (step->Empty())
        return nullptr;
    doc_.worldExact_ = true;
    return step;
}

} // namespace keldo
