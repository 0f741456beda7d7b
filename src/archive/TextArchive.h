// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// A document file that cannot be read: names the file, the line and what was expected there.
class ArchiveError : public std::runtime_error {
public:
    ArchiveError(std::string file, int line, std::string expected);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& expected() const { return expected_; }
    // "line N: expected X" (or "end of file: expected X").
    std::string Reason() const;

private:
    std::string file_;
    int line_;
    std::string expected_;
};

// The line reader and writer of every text record. Lines are a key, one blank and a value,
// ending in CR LF; numbers use the "C" locale. Reading treats CR LF and LF alike.
class TextArchive {
public:
    static TextArchive ForWriting();
    static TextArchive FromText(std::string text, std::string path = {});
    // Throws ArchiveError when the file cannot be read.
    static TextArchive FromFile(const std::string& path);

    bool storing = false;
    // Key lookups stop at a line starting with this, the end line of the record being read,
    // and at a line starting with the record's header (the end line without "End "): there
    // the next record of the same kind begins, so this one has lost its end line.
    std::string endLine;
    std::string line;    // the current line
    // Numbers are written so that they read back exactly; a record the reader rebuilds anyway
    // may ask for the six significant digits of "%g" instead.
    bool sixDigits = false;

    // The text of a number as this archive writes it.
    std::string Number(double v) const;

    const std::string& path() const { return path_; }

    // Writing.
    void WriteLine(std::string_view text);
    void WriteKey(std::string_view key);
    // Line breaks inside text become blanks, so a value can never add lines to the file.
    void WriteKey(std::string_view key, std::string_view text);
    // WriteKey, followed where text ends in blanks or tabs (which reading trims off a line) by
    // a "TextTail" line spelling them, 's' for a blank and 't' for a tab.
    void WriteKeyKeepingEnd(std::string_view key, std::string_view text);
    void WriteInt(std::string_view key, long long value);
    void WriteDoubles(std::string_view key, std::initializer_list<double> values);
    void WriteVector(std::string_view key, const Vector3& v);
    void WriteMatrixKey(std::string_view key, const Matrix4& m);
    const std::string& Output() const { return out_; }
    std::string TakeOutput() { return std::move(out_); }

    // Reading.
    // Reads the next raw line into line; false at the end of the file.
    bool ReadLine();
    // Trims blanks, tabs and line ends from both ends of line; answers its length.
    int TrimLine();
    // Scans forward for a trimmed line starting with key (ignoring case); stops at endLine, the
    // record's header or the end of the file, where the position is restored and the answer is
    // false. Each miss is remembered, so a key missing from many records of a damaged file is
    // never looked for over the same lines twice: reading stays linear in the file's size.
    bool FindKey(std::string_view key);
    // The part of line from its first blank or tab on, where numeric values are parsed.
    std::string_view ValuePart() const;
    // Rest of line after its first blank or tab ("" when there is none).
    std::string TextValue() const;
    // TextValue, with the ending a "TextTail" line right after this one spells (see
    // WriteKeyKeepingEnd); that line is read too.
    std::string TextValueKeepingEnd();
    // sscanf of the value part of line: how many numbers were read (fields after a failure untouched).
    bool ParseInt(int& out) const;
    int ParseDoubles(double* out, int n) const;
    int ParseVector(Vector3& v) const;
    // Identity, then sixteen doubles of a line found with FindKey(key).
    bool ReadMatrixKey(std::string_view key, Matrix4& m);

    size_t Position() const { return pos_; }
    void SetPosition(size_t pos) { pos_ = pos; }
    // 1-based number of the line read last (0 before the first).
    int LineNumber() const { return static_cast<int>(pos_); }
    size_t LineCount() const { return lines_.size(); }
    size_t RemainingLines() const { return lines_.size() - pos_; }
    // Throws ArchiveError naming the next line to read (where something expected is missing).
    [[noreturn]] void Fail(std::string expected) const;
    // Throws ArchiveError naming the line read last (whose value is wrong).
    [[noreturn]] void FailOnLine(std::string expected) const;

private:
    struct Span {
        size_t begin;
        size_t length;
    };
    // A lookup of key under endLine that started at line `from` and found neither the key nor
    // a record boundary before line `stop` (the boundary's index, or the line count): every
    // lookup of the same key under the same endLine starting in [from, stop] misses as well.
    struct Miss {
        std::string key;
        std::string endLine;
        size_t from;
        size_t stop;
    };
    bool KnownMiss(std::string_view key) const;
    void RememberMiss(std::string_view key, size_t from, size_t stop);
    bool AtRecordBoundary() const;

    std::string path_;
    std::string text_;
    std::vector<Span> lines_;
    size_t pos_ = 0; // index of the next line to read
    std::vector<Miss> misses_; // at most one per key and end line: the code's keys are few
    std::string out_;
};

} // namespace keldo
