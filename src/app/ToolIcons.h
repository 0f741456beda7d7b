// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QIcon>

namespace keldo {

// The tool-bar picture of a command, 16 x 15 pixels, drawn here rather than loaded.
QIcon ToolIcon(int commandId);

// The program's icon at every size it is made at, for the windows.
QIcon ApplicationIcon();

} // namespace keldo
