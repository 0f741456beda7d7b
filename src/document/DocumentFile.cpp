// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/Document.h"
#include "archive/TextArchive.h"
#include "csg/RebuildLimits.h"
#include "platform/Files.h"
#include "textures/search/WadSearch.h"

#include <algorithm>
#include <utility>

namespace keldo {

namespace {

// Runs body with endLine set for one list, restoring the enclosing one afterwards.
class EndLineScope {
public:
    EndLineScope(TextArchive& ar, const char* endLine) : ar_(ar), saved_(ar.endLine) {
        ar_.endLine = endLine;
    }
    ~EndLineScope() { ar_.endLine = saved_; }
    EndLineScope(const EndLineScope&) = delete;
    EndLineScope& operator=(const EndLineScope&) = delete;

private:
    TextArchive& ar_;
    std::string saved_;
};

// The count line of a list that was found; a list without one cannot be read.
int ReadCount(TextArchive& ar, const char* key) {
    if (!ar.FindKey(key))
        ar.Fail(std::string("\"") + key + "\"");
    int n = 0;
    ar.ParseInt(n);
    return n;
}

// A record takes at least one line, so no list can hold more elements than lines are left;
// a larger count is not believed.
int Believable(const TextArchive& ar, int n) {
    if (n <= 0)
        return 0;
    return static_cast<size_t>(n) > ar.RemainingLines() ? static_cast<int>(ar.RemainingLines()) : n;
}

} // namespace

void CKELDODoc::Write(TextArchive& ar) const {
    scratchBrush.Write(ar);

    ar.WriteKey("Class CBrushList");
    ar.WriteInt("BrushCount", CountBrushes());
    for (const CKeldoBrush* b = brushList; b; b = b->next)
        b->Write(ar);
    ar.WriteKey("End Class CBrushList");

    world.Write(ar);

    ar.WriteKey("Class CEntList");
    ar.WriteInt("EntCount", static_cast<long long>(entities.size()));
    ar.WriteInt("CurEnt", currentEntity);
    for (const CEntity& e : entities)
        e.Write(ar);
    ar.WriteKey("End CEntList");

    ar.WriteKey("Class CGroupList");
    ar.WriteInt("CurGroup", currentGroup);
    ar.WriteInt("GroupCount", static_cast<long long>(groups.size()));
    for (const CBGroup& g : groups)
        g.Write(ar);
    ar.WriteKey("End CGroupList");

    // Optional, after everything an older reader looks for.
    if (!entityDefinitionsPath.empty())
        ar.WriteKey("EntityDefinitions", entityDefinitionsPath);
    if (layout)
        WriteViewLayout(ar, *layout, gridSize, snapToGrid);
    // Only a level with world keys has this part; older files end before it.
    if (worldspawn.PairCount() > 0) {
        ar.WriteKey("Class CWorldKeys");
        ar.WriteInt("ePairCount", worldspawn.PairCount());
        for (int i = 0; i < worldspawn.PairCount(); ++i) {
            ar.WriteKeyKeepingEnd("K", worldspawn.keys[static_cast<size_t>(i)]);
            ar.WriteKeyKeepingEnd("V", worldspawn.values[static_cast<size_t>(i)]);
        }
        ar.WriteKey("End CWorldKeys");
    }
}

std::string CKELDODoc::SaveText() const {
    TextArchive ar = TextArchive::ForWriting();
    Write(ar);
    return ar.TakeOutput();
}

bool CKELDODoc::SaveFile(const std::string& path, std::string* error, bool keepBackup) {
    WriteOptions options;
    if (keepBackup)
        options.backupPath = path + ".bak";
    if (!WriteFileAtomically(path, SaveText(), error, options))
        return false;
    pathName = path;
    SetModifiedFlag(false);
    history.MarkSaved();
    return true;
}

void CKELDODoc::Read(TextArchive& ar) {
    ar.storing = false;
    ar.endLine.clear();
    scratchBrush.Read(ar);
    ar.endLine.clear();
    scratchBrush.document = this;
    currentBrush = &scratchBrush;
    editingPlacedBrush = 0;
    nextBrushId = 0;

    {
        EndLineScope scope(ar, "End Class CBrushList");
        DeleteAllBrushes();
        if (ar.FindKey("Class CBrushList")) {
            const int n = Believable(ar, ReadCount(ar, "BrushCount"));
            for (int i = 0; i < n; ++i) {
                CKeldoBrush brush;
                brush.Read(ar);
                ar.endLine = "End Class CBrushList";
                AppendBrush(brush);
            }
        }
    }

    world.Read(ar);
    ar.endLine.clear();
    world.brushList = brushList;
    world.RelinkBrushes(brushList);
    worldFresh_ = false; // the stored world, whatever made it

    {
        EndLineScope scope(ar, "End CEntList");
        if (ar.FindKey("Class CEntList")) {
            const int n = Believable(ar, ReadCount(ar, "EntCount"));
            if (ar.FindKey("CurEnt"))
                ar.ParseInt(currentEntity);
            for (int i = 0; i < n; ++i) {
                CEntity e;
                e.Read(ar);
                AppendEntity(e);
            }
            ReadEntityOrigins();
        }
    }

    {
        EndLineScope scope(ar, "End CGroupList");
        if (ar.FindKey("Class CGroupList")) {
            if (ar.FindKey("CurGroup"))
                ar.ParseInt(currentGroup);
            const int n = Believable(ar, ReadCount(ar, "GroupCount"));
            for (int i = 0; i < n; ++i) {
                CBGroup g;
                g.Read(ar);
                AppendGroup(g);
            }
        }
    }

    ar.endLine.clear();
    if (ar.FindKey("EntityDefinitions"))
        entityDefinitionsPath = ar.TextValue();
    ReadViewLayout(ar, layout, gridSize, snapToGrid);
    worldspawn = CEntity();
    {
        EndLineScope scope(ar, "End CWorldKeys");
        if (ar.FindKey("Class CWorldKeys")) {
            int n = 0;
            if (ar.FindKey("ePairCount"))
                ar.ParseInt(n);
            // Two lines a pair: a count beyond what is left of the file is not believed.
            n = std::min(Believable(ar, n), static_cast<int>(ar.RemainingLines() / 2));
            for (int i = 0; i < n; ++i) {
                std::string key, value;
                if (ar.FindKey("K"))
                    key = ar.TextValueKeepingEnd();
                if (ar.FindKey("V"))
                    value = ar.TextValueKeepingEnd();
                worldspawn.AddPair(std::move(key), std::move(value));
            }
        }
    }

    // Current indices from the file must name something.
    if (currentEntity < -1 || currentEntity >= static_cast<int>(entities.size()))
        currentEntity = -1;
    if (!ValidGroup(currentGroup))
        currentGroup = -1;
    ApplyVisibility();
}

std::unique_ptr<CKELDODoc> CKELDODoc::OpenText(std::string text, const std::string& path) {
    auto doc = std::make_unique<CKELDODoc>();
    TextArchive ar = TextArchive::FromText(std::move(text), path);
    doc->Read(ar);
    doc->pathName = path;
    doc->LoadLevelTextures(FolderOf(path));
    doc->BuildOpenedWorld();
    doc->SetModifiedFlag(false);
    return doc;
}

void CKELDODoc::BuildOpenedWorld() {
    RefreshGroupState();
    // A world already there (the one a level file stores) is replaced in any case.
    world.Clear();
    worldRefusal.clear();
    try {
        RebuildWorldQuickly();
        worldFresh_ = true;
    } catch (const BrushError& e) {
        // An empty world, which no quick rebuild of these brushes makes.
        worldFresh_ = false;
        worldRefusal = e.what();
    }
}

std::unique_ptr<CKELDODoc> CKELDODoc::Open(const std::string& path) {
    std::string error;
    auto text = ReadWholeFile(path, &error);
    if (!text)
        throw ArchiveError(path, 0, "a readable file (" + error + ")");
    return OpenText(std::move(*text), path);
}

} // namespace keldo
