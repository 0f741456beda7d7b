// SPDX-License-Identifier: GPL-2.0-or-later
#include "CsgScene.h"

#include "brushes/PrimitiveValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldo::test {
namespace {

// A square in the plane z = z0 spanning x0..x1, y 0..1, facing +z (or -z when flipped).
CKeldoPoly Square(double z0, double x0 = 0, double x1 = 1, bool flipped = false) {
    CKeldoPoly p;
    p.AddVertex({x0, 0, z0});
    p.AddVertex({x1, 0, z0});
    p.AddVertex({x1, 1, z0});
    p.AddVertex({x0, 1, z0});
    if (flipped)
        p.Reverse();
    return p;
}

BspNode Prepared(const CKeldoPoly& p) {
    BspNode n;
    n.SetPolygon(p);
    return n;
}

using Mode = CConstructiveBsp::Mode;

TEST(BspInsert, EmptyTreeTakesTheCopyOnlyInAddMode) {
    CConstructiveBsp t;
    t.InsertPolygon(Prepared(Square(0)), Mode::Subtract);
    EXPECT_EQ(t.root, nullptr);
    EXPECT_EQ(t.insertedCount, 0);
    t.InsertPolygon(Prepared(Square(0)), Mode::Add);
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(t.insertedCount, 1);
}

// Which child a coplanar polygon reaches below an old and below a new node.
TEST(BspInsert, CoplanarPolygonsByModeAndFacing) {
    struct Case {
        Mode mode;
        bool opposite;
        bool rootNew;
        int expected; // 0 front, 1 back, -1 dropped
    };
    const Case cases[] = {
        {Mode::Add, false, false, 0},      {Mode::Add, true, false, -1},      {Mode::Add, true, true, 1},
        {Mode::Subtract, false, false, 1}, {Mode::Subtract, true, false, -1}, {Mode::Subtract, true, true, 0},
    };
    for (const Case& c : cases) {
        CConstructiveBsp t;
        t.InsertPolygon(Prepared(Square(0)), Mode::Add);
        if (!c.rootNew)
            t.ClearNewFlags();
        t.InsertPolygon(Prepared(Square(0, 0, 1, c.opposite)), c.mode);
        EXPECT_EQ(t.root->front != nullptr, c.expected == 0)
            << static_cast<int>(c.mode) << c.opposite << c.rootNew;
        EXPECT_EQ(t.root->back != nullptr, c.expected == 1)
            << static_cast<int>(c.mode) << c.opposite << c.rootNew;
    }
}

TEST(BspInsert, SpanningPolygonIsSplitIntoBothSides) {
    CConstructiveBsp t;
    CKeldoPoly wall; // the plane x = 0, facing +x
    wall.AddVertex({0, 0, -1});
    wall.AddVertex({0, 1, -1});
    wall.AddVertex({0, 1, 1});
    wall.AddVertex({0, 0, 1});
    t.InsertPolygon(Prepared(wall), Mode::Add);
    ASSERT_GT(t.root->plane.normal.x, 0.99);
    t.InsertPolygon(Prepared(Square(0, -2, 2)), Mode::Add);
    ASSERT_NE(t.root->front, nullptr);
    ASSERT_NE(t.root->back, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(t.root->front->poly.vertices[i].x, 0);
        EXPECT_LE(t.root->back->poly.vertices[i].x, 0);
    }
    t.CollectStatistics();
    EXPECT_EQ(t.nodeCount, 3);
    EXPECT_EQ(t.splitCount, 1);
}

TEST(BspBuild, ChooseSplitterTakesTheFirstWithFewestSpans) {
    CConstructiveBsp t;
    // Parallel squares: nothing spans anything, the first wins.
    BspNode* a = CConstructiveBsp::NewNode();
    BspNode* b = CConstructiveBsp::NewNode();
    a->SetPolygon(Square(0));
    b->SetPolygon(Square(1));
    a->next = b;
    EXPECT_EQ(t.ChooseSplitter(a), a);
    // A wall at x = 0.5 splits both squares; as candidates the squares span only the wall.
    CKeldoPoly wall;
    wall.AddVertex({0.5, 0, -1});
    wall.AddVertex({0.5, 1, -1});
    wall.AddVertex({0.5, 1, 5});
    wall.AddVertex({0.5, 0, 5});
    BspNode* w = CConstructiveBsp::NewNode();
    w->SetPolygon(wall);
    w->next = a;
    EXPECT_EQ(t.ChooseSplitter(w), a);
    EXPECT_EQ(t.ChooseSplitter(nullptr), nullptr);
    for (BspNode* n : {a, b, w})
        CConstructiveBsp::FreeNode(n);
}

TEST(BspBuild, CompactListKeepsVisiblePolygonsInOrder) {
    CConstructiveBsp t;
    auto node = [](int id, int valid) {
        BspNode* n = CConstructiveBsp::NewNode();
        n->SetPolygon(Square(id));
        n->nBid = id;
        n->nValid = valid;
        return n;
    };
    // 1 (hidden, chain: 2 visible, 3 hidden, 4 visible) -> 5 (hidden) -> 6 (visible, chain: 7 hidden)
    BspNode* n1 = node(1, 0);
    n1->coplanar = node(2, 1);
    n1->coplanar->coplanar = node(3, 0);
    n1->coplanar->coplanar->coplanar = node(4, 1);
    n1->next = node(5, 0);
    n1->next->next = node(6, 1);
    n1->next->next->coplanar = node(7, 0);
    BspNode* head = t.CompactList(n1);
    std::vector<std::vector<int>> seen;
    for (BspNode* e = head; e; e = e->next) {
        seen.push_back({});
        for (BspNode* c = e; c; c = c->coplanar)
            seen.back().push_back(c->nBid);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{2, 4}, {6}}));
    for (BspNode* e = head; e;) {
        BspNode* following = e->next;
        e->next = nullptr;
        FreeSubtree(e);
        e = following;
    }
}

