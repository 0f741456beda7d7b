// SPDX-License-Identifier: GPL-2.0-or-later
// The optimal rebuild against the reference build it replaced: the same tree, node for node.

#include "CsgScene.h"
#include "ReferenceBuild.h"

#include "archive/TextArchive.h"
#include "geometry/PolygonColour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace keldo::test {
namespace {

void Put(std::string& out, double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, " %a", v);
    out += buffer;
}

void Put(std::string& out, const Vector3& v) {
    Put(out, v.x);
    Put(out, v.y);
    Put(out, v.z);
}

// Every node of the tree in order (node, back subtree, front subtree), each polygon of its
// chain with its vertices and plane to the last bit and every other field, then the world
// record and the statistics.
std::string Describe(CConstructiveBsp& tree) {
    std::string out;
    std::vector<const BspNode*> stack;
    if (tree.root)
        stack.push_back(tree.root);
    while (!stack.empty()) {
        const BspNode* n = stack.back();
        stack.pop_back();
        out += n->back ? "node b" : "node -";
        out += n->front ? "f\n" : "-\n";
        for (const BspNode* c = n; c; c = c->coplanar) {
            out += " poly " + std::to_string(c->poly.colour) + " " + std::to_string(c->poly.vertexCount);
            for (int i = 0; i < c->poly.vertexCount; ++i)
                Put(out, c->poly.vertices[i]);
            out += "\n plane";
            Put(out, c->plane.normal);
            Put(out, c->plane.d);
            out += "\n valid " + std::to_string(c->nValid) + " bid " + std::to_string(c->nBid) + " num " +
                   std::to_string(c->nPolNum) + " new " + std::to_string(c->isNew) + " flipped " +
                   std::to_string(c->flipped) + " leaf " + std::to_string(c->isLeaf) + " solid " +
                   std::to_string(c->frontSolid) + std::to_string(c->backSolid) + " brush " +
                   std::to_string(c->brush ? c->brush->id : -1) + " next " + (c->next ? "set" : "none") +
                   " texture " + (c->texSetup.texture ? "set" : "none") + "\n";
        }
        if (n->front)
            stack.push_back(n->front);
        if (n->back)
            stack.push_back(n->back);
    }
    TextArchive ar = TextArchive::ForWriting();
    tree.Write(ar);
    out += ar.TakeOutput();
    tree.CollectStatistics();
    out += "statistics " + std::to_string(tree.nodeCount) + " " + std::to_string(tree.coplanarCount) + " " +
           std::to_string(tree.insertedCount) + " " + std::to_string(tree.splitCount) + " " +
           std::to_string(tree.totalCount) + "\n";
    return out;
}

// The optimal rebuild of the scene's world and the reference build of a second world from
// the same brushes, both from the same colour sequence, describe the same tree.
void ExpectSameAsReference(Scene& s, const std::string& label, bool literalToo) {
    CConstructiveBsp reference;
    reference.brushList = s.world.brushList;
    SeedPolygonColours(77);
    ReferenceOptimalRebuild(reference, nullptr, false, ReferenceChooseSplitter);
    const std::string expected = Describe(reference);
    SeedPolygonColours(77);
    s.world.OptimalRebuild(nullptr, false);
    const std::string got = Describe(s.world);
    EXPECT_EQ(got.size(), expected.size()) << label;
    EXPECT_TRUE(got == expected) << label << ": the trees differ";
    if (literalToo) {
        SeedPolygonColours(77);
        ReferenceOptimalRebuild(reference, nullptr, false, LiteralChooseSplitter);
        EXPECT_TRUE(Describe(reference) == expected) << label << ": the literal rule builds another tree";
    }
}

// A grid of hollow rooms 240 apart (neighbours share a wall), every seventh turned 45 degrees,
// with a door through every shared wall.
void RoomGrid(Scene& s, int n) {
    int room = 0;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x, ++room)
            s.Add({{x * 240.0, 0, z * 240.0}, {256, 128, 256}, BRUSH_ADD, true, room % 7 == 0 ? 1024.0 : 0});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
            s.Add({{x * 240.0 + 120, 0, z * 240.0}, {32, 96, 64}, BRUSH_SUBTRACT});
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x < n; ++x)
            s.Add({{x * 240.0, 0, z * 240.0 + 120}, {64, 96, 32}, BRUSH_SUBTRACT});
}

TEST(TreeBuild, RoomGridsBuildTheReferenceTree) {
    for (int n : {1, 2, 3, 5}) {
        Scene s;
        RoomGrid(s, n);
        ExpectSameAsReference(s, std::to_string(n) + " x " + std::to_string(n) + " rooms", n <= 3);
    }
}

