// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"

#include "definitions/DefinitionFile.h"
#include "platform/CFormat.h"
#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"

#include <filesystem>

namespace keldo {

namespace {

// The errors shown in one message at most; fgd-check lists them all.
constexpr int kErrorsShown = 8;

std::string ProblemText(const LoadedDefinitions& loaded) {
    std::string text;
    if (!loaded.problem.empty())
        text =
            "The entity definitions cannot be used: " + loaded.problem + ".\nThe built-in classes are used.";
    else
        text = "The entity definition file " + loaded.set->source +
               " has errors; the classes that could be read are used.";
    int shown = 0;
    for (const FgdMessage& m : loaded.messages.All()) {
        if (!m.IsError() || (!loaded.problem.empty() && m.where.line == 0))
            continue;
        // With ten errors to list, eight are shown; the ninth finds shown at 8 and ends the text
        // with (and 2 more).
        if (shown++ == kErrorsShown) {
            text += "\n(and " + FormatInt(loaded.messages.ErrorCount() - kErrorsShown) + " more)";
            break;
        }
        text += "\n" + m.ToString();
    }
    return text;
}

} // namespace

// A relative path is taken from the level's folder: defs/x.fgd for a level at maps/a becomes
// maps/defs/x.fgd. Without a level path it is returned as written.
std::string CKELDODoc::EntityDefinitionsFile() const {
    if (entityDefinitionsPath.empty())
        return Globals().entityDefinitionsPath;
    const std::filesystem::path own(entityDefinitionsPath);
    if (own.is_absolute() || pathName.empty())
        return entityDefinitionsPath;
    return (std::filesystem::path(pathName).parent_path() / own).string();
}

const LoadedDefinitions& CKELDODoc::LoadedDefinitionsInForce() const {
    std::string file = EntityDefinitionsFile();
    // Loads again only when nothing is held or the path in force has changed, so a new level path
    // or setting takes effect at the next call.
    if (!definitions_ || file != definitionsFile_) {
        definitions_ = DefinitionsFor(file);
        definitionsFile_ = std::move(file);
    }
    return *definitions_;
}

const DefinitionSet& CKELDODoc::Definitions() const {
    return *LoadedDefinitionsInForce().set;
}

void CKELDODoc::RefreshDefinitions() {
    definitions_ = DefinitionsFor(EntityDefinitionsFile(), true);
    definitionsFile_ = EntityDefinitionsFile();
    // A loaded result that was already reported is not shown again.
    if (definitions_ == reportedDefinitions_)
        return;
    reportedDefinitions_ = definitions_;
    if (!definitions_->problem.empty() || definitions_->messages.ErrorCount() > 0)
        prompts().MessageBox(ProblemText(*definitions_));
}

} // namespace keldo
