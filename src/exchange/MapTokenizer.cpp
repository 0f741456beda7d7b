// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/MapTokenizer.h"

namespace keldo {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

// Counts a line break as it is passed, so line_ stays the line of the character at pos_. Moving
// pos_ over a '\n' any other way would make every later line number too small.
void MapTokenizer::Advance(size_t to) {
    for (; pos_ < to; ++pos_)
        line_ += text_[pos_] == '\n' ? 1 : 0;
}

bool MapTokenizer::SkipBlanks() {
    const size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (IsSpace(c)) {
            Advance(pos_ + 1);
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/') {
            const size_t eol = text_.find('\n', pos_);
            Advance(eol == std::string_view::npos ? n : eol + 1);
        } else {
            return true;
        }
    }
    return false;
}

bool MapTokenizer::AtEnd() {
    return !SkipBlanks();
}

bool MapTokenizer::NextToken() {
    quoted_ = false;
    if (!SkipBlanks()) {
        // An empty word with quoted_ false is what MapReader::Fail takes for the end of the file.
        token_ = {};
        tokenLine_ = line_;
        return false;
    }
    tokenLine_ = line_;
    const size_t n = text_.size();
    const size_t start = pos_;
    if (text_[pos_] == '"') {
        const size_t close = text_.find('"', pos_ + 1);
        // The word keeps its quotes. An unclosed one runs to the end of the text, and
        // MapReader::Unquoted knows it by the missing closing quote.
        Advance(close == std::string_view::npos ? n : close + 1);
        quoted_ = true;
    } else {
        // Only a blank or "//" ends a word, so "(1" is one word, not two. No '\n' can be passed
        // here, so pos_ may move without Advance.
        while (pos_ < n && !IsSpace(text_[pos_]) &&
               !(text_[pos_] == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/'))
            ++pos_;
    }
    token_ = text_.substr(start, pos_ - start);
    return true;
}

bool MapTokenizer::NextString(std::string& out) {
    // Stays 0 at the end of the text, which tells that false from the one a brace gives.
    stop_ = 0;
    out.clear();
    if (!SkipBlanks())
        return false;
    tokenLine_ = line_;
    const char c = text_[pos_];
    Advance(pos_ + 1);
    if (c == '{' || c == '}') {
        stop_ = c;
        return false;
    }
    const size_t close = text_.find('"', pos_);
    const size_t end = close == std::string_view::npos ? text_.size() : close;
    out.reserve(end - pos_);
    for (size_t i = pos_; i < end; ++i)
        if (text_[i] != '\r' && text_[i] != '\n')
            out.push_back(text_[i]);
    Advance(close == std::string_view::npos ? text_.size() : close + 1);
    return true;
}

} // namespace keldo
