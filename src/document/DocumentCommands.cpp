// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspManagerDialog.h"
#include "csg/RebuildLimits.h"
#include "document/BrushAttributesDialog.h"
#include "document/ChangeRecorder.h"
#include "document/Document.h"
#include "document/DocumentHost.h"
#include "document/GridSettingsDialog.h"
#include "document/SubsystemDialogs.h"
#include "exchange/Export3dm.h"
#include "exchange/MapFile.h"
#include "exchange/ObjExport.h"
#include "platform/CFormat.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"
#include "textures/search/WadSearch.h"

#include <filesystem>

namespace keldo {

namespace {

// The level's path without the extension of its file name.
std::string WithoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

constexpr const char* kMapFilter = "Quake Map Files (*.map)|*.map;*.MAP|All Files (*.*)|*.*||";
constexpr const char* k3dmFilter = "3DM Files (*.3dm)|*.3dm;*.3DM|All Files (*.*)|*.*||";
constexpr const char* kObjFilter = "OBJ Files (*.obj)|*.obj;*.OBJ|All Files (*.*)|*.*||";

// The file dialog of the export and import commands: titled for what it does, its files'
// filter, the extension added to a name typed without one, read-only box hidden, overwrite asked.
FileDialogOptions LevelFileOptions(const char* title, const char* defaultExtension, const char* filter) {
    FileDialogOptions options;
    options.title = title;
    options.defaultExtension = defaultExtension;
    options.filter = filter;
    options.hideReadOnly = true;
    options.overwritePrompt = true;
    return options;
}

std::string Counted(long long n, const char* one, const char* many) {
    return FormatInt(n) + " " + (n == 1 ? one : many);
}

std::string SizeText(size_t bytes) {
    return bytes < 10240 ? FormatInt(static_cast<long long>(bytes)) + " bytes"
                         : FormatInt(static_cast<long long>((bytes + 512) / 1024)) + " KB";
}

// Asks where to write; once the user has chosen, writes there and shows what went wrong, or
// what was written in the status bar.
template <class Write>
void WriteThroughSaveDialog(CKELDODoc& doc, const FileDialogOptions& options, Write write) {
    const auto path = doc.prompts().SaveFile(options);
    if (!path)
        return;
    std::string error;
    if (const std::optional<std::string> done = write(*path, &error))
        doc.ShowStatusMessage(*done);
    else
        doc.prompts().MessageBox(error);
}

} // namespace

bool CKELDODoc::OnCommand(int id) {
    const DocumentCommand* command = FindDocumentCommand(id);
    if (!command)
        return false;
    // A disabled command does nothing, whichever way it arrives.
    if (command->handler && command->update(*this).enabled)
        (this->*(command->handler))();
    return true;
}

CommandState CKELDODoc::UpdateCommand(int id) const {
    const DocumentCommand* command = FindDocumentCommand(id);
    return command ? command->update(*this) : CommandState{};
}

void CKELDODoc::OnAttributes() {
    ChangeRecorder change(*this, "Brush Attributes", ChangeRecorder::kCurrentBrush);
    CBrushAttributesDialog dialog(*currentBrush);
    if (prompts().RunAttributesDialog(dialog))
        dialog.Apply(*currentBrush);
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::OnCube() {
    ChangeRecorder change(*this, "Cube Primitive", ChangeRecorder::kCurrentBrush);
    SetModifiedFlag();
    if (prompts().RunBoxDialog(boxDialog))
        GenerateBox(boxDialog, *currentBrush);
    Redraw();
}

void CKELDODoc::OnSpheroid() {
    ChangeRecorder change(*this, "Spheroid Primitive", ChangeRecorder::kCurrentBrush);
    SetModifiedFlag();
    RunSpheroidCommand(spheroidDialog, *currentBrush, prompts());
    Redraw();
}

void CKELDODoc::OnCylinder() {
    ChangeRecorder change(*this, "Cylinder Primitive", ChangeRecorder::kCurrentBrush);
    SetModifiedFlag();
    if (prompts().RunCylinderDialog(cylinderDialog))
        GenerateCylinder(cylinderDialog, *currentBrush);
    Redraw();
}

void CKELDODoc::OnStaircase() {
    ChangeRecorder change(*this, "Staircase Primitive", ChangeRecorder::kCurrentBrush);
    if (prompts().RunStaircaseDialog(staircaseDialog))
        GenerateStaircase(staircaseDialog, *currentBrush);
    Redraw();
    SetModifiedFlag();
}

void CKELDODoc::OnExport3dm() {
    WriteThroughSaveDialog(*this, LevelFileOptions("Export to 3DM", "3dm", k3dmFilter),
                           [&](const std::string& path, std::string* error) -> std::optional<std::string> {
                               Export3dmCounts counts;
                               const std::string text = Export3dmText(world, &counts);
                               if (!WriteFileAtomically(path, text, error))
                                   return std::nullopt;
                               return "Exported " + Counted(counts.polygons, "polygon", "polygons") + " to " + path +
                                      " (" + SizeText(text.size()) + ")";
                           });
}

void CKELDODoc::OnExportObj() {
    FileDialogOptions options = LevelFileOptions("Export to OBJ", "obj", kObjFilter);
    options.initialName = WithoutExtension(pathName);
    WriteThroughSaveDialog(
        *this, options, [&](const std::string& path, std::string* error) -> std::optional<std::string> {
            ObjSummary written;
            if (!ExportObj(*this, path, &written, error))
                return std::nullopt;
            if (!written.missing.empty()) {
                std::string names;
                for (const std::string& name : written.missing)
                    names += (names.empty() ? "" : ", ") + name;
                prompts().MessageBox("Not in the WAD, so mapped as 64 x 64 without an image: " + names);
            }
            return "Exported " + Counted(written.faces, "face", "faces") + " in " +
                   Counted(written.objects, "object", "objects") + " to " + path;
        });
}

void CKELDODoc::OnExportMap() {
    Redraw();
    FileDialogOptions options = LevelFileOptions("Export to Quake MAP", "map", kMapFilter);
    options.initialName = WithoutExtension(pathName);
    WriteThroughSaveDialog(*this, options, [&](const std::string& path, std::string* error) -> std::optional<std::string> {
        std::string text;
        if (!ExportMapText(*this, text, error) || !WriteFileAtomically(path, text, error))
            return std::nullopt;
        // The world's entity is no entity of the level.
        const MapBlockCounts written = CountMapBlocks(text);
        return "Exported " + Counted(written.brushes, "brush", "brushes") + " and " +
               Counted(written.entities - 1, "entity", "entities") + " to " + path + " (" + SizeText(text.size()) +
               ")";
    });
}

void CKELDODoc::OnImportMap() {
    FileDialogOptions options = LevelFileOptions("Import from Quake MAP", "map", kMapFilter);
    const auto path = prompts().OpenFile(options);
    if (!path)
        return;
    // The imported brushes are new; only the entity list needs a copy to compare.
    ChangeRecorder change(*this, "Import Map", ChangeRecorder::kEntities);
    const int brushesBefore = CountBrushes();
    const size_t entitiesBefore = entities.size();
    // A file that cannot be read adds nothing, and there is nothing to undo.
    if (!ImportMap(*this, *path, prompts())) {
        change.Discard();
        return;
    }
    if (CountBrushes() == brushesBefore && entities.size() == entitiesBefore)
        return;
    SetModifiedFlag();
    // The map's "wad" key may name files the level has not read yet.
    LoadLevelTextures(FolderOf(*path));
    // The world is built with what came in, as an opened level's is, and the views show it
    // from where the player comes in.
    change.AboutToRebuild(true);
    try {
        RebuildWorldQuickly();
    } catch (const BrushError& e) {
        // The world stays as it was, which no quick rebuild of the new list makes.
        change.AboutToRebuild(false);
        prompts().MessageBox(std::string("The world was not rebuilt with the imported map: ") + e.what());
    }
    if (host_)
        host_->ShowPlayerStart();
    for (const std::string& problem : textureProblems)
        prompts().MessageBox(problem);
    if (std::string missing = MissingTexturesMessage(missingTextures); !missing.empty())
        prompts().MessageBox(missing);
    Redraw();
}

void CKELDODoc::OnMapSettings() {
    // Only the level's own definition file is the level's; the rest are program-wide.
    ChangeRecorder change(*this, "Map Settings", 0);
    const std::string levelDefinitions = entityDefinitionsPath;
    if (!EditGlobalSettings(Globals(), prompts(), &entityDefinitionsPath))
        return;
    if (entityDefinitionsPath != levelDefinitions)
        SetModifiedFlag();
    // Other levels take a new global file when they next draw or open the entity editor.
    RefreshDefinitions();
    Redraw();
}

void CKELDODoc::OnUseGrid() {
    snapToGrid = !snapToGrid;
    UpdateStatusBar();
    Redraw();
}

void CKELDODoc::OnGridSettings() {
    CGridSettingsDialog dialog;
    dialog.Fill(*this);
    if (prompts().RunGridSettingsDialog(dialog))
        dialog.Store(*this);
    UpdateStatusBar();
    Redraw();
}

// A rebuild the budget refuses leaves the world, and the level, as they were, with no step to
// undo. What else a rebuild throws is recorded as whatever the world became.
void CKELDODoc::OnBspManager() {
    ChangeRecorder change(*this, "Rebuild", 0);
    try {
        RunBspManager(world, prompts(), [&](CBspManagerDialog::Rebuild kind, bool water) {
            const bool quick = kind == CBspManagerDialog::Rebuild::Quick;
            change.Rename(quick ? "Quick Rebuild" : "Optimal Rebuild");
            change.AboutToRebuild(quick && !water);
        });
    } catch (const BrushError&) {
        change.Discard();
        throw;
    }
    SetModifiedFlag();
    Redraw();
}

void CKELDODoc::OnQuickBsp() {
    ChangeRecorder change(*this, "Quick Rebuild", 0);
    change.AboutToRebuild(true);
    try {
        RebuildWorldQuickly();
    } catch (const BrushError&) {
        change.Discard();
        throw;
    }
    SetModifiedFlag();
    Redraw();
}

} // namespace keldo
