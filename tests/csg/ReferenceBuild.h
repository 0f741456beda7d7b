// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The optimal rebuild as it was before the tree build was made fast, kept as a reference
// for the differential tests of the fast build: the same passes, list compaction, splitter
// choice, partition and tree build, one polygon list after another.

#include "csg/BspTree.h"

#include <functional>

namespace keldo::test {

using Chooser = std::function<BspNode*(BspNode*)>;

// The splitter rule read literally: every other entry's valid polygons (chains included) are
// classified against each candidate's plane; the first with the fewest spanning ones wins.
BspNode* LiteralChooseSplitter(BspNode* list);
// The earlier splitter choice: the same rule, with polygons filed by extent per direction.
BspNode* ReferenceChooseSplitter(BspNode* list);

void ReferencePartition(BspNode* splitter, BspNode* list, BspNode*& frontList, BspNode*& backList,
                        Progress* progress);
void ReferenceBuildTree(BspNode* node, BspNode* frontList, BspNode* backList, Progress* progress,
                        const Chooser& choose);
BspNode* ReferenceCompactList(BspNode* list);

// The whole optimal rebuild of world from its brush list, with the given splitter choice.
void ReferenceOptimalRebuild(CConstructiveBsp& world, Progress* progress, bool water, const Chooser& choose);

} // namespace keldo::test
