// A container that skips children outside the clip: what lies outside a scroll view's
// window is not visited at all, what overlaps it by a pixel is, and without the switch
// every child is visited (the clip alone hides it).
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class CountingNode : public Node {
public:
    static CountingNode* make(float x)
    {
        auto* n = new CountingNode();
        if (!adoptOrDelete(n, n->init()))
            return nullptr;
        n->setSize(Size(100, 100));
        n->setPosition(x, 0);
        return n;
    }
    void draw(Renderer*, const AffineTransform&, uint8_t) override { ++draws; }
    int draws = 0;
};

class ClipSkipTest : public HeadlessEngine {
protected:
    SurfaceConfig surface() const override { return SurfaceConfig().withSize(320, 480); }
};

TEST_F(ClipSkipTest, ChildrenWhollyOutsideTheWindowAreNotVisited)
{
    Scene* scene = Scene::create();
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setPosition(50, 50);
    scene->addChild(view);
    CountingNode* pages[] = {CountingNode::make(0), CountingNode::make(100), CountingNode::make(199),
                             CountingNode::make(400)};
    for (CountingNode* p : pages)
        view->getContainer()->addChild(p);
    view->getContainer()->setSkipsChildrenOutsideClip(true);
    runScene(scene);

    const struct {
        float offset;
        int drawn[4];
    } cases[] = {
        {0, {1, 0, 0, 0}},     // the second page only borders the window
        {-100, {0, 1, 1, 0}},  // the third overlaps it by one point
        {-400, {0, 0, 0, 1}},
        {-50, {1, 1, 0, 0}},  // half of each of two pages
    };
    for (const auto& c : cases) {
        for (CountingNode* p : pages)
            p->draws = 0;
        view->setScrollOffset(Vec2(c.offset, 0));
        drawFrame();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pages[i]->draws, c.drawn[i]) << "offset " << c.offset << ", page " << i;
    }

    view->getContainer()->setSkipsChildrenOutsideClip(false);
    for (CountingNode* p : pages)
        p->draws = 0;
    drawFrame();
    for (CountingNode* p : pages)
        EXPECT_EQ(p->draws, 1);
}

}  // namespace
