// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionFile.h"

#include "definitions/FgdParser.h"
#include "platform/CFormat.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace keldo {

namespace fs = std::filesystem;

namespace {

// Real definition files are well under a megabyte; a file beyond this is not one.
constexpr uintmax_t kMaxFileBytes = 32u << 20;
// Includes deeper than this are a mistake (every cycle is caught before).
constexpr int kMaxIncludeDepth = 32;

// Gives a file one spelling, so that the strings in done_, active_ and the cache can be compared.
// weakly_canonical also accepts a path whose last parts do not exist, which a missing include
// needs.
std::string Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    return (ec ? fs::absolute(path, ec) : p).lexically_normal().string();
}

// What cannot be read counts as 0, so a missing file has the stamp 0, 0 and differs from its old
// stamp once it appears.
LoadedDefinitions::Stamp StampOf(const std::string& path) {
    LoadedDefinitions::Stamp s{path, 0, 0};
    std::error_code ec;
    s.size = fs::file_size(path, ec);
    if (ec)
        s.size = 0;
    const auto time = fs::last_write_time(path, ec);
    if (!ec)
        s.modified = static_cast<int64_t>(time.time_since_epoch().count());
    return s;
}

// Read calls itself at each @include, so classes fills in the order the text would have with every
// include pasted in. done_ holds all files read so far, active_ just the chain from the named file
// down to the current one.
class IncludeReader {
public:
    explicit IncludeReader(LoadedDefinitions& out) : out_(out) {}

    // Reads one file and, in its place, what it includes. Answers false with a reason when the
    // file itself cannot be read.
    bool Read(const std::string& shownName, const fs::path& path, int depth, std::string& why) {
        const std::string canonical = Canonical(path);
        // A file reached by two routes is no error: if two includes both name a third file, its
        // classes come in at the first and the second adds nothing.
        if (done_.count(canonical))
            return true;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            why = fs::exists(path, ec) ? "not a file" : "no such file";
            return false;
        }
        const uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > kMaxFileBytes) {
            why = "too large (" + FormatInt(static_cast<long long>(size >> 20)) +
                  " MB; a definition file has at most " +
                  FormatInt(static_cast<long long>(kMaxFileBytes >> 20)) + " MB)";
            return false;
        }
        std::string error;
        const auto text = ReadWholeFile(path.string(), &error);
        if (!text) {
            why = error;
            return false;
        }
        // Entered only once the text is in hand, so a file that cannot be read is tried again, and
        // reported again, at each @include that names it.
        done_.insert(canonical);
        out_.files.push_back(StampOf(canonical));
        active_.push_back(canonical);

        for (FgdDeclaration& d : ParseFgd(*text, shownName, out_.messages)) {
            if (d.kind == FgdDeclaration::Kind::Class) {
                classes.push_back(std::move(d.cls));
                continue;
            }
            // The real path and the shown one are built side by side: the first opens the file,
            // the second keeps the user's spelling for messages. From "games/main.fgd",
            // "inc/base.fgd" becomes "games/inc/base.fgd" in both.
            const fs::path included = path.parent_path() / fs::path(d.includeName);
            const std::string includedShown = (fs::path(shownName).parent_path() / d.includeName).string();
            const std::string key = Canonical(included);
            std::string includeWhy;
            // This test must come before Read: a file on the active chain is in done_ as well, so
            // Read would answer true and the cycle would pass without a message.
            if (std::find(active_.begin(), active_.end(), key) != active_.end())
                out_.messages.Error(
                    d.where, "@include \"" + d.includeName +
                                 "\" includes a file that is already being read (an include cycle); skipped");
            else if (depth + 1 > kMaxIncludeDepth)
                out_.messages.Error(d.where, "@include \"" + d.includeName + "\" is nested more than " +
                                                 FormatInt(kMaxIncludeDepth) + " files deep; skipped");
            else if (!Read(includedShown, included, depth + 1, includeWhy))
                out_.messages.Error(d.where,
                                    "cannot read included file " + includedShown + ": " + includeWhy);
        }
        active_.pop_back();
        return true;
    }

    std::vector<ClassDefinition> classes;

private:
    LoadedDefinitions& out_;
    std::set<std::string> done_;
    std::vector<std::string> active_;
};

// The set is a static that BuiltInDefinitions owns, so the deleter does nothing. Pointing at it
// rather than at a copy keeps IsBuiltIn true.
std::shared_ptr<const DefinitionSet> BuiltInShared() {
    static const std::shared_ptr<const DefinitionSet> set(&BuiltInDefinitions(), [](const DefinitionSet*) {});
    return set;
}

} // namespace

LoadedDefinitions ReadDefinitionFile(const std::string& path) {
    LoadedDefinitions out;
    out.set = BuiltInShared();
    if (path.empty())
        return out;
    IncludeReader reader(out);
    std::string why;
    if (!reader.Read(path, fs::path(path), 0, why)) {
        out.problem = "cannot read " + path + ": " + why;
        out.messages.Error({path, 0}, "cannot read the file: " + why);
        // Read stamps a file only after reading it. Stamping the failed one here lets
        // DefinitionsFor notice when it appears or changes.
        out.files.push_back(StampOf(Canonical(path)));
        return out;
    }
    auto set =
        std::make_shared<DefinitionSet>(DefinitionSet::Resolve(std::move(reader.classes), out.messages));
    set->source = path;
    // Base classes are not in Classes(), so a file of nothing but base classes ends here too, with
    // out.set still the built-in table.
    if (set->Classes().empty()) {
        out.problem = path + " defines no point or solid class";
        return out;
    }
    out.set = std::move(set);
    return out;
}

std::shared_ptr<const LoadedDefinitions> DefinitionsFor(const std::string& path, bool lookForChanges) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const LoadedDefinitions>> cache;
    const std::string key = path.empty() ? std::string() : Canonical(path);
    // Held through the read as well, so threads asking for the same file at once read it a single
    // time.
    std::lock_guard lock(mutex);
    auto& entry = cache[key];
    bool stale = !entry;
    if (entry && lookForChanges)
        for (const LoadedDefinitions::Stamp& s : entry->files)
            stale |= !(StampOf(s.path) == s);
    // A new object replaces the entry and the old one is not altered, so callers still holding it
    // keep a consistent set.
    if (stale)
        entry = std::make_shared<const LoadedDefinitions>(ReadDefinitionFile(path));
    return entry;
}

} // namespace keldo
