// Many touch handlers, as a page of thousands of buttons registers: removal in any
// order leaves the others in their serving order, and a priority change keeps a claim.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"

using namespace engine;

namespace {

class Asked : public SingleTouchHandler, public MultiTouchHandler {
public:
    Asked(int id, std::vector<int>* log, bool claims = false) : m_id(id), m_log(log), m_claims(claims) {}
    bool onTouchDown(Touch*) override
    {
        m_log->push_back(m_id);
        return m_claims;
    }
    void onTouchUp(Touch*) override { m_log->push_back(1000 + m_id); }
    void onTouchesDown(const std::vector<Touch*>&) override { m_log->push_back(-m_id); }

private:
    int m_id;
    std::vector<int>* m_log;
    bool m_claims;
};

using ManyHandlersTest = EngineTest;

TEST_F(ManyHandlersTest, RemovingSomeOfManyKeepsTheRestInServingOrder)
{
    TouchRouter* d = theatre()->getTouchRouter();
    std::vector<int> log;
    std::vector<std::unique_ptr<Asked>> handlers;
    for (int i = 0; i < 3000; ++i) {
        handlers.push_back(std::make_unique<Asked>(i, &log));
        // Three priorities, interleaved; each handler is single-touch and multi-touch at once.
        d->addSingleTouchHandler(handlers.back().get(), i % 3, false);
        d->addMultiTouchHandler(handlers.back().get(), -(i % 3));
    }
    for (int i = 0; i < 3000; ++i)
        if (i % 5 != 0)
            d->removeHandler(handlers[size_t(i)].get());
    d->removeHandler(handlers[1].get());  // already gone: nothing happens
    EXPECT_EQ(d->singleTouchHandlerCount(), 600u);
    EXPECT_EQ(d->multiTouchHandlerCount(), 600u);
    EXPECT_FALSE(d->isRegistered(handlers[2].get()));
    EXPECT_TRUE(d->isRegistered(handlers[5].get()));

    tap(10, 10);
    std::vector<int> singleTouch(log.begin(), log.begin() + 600);
    std::vector<int> multiTouch(log.begin() + 600, log.end());
    ASSERT_EQ(multiTouch.size(), 600u);
    // Single-touch: priority 0, 1, 2, newest first within each; multi-touch: priority -2, -1,
    // 0, oldest first within each.
    std::vector<int> expectSingleTouch, expectMultiTouch;
    for (int p = 0; p < 3; ++p)
        for (int i = 2999; i >= 0; --i)
            if (i % 5 == 0 && i % 3 == p)
                expectSingleTouch.push_back(i);
    for (int p = 2; p >= 0; --p)
        for (int i = 0; i < 3000; ++i)
            if (i % 5 == 0 && i % 3 == p)
                expectMultiTouch.push_back(-i);
    EXPECT_EQ(singleTouch, expectSingleTouch);
    EXPECT_EQ(multiTouch, expectMultiTouch);
}

TEST_F(ManyHandlersTest, ChangingThePriorityOfAClaimingHandlerKeepsItsTouch)
{
    TouchRouter* d = theatre()->getTouchRouter();
    std::vector<int> log;
    Asked a(1, &log, true), b(2, &log, true);
    d->addSingleTouchHandler(&a, 0, false);
    d->addSingleTouchHandler(&b, 5, false);
    down(10, 10);
    d->setPriority(10, &a);  // now served after b
    up(10, 10);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1002, 1001}));
    EXPECT_EQ(d->singleTouchHandlerCount(), 2u);
}

}  // namespace
