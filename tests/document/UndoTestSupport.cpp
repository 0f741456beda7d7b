// SPDX-License-Identifier: GPL-2.0-or-later
#include "UndoTestSupport.h"

#include "support/TestSupport.h"

#include <algorithm>

// The example levels make-sample-data writes, built here the way the tool builds them.
#include "tool/SampleLevels.cpp"

namespace keldo::test {

std::unique_ptr<CKELDODoc> OpenSampleLevel() {
    // The level goes through its saved text and back, so a test starts from what loading gives,
    // not from what the builder left in memory.
    CKELDODoc built;
    tool::SampleLevels().front().build(built);
    return CKELDODoc::OpenText(built.SaveText(), "LEVEL.kld");
}

std::string WorldText(const CConstructiveBsp& world) {
    TextArchive ar = TextArchive::ForWriting();
    world.Write(ar);
    return ar.TakeOutput();
}

std::string FreshQuickWorldText(CKELDODoc& doc) {
    CConstructiveBsp fresh;
    // The new tree works over the document's own textures and brush list, so doc.world is not the
    // tree that gets rebuilt.
    fresh.textures = &doc.textures;
    fresh.brushList = doc.brushList;
    fresh.QuickRebuild(nullptr, false);
    return WorldText(fresh);
}

LevelText Split(const std::string& saved) {
    const size_t from = saved.find("CConstructiveBsp1\r\n");
    const std::string end = "End CConstructiveBsp\r\n";
    const size_t to = saved.find(end, from);
    // Without both marks the whole text counts as rest and the world is empty.
    if (from == std::string::npos || to == std::string::npos)
        return {"", saved};
    return {saved.substr(from, to + end.size() - from),
            saved.substr(0, from) + saved.substr(to + end.size())};
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b)
        return {};
    const std::vector<std::string> x = Lines(a), y = Lines(b);
    std::string header;
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const std::string l = i < x.size() ? x[i] : "(end)";
        const std::string r = i < y.size() ? y[i] : "(end)";
        // A line that starts with C and has no space is taken for a record header. Only the first
        // text is looked at, so the header named is the last one seen there.
        if (l.rfind("C", 0) == 0 && l.find(' ') == std::string::npos)
            header = l;
        if (l != r)
            return "line " + std::to_string(i + 1) + " in " + header + ": " + l + " | " + r;
    }
    // The texts differ although their split lines match, so the difference lies in what splitting
    // removes.
    return "same lines, other line ends";
}

} // namespace keldo::test
