// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/Brush.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspTree.h"
#include "csg/SolidQueries.h"
#include "definitions/ClassLook.h"
#include "document/CommandIds.h"
#include "document/CommandTable.h"
#include "document/Group.h"
#include "document/LeakPath.h"
#include "document/ViewLayout.h"
#include "entities/Entity.h"
#include "geometry/Vector3.h"
#include "history/History.h"
#include "textures/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keldo {

class ChangeRecorder;
class CRenderContext;
class DocumentHost;
struct LoadedDefinitions;
class Prompts;
class TextArchive;

// One open level: the scratch brush, the placed brushes (a list in CSG and file order), the
// CSG world, the entities, the groups, the texture set and the editing state all its views share.
// Every change ends with a redraw request to the host; changes to saved data set the modified flag.
class CKELDODoc {
public:
    CKELDODoc();
    ~CKELDODoc();
    CKELDODoc(const CKELDODoc&) = delete;
    CKELDODoc& operator=(const CKELDODoc&) = delete;

    // The windows that show the level (may be null) and the prompts the commands ask through
    // (a set where every dialog is cancelled until one is given).
    void SetHost(DocumentHost* host) { host_ = host; }
    DocumentHost* host() const { return host_; }
    void SetPrompts(Prompts* prompts);
    Prompts& prompts() const { return *prompts_; }

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) {
        modified_ = modified;
        if (modified)
            ++changeCount_;
    }
    // Grows with every change (and every undo and redo): unchanged means nothing new to keep.
    uint64_t ChangeCount() const { return changeCount_; }
    // Full path of the file the level was read from or saved to; empty for a new level.
    std::string pathName;
    // What the level was made without, for the user to be told once it is shown: a WAD2 file
    // refused for its size.
    std::vector<std::string> warnings;
    // What loading the level's textures found wrong: WAD files missing or unreadable; and the
    // textures the level uses that no WAD holds (see LoadLevelTextures).
    std::vector<std::string> textureProblems;
    std::vector<std::string> missingTextures; // only when the level or the settings name a WAD
    // The settings' palette and WAD files that are not there (a fresh installation has none):
    // the tool reports them, the editor leaves them to its settings dialog.
    std::vector<std::string> settingsFilesMissing;
    // Why the open's rebuild left the world empty ("brush N "NAME": REASON"), or "" (see
    // BuildOpenedWorld).
    std::string worldRefusal;

    // Editing state, in the order of the level's fields.
    int mode = cmd::kModeCamera;
    int showBrush = 1;
    int modeBeforeCamera = cmd::kModeMoveRotate;
    int snapToGrid = 0;
    int showEntities = 1;
    double gridSize = 64.0;
    // Whether the views draw the entities' brushes (View > Entity Brushes); not saved.
    int showEntityBrushes = 1;
    CKeldoBrush scratchBrush;
    CKeldoBrush* currentBrush = &scratchBrush;
    CKeldoBrush* brushList = nullptr;
    std::vector<CBGroup> groups;
    int currentGroup = -1;
    int visibilityMode = cmd::kShowAll;
    CTextureSet textures;
    int rotating = 0;
    int showFineGrid = 1;
    int showCoarseGrid = 1;
    int useRotationSnap = 1;
    double rotationSnap = 341.3333333333333; // 15 degrees
    CConstructiveBsp world;
    BoxValues boxDialog;
    SpheroidValues spheroidDialog;
    CylinderValues cylinderDialog;
    StaircaseValues staircaseDialog;
    int nextBrushId = 0;
    std::vector<CEntity> entities;
    int currentEntity = -1;
    // The world entity's keys in their order (an imported map's, or what the user set); a level
    // without any writes the export's defaults.
    CEntity worldspawn;
    int editingPlacedBrush = 0;
    int groupMovementMode = 0;
    // The windows the editor last saved the level with (none for a level that never had any,
    // which is then written as before).
    std::optional<ViewLayout> layout;

    // Where a new point entity goes: the centre of the plan view used last (its two axes, the
    // third from the view used before it), or 64 units in front of the perspective camera used
    // last. Editor axes; not saved.
    Vector3 newEntityPlace;
    void NoteViewUsed(int viewType, const Vector3& eye, const Vector3& forward);
    // The origin a new point entity takes: that place in whole units, on the grid when snapping.
    Vector3 NewEntityOrigin() const;
    // The same as an "origin" value, in the editor's axes as the level keeps it.
    std::string NewEntityOriginText() const;

    // The leak the last compile (or a point file loaded by hand) found; not part of the file.
    LeakPath leakPath;

    // The undo history: every change to what the level file holds is one step.
    History history;
    bool CanUndo() const { return history.CanUndo() || drag_ != nullptr; }
    bool CanRedo() const { return history.CanRedo(); }
    // The names of the steps Undo and Redo would take; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;

    // After a new level is made: group state and status bar.
    void OnNewDocument();

    // The level file: scratch brush, brush list, world, entities and groups, in that order.
    void Write(TextArchive& ar) const;
    std::string SaveText() const;
    // Writes the level through a temporary file renamed over path only when complete; on
    // success the level takes the path and is no longer modified. False with a message otherwise.
    // With keepBackup, a file already at path is kept as path + ".bak" (replacing an older one).
    bool SaveFile(const std::string& path, std::string* error, bool keepBackup = false);
    // Reads a level file into this freshly made document; throws ArchiveError, after which the
    // document is only fit to be thrown away.
    void Read(TextArchive& ar);
    // Open: a fresh document read from path, then its group state and the quick rebuild. A failed
    // open throws ArchiveError and leaves nothing behind, so the caller keeps what it had. A brush
    // the rebuild cannot take leaves the world empty, for the mapper to delete or mend the brush
    // and rebuild, and worldRefusal naming it.
    static std::unique_ptr<CKELDODoc> Open(const std::string& path);
    static std::unique_ptr<CKELDODoc> OpenText(std::string text, const std::string& path = {});
    // The world of a level just read or made from a file: its group state, then the quick
    // rebuild, or, when that refuses a brush, an empty world and worldRefusal naming the brush.
    void BuildOpenedWorld();

    // Textures: the set made from every WAD the "wad" key names (looked for beside the level,
    // in folder, and along the settings' texture search path) and the settings' WAD, with
    // textureProblems saying what was missing. Before the world is built the set is made
    // afresh; afterwards files not yet read are added behind the others, so nothing the world
    // points at moves.
    void LoadLevelTextures(const std::string& folder);
    // The texture names the level's brushes use, each once (ignoring case), in brush order.
    std::vector<std::string> UsedTextureNames() const;

    // Faces picked for texturing: a placed brush (by id) and one of its polygons. Not saved.
    struct FacePick {
        int brushId = -1;
        int face = -1;
        bool operator==(const FacePick&) const = default;
    };
    std::vector<FacePick> pickedFaces;
    // Picks the nearest face of a visible placed brush that the line from `from` along `dir`
    // meets from the side it shows (a subtractive brush's faces from behind). With add, the face joins the pick (or leaves it when already
    // there); otherwise it becomes the only one, and a line meeting no face drops the pick.
    // Answers whether a face was met.
    bool PickFace(const Vector3& from, const Vector3& dir, bool add);
    // The face PickFace would pick, the pick left alone.
    std::optional<FacePick> FaceAt(const Vector3& from, const Vector3& dir) const;
    void DropFacePick();
    // The brush and polygon of a pick, null when the brush is gone or the face out of range.
    CKeldoBrush* PickedBrush(const FacePick& pick) const;
    // One undoable step: each picked face takes the texture name, keeping its alignment, and
    // the world's polygons of those faces show it at once.
    void ApplyTextureToPickedFaces(const std::string& name);
    // The texture and alignment of the first picked face, when there is one.
    std::optional<FaceTexture> FirstPickedTexture() const;
    // Edits of the picked faces' alignment, each one undoable step that the world shows at
    // once; false when no face changed. The edit gets the face's world polygon and its
    // texture's size (64 x 64 for a texture no WAD holds).
    using FaceEdit = std::function<void(FaceTexture& face, const CKeldoPoly& world, int width, int height)>;
    bool EditPickedFaces(const std::string& stepName, const FaceEdit& edit);
    bool FitPickedFaces(double timesS, double timesT);
    bool AlignPickedFaces(int edge); // an AlignEdge
    bool ResetPickedFaces();
    // Moves the offsets by (ds, dt) texels.
    bool NudgePickedFaces(double ds, double dt);
    // The copied texture and alignment (Copy Face Alignment), pasted onto every picked face.
    std::optional<FaceTexture> copiedFace;
    bool CopyFaceAlignment();
    bool PasteFaceAlignment();
    // Whether any face of the level is in the Valve 220 form.
    bool UsesValveForm() const;
    // Brings the world polygons of these faces (brush id, face; all faces when null) to their
    // brush faces' texture and alignment, without a rebuild; answers how many changed.
    int RetextureWorld(const std::vector<std::pair<int, int>>* faces = nullptr);

    // Brush list.
    // Appends a numbered copy of brush; answers how many brushes precede it.
    int AppendBrush(const CKeldoBrush& brush);
    int CountBrushes() const;
    void DeleteAllBrushes();
    CKeldoBrush* LastBrush() const;

    // Entity definitions. The level's own definition file is saved with it; empty, the global
    // setting's file is in force, and with neither the built-in table.
    std::string entityDefinitionsPath;
    // The file in force: the level's own (a relative path from the level's folder) or the global one.
    std::string EntityDefinitionsFile() const;
    // The classes the level is edited with, read when first asked for and whenever the file in
    // force changes.
    const DefinitionSet& Definitions() const;
    // Rereads the definition files when they changed on disk, then shows through the prompts what
    // is wrong with them, once for each reading.
    void RefreshDefinitions();

    // Colours from the groups, visibility, and the group bar.
    void RefreshGroupState();
    void ApplyVisibility();
    void UpdateStatusBar();
    // A message for the status bar, through the host.
    void ShowStatusMessage(const std::string& text);
    // The place of a placed brush in the brush list, from 1; 0 for the scratch brush.
    int BrushNumber(const CKeldoBrush* brush) const;
    const CTexture* FindTexture(std::string_view name) const { return textures.FindTexture(name); }
    bool AnySelected() const;
    void ReadEntityOrigins();

    // Indices read from files are checked where they are used: a group or entity index outside
    // its array counts as none.
    bool ValidGroup(int index) const { return index >= 0 && index < static_cast<int>(groups.size()); }
    int GroupOf(const CKeldoBrush& brush) const { return ValidGroup(brush.group) ? brush.group : -1; }
    int GroupOf(const CEntity& entity) const { return ValidGroup(entity.eGroup) ? entity.eGroup : -1; }
    int CurrentGroupOrNone() const { return ValidGroup(currentGroup) ? currentGroup : -1; }
    // The entity a brush belongs to, -1 for a world brush or a link outside the entity array.
    int EntityOf(const CKeldoBrush& brush) const;

    // Picking and selection on world points of a view: the view type (cmd::kViewTop, ...)
    // says which two axes the point stands for.
    // Select Brush click: the smallest visible brush whose box holds p becomes current.
    bool PickBrush(const Vector3& p, int viewType);
    // Selects (or deselects) the visible entities and brushes inside the box a..b.
    void BoxSelect(const Vector3& a, const Vector3& b, int viewType, bool select);
    // The nearest point entity within 100 units becomes current.
    bool PickEntity(const Vector3& p, int viewType);

    // Drag steps and ends, on the current brush or, in group movement mode, the current group.
    void RotateStep(double a, double b, double c);
    void MoveStep(double dx, double dy, double dz);
    void ScaleStep(double a, double b, double c);
    void ShearStep(double a, double b, double c);
    // The steps of a drag that follows the cursor in a plan view (world units, drag signs):
    // the dragged size changes by twice (a, b, c) along the scale axes; the shear moves the
    // far edge by (a, b, c).
    void ScaleStepBySize(double a, double b, double c);
    void ShearStepByDistance(double a, double b, double c);
    void EndRotate();
    void EndMove();
    void EndScale();
    void EndShear();
    void ResetCurrent();
    void MoveCurrentEntity(double dx, double dy, double dz);
    void EndEntityMove();
    double MoveStepSize() const { return snapToGrid ? gridSize : 1.0; }
    double RotationStepSize() const { return useRotationSnap ? rotationSnap : 8192.0 / 360.0; }

    // Rotate 90: a quarter turn committed at once, as one step.
    void RotateQuarterTurn(double a, double b, double c);

    // Keys.
    void DeleteSelected();
    void ChangeGridSize(bool up);

    // Entities.
    int AppendEntity(const CEntity& entity);
    // Removes entity i; brushes of i become world brushes, those of later entities are renumbered.
    void RemoveEntity(int i);
    // How the views draw entity i: its class's box about its origin, in editor axes, and the
    // colour it is drawn in (always set).
    PointEntityLook EntityLook(int i) const;
    Colour EntityColour(int i) const;

    // Groups.
    int AppendGroup(const CBGroup& group);
    void AddSelectedToGroup();
    void RemoveSelectedFromGroup();
    void CreateGroup();
    // The group bar's choice: the current group changes without marking the level modified.
    void SelectGroup(int index);

    // The texture browser's pick: the brush under edit takes the texture name.
    void ApplyTexture(const std::string& name);

    // Drawing, called by the views in this order (see the views).
    void DrawWireframe(CRenderContext& view);
    void DrawSolid(CRenderContext& view);
    void DrawTextured(CRenderContext& view);
    void DrawEntities(CRenderContext& view);
    void DrawCurrentBrush(CRenderContext& view);
    // Outlines the picked faces (a perspective view).
    void DrawPickedFaces(CRenderContext& view);

    // Commands by id: false when the id is not the document's.
    bool OnCommand(int id);
    CommandState UpdateCommand(int id) const;

    // Command handlers (the command table calls them).
    void OnAttributes();
    void OnAddBrush() { AddOrSubtract(BRUSH_ADD); }
    void OnSubtractBrush() { AddOrSubtract(BRUSH_SUBTRACT); }
    void OnCube();
    void OnSpheroid();
    void OnCylinder();
    void OnStaircase();
    void OnExport3dm();
    void OnExportObj();
    void OnExportMap();
    void OnImportMap();
    void OnMapSettings();
    void OnUseGrid();
    void OnGridSettings();
    void OnUndo();
    void OnRedo();
    void OnBspManager();
    void OnQuickBsp();
    void OnEntityEditor();
    void OnPlaceLight();
    void OnCopyEntity();
    void OnShowEntities();
    void OnShowEntityBrushes();
    void OnAddSelectedToGroup() { AddSelectedToGroup(); }
    void OnCreateGroup() { CreateGroup(); }
    void OnGroupEditor();
    void OnRemoveSelectedFromGroup() { RemoveSelectedFromGroup(); }
    void OnShowAll() { SetVisibilityMode(cmd::kShowAll); }
    void OnShowVisibleGroups() { SetVisibilityMode(cmd::kShowVisibleGroups); }
    void OnShowCurrentGroup() { SetVisibilityMode(cmd::kShowCurrentGroup); }
    void OnSelectBrush() { mode = cmd::kModeSelectBrush; }
    void OnDeleteBrush();
    void OnNextBrush();
    void OnPreviousBrush();
    void OnCopyToCurrent();
    void OnGroupMovementMode();

    // Where the world's solid lies, for the views' questions (is the camera inside it, what is
    // under the cursor, which entities it hides); kept until the world changes.
    const SolidTree& WorldSolid() const { return worldSolid_.For(world.root, world.revision()); }

    // Asks every view to redraw, or every one but the view that asks (during its drag).
    void Redraw();
    void RedrawExcept(const void* view);

