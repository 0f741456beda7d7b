// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace keldo {

namespace {

// Turns numbers into text and back through to_chars and from_chars, which ignore the process
// locale, and compares text without regard to case. The scanner adds what from_chars lacks: it
// skips blanks and one leading plus, then clamps integers or refuses doubles that are out of
// range. ScanInts and ScanDoubles run one scanner over the text, each read starting where the last
// one stopped, and end at the first failure.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// A leading '+' is accepted by scanf but not by from_chars.
bool SkipPlus(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        // Without this test "+-5" would lose its plus and then read as -5, where scanf finds no
        // number.
        if (text.size() > 1 && text[1] == '-')
            return false;
        text.remove_prefix(1);
    }
    return true;
}

} // namespace

std::string FormatG(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

std::string FormatExact(double v) {
    std::string g = FormatG(v);
    double back = 0.0;
    auto r = std::from_chars(g.data(), g.data() + g.size(), back);
    // 0.5 gives "0.5", which reads back equal and is kept. 1234567 gives "1.23457e+06", which
    // reads back as 1234570, so the shortest exact text "1234567" is used instead. NaN equals
    // nothing, so non-finite values leave here without the comparison.
    if (!std::isfinite(v) || (r.ec == std::errc() && back == v))
        return g;
    char buf[64];
    auto shortest = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, shortest.ptr);
}

std::string FormatFixed(double v) {
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that is 317 characters, so the buffer must stay far larger than the one in FormatG.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return FormatG(v);
    return std::string(buf, r.ptr);
}

std::string FormatInt(long long v) {
    return std::to_string(v);
}

bool TextScanner::Int(int& out) {
    // Works on a copy: rest_ moves only on success, so after a failure even the blanks are still
    // unread.
    std::string_view text = rest_;
    SkipBlanks(text);
    if (!SkipPlus(text))
        return false;
    long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Consume the digits and clamp, as a saturating conversion would.
        const bool negative = !text.empty() && text.front() == '-';
        const char* p = text.data() + (negative ? 1 : 0);
        const char* end = text.data() + text.size();
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        out = negative ? INT_MIN : INT_MAX;
        rest_ = text.substr(static_cast<size_t>(p - text.data()));
        return true;
    }
    if (r.ec != std::errc())
        return false;
    // Values that fit long long but not int are clamped here: 3000000000 becomes INT_MAX.
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    rest_ = text.substr(static_cast<size_t>(r.ptr - text.data()));
    return true;
}

bool TextScanner::Double(double& out) {
    std::string_view text = rest_;
    SkipBlanks(text);
    if (!SkipPlus(text))
        return false;
    // Whole numbers of up to 15 digits, most numbers of a level, are exact as integers.
    {
        size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
        long long whole = 0;
        const size_t first = i;
        // Stops after 16 digits, so whole cannot overflow; a 16th digit only shows that the number
        // is too long for this path.
        while (i < text.size() && i - first < 16 && text[i] >= '0' && text[i] <= '9')
            whole = whole * 10 + (text[i++] - '0');
        // A point, an exponent or a further digit means the number goes on, so "12.5" is left
        // whole to from_chars below.
        const bool ends = i == text.size() || (text[i] != '.' && text[i] != 'e' && text[i] != 'E' &&
                                               !(text[i] >= '0' && text[i] <= '9'));
        if (i > first && i - first <= 15 && ends) {
            // Negates after the conversion, since an integer has no negative zero: "-0" gives
            // -0.0, as from_chars would.
            out = first ? -static_cast<double>(whole) : static_cast<double>(whole);
            rest_ = text.substr(i);
            return true;
        }
    }
    double value = 0.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow would be an infinity and is refused.
        const std::string_view number = text.substr(0, static_cast<size_t>(r.ptr - text.data()));
        // from_chars reports both directions with the same error, so the sign of the exponent
        // decides: 1e-400 reads as 0, 1e400 is refused.
        const size_t e = number.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-') {
            out = 0.0;
            rest_ = text.substr(number.size());
            return true;
        }
        return false;
    }
    // from_chars also accepts the words "inf" and "nan", hence the test for a finite value.
    if (r.ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    rest_ = text.substr(static_cast<size_t>(r.ptr - text.data()));
    return true;
}

int ScanInts(std::string_view text, int* out, int n) {
    TextScanner scan(text);
    for (int i = 0; i < n; ++i)
        if (!scan.Int(out[i]))
            return i;
    return n;
}

int ScanDoubles(std::string_view text, double* out, int n) {
    TextScanner scan(text);
    for (int i = 0; i < n; ++i)
        if (!scan.Double(out[i]))
            return i;
    return n;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, so a char that may be
        // signed is made unsigned first.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace keldo
