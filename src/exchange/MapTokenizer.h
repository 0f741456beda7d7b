// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace keldo {

// Splits .map text into words. White space separates words; "//" outside quoted text starts a
// comment that runs to the end of its line; a word that starts with a double quote runs to the
// closing quote, blanks and braces included, so quoted values never read as braces.
class MapTokenizer {
public:
    explicit MapTokenizer(std::string_view text) : text_(text) {}

    // The next word, or false at the end of the text. token() is valid until the next call.
    bool NextToken();
    std::string_view token() const { return token_; }
    bool quoted() const { return quoted_; }
    // True when the current token is this unquoted word.
    bool Is(std::string_view word) const { return !quoted_ && token_ == word; }

    // The quoted-string reader of entities: skips white space and comments; a brace is consumed
    // and answers false (stop() tells which); otherwise the next character opens the string,
    // which runs to the next double quote. Line breaks inside the string are dropped.
    bool NextString(std::string& out);
    char stop() const { return stop_; }

    bool AtEnd();
    size_t position() const { return pos_; }
    // The line (from 1) the current token starts on; after the end of the text, the last line.
    int line() const { return tokenLine_; }
    // The line the text has been read to.
    int currentLine() const { return line_; }

private:
    // Skips white space and comments; false at the end of the text.
    bool SkipBlanks();

    // Moves to position, counting the line breaks passed.
    void Advance(size_t to);

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int tokenLine_ = 1;
    std::string_view token_;
    bool quoted_ = false;
    char stop_ = 0;
};

} // namespace keldo
