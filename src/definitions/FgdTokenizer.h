// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace keldo {

// One token of a definition file.
struct FgdToken {
    enum class Kind {
        End,         // the end of the text
        Declaration, // "@" and the word after it: text holds the word ("PointClass", "include")
        Word,        // names, types and numbers: any run of characters that is none of the others
        String,      // a quoted string, without its quotes, escapes resolved
        Punct,       // one of ( ) [ ] = : , +
    };
    Kind kind = Kind::End;
    std::string text;
    int line = 0; // where the token starts

    bool Is(char punct) const { return kind == Kind::Punct && text.size() == 1 && text[0] == punct; }
};

// Splits a definition file into tokens, skipping blanks and // comments. Strings may span lines;
// inside them \" is a quote, \n a line break and \\ a backslash. Never fails: an unterminated
// string runs to the end of the text and is reported through unterminatedLine. A UTF-8 byte
// order mark at the start, as Windows editors write one, is skipped.
class FgdTokenizer {
public:
    explicit FgdTokenizer(std::string_view text);

    // The next token; End from the end of the text on.
    FgdToken Next();
    // The line of the first string left open at the end of the text, 0 when none was.
    int unterminatedLine = 0;

private:
    void SkipBlanksAndComments();
    std::string ReadString();

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

} // namespace keldo
