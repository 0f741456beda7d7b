// SPDX-License-Identifier: GPL-2.0-or-later
#include "geometry/TextureName.h"

#include <mutex>
#include <unordered_set>

namespace keldo {

namespace {

// Never destroyed: handles stay valid in every static destructor that may still read them.
struct NameTable {
    std::mutex lock;
    std::unordered_set<std::string> names; // nodes never move, so pointers to them stay valid
};

NameTable& Table() {
    static NameTable* table = new NameTable;
    return *table;
}

} // namespace

TextureName::TextureName(std::string_view text) {
    if (text.empty())
        return;
    NameTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    std::string key(text);
    auto it = t.names.find(key);
    if (it == t.names.end())
        it = t.names.insert(std::move(key)).first;
    text_ = &*it;
}

const std::string& TextureName::Empty() {
    static const std::string* empty = new std::string;
    return *empty;
}

} // namespace keldo
