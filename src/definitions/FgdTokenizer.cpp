// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/FgdTokenizer.h"

#include <cstring>

namespace keldo {

namespace {

// Cuts the text into strings, punctuation, words and declarations, one for each call of Next,
// which first skips blanks and // comments. pos_ and line_ advance together, so code that steps
// over a newline has to count it. Once the text is used up, Next returns a default token however
// often it is called.
bool IsPunct(char c) {
    // strchr also matches the terminating zero, so a NUL in the text is ruled out first.
    return c != '\0' && std::strchr("()[]=:,+", c) != nullptr;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

FgdTokenizer::FgdTokenizer(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF")
        pos_ = 3;
}

void FgdTokenizer::SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (IsBlank(c)) {
            ++pos_;
        } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
            // Stops before the newline, which the outer loop then counts.
            while (pos_ < text_.size() && text_[pos_] != '\n')
                ++pos_;
        } else {
            return;
        }
    }
}

std::string FgdTokenizer::ReadString() {
    const int start = line_;
    ++pos_; // the opening quote
    std::string out;
    while (pos_ < text_.size()) {
        const char c = text_[pos_++];
        if (c == '"')
            return out;
        if (c == '\n')
            ++line_;
        if (c == '\\' && pos_ < text_.size()) {
            const char e = text_[pos_];
            if (e == '"' || e == '\\') {
                out += e;
                ++pos_;
                continue;
            }
            if (e == 'n') {
                out += '\n';
                ++pos_;
                continue;
            }
        }
        if (c != '\r')
            out += c;
    }
    if (unterminatedLine == 0)
        unterminatedLine = start;
    return out;
}

FgdToken FgdTokenizer::Next() {
    SkipBlanksAndComments();
    FgdToken t;
    // Set before ReadString runs, so a string over several lines carries the line of its opening
    // quote.
    t.line = line_;
    if (pos_ >= text_.size())
        return t;
    const char c = text_[pos_];
    if (c == '"') {
        t.kind = FgdToken::Kind::String;
        t.text = ReadString();
        return t;
    }
    if (IsPunct(c)) {
        t.kind = FgdToken::Kind::Punct;
        t.text = std::string(1, c);
        ++pos_;
        return t;
    }
    t.kind = FgdToken::Kind::Word;
    if (c == '@') {
        t.kind = FgdToken::Kind::Declaration;
        ++pos_;
    }
    const size_t begin = pos_;
    while (pos_ < text_.size()) {
        const char w = text_[pos_];
        // A single "/" stays in the word, while "//" ends it.
        if (IsBlank(w) || IsPunct(w) || w == '"' || w == '@' ||
            (w == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/'))
            break;
        ++pos_;
    }
    t.text = std::string(text_.substr(begin, pos_ - begin));
    return t;
}

} // namespace keldo