// Boxes on a fine and a coarse grid, some hollow, some turned by 45 or by an odd angle, added
// and subtracted in order: coplanar faces, touching faces and faces off the axes.
TEST(TreeBuild, RandomScenesBuildTheReferenceTree) {
    unsigned seed = 2024;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int scene = 0; scene < 40; ++scene) {
        Scene s;
        const double step = scene % 2 ? 64.0 : 16.0;
        const int brushes = 6 + next(10);
        for (int i = 0; i < brushes; ++i) {
            BoxSpec b;
            b.centre = {step * (next(9) - 4), step * (next(5) - 2), step * (next(9) - 4)};
            b.size = {step * (2 + next(6)), step * (2 + next(4)), step * (2 + next(6))};
            b.operation = i > 0 && next(3) == 0 ? BRUSH_SUBTRACT : BRUSH_ADD;
            b.hollow = next(4) == 0;
            b.wall = step / 2;
            const int turn = next(6);
            b.yaw = turn == 0 ? 1024 : turn == 1 ? 300 : 0;
            s.Add(b);
        }
        ExpectSameAsReference(s, "scene " + std::to_string(scene), true);
    }
}

// Hand-made polygon lists: squares across the axes and across a shared slanted direction,
// many of them parallel at about the plane tolerance from each other (a little inside, on it,
// a little outside), thin ones, invisible ones, far out ones, some without vertices and
// coplanar chains.
class Lists {
public:
    explicit Lists(unsigned seed) : seed_(seed) {}

    BspNode* Make(int count, bool chains) {
        BspNode* head = nullptr;
        BspNode* tail = nullptr;
        for (int i = 0; i < count; ++i) {
            BspNode* n = CConstructiveBsp::NewNode();
            const int odd = Next(40);
            if (odd == 0) {
                n->SetPolygon(CKeldoPoly{});
            } else {
                CKeldoPoly p = Square();
                if (odd == 1) // far out
                    for (int v = 0; v < p.vertexCount; ++v)
                        p.vertices[v].x += 2e9;
                n->SetPolygon(p);
            }
            n->nValid = Next(6) != 0;
            n->nBid = i;
            if (chains && Next(5) == 0) {
                BspNode* c = CConstructiveBsp::NewNode();
                c->SetPolygon(n->poly);
                c->plane = n->plane;
                c->nValid = Next(3) != 0;
                n->coplanar = c;
            }
            (tail ? tail->next : head) = n;
            tail = n;
        }
        return head;
    }

private:
    int Next(int n) {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int>((seed_ >> 16) % static_cast<unsigned>(n));
    }
    // Offsets near whole and half units, at and about the plane tolerance off them.
    double Offset() {
        static const double near[] = {0,      0.001, -0.001, 0.001 + 1e-13, 0.001 - 1e-13, -0.001 - 1e-15,
                                      0.0011, 0.002};
        return 0.5 * (Next(9) - 4) + near[Next(8)];
    }
    CKeldoPoly Square() {
        const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6, 0, 0.8}};
        const int k = Next(4);
        const Vector3 n = axes[k];
        const Vector3 e1 = k == 1 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 e2 = Cross(n, e1);
        const double sizes[] = {0.0004, 0.5, 1, 2};
        const double a = sizes[Next(4)], b = sizes[1 + Next(3)];
        const Vector3 c = n * Offset() + e1 * (0.5 * (Next(5) - 2)) + e2 * (0.5 * (Next(5) - 2));
        CKeldoPoly p;
        p.AddVertex(c - e1 * a - e2 * b);
        p.AddVertex(c + e1 * a - e2 * b);
        p.AddVertex(c + e1 * a + e2 * b);
        p.AddVertex(c - e1 * a + e2 * b);
        if (Next(2))
            p.Reverse();
        return p;
    }
    unsigned seed_;
};

TEST(TreeBuild, SplitterChoiceFollowsTheRuleOnHandMadeLists) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Lists lists(seed);
        BspNode* list = lists.Make(20 + static_cast<int>(seed % 50), true);
        CConstructiveBsp t;
        EXPECT_EQ(t.ChooseSplitter(list), LiteralChooseSplitter(list)) << "list " << seed;
        FreeList(list);
    }
}

TEST(TreeBuild, TreesFromHandMadeListsFollowTheRule) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::string described[2];
        for (int fast = 0; fast < 2; ++fast) {
            SeedPolygonColours(seed);
            Lists lists(seed);
            BspNode* list = lists.Make(30 + static_cast<int>(seed % 40), seed % 2 == 0);
            CConstructiveBsp t;
            t.root = CConstructiveBsp::NewNode();
            t.root->SetPolygon(CKeldoPoly{});
            if (fast)
                t.BuildTree(t.root, list, nullptr, nullptr);
            else
                ReferenceBuildTree(t.root, list, nullptr, nullptr, LiteralChooseSplitter);
            described[fast] = Describe(t);
        }
        EXPECT_TRUE(described[0] == described[1]) << "list " << seed;
    }
}

} // namespace
} // namespace keldo::test
