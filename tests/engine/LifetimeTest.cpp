// Reference counting, the release pool and removal while the tree is being walked.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/ReleasePool.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Counts destructions so a test can see exactly when an object goes.
class CountedNode : public Node {
public:
    static CountedNode* create(int* deaths)
    {
        auto* node = new CountedNode(deaths);
        return adoptOrDelete(node, node->init());
    }
    ~CountedNode() override { ++*m_deaths; }

private:
    explicit CountedNode(int* deaths) : m_deaths(deaths) {}
    int* m_deaths;
};

}  // namespace

using LifetimeTest = EngineTest;

TEST_F(LifetimeTest, PoolKeepsObjectsUntilTheEndOfTheStepThenDeletesTheUnretained)
{
    int deaths = 0;
    CountedNode* loose = CountedNode::create(&deaths);
    CountedNode* kept = CountedNode::create(&deaths);
    CountedNode* child = CountedNode::create(&deaths);
    kept->retain();
    kept->addChild(child);
    EXPECT_EQ(loose->getRetainCount(), 1u);
    EXPECT_EQ(child->getRetainCount(), 2u);  // its own (pooled) and its parent's

    theatre()->step(kFrame);
    EXPECT_EQ(deaths, 1);  // only the loose one
    EXPECT_EQ(kept->getChildCount(), 1u);
    EXPECT_EQ(child->getRetainCount(), 1u);

    kept->release();  // takes its child with it
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(ReleasePool::shared()->size(), 0u);
}

TEST_F(LifetimeTest, RemovedChildLivesToTheEndOfTheStep)
{
    int deaths = 0;
    Scene* scene = Scene::create();
    show(scene);
    CountedNode* node = CountedNode::create(&deaths);
    scene->addChild(node);
    theatre()->step(kFrame);  // now only the parent holds it

    node->removeFromParent();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(node->getParent(), nullptr);
    node->setPosition(1, 2);  // still a valid object inside the step
    theatre()->step(kFrame);
    EXPECT_EQ(deaths, 1);
}

TEST_F(LifetimeTest, NodesMayRemoveThemselvesAndSiblingsFromCallbacks)
{
    int deaths = 0;
    Scene* scene = Scene::create();
    show(scene);
    Node* holder = Node::create();
    scene->addChild(holder);
    CountedNode* a = CountedNode::create(&deaths);
    CountedNode* b = CountedNode::create(&deaths);
    CountedNode* c = CountedNode::create(&deaths);
    for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(c)})
        holder->addChild(n);
    theatre()->step(kFrame);

    // TimerRunner phase: c's callback removes its sibling b, whose own callback comes
    // later in the same walk and must not run. Action phase: a's action removes a
    // itself and c; c's action, next in the walk, must not run either.
    bool bTimerRan = false, cActed = false;
    c->startTimer([&](float) { b->removeFromParent(); }, "sweep");
    b->startTimer([&](float) { bTimerRan = true; }, "tick");
    a->startAction(Invoke::create([&] {
        a->removeFromParent();
        c->removeFromParent();
    }));
    c->startAction(Invoke::create([&] { cActed = true; }));
    theatre()->step(kFrame);

    EXPECT_FALSE(bTimerRan);
    EXPECT_FALSE(cActed);
    EXPECT_EQ(holder->getChildCount(), 0u);
    EXPECT_EQ(deaths, 3);  // all three gone once the step ended
}

TEST_F(LifetimeTest, StoppingActivityStopsActionsAndTimersButRemovalWithoutItKeepsThem)
{
    Scene* scene = Scene::create();
    show(scene);
    Node* cleaned = Node::create();
    Node* kept = Node::create();
    for (Node* n : {cleaned, kept}) {
        scene->addChild(n);
        n->startAction(RotateBy::create(1, 90));
        n->startTimer([](float) {}, "tick");
    }
    kept->retain();
    cleaned->removeFromParent(true);
    kept->removeFromParent(false);
    EXPECT_EQ(cleaned->getActionCount(), 0);
    EXPECT_FALSE(cleaned->hasTimer("tick"));
    EXPECT_EQ(kept->getActionCount(), 1);
    EXPECT_TRUE(kept->hasTimer("tick"));

    // Off stage the kept action waits; back on stage it goes on from where it was.
    steps(30);
    EXPECT_FLOAT_EQ(kept->getRotation(), 0);
    scene->addChild(kept);
    kept->release();
    steps(60);
    EXPECT_FLOAT_EQ(kept->getRotation(), 90);
}
