// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/FieldExchange.h"

#include "platform/CFormat.h"

#include <charconv>
#include <climits>

namespace keldo {

namespace {

// Turns numbers into edit-box text and back, and refuses text that is no number or lies out of
// range. ReadReal and ReadInteger yield an empty optional on bad text, which FieldReader turns
// into a FieldError holding the field index and message. Once a FieldReader holds an error, its
// later reads do nothing, so the first refusal is the one reported.
bool OnlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// A field's number held to its range: stored in `out`, or the refusal.
template <class T, class Range>
std::optional<FieldError> TakeInRange(int field, std::optional<T> value, std::string (*notANumber)(),
                                      Range range, T& out) {
    if (!value)
        return FieldError{field, notANumber()};
    // Both ends are accepted: with a range of 3 to 31, 31 passes and 31.5 is refused. On refusal,
    // out keeps its old value.
    if (*value < range.min || *value > range.max)
        return FieldError{field, RangeMessage(range)};
    out = *value;
    return std::nullopt;
}

} // namespace

std::string FieldText(double value) {
    // 15 digits keep typed numbers as typed ("0.1", not "0.10000000000000001"); a computed
    // value that 15 digits cannot carry gets the 17 that always read back exactly.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, r.ptr);
    // The sum 0.1 + 0.2 prints as "0.3" with 15 digits, which reads back as a different double, so
    // it becomes "0.30000000000000004". An empty result from ReadReal also compares unequal and
    // takes this path.
    if (ReadReal(text) != value) {
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
        text.assign(buf, r.ptr);
    }
    return text;
}

std::string FieldText(int value) {
    return FormatInt(value);
}

std::optional<double> ReadReal(std::string_view text) {
    TextScanner scan(text);
    double value = 0;
    if (!scan.Double(value) || !OnlyBlanks(scan.Rest()))
        return std::nullopt;
    return value;
}

std::optional<int> ReadInteger(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(first);
    // from_chars accepts a minus but no plus, so one plus is dropped by hand. "+5" gives 5; "+-5"
    // and a lone "+" keep theirs and are refused.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12.5" parses as 12 and is refused
    // for the ".5" left over.
    if (r.ec != std::errc() || !OnlyBlanks(text.substr(static_cast<size_t>(r.ptr - text.data()))))
        return std::nullopt;
    // Parsing as long long lets 3000000000 get this far; it must be refused before the cast
    // narrows it.
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::string NotARealMessage() {
    return "Please enter a number.";
}

std::string NotAnIntegerMessage() {
    return "Please enter an integer.";
}

std::string RangeMessage(RealRange range) {
    return "Please enter a number between " + FieldText(range.min) + " and " + FieldText(range.max) + ".";
}

std::string RangeMessage(IntegerRange range) {
    return "Please enter an integer between " + FieldText(range.min) + " and " + FieldText(range.max) + ".";
}

void FieldReader::Real(int field, std::string_view text, double& out) {
    if (error_)
        return;
    if (auto v = ReadReal(text))
        out = *v;
    else
        error_ = FieldError{field, NotARealMessage()};
}

void FieldReader::Real(int field, std::string_view text, double& out, RealRange range) {
    // TakeInRange returns nothing on success, so the assignment leaves error_ empty and the next
    // field is still read.
    if (!error_)
        error_ = TakeInRange(field, ReadReal(text), NotARealMessage, range, out);
}

void FieldReader::Integer(int field, std::string_view text, int& out, IntegerRange range) {
    if (!error_)
        error_ = TakeInRange(field, ReadInteger(text), NotAnIntegerMessage, range, out);
}

} // namespace keldo
