// The scene stack: queued changes applied at the end of the step, the fixed order of
// stage calls, fade transitions over their duration, ending and resetting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TimerRunner.h"
#include "engine/Transition.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// A scene that writes its stage calls and its destruction into a shared list.
class ProbeScene : public Scene {
public:
    // Builds the scene in two steps, construction and then init(), whose result decides whether
    // adoptOrDelete() keeps the object. The scene holds only a pointer to the list and writes to
    // it even from its destructor, so the list must outlive the scene.
    static ProbeScene* create(const std::string& name, Events* events)
    {
        auto* scene = new ProbeScene(name, events);
        return adoptOrDelete(scene, scene->init());
    }
    ~ProbeScene() override { m_events->push_back(m_name + "~"); }
    void onEnterStage() override
    {
        // The base class does its part before the event is noted, here and in the other three
        // stage calls, so an entry means that the stage change has been carried out for this
        // scene.
        Scene::onEnterStage();
        m_events->push_back(m_name + "+enter");
    }
    void onEnterStageDone() override
    {
        Scene::onEnterStageDone();
        m_events->push_back(m_name + "+finish");
    }
    void onExitStageStart() override
    {
        Scene::onExitStageStart();
        m_events->push_back(m_name + "-start");
    }
    void onExitStage() override
    {
        Scene::onExitStage();
        m_events->push_back(m_name + "-exit");
    }

private:
    ProbeScene(std::string name, Events* events) : m_name(std::move(name)), m_events(events) {}
    std::string m_name;
    Events* m_events;
};

// Claims every touch it sees.
class GreedyLayer : public Layer {
public:
    static GreedyLayer* create()
    {
        auto* layer = new GreedyLayer();
        if (!adoptOrDelete(layer, layer->init()))
            return nullptr;
        layer->setTouchMode(TouchMode::SingleTouch);
        layer->setTakesTouches(true);
        return layer;
    }
    // Returning true claims the touch. The count tells whether a tap got as far as this layer at
    // all.
    bool onTouchDown(Touch*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

}  // namespace

class SceneTest : public EngineTest {
protected:
    ProbeScene* probe(const std::string& name) { return ProbeScene::create(name, &m_events); }
    // Hands over the events noted since the last call and leaves the list empty, so each
    // expectation covers just the changes made in between.
    Events take()
    {
        Events e;
        e.swap(m_events);
        return e;
    }
    Events m_events;
};

TEST_F(SceneTest, PushReplaceAndPopCallTheStageInAFixedOrder)
{
    ProbeScene* a = probe("A");
    theatre()->runFirstScene(a);
    EXPECT_EQ(theatre()->getCurrentScene(), nullptr);  // applied at the end of the step
    theatre()->step(kFrame);
    EXPECT_EQ(take(), (Events{"A+enter", "A+finish"}));

    // Each change is kept as a function, so its scene is created when its turn comes and not while
    // the table is built.
    struct Change {
        const char* name;
        std::function<void()> ask;
        Events expected;
        std::size_t stackAfter;
    };
    // The stack runs A, then A B, A C, A and empty. Covering A with B only takes it off stage, so
    // no "A~" appears there, while a replaced or popped scene is destroyed after the next one has
    // fully entered. Popping the last scene ends the theatre.
    const Change changes[] = {
        {"push B", [&] { theatre()->pushScene(probe("B")); }, {"A-start", "A-exit", "B+enter", "B+finish"}, 2},
        {"replace B by C",
         [&] { theatre()->replaceScene(probe("C")); },
         {"B-start", "B-exit", "C+enter", "C+finish", "B~"},
         2},
        {"pop C", [&] { theatre()->popScene(); }, {"C-start", "C-exit", "A+enter", "A+finish", "C~"}, 1},
        {"pop the last scene", [&] { theatre()->popScene(); }, {"A-start", "A-exit", "A~"}, 0},
    };
    for (const Change& c : changes) {
        c.ask();
        theatre()->step(kFrame);
        EXPECT_EQ(take(), c.expected) << c.name;
        EXPECT_EQ(theatre()->getSceneCount(), c.stackAfter) << c.name;
    }
    EXPECT_TRUE(theatre()->hasEnded());
}

TEST_F(SceneTest, ChangesAskedForDuringAStepWaitForItsEndAndApplyInOrder)
{
    ProbeScene* a = probe("A");
    show(a);
    take();
    Scene* seenDuringStep = nullptr;
    // This runs inside the step, so the current scene it reads is still A although two pushes have
    // already been asked for. B then enters and leaves within the same step, because the queue is
    // worked off one change at a time.
    theatre()->getTimerRunner()->runOnMainThread([&] {
        theatre()->pushScene(probe("B"));
        theatre()->pushScene(probe("C"));
        seenDuringStep = theatre()->getCurrentScene();
    });
    theatre()->step(kFrame);
    EXPECT_EQ(seenDuringStep, a);
    EXPECT_EQ(take(), (Events{"A-start", "A-exit", "B+enter", "B+finish", "B-start", "B-exit", "C+enter", "C+finish"}));
    theatre()->popToFirstScene();
    theatre()->step(kFrame);
    EXPECT_EQ(theatre()->getCurrentScene(), a);
    // Only C gets exit calls, since B was already off stage under it. The two are destroyed from
    // the top of the stack down.
    EXPECT_EQ(take(), (Events{"C-start", "C-exit", "A+enter", "A+finish", "C~", "B~"}));
}

TEST_F(SceneTest, FadeTransitionRunsForItsDurationThenHandsOverToTheNewScene)
{
    ProbeScene* a = probe("A");
    a->addChild(ColorLayer::create(Rgba(0, 255, 0, 255)));
    GreedyLayer* touchesOfA = GreedyLayer::create();
    a->addChild(touchesOfA);
    show(a);
    take();

    ProbeScene* b = probe("B");
    b->addChild(ColorLayer::create(Rgba(0, 0, 255, 255)));
    theatre()->replaceScene(FadeTransition::create(0.6f, b, Rgb(216, 15, 162)));
    theatre()->step(kFrame);
    // The stage calls are split around the fade: A is told that it will leave and B enters at the
    // start, while "A-exit" and "B+finish" wait for the end.
    EXPECT_EQ(take(), (Events{"A-start", "B+enter"}));
    EXPECT_TRUE(theatre()->isInTransition());

    tap(10, 10);  // ignored while the transition runs
    EXPECT_EQ(touchesOfA->began, 0);

    steps(9);  // 0.15 s: a quarter of the way, half way to the colour over A
    auto frame = drawFrame();
    // Two draws are one scene's layer and the colour over it, so only one of the two scenes is
    // drawn at a time.
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].vertices[0].g, 255);  // A's green layer
    EXPECT_EQ(frame[1].vertices[0].r, 216);
    // 9 steps of 1/60 s are 0.15 s, half of the 0.3 s in which the colour covers A. Half of 255 is
    // 127.5, rounded to 128. At 0.45 s the colour is half way through fading off B, which gives
    // 128 again.
    EXPECT_EQ(frame[1].vertices[0].a, 128);
    EXPECT_EQ(RecordingRenderer::bounds(frame[1]).size, Size(kWidth, kHeight));

    steps(18);  // 0.45 s: B under the colour, three quarters faded away
    frame = drawFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].vertices[0].b, 255);
    EXPECT_EQ(frame[1].vertices[0].a, 128);

    steps(8);  // 35 steps from the start: not yet
    EXPECT_TRUE(take().empty());
    steps(1);  // 36 steps = 0.6 s
    EXPECT_EQ(take(), (Events{"A-exit", "B+finish", "A~"}));
    EXPECT_FALSE(theatre()->isInTransition());
    EXPECT_EQ(theatre()->getCurrentScene(), b);
    EXPECT_EQ(drawFrame().size(), 1u);
}

