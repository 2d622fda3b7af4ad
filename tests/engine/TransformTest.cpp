// Node geometry (pivot, scale, clockwise rotation, nesting), opacity cascading and
// drawing order as the renderer sees them.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// One row of the conversion table. local and world are the same point in the two spaces, so a row
// tests toWorld() and toLocal() alike.
struct Placement {
    const char* name;
    Vec2 position, pivot;
    Size size;
    float scaleX, scaleY, rotation;
    bool atCorner;
    Vec2 local, world;  // a point of the node and where it lands
};

// The node gets no parent, so its position is already a world position.
Node* place(const Placement& p)
{
    Node* node = Node::create();
    node->setPosition(p.position);
    node->setPivot(p.pivot);
    node->setSize(p.size);
    node->setScale(p.scaleX, p.scaleY);
    node->setRotation(p.rotation);
    node->setPositionAtCorner(p.atCorner);
    return node;
}

// Turned and scaled coordinates carry rounding errors, so they are compared within 0.001. what
// names the failing case.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

}  // namespace

using TransformTest = EngineTest;

TEST_F(TransformTest, ConvertsBetweenNodeAndWorldSpace)
{
    // The point is taken relative to the pivot, scaled, turned and then moved to the position.
    // Last row: the pivot lies at (5, 5), so (10, 10) is (5, 5) away from it, scaled to (10, 15)
    // and turned to (-10, -15). In the corner row the scale works from the corner: 30 + 100 × 0.5
    // = 80 and 40 + 100 × 0.5 = 90.
    const Placement cases[] = {
        {"anchored at centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 40}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 0, false, {40, 20}, {140, 70}},
        {"90 degrees turns +x to -y", {100, 100}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {100, 90}},
        {"90 degrees turns +y to +x", {100, 100}, {0, 0}, {10, 10}, 1, 1, 90, false, {0, 10}, {110, 100}},
        {"ignored anchor: position is the corner",
         {30, 40},
         {0.5f, 0.5f},
         {100, 100},
         0.5f,
         0.5f,
         0,
         true,
         {100, 100},
         {80, 90}},
        {"uneven scale then half a turn", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 3, 180, false, {10, 10}, {-10, -15}},
    };
    for (const Placement& c : cases) {
        Node* node = place(c);
        expectNear(node->toWorld(c.local), c.world, c.name);
        expectNear(node->toLocal(c.world), c.local, c.name);
    }
}

TEST_F(TransformTest, TransformsComposeDownTheTree)
{
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setRotation(90);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(-90);  // undoes the parent's turn
    parent->addChild(child);

    // (0, 0) of the child is (10, 0) of the parent: scaled to (20, 0), turned to (0, -20).
    expectNear(child->toWorld({0, 0}), {100, -20}, "origin");
    // The child's own turn cancels the parent's: its x axis points along world x again.
    expectNear(child->toWorld({1, 0}), {102, -20}, "x axis");
    // The way back goes through both nodes. (1, 0) of the child is (10, 1) of the parent, scaled
    // to (20, 2), turned to (2, -20) and moved to (102, -20).
    expectNear(child->toLocal({102, -20}), {1, 0}, "back");
    expectNear(child->toLocalFromPivot({100, -20}), {0, 0}, "anchor at origin");
}

TEST_F(TransformTest, BoundingBoxIsInParentSpaceAndCoversTheTurnedContent)
{
    Node* node = Node::create();
    node->setSize(Size(40, 20));
    node->setPivot(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setRotation(90);
    // A quarter turn swaps the sides: 40×20 becomes 20×40 around (100, 100), so the box starts at
    // (100 - 10, 100 - 20).
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(TransformTest, OpacityCascadesAndColourStaysWithTheNode)
{
    Scene* scene = Scene::create();
    ColorLayer* outer = ColorLayer::create(Rgba(10, 20, 30, 128), 8, 8);
    ColorLayer* inner = ColorLayer::create(Rgba(40, 50, 60, 128), 4, 4);
    ColorLayer* innermost = ColorLayer::create(Rgba(70, 80, 90, 255), 2, 2);
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(innermost);
    show(scene);

    EXPECT_EQ(inner->getDrawnOpacity(), 64);      // 128 × 128 / 255
    EXPECT_EQ(innermost->getDrawnOpacity(), 64);  // 255 × 64 / 255
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 3u);
    // In drawing order, outer to innermost. Only the alpha is multiplied down the tree; each red
    // value is the one its own layer was created with.
    const uint8_t alphas[] = {128, 64, 64};
    const uint8_t reds[] = {10, 40, 70};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].vertices[0].a, alphas[i]) << i;
        EXPECT_EQ(draws[i].vertices[0].r, reds[i]) << i;
        EXPECT_EQ(draws[i].texture, nullptr);
    }

    inner->setOpacityCascades(false);  // inner keeps its own, innermost stops fading
    EXPECT_EQ(innermost->getDrawnOpacity(), 255);
    EXPECT_EQ(drawFrame()[2].vertices[0].a, 255);

    outer->setOpacity(0);  // a fully transparent subtree draws nothing of what it fades
    // outer is at 0 and takes inner with it. innermost is still drawn, because inner no longer
    // passes its opacity on.
    EXPECT_EQ(drawFrame().size(), 1u);
}

