// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/EntityDefinition.h"

#include <string>
#include <vector>

namespace keldo {

// An error or a warning about a definition file, with the file and line it is about.
struct FgdMessage {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    SourceLocation where;
    std::string text;

    bool IsError() const { return severity == Severity::Error; }
    // "FILE:LINE: error: TEXT" ("FILE: ..." when the message is about the whole file).
    std::string ToString() const;
};

// The messages of one read, in the order they arose.
class FgdMessages {
public:
    void Error(const SourceLocation& where, std::string text);
    void Warning(const SourceLocation& where, std::string text);

    const std::vector<FgdMessage>& All() const { return all_; }
    int ErrorCount() const { return errors_; }
    int WarningCount() const { return static_cast<int>(all_.size()) - errors_; }

private:
    std::vector<FgdMessage> all_;
    int errors_ = 0;
};

} // namespace keldo
