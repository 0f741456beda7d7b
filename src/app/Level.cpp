// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Level.h"

#include "archive/TextArchive.h"
#include "document/CommandIds.h"
#include "document/CommandTable.h"
#include "document/Document.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "textures/search/WadSearch.h"

#include <QFileInfo>
#include <algorithm>

namespace keldo {

using namespace cmd;

namespace {

// Commands of the level shown with a check mark.
bool IsCheckCommand(int id) {
    // Being listed here makes a command checkable; whether it is checked at the moment comes from
    // the document. A new toggle has to be added here as well to show its mark.
    static constexpr int kChecks[] = {kUseGrid,     kShowEntities,      kShowEntityBrushes, kShowAll,
                                      kShowVisibleGroups, kShowCurrentGroup, kSelectBrush,  kGroupMovementMode};
    return std::find(std::begin(kChecks), std::end(kChecks), id) != std::end(kChecks);
}

} // namespace

// Takes over the document and registers itself as its host, so the document's requests come out as
// this object's signals. The prompts are only borrowed: whoever replaces them must hand the
// document the new ones.
CLevel::CLevel(std::unique_ptr<CKELDODoc> doc, Prompts& prompts, QObject* parent)
    : QObject(parent), doc_(std::move(doc)) {
    doc_->SetHost(this);
    doc_->SetPrompts(&prompts);
}

// The document is a member and outlives this body, so the host is cleared first and the document
// cannot call back into a level that is half destroyed.
CLevel::~CLevel() {
    doc_->SetHost(nullptr);
}

std::unique_ptr<CKELDODoc> CLevel::NewDocument() {
    auto doc = std::make_unique<CKELDODoc>();
    doc->OnNewDocument();
    return doc;
}

// Each failure ends at the bottom with a null document and the reason in why: an unreadable file
// has it from ReadWholeFile, a parse error from one of the handlers.
std::unique_ptr<CKELDODoc> CLevel::OpenDocument(const std::string& path, std::string* error) {
    std::string why; // names the file
    auto text = ReadWholeFile(path, &why);
    try {
        if (text)
            return CKELDODoc::OpenText(std::move(*text), path);
    } catch (const ArchiveError& e) {
        // An ArchiveError's text already begins with the file; other exceptions get the path put
        // in front below.
        why = e.what(); // "FILE: line N: expected ..."
    } catch (const std::exception& e) {
        why = path + ": " + e.what();
    }
    if (error)
        *error = why;
    return nullptr;
}

std::unique_ptr<CKELDODoc> CLevel::ImportDocument(const std::string& path, std::string* error) {
    std::string why;
    const auto text = ReadWholeFile(path, &why);
    if (text) {
        // The map is parsed in full before a document is made, so a file that does not parse costs
        // nothing but its message.
        const MapParseResult parsed = ParseMapText(*text, path);
        if (parsed.ok) {
            auto doc = NewDocument();
            std::vector<MapWarning> warnings;
            AppendParsedMap(*doc, parsed.map, &warnings);
            // Textures are looked for from the map's own folder, made absolute so that the working
            // directory does not matter.
            doc->LoadLevelTextures(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
            // What was left out is told as the level opens, as a level file's problems are:
            // the count, and the list as the details.
            if (!warnings.empty()) {
                // All the warnings become one message: the count on the first line, a blank line,
                // then one line for each. Two of them read "PATH: 2 warnings: ...".
                std::string problem =
                    path + ": " + std::to_string(warnings.size()) +
                    (warnings.size() == 1 ? " warning" : " warnings") +
                    ": faces and brushes that enclose no solid were left out (see the details).\n\n";
                for (const MapWarning& w : warnings)
                    problem += FormatMapWarning(path, w) + "\n";
                doc->warnings.push_back(std::move(problem));
            }
            // As a level that was opened: its world is built, and it is a change to save.
            doc->BuildOpenedWorld();
            return doc;
        }
        why = parsed.message;
    }
    if (error)
        *error = why;
    return nullptr;
}

std::string CLevel::path() const {
    return doc_->pathName;
}

// Gathers the messages in a fixed order: load warnings, texture problems, missing textures, then a
// world that could not be built. The first two go in as they are; the last two get the level's
// title in front here.
std::vector<std::string> CLevel::OpenProblems() const {
    std::vector<std::string> problems = doc_->warnings;
    problems.insert(problems.end(), doc_->textureProblems.begin(), doc_->textureProblems.end());
    if (std::string missing = MissingTexturesMessage(doc_->missingTextures); !missing.empty())
        problems.push_back(Title().toStdString() + ": " + missing);
    if (!doc_->worldRefusal.empty())
        problems.push_back(Title().toStdString() + ": " + doc_->worldRefusal +
                           ". The level opens with an empty world: delete or mend the brush, then rebuild.");
    return problems;
}

QString CLevel::Title() const {
    return doc_->pathName.empty() ? untitled_ : QFileInfo(QString::fromStdString(doc_->pathName)).fileName();
}
bool CLevel::IsModified() const {
    return doc_->IsModified();
}
void CLevel::SetModifiedFlag(bool modified) {
    doc_->SetModifiedFlag(modified);
}

// An empty optional means the level was saved. A failure without a reason of its own gets a
// general one, so the caller has text to show in either case.
std::optional<std::string> CLevel::Save(const std::string& path) {
    std::string error;
    if (!doc_->SaveFile(path, &error, Globals().keepBackups))
        return error.empty() ? path + ": the file could not be written" : error;
    return std::nullopt;
}

std::vector<std::string> CLevel::GroupNames() const {
    std::vector<std::string> names;
    for (const CBGroup& g : doc_->groups)
        names.push_back(g.gName);
    return names;
}

int CLevel::CurrentGroup() const {
    return doc_->currentGroup;
}

void CLevel::SetCurrentGroup(int group) {
    doc_->SelectGroup(group);
}

int CLevel::GridSize() const {
    return static_cast<int>(doc_->gridSize);
}
bool CLevel::SnapToGrid() const {
    return doc_->snapToGrid != 0;
}

CTextureSet& CLevel::textures() {
    return doc_->textures;
}

const std::string& CLevel::CurrentBrushTexture() const {
    return doc_->currentBrush->name;
}

void CLevel::SetCurrentBrushTexture(const std::string& name) {
    doc_->ApplyTexture(name);
}

bool CLevel::OnCommand(int id) {
    return doc_->OnCommand(id);
}

std::optional<ViewCommandState> CLevel::UpdateCommand(int id) const {
    // Ids outside the document's table give no state at all, which a caller can tell apart from a
    // command that is known but disabled.
    if (!FindDocumentCommand(id))
        return std::nullopt;
    const CommandState s = doc_->UpdateCommand(id);
    return ViewCommandState{s.enabled, IsCheckCommand(id), s.checked};
}

} // namespace keldo
