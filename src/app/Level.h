// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/DocumentHost.h"
#include "views/EditingView.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;
class CTextureSet;
class Prompts;

// One open level as the shell holds it: the document and what it asks of the windows (the
// redraws, the grid pane and the group bar), passed on as signals.
class CLevel : public QObject, public DocumentHost {
    Q_OBJECT
public:
    // A new level (the default box, nothing placed) or an opened one.
    CLevel(std::unique_ptr<CKELDODoc> doc, Prompts& prompts, QObject* parent = nullptr);
    ~CLevel() override;
    static std::unique_ptr<CKELDODoc> NewDocument();
    // Reads a level file; the reason, naming the file, when it cannot be read.
    static std::unique_ptr<CKELDODoc> OpenDocument(const std::string& path, std::string* error);
    // Reads a Quake .map file into a new level with no file of its own, so that saving it asks
    // for a name and never writes over the map; the reason, naming the file, when it cannot be
    // read.
    static std::unique_ptr<CKELDODoc> ImportDocument(const std::string& path, std::string* error);

    CKELDODoc& doc() { return *doc_; }
    const CKELDODoc& doc() const { return *doc_; }

    std::string path() const;
    // What the level was opened or made without, one message each, for the user to be told.
    std::vector<std::string> OpenProblems() const;
    // The name the windows show: the file's name, or the numbered name of a level never saved.
    QString Title() const;
    void SetUntitledTitle(const QString& title) { untitled_ = title; }
    bool IsModified() const;
    void SetModifiedFlag(bool modified = true);
    // Writes the level; the reason, naming the file, when it could not be written (the old file
    // is kept).
    std::optional<std::string> Save(const std::string& path);

    std::vector<std::string> GroupNames() const;
    int CurrentGroup() const;
    // The group bar's choice: the current group, group state and a redraw; not a change to save.
    void SetCurrentGroup(int group);
    int GridSize() const;
    bool SnapToGrid() const;

    CTextureSet& textures();
    const std::string& CurrentBrushTexture() const;
    // The texture browser's pick: the brush under edit takes the name, and the level must be saved.
    void SetCurrentBrushTexture(const std::string& name);

    // The level's commands; false for ids it does not handle.
    bool OnCommand(int id);
    std::optional<ViewCommandState> UpdateCommand(int id) const;

    // DocumentHost.
    void UpdateAllViews() override { emit redrawRequested(nullptr); }
    void UpdateOtherViews(const void* sender) override { emit redrawRequested(sender); }
    void ShowPlayerStart() override { emit playerStartRequested(); }
    void SetGridPaneText(int grid, bool snap) override { emit gridChanged(grid, snap); }
    void FillGroupCombo() override { emit groupsChanged(); }
    void ShowStatusMessage(const std::string& text) override { emit statusMessage(QString::fromStdString(text)); }

signals:
    // Every view of the level but except (null: all of them) redraws.
    void redrawRequested(const void* except);
    // The perspective cameras of the level's views go to its player start.
    void playerStartRequested();
    void groupsChanged();
    void gridChanged(int gridSize, bool snap);
    void statusMessage(const QString& text);

private:
    std::unique_ptr<CKELDODoc> doc_;
    QString untitled_ = "KELDO";
};

} // namespace keldo
