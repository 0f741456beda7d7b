// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace keldo {

// What a document asks of the windows that show it: the main frame's status bar and group bar,
// and a redraw of every view of the level. A document without a host (tests, keldo-tool) works
// the same and simply shows nothing.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // Every view of the level redraws (no hint).
    virtual void UpdateAllViews() = 0;
    // Every view but the one given (the one a drag is in, which redraws itself at once).
    virtual void UpdateOtherViews(const void* sender) {
        (void)sender;
        UpdateAllViews();
    }
    // The grid pane: the grid size as an integer and whether snapping is on.
    virtual void SetGridPaneText(int grid, bool snap) = 0;
    // The group bar refills itself from the active level's groups and current group.
    virtual void FillGroupCombo() = 0;
    // A message shown for a while in the status bar: what a command just did.
    virtual void ShowStatusMessage(const std::string& text) { (void)text; }
    // The perspective cameras of the level's views move to its player start (a map was just
    // imported into it).
    virtual void ShowPlayerStart() {}
};

} // namespace keldo
