// Actions over game time: end values reached exactly on the completing step, time
// carried from one action of a sequence to the next, easing, repetition, stopping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/ActionRunner.h"
#include "engine/Actions.h"
#include "engine/Scene.h"

using namespace engine;

class ActionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_scene = Scene::create();
        show(m_scene);
    }
    Node* stagedNode()
    {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }
    Scene* m_scene = nullptr;
};

TEST_F(ActionTest, IntervalActionsReachTheirEndValueExactlyOnTheCompletingStep)
{
    struct Case {
        const char* name;
        std::function<void(Node*)> prepare;
        std::function<Action*()> make;
        int frames;  // steps of 1/60 s to the end
        std::function<bool(Node*)> atEnd;
    };
    const Case cases[] = {
        {"fade in from nothing", [](Node* n) { n->setOpacity(200); }, [] { return FadeIn::create(0.18f); }, 11,
         [](Node* n) { return n->getOpacity() == 255; }},
        {"fade out", [](Node*) {}, [] { return FadeOut::create(0.6f); }, 36,
         [](Node* n) { return n->getOpacity() == 0; }},
        {"fade to", [](Node*) {}, [] { return FadeTo::create(0.4f, 98); }, 24,
         [](Node* n) { return n->getOpacity() == 98; }},
        {"scale to an awkward value", [](Node* n) { n->setScale(0.1f); }, [] { return ScaleTo::create(0.6f, 1.09f); },
         36, [](Node* n) { return n->getScaleX() == 1.09f && n->getScaleY() == 1.09f; }},
        {"rotate by", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1.36f, 360); }, 82,
         [](Node* n) { return n->getRotation() == 370; }},
        {"move to", [](Node*) {}, [] { return MoveTo::create(0.36f, Vec2(-640.3f, 7)); }, 22,
         [](Node* n) { return n->getPosition() == Vec2(-640.3f, 7); }},
    };
    for (const Case& c : cases) {
        Node* node = stagedNode();
        c.prepare(node);
        node->startAction(c.make());
        steps(c.frames - 1);
        EXPECT_FALSE(c.atEnd(node)) << c.name << ": done a step early";
        EXPECT_EQ(node->getActionCount(), 1) << c.name;
        steps(1);
        EXPECT_TRUE(c.atEnd(node)) << c.name;
        EXPECT_EQ(node->getActionCount(), 0) << c.name;
    }
}

TEST_F(ActionTest, FadeInAndOutStartFromTheirOwnEndsAndInBetweenValuesAreProportional)
{
    Node* node = stagedNode();
    node->startAction(FadeIn::create(1));
    EXPECT_EQ(node->getOpacity(), 0);  // shown transparent before the first step
    theatre()->step(0.25f);
    EXPECT_EQ(node->getOpacity(), 64);  // 255 / 4, rounded
    node->stopActions();
    node->setOpacity(10);
    node->startAction(FadeOut::create(1));
    EXPECT_EQ(node->getOpacity(), 255);
    theatre()->step(0.5f);
    EXPECT_EQ(node->getOpacity(), 128);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextAction)
{
    Node* node = stagedNode();
    std::vector<std::string> calls;
    node->startAction(Sequence::create({
        MoveTo::create(0.1f, Vec2(10, 0)),
        Invoke::create([&] { calls.push_back("after first move at x=" + std::to_string(int(node->getPositionX()))); }),
        MoveTo::create(0.1f, Vec2(20, 0)),
        Delay::create(0.2f),
        Invoke::create([&] { calls.push_back("done"); }),
        MoveTo::create(0.1f, Vec2(20, 30)),
    }));

    theatre()->step(0.15f);  // the first move ends; 0.05 s go to the second
    EXPECT_EQ(calls, std::vector<std::string>{"after first move at x=10"});
    EXPECT_NEAR(node->getPositionX(), 15, 1e-4);

    theatre()->step(0.25f);  // second move ends at 0.2, delay runs to 0.4 exactly
    EXPECT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(calls.size(), 2u);  // the call at 0.4 ran in this step
    EXPECT_EQ(node->getPositionY(), 0);

    theatre()->step(1);  // far past the end: last move lands exactly
    EXPECT_EQ(node->getPosition(), Vec2(20, 30));
    EXPECT_EQ(node->getActionCount(), 0);
}

TEST_F(ActionTest, ALongStepRunsEveryActionOfASequenceInOrder)
{
    Node* node = stagedNode();
    std::string trace;
    std::vector<TimedAction*> parts;
    for (char c = 'a'; c <= 'h'; ++c) {
        parts.push_back(Delay::create(0.05f));
        parts.push_back(Invoke::create([&trace, c] { trace += c; }));
    }
    node->startAction(Sequence::create(parts));
    theatre()->step(0.12f);
    EXPECT_EQ(trace, "ab");
    theatre()->step(10);
    EXPECT_EQ(trace, "abcdefgh");
}

