// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "entities/ClassTable.h"
#include "geometry/Vector3.h"
#include "platform/Colour.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// Where a definition was written: the file as named (includes relative to their includer) and
// its 1-based line.
struct SourceLocation {
    std::string file;
    int line = 0;
};

// The value types of a definition file's keys. Types the editor has no use for are kept as
// Other, with their name, and edited as text.
enum class KeyType {
    String,
    Integer,
    Float,
    Choices,
    Flags,
    Color255,
    Color1,
    TargetSource,
    TargetDestination,
    Other,
};

// One value of a choices key: the text written into the entity and the label shown.
struct KeyChoice {
    std::string value;
    std::string label;
};

// One bit of a flags key.
struct KeyFlag {
    int bit = 0; // the value the bit adds to the number, 1, 2, 4, ...
    std::string label;
    bool onByDefault = false;
    std::string description;
};

// A key of an entity class: name(type) : "label" : default : "description", with its choices
// or flags.
struct KeyDefinition {
    std::string name;
    KeyType type = KeyType::String;
    std::string typeName; // as written, lower case
    std::string label;
    std::string defaultValue; // empty when the file gives none
    std::string description;
    std::vector<KeyChoice> choices;
    std::vector<KeyFlag> flags;
    SourceLocation where;

    // The label, or the key's name when the file gives none.
    const std::string& Shown() const { return label.empty() ? name : label; }
};

enum class ClassKind {
    Base,
    Point,
    Solid,
};

// A class property other than base, size and color (model(...), studio(...), iconsprite(...),
// flags without arguments ...): kept so nothing the file says is lost, not used.
struct ClassProperty {
    std::string name;
    std::string arguments; // the text between the parentheses, tokens joined by blanks
};

// A box in Quake's axes (z up), as the definition file writes it.
struct ClassSize {
    Vector3 mins;
    Vector3 maxs;
};

// One class of a definition file. After the set is resolved, keys, size and colour include
// what the class inherits from its base classes.
struct ClassDefinition {
    ClassKind kind = ClassKind::Point;
    std::string name;
    std::string description;
    std::vector<std::string> bases; // base(...) in order
    std::optional<ClassSize> size;
    std::optional<Colour> colour;
    std::vector<ClassProperty> properties;
    std::vector<KeyDefinition> keys;
    SourceLocation where;
    // The pairs a new entity of this class starts with, "classname" first.
    ClassRow newEntity;

    // The key named name (ignoring case), or null.
    const KeyDefinition* FindKey(std::string_view keyName) const;
};

// The type of a key type's name ("choices", "target_destination", ...); Other for names the
// editor does not know.
KeyType KeyTypeFromName(std::string_view typeName);

} // namespace keldo
