// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/CompileProfile.h"

#include <algorithm>

namespace keldo {

// Looks up, names and edits the profiles of a ProfileSet. Names act as the keys: Find compares
// them exactly and the set remembers its last profile by name, so the edits keep names unique and
// last in step with them. The edits check before they change anything, and a refused one leaves
// the set as it was. Pointers from Find and Last point into the vector and do not outlast adding
// or deleting.
CompileProfile* ProfileSet::Find(const std::string& name) {
    auto it = std::find_if(profiles.begin(), profiles.end(),
                           [&name](const CompileProfile& p) { return p.name == name; });
    return it == profiles.end() ? nullptr : &*it;
}

const CompileProfile* ProfileSet::Find(const std::string& name) const {
    return const_cast<ProfileSet*>(this)->Find(name);
}

const CompileProfile* ProfileSet::Last() const {
    // last may be empty or name a profile that is gone; both fall through to the first one.
    if (const CompileProfile* p = Find(last))
        return p;
    return profiles.empty() ? nullptr : &profiles.front();
}

CompileProfile DefaultProfile() {
    CompileProfile p;
    p.name = kDefaultProfileName;
    p.steps = {
        {"qbsp", "${MAP} ${BSP}", "", true},
        {"light", "${BSP}", "", true},
        {"vis", "${BSP}", "", true},
    };
    // This step is enabled, but runGame keeps its default of false, so the game does not start
    // until the user turns it on.
    p.game = {"quakespasm", "-basedir ${GAME_DIR} +map ${LEVEL_NAME}", "", true};
    return p;
}

std::string ProfileNameProblem(const ProfileSet& set, const std::string& name, int index) {
    if (name.empty())
        return "A profile needs a name.";
    if (name.find_first_of("\r\n]") != std::string::npos)
        return "A profile name cannot hold a line break or \"]\".";
    // front() and back() need the empty name to be refused above.
    if (name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t')
        return "A profile name cannot start or end with a blank.";
    // The profile at index is skipped, so it may keep its own name; -1 matches none and compares
    // against all.
    for (size_t i = 0; i < set.profiles.size(); ++i)
        if (static_cast<int>(i) != index && set.profiles[i].name == name)
            return "There is already a profile named \"" + name + "\".";
    return "";
}

std::string CopyName(const ProfileSet& set, const std::string& name) {
    // A copy of a copy is another copy of the same profile, not "X (copy) (copy)".
    std::string base = name;
    if (const size_t open = base.rfind(" (copy"); open != std::string::npos && base.back() == ')') {
        const std::string number = base.substr(open + 6, base.size() - open - 7);
        if (number.empty() || (number[0] == ' ' && number.size() > 1 &&
                               number.find_first_not_of("0123456789", 1) == std::string::npos))
            base.erase(open);
    }
    // Ends because the set is finite: with "Quake (copy)" taken, the next try is "Quake (copy 2)".
    for (int n = 1;; ++n) {
        std::string candidate = base + (n == 1 ? " (copy)" : " (copy " + std::to_string(n) + ")");
        if (!set.Find(candidate))
            return candidate;
    }
}

namespace {

bool ValidIndex(const ProfileSet& set, int index) {
    return index >= 0 && index < static_cast<int>(set.profiles.size());
}

} // namespace

std::string AddProfile(ProfileSet& set, const std::string& name) {
    if (std::string problem = ProfileNameProblem(set, name, -1); !problem.empty())
        return problem;
    CompileProfile p = DefaultProfile();
    p.name = name;
    set.profiles.push_back(std::move(p));
    return "";
}

std::string CopyProfile(ProfileSet& set, int index) {
    if (!ValidIndex(set, index))
        return "No profile is chosen.";
    // Copied by value, since push_back may move the vector's elements.
    CompileProfile copy = set.profiles[static_cast<size_t>(index)];
    copy.name = CopyName(set, copy.name);
    set.profiles.push_back(std::move(copy));
    return "";
}

std::string RenameProfile(ProfileSet& set, int index, const std::string& name) {
    if (!ValidIndex(set, index))
        return "No profile is chosen.";
    if (std::string problem = ProfileNameProblem(set, name, index); !problem.empty())
        return problem;
    CompileProfile& p = set.profiles[static_cast<size_t>(index)];
    // Compared before the name changes, so last follows the renamed profile.
    if (set.last == p.name)
        set.last = name;
    p.name = name;
    return "";
}

std::string DeleteProfile(ProfileSet& set, int index) {
    if (!ValidIndex(set, index))
        return "No profile is chosen.";
    if (set.profiles.size() == 1)
        return "The last profile cannot be deleted.";
    // Done before the erase, while index still means this profile. Last() then falls back to the
    // first one.
    if (set.last == set.profiles[static_cast<size_t>(index)].name)
        set.last.clear();
    set.profiles.erase(set.profiles.begin() + index);
    return "";
}

} // namespace keldo
