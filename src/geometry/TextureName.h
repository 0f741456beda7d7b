// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace keldo {

// A texture name as a handle into a process-wide table of names that lives until exit: one
// pointer, copied with the polygon that carries it, compared by identity. Making a handle
// takes a lock; reading one never does, so handles may be read from any thread.
class TextureName {
public:
    TextureName() = default; // the empty name
    explicit TextureName(std::string_view text);

    const std::string& str() const { return text_ ? *text_ : Empty(); }
    bool empty() const { return text_ == nullptr; }

    friend bool operator==(TextureName a, TextureName b) { return a.text_ == b.text_; }
    // One address per name, for hashing.
    const void* identity() const { return text_; }

private:
    static const std::string& Empty();
    const std::string* text_ = nullptr; // null for the empty name
};

} // namespace keldo
