// SPDX-License-Identifier: GPL-2.0-or-later
#include "archive/TextArchive.h"

#include "platform/CFormat.h"
#include "platform/Files.h"

namespace keldo {

// Builds and parses line-based text records. Text to read is held whole and indexed as spans, and
// pos_ names the next span, so ReadLine, the lookups and the error calls share one cursor. A
// reader sets endLine to the current record's end, moves to a key with FindKey, then parses the
// value out of line, which the next read overwrites. Keys have to be looked up in file order,
// since a hit consumes the lines before it, while a miss puts the cursor back. The write methods
// append to out_ and touch neither line nor the cursor.
ArchiveError::ArchiveError(std::string file, int line, std::string expected)
    : std::runtime_error(file + ": " +
                         (line > 0 ? "line " + std::to_string(line) : std::string("end of file")) +
                         ": expected " + expected),
      file_(std::move(file)), line_(line), expected_(std::move(expected)) {}

std::string ArchiveError::Reason() const {
    return (line_ > 0 ? "line " + std::to_string(line_) : std::string("end of file")) + ": expected " +
           expected_;
}

TextArchive TextArchive::ForWriting() {
    TextArchive a;
    a.storing = true;
    return a;
}

TextArchive TextArchive::FromText(std::string text, std::string path) {
    TextArchive a;
    a.path_ = std::move(path);
    a.text_ = std::move(text);
    size_t begin = 0;
    const size_t n = a.text_.size();
    while (begin < n) {
        size_t end = a.text_.find('\n', begin);
        if (end == std::string::npos)
            end = n;
        // Offsets rather than views, so they stay right when the archive and its text_ are moved.
        // "a\r\nb\n" gives {0, 2} and {3, 1}: the CR stays until TrimLine, and the final line
        // break adds no empty line.
        a.lines_.push_back({begin, end - begin});
        begin = end + 1;
    }
    return a;
}

TextArchive TextArchive::FromFile(const std::string& path) {
    std::string error;
    auto data = ReadWholeFile(path, &error);
    if (!data)
        throw ArchiveError(path, 0, "a readable file (" + error + ")");
    return FromText(std::move(*data), path);
}

std::string TextArchive::Number(double v) const {
    return sixDigits ? FormatG(v) : FormatExact(v);
}

void TextArchive::WriteLine(std::string_view text) {
    out_.append(text);
    out_.append("\r\n");
}

void TextArchive::WriteKey(std::string_view key) {
    WriteLine(key);
}

void TextArchive::WriteKey(std::string_view key, std::string_view text) {
    out_.append(key);
    out_.push_back(' ');
    // CR and LF are replaced one by one, so a CR LF inside text becomes two blanks.
    for (char c : text)
        out_.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out_.append("\r\n");
}

void TextArchive::WriteInt(std::string_view key, long long value) {
    out_.append(key);
    out_.push_back(' ');
    out_.append(FormatInt(value));
    out_.append("\r\n");
}

void TextArchive::WriteDoubles(std::string_view key, std::initializer_list<double> values) {
    out_.append(key);
    for (double v : values) {
        out_.push_back(' ');
        out_.append(Number(v));
    }
    out_.append("\r\n");
}

void TextArchive::WriteVector(std::string_view key, const Vector3& v) {
    WriteDoubles(key, {v.x, v.y, v.z});
}

void TextArchive::WriteMatrixKey(std::string_view key, const Matrix4& m) {
    out_.append(key);
    // Row by row, the order ReadMatrixKey undoes with i / 4 and i % 4: value 6 is m[1][2].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            out_.push_back(' ');
            out_.append(Number(m.m[r][c]));
        }
    out_.append("\r\n");
}

bool TextArchive::ReadLine() {
    if (pos_ >= lines_.size())
        return false;
    // After the increment pos_ is also the 1-based number of the line just read, which FailOnLine
    // relies on.
    const Span s = lines_[pos_++];
    line.assign(text_, s.begin, s.length);
    return true;
}

