// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

namespace keldo {

// What the editor's command line asks for, read before Qt starts so that --help and --version
// need no display.
struct EditorCommandLine {
    bool help = false;
    bool version = false;
    std::string unknownOption; // the first option neither the editor nor Qt knows
};
EditorCommandLine ReadEditorCommandLine(int argc, char** argv);

// keldo --help: the usage, the options and where the manual is.
std::string EditorHelp(const std::string& manualPath);

// The line to print when there is no display to start on: no window system in the
// environment and no platform chosen for Qt. Empty when Qt may try.
std::optional<std::string> MissingDisplay(int argc, char** argv);

// Held while the QApplication is made: when Qt cannot start its window system (a display that
// does not answer, a platform that cannot load), prints one "keldo: ..." line and exits 1 in
// place of Qt's abort. Qt's other start-up messages pass through.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace keldo