TEST_F(SceneTest, PushedTransitionKeepsTheSceneBelowAndQueuedChangesWaitForTheEnd)
{
    ProbeScene* a = probe("A");
    show(a);
    take();
    theatre()->pushScene(FadeTransition::create(0.5f, probe("B")));
    theatre()->step(kFrame);
    theatre()->popScene();  // asked for during the transition: waits for its end
    // 0.5 s is 30 steps, so after 29 neither the end of the fade nor the waiting pop may show. The
    // next step brings both, with B finishing its entrance before it is popped.
    steps(29);
    EXPECT_EQ(take(), (Events{"A-start", "B+enter"}));
    steps(1);
    EXPECT_EQ(take(), (Events{"A-exit", "B+finish", "B-start", "B-exit", "A+enter", "A+finish", "B~"}));
    EXPECT_EQ(theatre()->getCurrentScene(), a);
}

TEST_F(SceneTest, EndAndResetExitTheRunningSceneAndReleaseTheStack)
{
    show(probe("A"));
    theatre()->pushScene(probe("B"));
    theatre()->step(kFrame);
    take();
    theatre()->end();
    theatre()->step(kFrame);
    EXPECT_EQ(take(), (Events{"B-start", "B-exit", "B~", "A~"}));  // A was off stage already
    EXPECT_TRUE(theatre()->hasEnded());
    EXPECT_EQ(theatre()->getCurrentScene(), nullptr);

    // Reset in the middle of a transition leaves nothing running and nothing alive.
    theatre()->reset();
    show(probe("C"));
    theatre()->replaceScene(FadeTransition::create(1, probe("D")));
    theatre()->step(kFrame);
    take();
    // No step follows: reset() takes effect at once, unlike the queued changes. D leaves without
    // ever having had its "+finish", because its fade was cut short.
    theatre()->reset();
    EXPECT_EQ(take(), (Events{"D-exit", "C-exit", "D~", "C~"}));
    EXPECT_EQ(theatre()->getSceneCount(), 0u);
    EXPECT_FALSE(theatre()->hasEnded());
    // Touches are ignored during a transition, so one that is cut off must not leave the router
    // switched off for the next scene.
    EXPECT_TRUE(theatre()->getTouchRouter()->routesTouches());
}
