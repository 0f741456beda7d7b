// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspManagerDialog.h"

#include "platform/CFormat.h"

#include <utility>

namespace keldo {

// Copies the world's counters once, so the texts made from them do not follow later changes, and
// hands a chosen rebuild to the runner, keeping what it throws in failure.
CBspManagerDialog::CBspManagerDialog(const CConstructiveBsp& world, RebuildRunner rebuild)
    : insertedCount(world.insertedCount), splitCount(world.splitCount), totalCount(world.totalCount),
      nodeCount(world.nodeCount), coplanarCount(world.coplanarCount), rebuild_(std::move(rebuild)) {}

std::array<std::string, CBspManagerDialog::StatisticCount> CBspManagerDialog::StatisticsTexts() const {
    return {FormatInt(insertedCount), FormatInt(splitCount), FormatInt(totalCount), FormatInt(nodeCount),
            FormatInt(coplanarCount)};
}

void CBspManagerDialog::RunRebuild(Rebuild kind, bool waterChecked, ProgressControl& progress) {
    water = waterChecked ? 1 : 0;
    progress.Show();
    // Without a runner the bar is shown, nothing runs and failure is left untouched.
    if (!rebuild_)
        return;
    try {
        rebuild_(kind, &progress, water != 0);
    } catch (...) {
        failure = std::current_exception();
    }
}

} // namespace keldo
