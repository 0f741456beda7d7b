// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/Variables.h"

#include <algorithm>

namespace keldo {

// Prepares the texts of a command and shows commands in the log. ExpandVariables fills in
// "${NAME}", SplitArguments cuts a line into words by rules close to a shell's, and DisplayCommand
// joins words into one line, quoted where needed. The first two answer nothing on bad input and
// give the reason in error, which may be null.
std::optional<std::string> ExpandVariables(std::string_view text, const Variables& variables,
                                           std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<std::string> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "$" at the very end has nothing to introduce and is kept.
        if (c != '$' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // "$$" is the way to write a plain "$": "$${x}" comes out as "${x}" and is not looked up.
        if (text[i + 1] == '$') {
            out += '$';
            ++i;
            continue;
        }
        if (text[i + 1] != '{') {
            out += c;
            continue;
        }
        const size_t close = text.find('}', i + 2);
        if (close == std::string_view::npos)
            return fail("\"${\" without its \"}\" in \"" + std::string(text) + "\"");
        // For "${ab}" at i = 0, close is 4, and the name has 4 - 0 - 2 = 2 characters.
        const std::string_view name = text.substr(i + 2, close - i - 2);
        const auto found = std::find_if(variables.begin(), variables.end(),
                                        [name](const Variable& v) { return v.name == name; });
        if (found == variables.end())
            return fail("unknown variable ${" + std::string(name) + "}");
        if (!found->value)
            return fail("${" + std::string(name) + "} has no value: " + found->unsetReason);
        // The value goes straight to the output and is not scanned again, so a "$" inside it stays
        // as it is.
        out += *found->value;
        i = close;
    }
    return out;
}

std::optional<std::vector<std::string>> SplitArguments(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quotes are read, so that "" or '' alone gives an empty word and is not
        // lost.
        inWord = true;
        if (c == '\\') {
            if (i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            const size_t start = i;
            for (++i; i < line.size() && line[i] != c; ++i) {
                // Inside double quotes a backslash is dropped only before a quote or another
                // backslash; inside single quotes it is always plain text.
                if (c == '"' && line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
            // The loop ran off the end without meeting the closing quote. The column counts from 1
            // and names the opening one.
            if (i == line.size()) {
                if (error)
                    *error = std::string("the quote ") + c + " at column " + std::to_string(start + 1) +
                             " is not closed in \"" + std::string(line) + "\"";
                return std::nullopt;
            }
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

namespace {

std::string QuoteForDisplay(const std::string& word) {
    // An empty word is not plain, so it shows as '' and does not vanish from the line.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-_./+=:,@%").find(c) != std::string_view::npos;
    });
    if (plain)
        return word;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, the quote
    // escaped and the quoting opened again: it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string DisplayCommand(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text = QuoteForDisplay(program);
    for (const std::string& a : arguments)
        text += " " + QuoteForDisplay(a);
    return text;
}

} // namespace keldo