private:
    friend class ChangeRecorder;
    friend class LevelStep;
    friend struct EditContext;

    void AddOrSubtract(int operation);
    // + or - on a placed brush: its operation changes, and the status bar says so.
    void ChangePlacedOperation(int operation);
    // The one place a placed brush enters the world incrementally.
    void ApplyToWorld(CKeldoBrush& brush, int number);
    void SetVisibilityMode(int m);
    // Undo or Redo of the history, and what follows from it.
    void MoveInHistory(bool (History::*move)());
    // Calls f on every brush of the current group.
    template <class F> void ForCurrentGroup(F f);
    // Calls f (brush, transform set) on what a drag moves: the current brush with its own
    // transform, or in group movement mode every brush of the current group with the group's.
    template <class F> void ForDraggedBrushes(F f);
    // The world box extent of the current group's brushes (zero when it has none).
    Vector3 DraggedGroupExtent();

    // The last brush of the list and how many precede it, so appending a long list stays
    // linear; null when unknown (after a removal), and then found by walking. Brushes leave the
    // list only through the document, which forgets the tail whenever one does.
    mutable CKeldoBrush* tail_ = nullptr;
    mutable int tailIndex_ = 0;
    void ForgetTail() const { tail_ = nullptr; }

    mutable SolidTreeCache worldSolid_;
    DocumentHost* host_ = nullptr;
    Prompts* prompts_;
    bool modified_ = false;
    // The entity the last entity drag step moved, -1 when none moved since the last end.
    int draggedEntity_ = -1;
    // The definitions read for definitionsFile_, and the reading last reported to the user.
    mutable std::shared_ptr<const LoadedDefinitions> definitions_;
    mutable std::string definitionsFile_;
    std::shared_ptr<const LoadedDefinitions> reportedDefinitions_;
    const LoadedDefinitions& LoadedDefinitionsInForce() const;

    uint64_t changeCount_ = 0;
    // Texture lock over a drag: the dragged placed brushes' placements and world polygons
    // when it began, and at its end their faces' textures carried along (TextureLock.h).
    struct LockStart {
        int id;
        Matrix4 placement;
        std::vector<CKeldoPoly> polys;
    };
    std::vector<LockStart> lockStart_;
    bool lockStartTaken_ = false;
    void NoteLockStart();
    void ApplyTextureLock();
    // The picked faces as (brush id, face) pairs, for the world's retexturing.
    const std::vector<std::pair<int, int>>& FacesPicked();
    std::vector<std::pair<int, int>> facesPicked_;

    // What the history needs of the level.
    // Ids of the placed brushes in list order, and the brushes by id.
    std::vector<int> BrushIds() const;
    std::unordered_map<int, CKeldoBrush*> BrushesById() const;
    // A copy of source placed at that position of the list (at its end when the list is shorter).
    void InsertBrushAt(const CKeldoBrush& source, int id, int position);
    // Unlinks and frees a placed brush; the world must be relinked or rebuilt afterwards.
    void DestroyBrush(CKeldoBrush* brush);
    void RebuildWorldQuickly();
    // The world is what a quick rebuild of the brush list would make of it.
    bool worldFresh_ = true;
    // The world is the one the history reached, not a quick rebuild standing in for it.
    bool worldExact_ = true;
    int recordingDepth_ = 0;

    // Drags: the recorder the first step begins, and the end that records it (a click with
    // no step records through one begun at the end).
    void BeginDrag(const char* name, unsigned scope);
    std::unique_ptr<ChangeRecorder> TakeDrag(const char* name, unsigned scope);
    void FinishDrag();
    unsigned DragScope() const;
    std::unique_ptr<ChangeRecorder> drag_;
};

} // namespace keldo
