#pragma once

#include <QIcon>

namespace keldo {

// The tool-bar picture of a command, 16 x 15 pixels, drawn here rather than loaded.
QIcon ToolIcon(int commandId);

} // namespace keldo
