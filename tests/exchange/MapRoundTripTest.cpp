// SPDX-License-Identifier: GPL-2.0-or-later
// Real maps through the editor: imported, saved, opened and exported again, then compared with
// the original face by face by the tests' own reader.

#include "archive/TextArchive.h"
#include "document/Document.h"
#include "exchange/MapFile.h"
#include "platform/Files.h"
#include "support/QuakeMapReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace keldo {
namespace {

using test::QBrush;
using test::QEntity;
using test::QFace;
using test::QPlane;
using test::QVec;

// Sends a map text through two documents and counts how the export differs from it. RoundTrip
// pairs entities by position and their solids by position; within a pair, CompareSolids matches
// faces by plane, since face order may change. One Differences gathers the counts for a whole map
// together with the first message. The test then wants the five fault counters to add up to zero,
// while brushes and faces are only totals for the printed line.
struct Differences {
    int brushes = 0, faces = 0;
    int lostTextures = 0, misaligned = 0, changedPlanes = 0, changedKeys = 0, badSolids = 0;
    std::string first; // what the first difference was
    // The counter is a reference to one of this object's own fields, so the caller picks what to
    // raise. Later messages are dropped and only counted.
    void Note(int& counter, const std::string& what) {
        ++counter;
        if (first.empty())
            first = what;
    }
};

bool SamePlane(const QPlane& a, const QPlane& b) {
    // Signs count: (0, 0, 1) and (0, 0, -1) differ by 2 in z, so a face turned the other way is
    // not a match.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a.n[i] - b.n[i]) > 0.001)
            return false;
    return std::fabs(a.d - b.d) <= 0.001;
}

// The brushes with volume, in order, each with its faces that bound it.
struct Solid {
    std::vector<QFace> faces;
    std::vector<std::vector<QVec>> polygons;
};
std::vector<Solid> Solids(const QEntity& e) {
    std::vector<Solid> out;
    for (const QBrush& b : e.brushes) {
        Solid s;
        const auto polygons = test::FacePolygons(b);
        for (size_t i = 0; i < b.faces.size(); ++i)
            if (!polygons[i].empty()) {
                // polygons runs parallel to b.faces. Copying both under the same test keeps
                // faces[i] and polygons[i] of the Solid in step, which CompareSolids relies on.
                s.faces.push_back(b.faces[i]);
                s.polygons.push_back(polygons[i]);
            }
        // A closed solid needs at least four faces, as a tetrahedron has. Brushes left with fewer
        // are dropped here, so indices in the result are not indices into e.brushes.
        if (s.faces.size() >= 4)
            out.push_back(std::move(s));
    }
    return out;
}

void CompareSolids(const Solid& a, const Solid& b, Differences& d) {
    for (size_t i = 0; i < a.faces.size(); ++i) {
        ++d.faces;
        const QFace& f = a.faces[i];
        const QPlane plane = test::FacePlane(f);
        const QFace* match = nullptr;
        for (const QFace& g : b.faces)
            if (SamePlane(plane, test::FacePlane(g)))
                match = &g;
        const std::string where = "the face on line " + std::to_string(f.line);
        if (!match) {
            d.Note(d.changedPlanes, where + " has no face in its plane");
            continue;
        }
        if (match->texture != f.texture) {
            d.Note(d.lostTextures, where + ": " + f.texture + " became " + match->texture);
            continue;
        }
        const test::CompilerTexinfo was = test::FaceTexinfo(f), now = test::FaceTexinfo(*match);
        // Alignment is judged by the coordinates at the original polygon's corners, so differently
        // written texture values pass if they land on the same texels. Nothing wraps: values 64
        // apart are misaligned even on a texture 64 wide. One bad corner settles the face, which
        // is counted once.
        for (const QVec& p : a.polygons[i])
            if (std::fabs(was.S(p) - now.S(p)) > 0.05 || std::fabs(was.T(p) - now.T(p)) > 0.05) {
                d.Note(d.misaligned, where + " is misaligned");
                break;
            }
    }
    // The pass above starts from the original's faces and cannot see extra ones in the export;
    // this one looks the other way.
    for (const QFace& g : b.faces) {
        bool known = false;
        for (const QFace& f : a.faces)
            known = known || SamePlane(test::FacePlane(f), test::FacePlane(g));
        if (!known)
            d.Note(d.changedPlanes, "a face on line " + std::to_string(g.line) + " of the export is new");
    }
}

// The world may gain what the game needs and the map did not say; every other key stays.
void ComparePairs(const QEntity& a, const QEntity& b, bool world, Differences& d) {
    // Works on a copy, from which a pair is dropped only if the original lacks that key. A "wad"
    // present in the original but changed by the export therefore still counts.
    auto pairs = b.pairs;
    if (world)
        std::erase_if(pairs, [&](const auto& p) {
            bool had = false;
            for (const auto& q : a.pairs)
                had = had || q.first == p.first;
            return !had && (p.first == "wad" || p.first == "classname" || p.first == "mapversion");
        });
    if (pairs != a.pairs)
        d.Note(d.changedKeys, "the keys of the entity with " + std::to_string(a.pairs.size()) + " pairs");
}

Differences RoundTrip(const std::string& original, const std::string& exportPath) {
    CKELDODoc imported;
    AppendParsedMap(imported, ParseMapText(original).map);
    CKELDODoc opened;
    // The second document is filled from the saved text alone, so whatever saving loses is missing
    // from the export too.
    TextArchive ar = TextArchive::FromText(imported.SaveText());
    opened.Read(ar);
    std::string error;
    EXPECT_TRUE(ExportMap(opened, exportPath, &error)) << error;
    const std::vector<QEntity> a = test::ReadQuakeMap(original);
    const std::vector<QEntity> b = test::ReadQuakeMap(*ReadWholeFile(exportPath, nullptr));
    Differences d;
    EXPECT_EQ(a.size(), b.size());
    for (size_t e = 0; e < a.size() && e < b.size(); ++e) {
        ComparePairs(a[e], b[e], e == 0, d);
        // Looks at the exported brushes before Solids filters them, so those without volume are
        // checked as well.
        for (const QBrush& brush : b[e].brushes) {
            const std::string problem = test::SolidProblem(brush);
            if (!problem.empty())
                d.Note(d.badSolids, "an exported brush: " + problem);
        }
        const std::vector<Solid> sa = Solids(a[e]), sb = Solids(b[e]);
        EXPECT_EQ(sa.size(), sb.size()) << "brushes of entity " << e;
        // EXPECT_EQ does not stop the test, so the loop ends at the shorter list.
        for (size_t i = 0; i < sa.size() && i < sb.size(); ++i) {
            ++d.brushes;
            CompareSolids(sa[i], sb[i], d);
        }
    }
    return d;
}

// The maps of the corpus up to a quarter of a megabyte; KELDO_CORPUS_ALL=1 takes every map
// (id's and LibreQuake's largest add half a minute in a debug build).
TEST(MapRoundTrip, CorpusMapsComeBackFaceForFace) {
    const auto dir = test::CorpusDir();
    if (dir.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    const char* all = std::getenv("KELDO_CORPUS_ALL");
    const bool every = all && std::string(all) == "1";
    test::TempDir out;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "maps")) {
        const std::string name = entry.path().filename().string();
        // The limit is 262144 bytes, and a file of exactly that size still runs.
        if (!every && entry.file_size() > 256 * 1024)
            continue;
        const Differences d = RoundTrip(*ReadWholeFile(entry.path().string(), nullptr), out.File(name));
        std::printf("%-20s %5d brushes %6d faces: %d lost textures, %d misaligned, %d changed planes, "
                    "%d changed keys, %d brushes the compiler would refuse\n",
                    name.c_str(), d.brushes, d.faces, d.lostTextures, d.misaligned, d.changedPlanes,
                    d.changedKeys, d.badSolids);
        EXPECT_EQ(d.lostTextures + d.misaligned + d.changedPlanes + d.changedKeys + d.badSolids, 0)
            << name << ": " << d.first;
    }
}

} // namespace
} // namespace keldo
