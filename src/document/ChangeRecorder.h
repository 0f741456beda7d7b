// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/LevelStep.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;

// Records one change to a level as a step of its history. Made when a command starts, it
// copies what the command may change (its scope); when it commits (at the latest when it
// goes) it compares, and whatever differs becomes the step. A command that changed nothing
// records nothing. Brushes the command appends need no scope: they are new afterwards.
//
// Recorders nest: one made while another records does nothing, so a command that runs others
// is one step, as long as its own scope covers theirs.
class ChangeRecorder {
public:
    enum Scope : unsigned {
        kCurrentBrush = 1, // the brush under edit, placed or the scratch brush
        kScratch = 2,
        kGroupBrushes = 4, // the brushes of the current group
        kAllBrushes = 8,
        kEntities = 16,
        kGroups = 32,
    };
    // A recorder of a drag is pending: it starts at the drag's first step and ends with the
    // drag, and it does not hold other recorders off meanwhile (any command that records
    // first ends it).
    enum class Kind { Command, PendingDrag };

    ChangeRecorder(CKELDODoc& doc, std::string name, unsigned scope, Kind kind = Kind::Command);
    ~ChangeRecorder();
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    bool recording() const { return recording_; }
    const std::string& name() const { return name_; }
    void Rename(std::string name) { name_ = std::move(name); }
    // The command applied a brush to the world incrementally.
    void AppliedBrush(int id);
    // The command is about to rebuild the world: quickly without water brushes (a rebuild the
    // brush list alone decides), or any other way.
    void AboutToRebuild(bool quickWithoutWater);

    // The command gave the world's polygons of these faces (brush id, face) their brushes' new
    // textures itself: undo and redo do the same.
    void RetexturedFaces(std::vector<std::pair<int, int>> faces) { retextured_ = std::move(faces); }

    // Records the step (once); nothing when nothing changed.
    void Commit();
    // Forgets the change: nothing is recorded.
    void Discard();

private:
    void CopyBrush(CKeldoBrush& brush, int position);
    std::unique_ptr<LevelStep> MakeStep();
    // Whether a quick rebuild of the list would take the appended brush last, as the
    // incremental add did.
    bool QuickRebuildTakesLast(const CKeldoBrush& brush) const;

    CKELDODoc& doc_;
    std::string name_;
    Kind kind_;
    bool recording_ = false;
    std::vector<int> idsBefore_;
    std::vector<BrushCopy> brushesBefore_;
    std::unique_ptr<CKeldoBrush> scratchBefore_;
    std::optional<std::vector<CEntity>> entitiesBefore_;
    std::optional<std::vector<CBGroup>> groupsBefore_;
    EditContext contextBefore_;
    LevelSettings settingsBefore_;
    bool freshBefore_ = false;
    bool exactBefore_ = false;
    WorldChange worldChange_ = WorldChange::None;
    int appliedBrush_ = -1;
    std::shared_ptr<const TreeSnapshot> worldBefore_;
    std::vector<std::pair<int, int>> retextured_;
};

} // namespace keldo
