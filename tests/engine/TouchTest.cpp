// Touch dispatch: single-touch handlers by priority (newest first among equals), claiming
// and keeping, multi-touch handlers getting what is left, changes during dispatch,
// and the registration of layers while they are on stage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// One handler of a test case. claims becomes the answer of Recorder::onTouchDown, and keeps is
// handed to addSingleTouchHandler. Both matter for single-touch entries only: add() passes no
// keeps for the others, and the onTouches methods return nothing.
struct HandlerSetup {
    std::string name;
    bool singleTouch;
    int priority;
    bool claims = false;
    bool keeps = false;
};

// Implements both handler interfaces, so that add() can register it either way. Recorders of one
// test write to the same list, which therefore shows the order of calls across handlers. The list
// is not owned and must stay valid as long as the recorder is called.
class Recorder : public SingleTouchHandler, public MultiTouchHandler {
public:
    Recorder(std::string name, bool claims, Events* events)
        : m_name(std::move(name)), m_claims(claims), m_events(events)
    {}
    bool onTouchDown(Touch*) override
    {
        note("began");
        return m_claims;
    }
    void onTouchMove(Touch*) override { note("moved"); }
    void onTouchUp(Touch*) override { note("ended"); }
    void onTouchCancel(Touch*) override { note("cancelled"); }
    void onTouchesDown(const std::vector<Touch*>& t) override { note("began", t.size()); }
    void onTouchesMove(const std::vector<Touch*>& t) override { note("moved", t.size()); }
    void onTouchesUp(const std::vector<Touch*>& t) override { note("ended", t.size()); }
    std::function<void()> onBegan;  // runs inside onTouchDown, before it answers

private:
    // Appends name and event, with *n when the count is not 1: two touches in one call would give
    // multi.began*2. The event is stored before onBegan runs, so whatever the callback sets off
    // comes later in the list.
    void note(const char* what, std::size_t count = 1)
    {
        m_events->push_back(m_name + "." + what + (count == 1 ? "" : "*" + std::to_string(count)));
        if (std::string(what) == "began" && onBegan)
            onBegan();
    }
    std::string m_name;
    bool m_claims;
    Events* m_events;
};

}  // namespace

class TouchTest : public EngineTest {
protected:
    TouchRouter* router() { return theatre()->getTouchRouter(); }
    Recorder* add(const HandlerSetup& s)
    {
        // The router and the tests hold plain pointers to the recorders. Behind unique_ptr these
        // stay valid when the vector grows; recorders stored by value would move.
        m_recorders.push_back(std::make_unique<Recorder>(s.name, s.claims, &m_events));
        Recorder* r = m_recorders.back().get();
        if (s.singleTouch)
            router()->addSingleTouchHandler(r, s.priority, s.keeps);
        else
            router()->addMultiTouchHandler(r, s.priority);
        return r;
    }
    // One finger goes down, moves and lifts, so multi-touch handlers get one touch per call and
    // their events carry no count.
    void dragOnce()
    {
        down(10, 10);
        move(20, 20);
        up(20, 20);
    }
    Events m_events;
    std::vector<std::unique_ptr<Recorder>> m_recorders;
};

TEST_F(TouchTest, HandlersAreServedByPriorityWithClaimsAndKeptTouches)
{
    struct Case {
        const char* name;
        std::vector<HandlerSetup> handlers;  // in the order they are added
        Events expected;
    };
    // In the second case menu is added last but asked first for its -128; it answers false and so
    // gets no moved or ended. page claims without keeping, so multi still gets the whole touch. In
    // the last case second keeps the touch from multi, but not from first, which had claimed it
    // earlier.
    const Case cases[] = {
        {"a swallowing claim hides the touch from everyone after",
         {{"menu", true, -128, true, true}, {"page", true, 0, true}, {"multi", false, 0}},
         {"menu.began", "menu.moved", "menu.ended"}},
        {"unclaimed touches go on; a claim without swallowing shares the touch",
         {{"page", true, 0, true}, {"multi", false, 0}, {"menu", true, -128}},
         {"menu.began", "page.began", "multi.began", "page.moved", "multi.moved", "page.ended", "multi.ended"}},
        {"equal priority: the newest single-touch handler first; standard by priority",
         {{"old", true, 0}, {"new", true, 0}, {"late", false, 5}, {"early", false, -5}},
         {"new.began", "old.began", "early.began", "late.began", "early.moved", "late.moved", "early.ended",
          "late.ended"}},
        {"a higher-priority claim does not stop a lower one from being asked",
         {{"first", true, -1, true}, {"second", true, 1, true, true}, {"multi", false, 0}},
         {"first.began", "second.began", "first.moved", "second.moved", "first.ended", "second.ended"}},
    };
    for (const Case& c : cases) {
        // Handlers of the previous case would still write to the shared list, so they are removed
        // before the next ones are added.
        router()->removeAllHandlers();
        m_events.clear();
        for (const HandlerSetup& s : c.handlers)
            add(s);
        dragOnce();
        EXPECT_EQ(m_events, c.expected) << c.name;
    }
}

