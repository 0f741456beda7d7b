// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/LongCommand.h"

namespace keldo {

namespace {
// Counts the live scopes, so nested commands stay reported as running until the last scope ends.
int running = 0;
} // namespace

LongCommandScope::LongCommandScope() {
    ++running;
}

LongCommandScope::~LongCommandScope() {
    --running;
}

bool LongCommandRunning() {
    return running > 0;
}

} // namespace keldo