TEST_F(ActionTest, ElasticEaseOvershootsThenSettlesExactlyOnItsEnd)
{
    EXPECT_EQ(SpringOut::ease(0, 0.6f), 0);
    EXPECT_EQ(SpringOut::ease(1, 0.6f), 1);
    float highest = 0;
    for (int i = 1; i < 100; ++i)
        highest = std::max(highest, SpringOut::ease(i / 100.0f, 0.6f));
    EXPECT_GT(highest, 1.01f);  // it springs past the target

    Node* node = stagedNode();
    node->setScale(0.1f);
    node->startAction(SpringOut::create(ScaleTo::create(0.6f, 1.09f), 0.6f));
    float peak = 0;
    for (int i = 0; i < 35; ++i) {
        theatre()->step(kFrame);
        peak = std::max(peak, node->getScale());
    }
    EXPECT_GT(peak, 1.09f);
    theatre()->step(kFrame);
    EXPECT_EQ(node->getScale(), 1.09f);
    EXPECT_EQ(node->getActionCount(), 0);
}

TEST_F(ActionTest, RepeatForeverKeepsTurningWithoutLosingTime)
{
    Node* node = stagedNode();
    node->startAction(LoopForever::create(RotateBy::create(1.36f, 360)));
    theatre()->step(1.36f * 2 + 0.34f);  // two whole turns and a quarter in one step
    EXPECT_NEAR(node->getRotation(), 720 + 90, 1e-2);
    steps(600);
    EXPECT_EQ(node->getActionCount(), 1);
    EXPECT_NEAR(node->getRotation(), (1.36 * 2 + 0.34 + 10) / 1.36 * 360, 0.5);

    node->stopActions();
    const float stoppedAt = node->getRotation();
    steps(10);
    EXPECT_EQ(node->getRotation(), stoppedAt);
}

TEST_F(ActionTest, ActionsWaitOffStageAndStopFromInsideTheirOwnStep)
{
    Node* offStage = Node::create();
    offStage->retain();
    offStage->startAction(MoveTo::create(0.5f, Vec2(50, 0)));
    steps(60);
    EXPECT_EQ(offStage->getPositionX(), 0);  // not running: the action waits
    m_scene->addChild(offStage);
    offStage->release();
    steps(30);
    EXPECT_EQ(offStage->getPositionX(), 50);

    // A callback that stops every action of its node, its own sequence included: the
    // rest of that sequence never runs, and actions started then run from the next step.
    Node* node = stagedNode();
    bool tailRan = false;
    node->startAction(Sequence::create({Invoke::create([&] {
                                            node->stopActions();
                                            node->startAction(MoveTo::create(kFrame, Vec2(0, 9)));
                                        }),
                                        Invoke::create([&] { tailRan = true; })}));
    theatre()->step(kFrame);
    EXPECT_FALSE(tailRan);
    EXPECT_EQ(node->getPositionY(), 0);
    theatre()->step(kFrame);
    EXPECT_EQ(node->getPositionY(), 9);
}

// Actions kept per target: removing one node's actions, or one tagged action, leaves
// every other node's actions running in the order they were started.
TEST_F(ActionTest, RemovingOneTargetsActionsKeepsTheOthersInStartOrder)
{
    ActionRunner* manager = theatre()->getActionRunner();
    std::vector<int> order;
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        Node* node = stagedNode();
        nodes.push_back(node);
        for (int tag = 0; tag < 2; ++tag) {
            Action* a = LoopForever::create(Sequence::create(
                {Invoke::create([&order, i, tag] { order.push_back(i * 10 + tag); }), Delay::create(kFrame)}));
            a->setTag(tag);
            node->startAction(a);
        }
    }
    EXPECT_EQ(manager->size(), 12u);
    manager->removeActionsOf(nodes[1]);
    nodes[4]->removeFromParent();  // its destructor's removal, since nothing else holds it
    manager->removeTaggedAction(0, nodes[2]);
    EXPECT_EQ(manager->getActionCountOf(nodes[1]), 0);
    EXPECT_EQ(manager->getActionCountOf(nodes[2]), 1);
    EXPECT_EQ(manager->findAction(0, nodes[2]), nullptr);
    EXPECT_NE(manager->findAction(1, nodes[2]), nullptr);
    EXPECT_EQ(manager->size(), 7u);
    theatre()->step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 21, 30, 31, 50, 51}));

    // One action removed while the walk is under way, from another node's step: it
    // does not run in that walk, and the rest still do.
    order.clear();
    Node* late = stagedNode();
    nodes[0]->startAction(Invoke::create([&] { manager->removeActionsOf(late); }));
    late->startAction(Invoke::create([&] { order.push_back(99); }));
    theatre()->step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 21, 30, 31, 50, 51}));
    EXPECT_EQ(manager->size(), 7u);
}
