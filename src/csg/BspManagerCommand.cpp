// SPDX-License-Identifier: GPL-2.0-or-later
#include "csg/BspManagerDialog.h"

#include "platform/Prompts.h"

namespace keldo {

// Kept apart from the dialog so the dialog can be built and tried without the rebuilds.
CBspManagerDialog::RebuildRunner WorldRebuilds(CConstructiveBsp& world) {
    return [&world](CBspManagerDialog::Rebuild kind, Progress* progress, bool water) {
        if (kind == CBspManagerDialog::Rebuild::Quick)
            world.QuickRebuild(progress, water);
        else
            world.OptimalRebuild(progress, water);
    };
}

void RunBspManager(CConstructiveBsp& world, Prompts& prompts, const RebuildNotice& aboutToRebuild) {
    world.CollectStatistics();
    CBspManagerDialog::RebuildRunner rebuild = WorldRebuilds(world);
    CBspManagerDialog dialog(world, [&](CBspManagerDialog::Rebuild kind, Progress* progress, bool water) {
        if (aboutToRebuild)
            aboutToRebuild(kind, water);
        rebuild(kind, progress, water);
    });
    prompts.RunBspManager(dialog);
    if (dialog.failure)
        std::rethrow_exception(dialog.failure);
}

} // namespace keldo