void TextArchive::WriteKeyKeepingEnd(std::string_view key, std::string_view text) {
    WriteKey(key, text);
    std::string tail;
    // Walks back from the end but inserts at the front, so the tail reads in text order: "ab", a
    // blank and a tab give "st".
    for (size_t i = text.size(); i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t'); --i)
        tail.insert(tail.begin(), text[i - 1] == '\t' ? 't' : 's');
    if (!tail.empty())
        WriteKey("TextTail", tail);
}

std::string TextArchive::TextValueKeepingEnd() {
    std::string value = TextValue();
    const size_t after = pos_;
    const std::string current = line;
    // The match includes the blank after the key, so the codes start at index 9.
    if (ReadLine() && TrimLine() > 0 && StartsWithNoCase(line, "TextTail ")) {
        for (char c : std::string_view(line).substr(9))
            value += c == 't' ? '\t' : ' ';
    } else {
        // The line belongs to someone else, so the cursor goes back for the next reader to see it.
        pos_ = after;
    }
    line = current;
    return value;
}

int TextArchive::TrimLine() {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = line.size();
    while (b < e && blank(line[b]))
        ++b;
    while (e > b && blank(line[e - 1]))
        --e;
    // The end is cut first, because erasing the front would shift e. For "  ab " b is 2 and e is
    // 4.
    line.erase(e); // in place: no new string for every line read
    line.erase(0, b);
    return static_cast<int>(line.size());
}

// The key is compared as a prefix, so "V" also accepts a longer word starting with V. After a hit,
// line holds the trimmed match and the cursor is just past it; after a scan that misses, line
// holds whatever was read last.
bool TextArchive::FindKey(std::string_view key) {
    if (KnownMiss(key))
        return false;
    const size_t saved = pos_;
    while (ReadLine()) {
        if (TrimLine() == 0)
            continue;
        // Tested before the boundary, so a key that is itself the end line or the header can still
        // be found.
        if (StartsWithNoCase(line, key))
            return true;
        if (AtRecordBoundary()) {
            // pos_ is already past the boundary, hence the minus one: a scan from 10 that stops at
            // line index 14 is stored as 10 to 14.
            RememberMiss(key, saved, pos_ - 1);
            pos_ = saved;
            return false;
        }
    }
    RememberMiss(key, saved, lines_.size());
    pos_ = saved;
    return false;
}

bool TextArchive::AtRecordBoundary() const {
    if (endLine.empty())
        return false;
    if (StartsWithNoCase(line, endLine))
        return true;
    constexpr std::string_view kEnd = "End ";
    // An end line of just "End " would leave an empty header to compare with.
    if (endLine.size() <= kEnd.size() || !StartsWithNoCase(endLine, kEnd))
        return false;
    return StartsWithNoCase(line, std::string_view(endLine).substr(kEnd.size()));
}

bool TextArchive::KnownMiss(std::string_view key) const {
    for (const Miss& m : misses_)
        if (pos_ >= m.from && pos_ <= m.stop && m.key == key && m.endLine == endLine)
            return true;
    return false;
}

// A newer range replaces the older one for the same key and end line; forgetting a range costs
// only another scan.
void TextArchive::RememberMiss(std::string_view key, size_t from, size_t stop) {
    for (Miss& m : misses_)
        if (m.key == key && m.endLine == endLine) {
            m.from = from;
            m.stop = stop;
            return;
        }
    misses_.push_back({std::string(key), endLine, from, stop});
}

// The view points into line, so it is valid only until line changes.
std::string_view TextArchive::ValuePart() const {
    const size_t at = line.find_first_of(" \t");
    if (at == std::string::npos)
        return {};
    return std::string_view(line).substr(at);
}

std::string TextArchive::TextValue() const {
    const size_t at = line.find_first_of(" \t");
    // Only one separator is dropped, so further leading blanks belong to the value.
    return at == std::string::npos ? std::string() : line.substr(at + 1);
}

bool TextArchive::ParseInt(int& out) const {
    return ScanInts(ValuePart(), &out, 1) == 1;
}

int TextArchive::ParseDoubles(double* out, int n) const {
    return ScanDoubles(ValuePart(), out, n);
}

int TextArchive::ParseVector(Vector3& v) const {
    // Starting from v keeps components that do not parse: "V 1 2" read over (7, 8, 9) gives (1, 2,
    // 9) and answers 2.
    double d[3] = {v.x, v.y, v.z};
    const int n = ParseDoubles(d, 3);
    v = {d[0], d[1], d[2]};
    return n;
}

bool TextArchive::ReadMatrixKey(std::string_view key, Matrix4& m) {
    // Set before the lookup, so a missing line still leaves m as the identity, and a short line
    // leaves identity values in the rest.
    m.SetIdentity();
    if (!FindKey(key))
        return false;
    double values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = m.m[i / 4][i % 4];
    ParseDoubles(values, 16);
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = values[i];
    return true;
}

void TextArchive::Fail(std::string expected) const {
    // pos_ is a 0-based index, so one is added; 0 makes ArchiveError say "end of file".
    const int lineNo = pos_ < lines_.size() ? static_cast<int>(pos_) + 1 : 0;
    throw ArchiveError(path_.empty() ? std::string("<text>") : path_, lineNo, std::move(expected));
}

void TextArchive::FailOnLine(std::string expected) const {
    throw ArchiveError(path_.empty() ? std::string("<text>") : path_, static_cast<int>(pos_),
                       std::move(expected));
}

} // namespace keldo
