// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/ProfileFile.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace keldo {

namespace {

// Keeps compile profiles as lines of text and turns them back into a ProfileSet. The writer and
// the reader share the key names and depend on line order: a "[NAME]" line opens a profile and a
// "step" line opens a step, and the keys after it belong to what was opened last. LoadProfiles and
// SaveProfiles wrap these two with the file checks. Reading gives at least one profile whatever
// the input, so callers need not handle an empty set. This size limit is tested before the file is
// read into memory.
constexpr size_t kMaxFileSize = 4 << 20;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Values are single lines: a line break typed into one would start a new key.
std::string OneLine(const std::string& value) {
    std::string s = value;
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return std::string(Trim(s));
}

// An empty value is written as "key = ", which the reader trims to "key =" and takes as empty
// again, so clearing a field survives saving and loading.
void Put(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += " = ";
    out += OneLine(value);
    out += '\n';
}

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

} // namespace

std::string DefaultProfilesPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, since the XDG base directory
    // rules count only absolute paths as valid.
    if (config && *config == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        return "";
    return folder + "/KELDO/compile-profiles";
}

std::string WriteProfilesText(const ProfileSet& set) {
    std::string out = "# KELDO compile profiles\n";
    // Has to come before the first profile: the reader takes "last" only while no profile is open.
    Put(out, "last", set.last);
    for (const CompileProfile& p : set.profiles) {
        out += "\n[" + OneLine(p.name) + "]\n";
        Put(out, "output folder", p.outputFolder);
        Put(out, "copy bsp to", p.copyBspTo);
        Put(out, "game folder", p.gameFolder);
        Put(out, "run game", YesNo(p.runGame));
        Put(out, "game", p.game.program);
        Put(out, "game arguments", p.game.arguments);
        Put(out, "game working folder", p.game.workingFolder);
        for (const CompileStep& s : p.steps) {
            // Comes first of the step's lines, because the reader adds a new step here and gives
            // the following three to it.
            Put(out, "step", s.program);
            Put(out, "arguments", s.arguments);
            Put(out, "working folder", s.workingFolder);
            Put(out, "enabled", YesNo(s.enabled));
        }
    }
    return out;
}

ProfileSet ReadProfilesText(std::string_view text, std::vector<std::string>* problems) {
    ProfileSet set;
    auto problem = [problems](int line, const std::string& what) {
        if (problems)
            problems->push_back("line " + std::to_string(line) + ": " + what);
    };
    // Both point into vectors that may move their elements when they grow, so each is taken afresh
    // after a push_back. A null step means that the open profile has no step yet.
    CompileProfile* profile = nullptr;
    CompileStep* step = nullptr;
    bool skipping = false; // inside a profile refused for its name
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The last "]" closes the name, so a name may hold one itself: "[a]b]" gives "a]b".
            const size_t close = line.rfind(']');
            const std::string name(close == std::string_view::npos ? line.substr(1)
                                                                   : Trim(line.substr(1, close - 1)));
            // Reset for each header, or an "arguments" line before the new profile's first step
            // would change a step of the profile before.
            step = nullptr;
            // The check is given the profiles read so far, so the outcome for a name can depend on
            // what stands above it in the file.
            if (std::string why = ProfileNameProblem(set, name, -1);
                close == std::string_view::npos || !why.empty()) {
                problem(lineNumber,
                        close == std::string_view::npos ? "expected \"]\" after the profile name" : why);
                profile = nullptr;
                // Keeps the refused profile's keys from being reported one by one as outside a
                // profile; the bad name is reported once instead.
                skipping = true;
                continue;
            }
            set.profiles.push_back({});
            profile = &set.profiles.back();
            profile->name = name;
            skipping = false;
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them: "arguments = -a=b"
        // gives the value "-a=b".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem(lineNumber, "expected \"key = value\"");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string value(Trim(line.substr(equals + 1)));
        if (skipping)
            continue;
        if (!profile) {
            if (key == "last")
                set.last = value;
            else
                problem(lineNumber, "\"" + std::string(key) + "\" outside a profile");
            continue;
        }
        // Anything but "yes" or "no" is reported and leaves the target as it was.
        auto yesNo = [&](bool& target) {
            if (value == "yes" || value == "no")
                target = value == "yes";
            else
                problem(lineNumber, "expected yes or no");
        };
        if (key == "output folder")
            profile->outputFolder = value;
        else if (key == "copy bsp to")
            profile->copyBspTo = value;
        else if (key == "game folder")
            profile->gameFolder = value;
        else if (key == "run game")
            yesNo(profile->runGame);
        else if (key == "game")
            profile->game.program = value;
        else if (key == "game arguments")
            profile->game.arguments = value;
        else if (key == "game working folder")
            profile->game.workingFolder = value;
        else if (key == "step") {
            // A step starts enabled and with empty texts, so a file that leaves out its other
            // lines still gives a usable step.
            profile->steps.push_back({value, "", "", true});
            step = &profile->steps.back();
        } else if (key == "arguments" || key == "working folder" || key == "enabled") {
            if (!step)
                problem(lineNumber, "\"" + std::string(key) + "\" before the first step");
            else if (key == "arguments")
                step->arguments = value;
            else if (key == "working folder")
                step->workingFolder = value;
            else
                yesNo(step->enabled);
        } else {
            problem(lineNumber, "unknown key \"" + std::string(key) + "\"");
        }
    }
    if (set.profiles.empty())
        set.profiles.push_back(DefaultProfile());
    return set;
}

ProfileSet LoadProfiles(const std::string& path, std::vector<std::string>* problems) {
    auto fallback = [&](const std::string& why) {
        if (problems)
            problems->push_back(why);
        ProfileSet set;
        set.profiles.push_back(DefaultProfile());
        return set;
    };
    struct stat info {};
    // No path and no file are the normal state before the first save, so this gives the default
    // profile without reporting a problem. Other stat failures, such as a folder that may not be
    // entered, are reported below.
    if (path.empty() || (::stat(path.c_str(), &info) != 0 && errno == ENOENT))
        return ReadProfilesText("", nullptr);
    if (::stat(path.c_str(), &info) != 0)
        return fallback(path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > kMaxFileSize)
        return fallback(path + ": not a compile profile file (too large, or not a file)");
    std::string error;
    const auto text = ReadWholeFile(path, &error);
    if (!text)
        return fallback(error);
    std::vector<std::string> lines;
    ProfileSet set = ReadProfilesText(*text, &lines);
    if (problems)
        for (std::string& l : lines)
            problems->push_back(path + ": " + l);
    return set;
}

bool SaveProfiles(const std::string& path, const ProfileSet& set, std::string* error) {
    // DefaultProfilesPath answers "" when it finds no folder, and that ends here as an error to
    // show.
    if (path.empty()) {
        if (error)
            *error = "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    std::error_code ec;
    // With an error_code the call does not throw for a file system error, and a folder that
    // already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        if (error)
            *error = std::filesystem::path(path).parent_path().string() + ": " + ec.message();
        return false;
    }
    return WriteFileAtomically(path, WriteProfilesText(set), error);
}

} // namespace keldo
