// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "definitions/Diagnostics.h"
#include "definitions/EntityDefinition.h"

#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// One declaration of a definition file, in file order: a class as written (its own keys,
// base classes named, not yet resolved) or an @include.
struct FgdDeclaration {
    enum class Kind { Class, Include };
    Kind kind = Kind::Class;
    ClassDefinition cls;
    std::string includeName; // the quoted name, relative to the including file
    SourceLocation where;
};

// Reads the declarations of one definition file's text; file names the file in messages.
// Syntax errors are reported with their line and skip to the next declaration, so everything
// well formed around them is kept. Declarations other than classes and @include (@MapSize,
// @AutoVisGroup, ...) are skipped with a warning.
std::vector<FgdDeclaration> ParseFgd(std::string_view text, const std::string& file, FgdMessages& messages);

} // namespace keldo
