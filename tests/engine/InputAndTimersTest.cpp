// Device keys reaching the layers on stage that asked for them, and timers
// over game time, including functions posted from other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/KeyRouter.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TimerRunner.h"

using namespace engine;

namespace {

// Writes "name:key" to a list shared by several layers, so one comparison checks who got a key and
// in what order. The list is not owned and has to outlive key dispatch to the layer.
class KeyLayer : public Layer {
public:
    static KeyLayer* create(const std::string& name, std::vector<std::string>* keys)
    {
        auto* layer = new KeyLayer(name, keys);
        return adoptOrDelete(layer, layer->init());
    }
    void onBackKey() override { m_keys->push_back(m_name + ":back"); }
    void onMenuKey() override { m_keys->push_back(m_name + ":menu"); }

private:
    KeyLayer(std::string name, std::vector<std::string>* keys) : m_name(std::move(name)), m_keys(keys) {}
    std::string m_name;
    std::vector<std::string>* m_keys;
};

}  // namespace

using InputAndTimersTest = EngineTest;

TEST_F(InputAndTimersTest, KeysReachEnabledLayersOnStageNewestFirst)
{
    std::vector<std::string> keys;
    KeyRouter* keypad = theatre()->getKeyRouter();
    Scene* menuScene = Scene::create();
    KeyLayer* menu = KeyLayer::create("menu", &keys);
    KeyLayer* deaf = KeyLayer::create("deaf", &keys);  // never enables keys
    // Enabled before it is on stage; the overlay below covers the other order.
    menu->setTakesKeys(true);
    menuScene->addChild(menu);
    menuScene->addChild(deaf);
    show(menuScene);

    EXPECT_TRUE(keypad->dispatchKey(Key::Back));
    EXPECT_TRUE(keypad->dispatchKey(Key::Menu));
    EXPECT_EQ(keys, (std::vector<std::string>{"menu:back", "menu:menu"}));

    keys.clear();
    KeyLayer* overlay = KeyLayer::create("overlay", &keys);
    menuScene->addChild(overlay);
    overlay->setTakesKeys(true);  // enabled while on stage: registers at once
    keypad->dispatchKey(Key::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"overlay:back", "menu:back"}));

    keys.clear();
    Scene* levels = Scene::create();
    theatre()->pushScene(levels);  // the menu scene leaves the stage
    theatre()->step(kFrame);
    // False because no layer on stage takes the key: the two enabled ones left with their scene.
    EXPECT_FALSE(keypad->dispatchKey(Key::Back));
    theatre()->popScene();
    theatre()->step(kFrame);
    menu->setTakesKeys(false);
    keypad->dispatchKey(Key::Back);
    // The overlay gets the key without being enabled again, so its setting outlived the time off
    // stage.
    EXPECT_EQ(keys, (std::vector<std::string>{"overlay:back"}));
}

TEST_F(InputAndTimersTest, TimersRunOnGameTimeWhileTheirNodeIsOnStage)
{
    Scene* scene = Scene::create();
    show(scene);
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> everyStep, everyQuarter, once;
    node->startTimer([&](float dt) { everyStep.push_back(dt); }, "step");
    node->startTimer([&](float dt) { everyQuarter.push_back(dt); }, "quarter", 0.25f);
    node->startOneShotTimer([&](float dt) { once.push_back(dt); }, 0.5f, "once");
    steps(60);
    EXPECT_EQ(everyStep.size(), 60u);
    EXPECT_FLOAT_EQ(everyStep.front(), kFrame);
    ASSERT_EQ(everyQuarter.size(), 4u);  // at steps 15, 30, 45, 60
    // The callback gets the time gathered since its last run, not one frame's. It is a sum of
    // floats, hence the tolerance.
    EXPECT_NEAR(everyQuarter[0], 0.25f, 1e-4);
    EXPECT_EQ(once.size(), 1u);
    EXPECT_FALSE(node->hasTimer("once"));

    node->startTimer([&](float) { everyStep.push_back(-1); }, "step");  // replaces, not adds
    node->removeFromParent(false);
    // The parent no longer holds the node, so without this it would be deleted at the end of the
    // next step.
    node->retain();
    steps(30);  // off stage: nothing runs
    EXPECT_EQ(everyStep.size(), 60u);
    scene->addChild(node);
    node->release();
    theatre()->step(kFrame);
    EXPECT_EQ(everyStep.back(), -1);
    // The -1 above comes from the second function, and 61 rather than 62 shows that the first did
    // not run beside it.
    EXPECT_EQ(everyStep.size(), 61u);

    // A callback that stops its own timer and another still lets the rest of the walk run.
    int third = 0;
    node->startTimer(
        [&](float) {
            node->stopTimer("self");
            node->stopTimer("step");
        },
        "self");
    node->startTimer([&](float) { ++third; }, "third");
    // In this step "step" runs, then "self" stops both itself and "step", then "third" still gets
    // its turn. The second step brings third to 2.
    theatre()->step(kFrame);
    theatre()->step(kFrame);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(everyStep.size(), 62u);  // "step" ran once more, before "self" removed it
}

TEST_F(InputAndTimersTest, FunctionsPostedFromOtherThreadsRunInOrderDuringTheNextStep)
{
    TimerRunner* timers = theatre()->getTimerRunner();
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while the threads run. The posted functions copy
        // i as well, since they run after the loops have ended.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                timers->runOnMainThread([&, t, i] { ran.push_back(t * 1000 + i); });
        });
    }
    // Joining first means that all 400 functions are queued before the step that runs them.
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(ran.empty());  // nothing runs outside a step
    theatre()->step(kFrame);
    ASSERT_EQ(ran.size(), 400u);
    for (int t = 0; t < 4; ++t) {  // each thread's functions keep their order
        int last = -1;
        // For example, 2003 is function 3 of thread 2; i stays below 100, so dividing by 1000
        // gives the thread back. Order between threads is not checked.
        for (int v : ran)
            if (v / 1000 == t) {
                EXPECT_GT(v, last);
                last = v;
            }
    }
}