TEST_F(TouchTest, HandlersChangedDuringDispatchTakeEffectAtOnceForRemovalsOnly)
{
    Recorder* first = add({"first", true, -10});
    Recorder* doomed = add({"doomed", true, 0, true});
    add({"multi", false, 0});
    Recorder* late = nullptr;
    // first is asked before doomed (-10 before 0), so the removal comes while the same touch is
    // still being handed out. doomed must then not be asked at all, and late must not be asked
    // either, though its -20 would put it in front.
    first->onBegan = [&] {
        router()->removeHandler(doomed);
        late = add({"late", true, -20, true, true});  // for the next touch only
        first->onBegan = nullptr;
    };
    dragOnce();
    EXPECT_EQ(m_events, (Events{"first.began", "multi.began", "multi.moved", "multi.ended"}));

    // A handler that removes itself after claiming gets nothing more of that touch.
    m_events.clear();
    // late is now asked first. It removes itself and then still answers true, with keeps set; the
    // touch goes on to first and multi all the same, so the removal outweighs the claim.
    late->onBegan = [&] { router()->removeHandler(late); };
    dragOnce();
    EXPECT_EQ(m_events, (Events{"late.began", "first.began", "multi.began", "multi.moved", "multi.ended"}));
}

TEST_F(TouchTest, TouchesCarryWindowAndSceneCoordinates)
{
    // Stores what the touch reports during the callbacks, to be compared afterwards. It has to
    // claim the touch, as an unclaimed one would bring it no moves.
    struct Catcher : SingleTouchHandler {
        bool onTouchDown(Touch* t) override
        {
            id = t->getId();
            start = t->getLocation();
            return true;
        }
        void onTouchMove(Touch* t) override
        {
            moved = t->getLocation();
            previous = t->getPreviousLocation();
            inView = t->getWindowLocation();
            startAgain = t->getStartLocation();
        }
        int id = -1;
        Vec2 start, moved, previous, inView, startAgain;
    } catcher;
    router()->addSingleTouchHandler(&catcher, 0, true);
    // Window y runs down and scene y runs up: 900 becomes 960 - 900 = 60, and the move to 860
    // becomes 100. x is the same in both.
    down(100, 900, 7);
    move(130, 860, 7);
    move(0, 0, 8);  // a touch that never began: ignored
    EXPECT_EQ(catcher.id, 7);
    EXPECT_EQ(catcher.start, Vec2(100, 60));
    // Had the move of touch 8 been delivered, moved and inView would hold its point instead.
    EXPECT_EQ(catcher.moved, Vec2(130, 100));
    EXPECT_EQ(catcher.previous, Vec2(100, 60));
    EXPECT_EQ(catcher.startAgain, Vec2(100, 60));
    EXPECT_EQ(catcher.inView, Vec2(130, 860));
    EXPECT_EQ(router()->activeTouchCount(), 1u);
    up(130, 860, 7);
    EXPECT_EQ(router()->activeTouchCount(), 0u);
    // catcher lives on this function's stack, so it must leave the router before the function
    // returns.
    router()->removeHandler(&catcher);
}

TEST_F(TouchTest, LayersAreRegisteredOnlyWhileOnStageInTheModeTheyAskFor)
{
    Scene* scene = Scene::create();
    Layer* multi = Layer::create();
    multi->setTakesTouches(true);
    Layer* single = Layer::create();
    single->setTouchMode(TouchMode::SingleTouch);
    single->setTouchPriority(3);
    single->setTakesTouches(true);
    scene->addChild(multi);
    scene->addChild(single);
    EXPECT_FALSE(router()->isRegistered(multi));  // not on stage yet

    show(scene);
    EXPECT_EQ(router()->multiTouchHandlerCount(), 1u);
    EXPECT_EQ(router()->singleTouchHandlerCount(), 1u);
    // On stage the switch works at once, without a step in between. It is turned on again for the
    // check after popScene().
    multi->setTakesTouches(false);
    EXPECT_FALSE(router()->isRegistered(multi));
    multi->setTakesTouches(true);

    theatre()->pushScene(Scene::create());  // the covered scene leaves the stage
    theatre()->step(kFrame);
    EXPECT_EQ(router()->multiTouchHandlerCount() + router()->singleTouchHandlerCount(), 0u);
    theatre()->popScene();
    theatre()->step(kFrame);
    // Both come back without another setTakesTouches(): a layer keeps its setting while it is off
    // stage.
    EXPECT_TRUE(router()->isRegistered(multi));
    EXPECT_TRUE(router()->isRegistered(single));
}
