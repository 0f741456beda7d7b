// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace keldo {

// Number text in the "C" locale whatever the process locale is: the saved files must read
// the same on every machine. These follow the C formats the file formats are defined by.

// printf("%g"): six significant digits.
std::string FormatG(double v);
// printf("%g") when its six significant digits read back as exactly v, otherwise the
// shortest text that does: numbers saved this way come back unchanged.
std::string FormatExact(double v);
// printf("%lf"): six decimals.
std::string FormatFixed(double v);
// printf("%d").
std::string FormatInt(long long v);

// Appends the texts with one blank between each two, as a printf format "%s %s ..." writes
// its fields.
template <class... Rest> void AppendSpaced(std::string& out, std::string_view first, const Rest&... rest) {
    out += first;
    ((out += ' ', out += rest), ...);
}

// sscanf("%d %d ...") on text: reads up to n integers in order, skipping blanks before each,
// and answers how many were read; the ones after the first failure are left unchanged.
// Values beyond the int range are clamped.
int ScanInts(std::string_view text, int* out, int n);
// sscanf("%lf %lf ...") likewise; infinities and NaN count as not a number.
int ScanDoubles(std::string_view text, double* out, int n);

// Reads numbers one after the other from text, as a sscanf format of several fields does.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : rest_(text) {}
    // Skips blanks, then reads one integer (clamped to the int range); false if none stands there.
    bool Int(int& out);
    // Skips blanks, then reads one finite double; false if none stands there.
    bool Double(double& out);
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with A to Z in lower case, as EqualsNoCase compares it (for keys of lookups).
std::string LowerCase(std::string_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// The order of a sorted list box: case does not matter (stable sorts keep equal texts in
// insertion order).
bool LessNoCase(std::string_view a, std::string_view b);

} // namespace keldo
