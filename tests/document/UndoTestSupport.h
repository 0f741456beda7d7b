// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A level as the editor opens it (the sample level, read back and quickly rebuilt), the
// prompts its dialogs are scripted through, and the texts the undo tests compare.

#include "archive/TextArchive.h"
#include "brushes/PrimitiveValues.h"
#include "csg/BspManagerDialog.h"
#include "document/BrushAttributesDialog.h"
#include "document/Document.h"
#include "document/DocumentHost.h"
#include "document/EntityDialog.h"
#include "document/GroupDialog.h"
#include "textures/GlobalSettingsDialog.h"

#include "support/Fakes.h"

#include <functional>
#include <memory>
#include <string>

namespace keldo::test {

class HistoryPrompts : public ScriptedPrompts {
public:
    std::function<bool(BoxValues&)> box;
    std::function<bool(CBrushAttributesDialog&)> attributes;
    std::function<bool(CGroupDialog&)> groupDialog;
    std::function<bool(CEntityDialog&)> entityEditor;
    std::function<bool(CBspManagerDialog&)> bspManager;
    std::function<bool(CGlobalSettingsDialog&)> globalSettings;

    bool RunBoxDialog(BoxValues& v) override { return box && box(v); }
    bool RunAttributesDialog(CBrushAttributesDialog& d) override { return attributes && attributes(d); }
    bool RunGroupDialog(CGroupDialog& d) override { return groupDialog && groupDialog(d); }
    bool RunEntityEditor(CEntityDialog& d) override { return entityEditor && entityEditor(d); }
    bool RunBspManager(CBspManagerDialog& d) override { return bspManager && bspManager(d); }
    bool RunGlobalSettingsDialog(CGlobalSettingsDialog& d) override {
        return globalSettings && globalSettings(d);
    }
};

class NullProgress : public ProgressControl {
public:
    void Show() override {}
    void Step() override {}
};

class NullHost : public DocumentHost {
public:
    void UpdateAllViews() override {}
    void SetGridPaneText(int, bool) override {}
    void FillGroupCombo() override {}
};

// The sample level of make-sample-data, opened as the editor opens a file.
std::unique_ptr<CKELDODoc> OpenSampleLevel();

// The world record of a tree.
std::string WorldText(const CConstructiveBsp& world);
// The world record a quick rebuild of the level's brush list makes now.
std::string FreshQuickWorldText(CKELDODoc& doc);
// A saved level split into its world record and everything else.
struct LevelText {
    std::string world;
    std::string rest;
    bool operator==(const LevelText&) const = default;
};
LevelText Split(const std::string& saved);
// Where two texts part: "line N: A | B", with the record header above it; empty when equal.
std::string FirstDifference(const std::string& a, const std::string& b);

} // namespace keldo::test
