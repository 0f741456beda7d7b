// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// One ${NAME} a compile step may use. A variable without a value (the game folder when the
// profile sets none) is known but refused, with the reason.
struct Variable {
    std::string name;
    std::optional<std::string> value;
    std::string unsetReason;
};
using Variables = std::vector<Variable>;

// Replaces every ${NAME} in text by its value; "$$" stands for one "$", and any other "$" is
// kept as it is. An unknown or unset variable, or a "${" without its "}", answers nothing with
// the reason in error: nothing unknown is ever passed on to a program.
std::optional<std::string> ExpandVariables(std::string_view text, const Variables& variables,
                                           std::string* error);

// Splits an argument line into words at blanks, the way a user types them: '...' keeps its
// text as it is, "..." keeps blanks and takes \" and \\ for a quote and a backslash, and a
// backslash outside quotes keeps the next character. "" gives an empty word. An unclosed quote
// answers nothing with the reason in error.
std::optional<std::vector<std::string>> SplitArguments(std::string_view line, std::string* error);

// A program and its arguments as a shell would need them typed, for the log only: words with
// blanks or special characters in single quotes.
std::string DisplayCommand(const std::string& program, const std::vector<std::string>& arguments);

} // namespace keldo
