#pragma once

#include "document/Document.h"

#include <memory>
#include <string>
#include <vector>

namespace keldo::tool {

// Opens a level the way the editor's Open does (read, then the quick rebuild). On failure
// prints "keldo-tool COMMAND: cannot open FILE: REASON" to standard error and answers null.
std::unique_ptr<CKELDODoc> LoadLevel(const char* command, const std::string& path);
// Saves a level; on failure prints the reason and answers false.
bool SaveLevel(const char* command, CKELDODoc& doc, const std::string& path);

// Prints the world's statistics, one "Label: N" a line.
void PrintStatistics(CConstructiveBsp& world);

// Progress dots on standard error, only when it is a terminal.
class TerminalProgress : public Progress {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    void Step() override;

private:
    bool shown_;
    long long steps_ = 0;
};

// Splits arguments into positionals and flags; options that take a value are given by name.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> options;

    bool Has(const std::string& flag) const;
    const std::string* Option(const std::string& name) const;
};
// Throws UsageError for an unknown flag or an option without its value.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& knownFlags,
                     const std::vector<std::string>& knownOptions);

} // namespace keldo::tool
