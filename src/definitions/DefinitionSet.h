// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/Diagnostics.h"
#include "definitions/EntityDefinition.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keldo {

// The entity classes a level is edited with: the point and solid classes of a definition
// file, resolved (each with what it inherits), or the built-in table.
class DefinitionSet {
public:
    // Resolves the classes of a file as declared, includes in place: a later class of the same
    // name replaces the earlier one (a warning); each point and solid class takes the keys of
    // its base classes, in order and over any number of levels, then its own (a key declared
    // again replaces the inherited one in its place; flags add up bit by bit), and the last
    // size and colour given along the way. Unknown bases and cycles are warnings.
    static DefinitionSet Resolve(std::vector<ClassDefinition> declared, FgdMessages& messages);

    // The point or solid class named classname: the exact name, else one differing only in case.
    const ClassDefinition* Find(std::string_view classname) const;
    // The point and solid classes, in file order.
    const std::vector<ClassDefinition>& Classes() const { return classes_; }

    int PointCount() const { return pointCount_; }
    int SolidCount() const { return static_cast<int>(classes_.size()) - pointCount_; }
    int BaseCount() const { return baseCount_; }
    // Keys as the file declares them, in every class including base classes.
    int DeclaredKeyCount() const { return declaredKeys_; }

    // The file the classes come from; empty for the built-in table.
    std::string source;
    bool IsBuiltIn() const;

private:
    friend const DefinitionSet& BuiltInDefinitions();
    void Index();

    std::vector<ClassDefinition> classes_;
    std::unordered_map<std::string, size_t> exact_;
    std::unordered_map<std::string, size_t> folded_;
    int pointCount_ = 0;
    int baseCount_ = 0;
    int declaredKeys_ = 0;
};

// The built-in table's 71 classes: point classes (those with an "origin" pair) with Quake's own
// sizes, solid classes for the rest, each starting with the table's pairs; no keys or colours.
const DefinitionSet& BuiltInDefinitions();

} // namespace keldo
