// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/PointFile.h"

#include "platform/CFormat.h"
#include "platform/Files.h"

#include <cmath>
#include <sys/stat.h>

namespace keldo {

namespace {

// Turns the text of a point file into points in the editor's axes, refusing the whole file at the
// first bad line. ReadPointFile checks the size, reads the file and passes the text to
// ParsePointFile, then puts the path before the parser's reason. Both accept a null error and
// answer nothing on failure, so a partial list never comes back.
bool Blank(std::string_view s) {
    return s.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

std::optional<std::vector<Vector3>> ParsePointFile(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<Vector3>> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    std::vector<Vector3> points;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines are skipped, so that messages give the line's true place in
        // the file.
        ++lineNumber;
        if (Blank(line))
            continue;
        TextScanner scan(line);
        double q[3];
        // The rest must be blank too, so a fourth number on the line is refused.
        if (!scan.Double(q[0]) || !scan.Double(q[1]) || !scan.Double(q[2]) || !Blank(scan.Rest()))
            return fail("line " + std::to_string(lineNumber) + ": expected three numbers \"x y z\"");
        for (double v : q)
            if (std::fabs(v) > kMaxPointCoordinate)
                return fail("line " + std::to_string(lineNumber) + ": a point far outside any level");
        if (points.size() == kMaxPointFilePoints)
            return fail("more than " + std::to_string(kMaxPointFilePoints) + " points");
        // Quake's y and z change places: "1 2 3" becomes {1, 3, 2}.
        points.push_back({q[0], q[2], q[1]});
    }
    if (points.empty())
        return fail("the file holds no points");
    return points;
}

std::optional<std::vector<Vector3>> ReadPointFile(const std::string& path, std::string* error) {
    struct stat info {};
    // A failed stat is not reported here; ReadWholeFile is still tried and gives the reason.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > kMaxPointFileBytes) {
        if (error)
            *error = path + ": too large for a point file (" + std::to_string(info.st_size) + " bytes)";
        return std::nullopt;
    }
    std::string why;
    const auto text = ReadWholeFile(path, &why);
    if (!text) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    auto points = ParsePointFile(*text, &why);
    if (!points && error)
        *error = path + ": " + why;
    return points;
}

} // namespace keldo
