// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/CompileProfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// The compile profiles live in a text file of their own in the user's configuration folder,
// beside the editor's other settings, where the editor and keldo-tool both read them:
// $XDG_CONFIG_HOME/KELDO/compile-profiles, or ~/.config/KELDO/compile-profiles.
// Empty when neither variable is set.
std::string DefaultProfilesPath();

// The file: "last = NAME", then per profile a "[NAME]" line, its "key = value" lines, and one
// "step = PROGRAM" line per step followed by that step's "arguments", "working folder" and
// "enabled" lines. Blank lines and lines starting with "#" are skipped.
std::string WriteProfilesText(const ProfileSet& set);

// Reads what it understands and reports every other line in problems ("line N: ..."), so a
// damaged or newer file still gives its profiles. A text without profiles gives the default one.
ProfileSet ReadProfilesText(std::string_view text, std::vector<std::string>* problems);

// The profiles of the file at path; the default profile alone when there is no such file.
// A file that cannot be read, or is larger than any profile file, also gives the default,
// with the reason in problems.
ProfileSet LoadProfiles(const std::string& path, std::vector<std::string>* problems);
// Writes the profiles through a temporary file renamed over path (its folder made when
// missing). False with the reason in error.
bool SaveProfiles(const std::string& path, const ProfileSet& set, std::string* error);

} // namespace keldo
