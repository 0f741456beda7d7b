// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldo {

// The numeric edit boxes of the editor's dialogs: values are shown as text and read back as
// numbers when OK is pressed. A text that is not a number, or a number outside a field's
// range, keeps the dialog open with one of the messages below.

// A refused field: which one (the dialog's own field index) and what to tell the user.
struct FieldError {
    int field = 0;
    std::string message;
};

// An inclusive range a field's number must lie in.
struct RealRange {
    double min, max;
};
struct IntegerRange {
    int min, max;
};

// The text an edit box shows for a value, in the "C" locale; reading it back gives the same value.
std::string FieldText(double value);
std::string FieldText(int value);

// A whole text as one number, blanks allowed around it; nothing when it is anything else
// (empty, trailing characters, an infinity or NaN, an integer outside the int range).
std::optional<double> ReadReal(std::string_view text);
std::optional<int> ReadInteger(std::string_view text);

std::string NotARealMessage();     // "Please enter a number."
std::string NotAnIntegerMessage(); // "Please enter an integer."
std::string RangeMessage(RealRange range);
std::string RangeMessage(IntegerRange range);

// Reads fields one after the other into a copy of a dialog's values, stopping at the first
// refusal, so the caller stores the values only when every field was accepted.
class FieldReader {
public:
    void Real(int field, std::string_view text, double& out);
    void Real(int field, std::string_view text, double& out, RealRange range);
    void Integer(int field, std::string_view text, int& out, IntegerRange range);

    bool ok() const { return !error_; }
    const std::optional<FieldError>& error() const { return error_; }

private:
    std::optional<FieldError> error_;
};

} // namespace keldo
