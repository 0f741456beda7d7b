// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A document with a recording host and prompts whose dialogs a test scripts.

#include "document/Document.h"
#include "document/DocumentHost.h"
#include "document/GridSettingsDialog.h"
#include "document/GroupDialog.h"
#include "document/EntityDialog.h"
#include "settings/GlobalSettings.h"

#include "support/Fakes.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace keldo::test {

// Gives the document tests a CKELDODoc wired to test doubles that record its calls to the host and
// answer its dialogs. The fixture's constructor hands both to the document; a test then sends
// commands or calls methods and reads back counters, messages and pane texts. Place goes through
// the Add command, so a test brush takes the normal route into the list and the world. The axis
// mask is global state, so it is saved on construction and put back on destruction.
class RecordingHost : public DocumentHost {
public:
    int redraws = 0;
    int groupBarFills = 0;
    std::vector<std::pair<int, bool>> gridPanes;
    std::vector<std::string> messages;

    void UpdateAllViews() override { ++redraws; }
    void ShowStatusMessage(const std::string& text) override { messages.push_back(text); }
    void SetGridPaneText(int grid, bool snap) override { gridPanes.emplace_back(grid, snap); }
    void FillGroupCombo() override { ++groupBarFills; }
};

class DialogPrompts : public ScriptedPrompts {
public:
    std::function<bool(CGroupDialog&)> groupDialog;
    std::function<bool(CGridSettingsDialog&)> gridDialog;
    std::function<bool(CEntityDialog&)> entityEditor;
    int groupDialogRuns = 0;

    bool RunGroupDialog(CGroupDialog& d) override {
        ++groupDialogRuns;
        // Calling an empty std::function would throw, so a dialog without a script answers false,
        // as Cancel does.
        return groupDialog ? groupDialog(d) : false;
    }
    bool RunGridSettingsDialog(CGridSettingsDialog& d) override { return gridDialog ? gridDialog(d) : false; }
    bool RunEntityEditor(CEntityDialog& d) override { return entityEditor ? entityEditor(d) : false; }
};

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        oldMask_ = Globals().activeAxisMask;
        Globals().activeAxisMask = kAxisX | kAxisY | kAxisZ;
        doc.SetHost(&host);
        doc.SetPrompts(&prompts);
    }
    ~DocumentTest() override { Globals().activeAxisMask = oldMask_; }

    // Places the scratch brush, moved to (x, y, z), as a new brush; answers the placed brush.
    CKeldoBrush* Place(double x, double y, double z, double scale = 1.0) {
        doc.scratchBrush.placement.SetIdentity();
        doc.scratchBrush.placement.Translate(x, y, z);
        // Matrix, committed position and live position are set together so that the three agree on
        // the place.
        doc.scratchBrush.position[0] = {x, y, z};
        doc.scratchBrush.livePosition[0] = {x, y, z};
        doc.scratchBrush.scale[0] = {scale, scale, scale};
        doc.OnCommand(cmd::kAddBrush);
        return doc.LastBrush();
    }
    // Two boxes, at x = 0 and x = 128, in a new group that is current, with group movement on.
    std::pair<CKeldoBrush*, CKeldoBrush*> GroupOfTwo() {
        const int g = doc.AppendGroup(CBGroup{});
        CKeldoBrush* a = Place(0, 0, 0);
        CKeldoBrush* b = Place(128, 0, 0);
        a->group = b->group = g;
        doc.currentGroup = g;
        doc.groupMovementMode = 1;
        return {a, b};
    }
    CKeldoBrush* BrushAt(int index) {
        CKeldoBrush* b = doc.brushList;
        for (int i = 0; b && i < index; ++i)
            b = b->next;
        return b;
    }
    int AddPointEntity(double x, double y, double z) {
        CEntity e;
        e.AddPair("classname", "info_player_start");
        e.AddPair("origin", "0 0 0");
        e.ReadOrigin();
        // Replaces what ReadOrigin took from the text. The pair still says 0 0 0, so a test can
        // see when the document writes it.
        e.eOrigin = e.dragOrigin = {x, y, z};
        return doc.AppendEntity(e);
    }

    // Members are destroyed in reverse order, so the document goes before the host and prompts it
    // points to.
    RecordingHost host;
    DialogPrompts prompts;
    CKELDODoc doc;

private:
    int oldMask_ = 0;
};

} // namespace keldo::test
