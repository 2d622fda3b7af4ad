// A page standing still leaves the frame clean, so the host draws nothing; the main
// menu's rain and a stroke in progress (its spinning star) keep it dirty.
#include <gtest/gtest.h>

#include "engine/Theatre.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "select/DralMenuPage.h"
#include "support/HeadlessGame.h"

using IdleFrameTest = HeadlessGame;

TEST_F(IdleFrameTest, GamePageAtRestIsCleanAndAStrokeInProgressIsNot)
{
    runScene(DralGamePage::scene(1, 0));
    advance(3);  // the figure has faded in
    drawFrame();
    for (int i = 0; i < 120; ++i) {
        step();
        ASSERT_FALSE(theatre()->isDirty()) << "step " << i << " of the page at rest";
    }

    auto* dot = find<DralDotView>();
    ASSERT_NE(dot, nullptr);
    const engine::Vec2 at = windowCenter(dot);
    touchDown(at.x, at.y);
    for (int i = 0; i < 30; ++i) {
        drawFrame();
        step();
        EXPECT_TRUE(theatre()->isDirty()) << "the star spins, step " << i;
    }
}

TEST_F(IdleFrameTest, MainMenuRainDirtiesEveryFrame)
{
    runScene(DralMenuPage::scene());
    advance(1);
    for (int i = 0; i < 60; ++i) {
        drawFrame();
        step();
        ASSERT_TRUE(theatre()->isDirty()) << "step " << i;
    }
}
