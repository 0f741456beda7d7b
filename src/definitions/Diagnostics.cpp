// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/Diagnostics.h"

#include "platform/CFormat.h"

namespace keldo {

// Collects the errors and warnings in one list and turns each into a single text; errors_ has to
// rise with every error added, because WarningCount subtracts it from the size of the list.
std::string FgdMessage::ToString() const {
    std::string out = where.file;
    if (where.line > 0)
        out += ":" + FormatInt(where.line);
    out += IsError() ? ": error: " : ": warning: ";
    out += text;
    return out;
}

void FgdMessages::Error(const SourceLocation& where, std::string text) {
    all_.push_back({FgdMessage::Severity::Error, where, std::move(text)});
    ++errors_;
}

void FgdMessages::Warning(const SourceLocation& where, std::string text) {
    all_.push_back({FgdMessage::Severity::Warning, where, std::move(text)});
}

} // namespace keldo
