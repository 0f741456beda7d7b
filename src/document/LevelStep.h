// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/Group.h"
#include "entities/Entity.h"
#include "history/History.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;
class CKeldoBrush;
class TreeSnapshot;

// Who is current and what is selected. Every step keeps it from both sides, so that undo and
// redo bring back the brush, entity and group the user was working on.
struct EditContext {
    int currentBrush = -1; // id of the placed brush under edit; -1 for the scratch brush
    int currentEntity = -1;
    int currentGroup = -1;
    std::vector<int> selectedBrushes;  // ids
    std::vector<int> selectedEntities; // indices

    static EditContext Of(const CKELDODoc& doc);
    void ApplyTo(CKELDODoc& doc) const;
    size_t Bytes() const { return (selectedBrushes.capacity() + selectedEntities.capacity()) * sizeof(int); }
    bool operator==(const EditContext&) const = default;
};

// What the level file holds of the level as a whole, beyond its brushes, entities and groups.
struct LevelSettings {
    std::string entityDefinitionsPath;
    std::vector<std::string> worldKeys, worldValues; // the world entity's pairs

    static LevelSettings Of(const CKELDODoc& doc);
    void ApplyTo(CKELDODoc& doc) const;
    size_t Bytes() const;
    bool operator==(const LevelSettings&) const = default;
};

// A copy of a placed brush and where it stood in the brush list.
struct BrushCopy {
    int id = -1;
    int position = 0;
    std::unique_ptr<CKeldoBrush> brush;
};

// The run of an array (entities, groups) a step changed: the elements from first on that
// were `before` became `after`; everything outside the run is the same on both sides.
template <class T> struct RunChange {
    int first = 0;
    std::vector<T> before;
    std::vector<T> after;
    bool empty() const { return before.empty() && after.empty(); }
};

// What a step did to the CSG world, and so what its redo repeats.
enum class WorldChange {
    None,         // the world was left alone (it may now lag behind the brushes)
    AddedBrush,   // one brush was applied to it incrementally
    QuickRebuild, // rebuilt quickly, without water brushes, from the brush list
    Replaced,     // rebuilt some other way (optimal, or with water brushes)
};

// How the world one side of a step stood in can be had again.
struct WorldSide {
    enum class Source {
        QuickRebuild, // it was a quick rebuild of that side's brush list
        Snapshot,     // a copy of it is kept
        Unknown,      // neither: a quick rebuild of the brush list stands in for it
    };
    Source source = Source::Unknown;
    std::shared_ptr<const TreeSnapshot> snapshot;
};

// One change to a level: the placed brushes it added, removed and changed, the scratch brush,
// the runs of entities and groups, the level's settings, the edit context and the world, each
// from both sides.
// Brushes are kept as copies (CopyFrom) and entities and groups by value, so whatever those
// records hold comes back exactly.
class LevelStep : public HistoryStep {
public:
    LevelStep(CKELDODoc& doc, std::string name);
    ~LevelStep() override;

    std::vector<BrushCopy> removed;                     // positions in the list before the step, ascending
    std::vector<BrushCopy> added;                       // positions in the list after it, ascending
    std::vector<BrushCopy> changedBefore, changedAfter; // the same brushes, in the same order
    std::unique_ptr<CKeldoBrush> scratchBefore, scratchAfter;
    RunChange<CEntity> entities;
    RunChange<CBGroup> groups;
    EditContext contextBefore, contextAfter;
    bool settingsChanged = false;
    LevelSettings settingsBefore, settingsAfter;

    WorldChange worldChange = WorldChange::None;
    int appliedBrush = -1; // the brush of WorldChange::AddedBrush
    // Faces (brush id, face) whose world polygons the step retextured in place.
    std::vector<std::pair<int, int>> retexturedFaces;
    WorldSide worldBefore, worldAfter;
    // The world before the step was the one the history had reached, not a stand-in for it.
    bool beforeWasExact = true;

    // Whether the placed brushes differ between the two sides.
    bool ChangesPlacedBrushes() const { return !removed.empty() || !added.empty() || !changedBefore.empty(); }
    bool Empty() const {
        return !ChangesPlacedBrushes() && !scratchBefore && entities.empty() && groups.empty() &&
               !settingsChanged && worldChange == WorldChange::None;
    }

    size_t Bytes() const override;
    // A side whose world cannot be made (a brush the rebuild refuses) throws what the rebuild
    // threw, and the level and the world are as they were before the call.
    void Undo() override;
    void Redo() override;

private:
    // Brings the brushes, entities, groups and context to one side.
    void Restore(bool before);
    // Brings the level back to one side after its other side's world failed to be made.
    void TakeBack(bool before);
    void UndoWorld();
    void RedoWorld();
    // Makes the world of one side again the way it was kept; answers whether that gave it exactly.
    bool MakeWorldOf(const WorldSide& side);

    CKELDODoc& doc_;
};

// The memory a brush copy holds.
size_t BrushBytes(const CKeldoBrush& brush);

} // namespace keldo
