// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspTree.h"

#include <array>
#include <exception>
#include <functional>
#include <string>

namespace keldo {

class Prompts;

// A progress bar as the rebuilds see it: hidden until a rebuild starts, then stepped.
class ProgressControl : public Progress {
public:
    virtual void Show() = 0;
};

// The position of a progress bar whose range and step are left at their defaults (0 to 100,
// steps of 10): a step past the end starts again from the beginning, so a long rebuild keeps
// moving the bar rather than leaving it full.
class ProgressPosition {
public:
    static constexpr int kMin = 0, kMax = 100, kStep = 10;
    void Step() {
        position_ += kStep;
        if (position_ > kMax)
            position_ = kMin + (position_ - kMin) % (kMax - kMin);
    }
    int position() const { return position_; }

private:
    int position_ = kMin;
};

// The BSP manager: the world's statistics as they were when it opened, the water choice, and
// the two rebuilds, each of which ends the dialog with OK.
class CBspManagerDialog {
public:
    enum class Rebuild { Quick, Optimal };
    // Runs a full rebuild of the world, stepping the progress, with or without water brushes.
    using RebuildRunner = std::function<void(Rebuild, Progress*, bool water)>;

    enum Statistic { OriginalPolygons, Splits, TotalPolygons, Nodes, CoPlanarNodes, StatisticCount };

    // Takes the statistics the world holds now, so collect them first.
    CBspManagerDialog(const CConstructiveBsp& world, RebuildRunner rebuild);

    int insertedCount = 0;
    int splitCount = 0;
    int totalCount = 0;
    int nodeCount = 0;
    int coplanarCount = 0;
    int water = 0; // "Build Water Brushes"; unchecked when the dialog opens

    // The read-only fields' texts, in the order of Statistic.
    std::array<std::string, StatisticCount> StatisticsTexts() const;

    // "Rebuild Quick" and "Rebuild Optimal", given the check box as it stands: shows the
    // progress bar and runs the rebuild. The dialog then closes with OK, or with Cancel when
    // the rebuild failed: what it threw is kept in failure, for the command to report.
    void RunRebuild(Rebuild kind, bool waterChecked, ProgressControl& progress);
    std::exception_ptr failure;

private:
    RebuildRunner rebuild_;
};

// The world's own quick and optimal rebuilds, for the dialog the document opens.
CBspManagerDialog::RebuildRunner WorldRebuilds(CConstructiveBsp& world);

// Told which rebuild is about to run, with or without water brushes, before it touches the world.
using RebuildNotice = std::function<void(CBspManagerDialog::Rebuild, bool water)>;

// The Bsp Manager command: collects the world's statistics and runs the dialog on them, and
// throws again what a failed rebuild threw. The caller marks the level modified and redraws
// its views, whichever button closed it.
void RunBspManager(CConstructiveBsp& world, Prompts& prompts, const RebuildNotice& aboutToRebuild = {});

} // namespace keldo
