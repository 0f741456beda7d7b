// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace keldo {

// A command that serves the event loop part way through (a rebuild showing its progress) holds a
// LongCommandScope while it runs. Timers that read or write levels (the autosave, the menu state
// update) skip their tick while one is held: the level is half way through a change.
// Used on the main thread only.
class LongCommandScope {
public:
    LongCommandScope();
    ~LongCommandScope();
    LongCommandScope(const LongCommandScope&) = delete;
    LongCommandScope& operator=(const LongCommandScope&) = delete;
};

bool LongCommandRunning();

} // namespace keldo
