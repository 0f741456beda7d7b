// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/EntityDefinition.h"

#include "platform/CFormat.h"

namespace keldo {

// Finds a class's key and a key type by name, ignoring case, with a linear search that stops at
// the first match.
const KeyDefinition* ClassDefinition::FindKey(std::string_view keyName) const {
    // The result points into keys, so adding, removing or moving keys can leave it dangling.
    for (const KeyDefinition& key : keys)
        if (EqualsNoCase(key.name, keyName))
            return &key;
    return nullptr;
}

KeyType KeyTypeFromName(std::string_view typeName) {
    static const std::pair<const char*, KeyType> kTypes[] = {
        {"string", KeyType::String},
        {"integer", KeyType::Integer},
        {"float", KeyType::Float},
        {"choices", KeyType::Choices},
        {"flags", KeyType::Flags},
        {"color255", KeyType::Color255},
        {"color1", KeyType::Color1},
        {"target_source", KeyType::TargetSource},
        {"target_destination", KeyType::TargetDestination},
    };
    for (const auto& [name, type] : kTypes)
        if (EqualsNoCase(typeName, name))
            return type;
    // An unlisted name is not a failure: the parser warns and keeps the key.
    return KeyType::Other;
}

} // namespace keldo