TEST_F(TransformTest, DrawsByDrawOrderThenInsertionAndSkipsHiddenSubtrees)
{
    Scene* scene = Scene::create();
    // The red channel carries an id, by which order() below recognises each quad in the drawn
    // frame.
    auto quad = [](uint8_t id) { return ColorLayer::create(Rgba(id, 0, 0, 255), 1, 1); };
    ColorLayer* parent = quad(100);
    scene->addChild(parent);
    ColorLayer* c1 = quad(1);
    ColorLayer* c2 = quad(2);
    ColorLayer* c3 = quad(3);
    ColorLayer* c4 = quad(4);
    parent->addChild(c1, 1);
    parent->addChild(c2, -1);
    parent->addChild(c3, 1);
    parent->addChild(c4, 0);
    c4->addChild(quad(5));
    show(scene);

    // Draws a new frame on every call, so the result reflects changes made since the last one.
    auto order = [&] {
        std::vector<int> ids;
        for (const auto& d : drawFrame())
            ids.push_back(d.vertices[0].r);
        return ids;
    };
    // Children with a negative order come before their parent, the others after it: 2 is at -1,
    // then the parent 100, then 4 at 0 with its child 5. 1 and 3 share order 1 and keep the order
    // they were added in.
    EXPECT_EQ(order(), (std::vector<int>{2, 100, 4, 5, 1, 3}));

    c3->setDrawOrder(-2);
    c4->setVisible(false);  // takes its child along
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 100, 1}));
    // The child list itself is in drawing order by now, after a frame has been drawn: c3 was added
    // third but stands first with -2.
    EXPECT_EQ(parent->getChildren().front(), c3);
}

TEST_F(TransformTest, LayersCoverTheWindowAndColourLayersDrawTheirRectangle)
{
    Scene* scene = Scene::create();
    // Created without a size, so it has to take that of the window.
    ColorLayer* full = ColorLayer::create(Rgba(1, 2, 3, 255));
    ColorLayer* part = ColorLayer::create(Rgba(4, 5, 6, 255), 50, 30);
    part->setPosition(10, 20);
    part->setScale(2);  // about its lower-left corner: a layer is placed by its corner
    scene->addChild(full);
    scene->addChild(part);
    show(scene);

    EXPECT_EQ(scene->getSize(), Size(kWidth, kHeight));
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 2u);
    const Rect a = RecordingRenderer::bounds(draws[0]);
    const Rect b = RecordingRenderer::bounds(draws[1]);
    EXPECT_EQ(a.size, Size(kWidth, kHeight));
    // Scaling about the centre would have moved the corner to (-15, 5); from the corner it stays
    // put while 50×30 grows to 100×60.
    EXPECT_EQ(b.origin, Vec2(10, 20));
    EXPECT_EQ(b.size, Size(100, 60));
}