TEST(BspPool, GrowsWithoutMovingNodesHandedOut) {
    CConstructiveBsp t;
    t.ResetPool(3);
    EXPECT_GE(t.poolCapacity(), 6u);
    std::vector<BspNode*> taken;
    for (int i = 0; i < 100; ++i) {
        BspNode* n = t.TakePoolNode();
        EXPECT_EQ(n->nValid, 0);
        EXPECT_EQ(n->isNew, 0);
        EXPECT_EQ(n->front, nullptr);
        n->nBid = i;
        taken.push_back(n);
    }
    EXPECT_EQ(t.poolUsed(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(taken[i]->nBid, i);
    const size_t capacity = t.poolCapacity();
    t.ResetPool(2);
    EXPECT_EQ(t.poolCapacity(), capacity); // never lowered
    EXPECT_EQ(t.poolUsed(), 0u);
}

CKeldoBrush& Box(Scene& s, Vector3 centre, Vector3 size) {
    return s.Add({centre, size});
}

TEST(BspClipTree, KeepsFacesThatSpanLieInOrTouchThePlane) {
    Scene s;
    CKeldoBrush& box = Box(s, {0, 0, 0}, {128, 128, 128});
    box.UpdateWorld();
    BspNode top = Prepared(box.worldPolys[0]); // y = 64: the four sides touch it, the bottom does not
    box.bsp.BuildClipTree(box, top);
    EXPECT_EQ(PolygonCount(box.bsp), 5);
    BspNode middle = Prepared(Square(0, -500, 500)); // z = 0: four faces span it, none lies in it
    box.bsp.BuildClipTree(box, middle);
    EXPECT_EQ(PolygonCount(box.bsp), 4);
    // The brush's own tree after clip trees is a fresh tree (pool nodes are never freed).
    box.BuildBsp();
    EXPECT_EQ(PolygonCount(box.bsp), 6);
}

TEST(BspInsideTest, SplitsAreKeptOnlyWhenTheyChangeSomething) {
    Scene s;
    CKeldoBrush& box = Box(s, {0, 0, 0}, {128, 128, 128});
    box.BuildBsp();
    // Half inside the box: hidden there, the outer half stays visible as a fragment.
    BspNode* p = CConstructiveBsp::NewNode();
    p->SetPolygon(Square(0, 0, 200));
    InsideCounts c = box.bsp.HideInside(p);
    EXPECT_EQ(c.inside, 1);
    EXPECT_EQ(c.outside, 1);
    ASSERT_NE(p->coplanar, nullptr);
    EXPECT_EQ(p->nValid + p->coplanar->nValid, 1);
    FreeSubtree(p);

    // Crossing a face plane but wholly outside: the split is undone.
    BspNode* q = CConstructiveBsp::NewNode();
    CKeldoPoly outside = Square(0, 0, 200);
    for (int i = 0; i < 4; ++i)
        outside.vertices[i].y += 100; // y 100..101, above the box
    q->SetPolygon(outside);
    c = box.bsp.HideInside(q);
    EXPECT_EQ(c.inside, 0);
    EXPECT_EQ(q->coplanar, nullptr);
    EXPECT_EQ(q->nValid, 1);
    EXPECT_EQ(q->poly.vertexCount, 4);

    // The outer face of a room on the inner face of the next room, which shares its wall: cut by
    // that room's inner planes, every piece lies in its wall or on its face, so the split is
    // undone and the whole polygon hidden.
    CKeldoBrush& room = s.Add({{240, 0, 0}, {256, 128, 256}, BRUSH_ADD, true});
    room.BuildBsp();
    BspNode* w = CConstructiveBsp::NewNode();
    CKeldoPoly face;
    for (const Vector3& v :
         {Vector3{128, -64, -128}, Vector3{128, 64, -128}, Vector3{128, 64, 128}, Vector3{128, -64, 128}})
        face.AddVertex(v);
    w->SetPolygon(face); // faces +x, as the room's inner face at x = 128 does
    c = room.bsp.HideTouching(w);
    EXPECT_EQ(c.outside, 0);
    EXPECT_EQ(w->coplanar, nullptr);
    EXPECT_EQ(w->nValid, 0);
    EXPECT_EQ(w->poly.vertexCount, 4);
    FreeSubtree(w);

    // Revealing a polygon wholly inside sets it visible.
    q->SetPolygon(Square(0, -10, 10));
    q->nValid = 0;
    box.bsp.RevealInside(q);
    EXPECT_EQ(q->nValid, 1);
    FreeSubtree(q);
}

// A tree thousands of nodes deep goes through every walk without recursion.
TEST(BspTree, DeepTreesAreWalkedIteratively) {
    CConstructiveBsp t;
    constexpr int kDepth = 20000;
    BspNode* last = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        BspNode* n = CConstructiveBsp::NewNode();
        n->SetPolygon(Square(i));
        n->nBid = i % 3;
        if (last)
            (i % 2 ? last->front : last->back) = n;
        else
            t.root = n;
        last = n;
    }
    t.CollectStatistics();
    EXPECT_EQ(t.nodeCount, kDepth);
    t.ClearNewFlags();
    EXPECT_EQ(last->isNew, 0);
    t.RelinkBrushes(nullptr);
    Scene s;
    CKeldoBrush& box = Box(s, {0, 100, 0}, {4, 4, 4});
    s.world.root = t.root; // borrowed for the hiding walk
    t.root = nullptr;
    s.world.ApplyBrush(box, box.id);
    s.world.Clear();
}

} // namespace
} // namespace keldo::test

namespace keldo::test {
namespace {

// A hollow spheroid's own tree is thousands of nodes deep; building and applying it recurses nowhere.
TEST(BspTree, HollowSpheroidGoesThroughTheCsg) {
    Scene s;
    s.Apply({{0, 0, 0}, {512, 512, 512}});
    CKeldoBrush& ball = s.Add({{0, 0, 0}, {1, 1, 1}, BRUSH_SUBTRACT});
    SpheroidValues v;
    v.verticalBands = 40;
    v.horizontalBands = 20;
    v.hollow = 1;
    ASSERT_TRUE(GenerateSpheroid(v, ball));
    s.world.ApplyBrush(ball, ball.id);
    ball.bsp.CollectStatistics();
    EXPECT_GT(ball.bsp.nodeCount, 1000);
    s.world.CollectStatistics();
    EXPECT_GT(s.world.totalCount, 6);
    for (const BspNode* p : VisiblePolygons(s.world))
        ASSERT_TRUE(std::isfinite(p->plane.normal.x) && std::isfinite(p->plane.d));
}

} // namespace
} // namespace keldo::test
