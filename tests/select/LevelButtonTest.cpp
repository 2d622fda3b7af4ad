// The level button (only its number takes taps; the picture switches between locked
// and unlocked) and the level menu (a drag is never a tap; the page view below sees
// the same touches).
#include <gtest/gtest.h>

#include "engine/PushButton.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "select/DralLevelButton.h"
#include "select/DralLevelMenu.h"
#include "select/GVPageView.h"
#include "support/HeadlessGame.h"

using namespace engine;

namespace {

// Drives single controls with synthetic touches in bare scenes built by hand, with no level page
// around them. One fixture places a level button at the window's centre and records each
// notification it sends; the tests then compare that record, the number's colour and the picture's
// texture. The derived fixture stacks a level menu over a two-page view and counts activations, so
// a test can tell whether a touch ended as a tap, a drag or a cancel. Each test must call its
// fixture's building method before it touches anything.
const char* const kUnlocked = "a/level_page/level_btn_unlocked.png";
const char* const kLocked = "a/level_page/level_btn_locked.png";

class LevelButtonTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly(); }

    DralLevelButton* placeButton(const char* image)
    {
        Scene* scene = Scene::create();
        DralLevelButton* b = DralLevelButton::create(image, "a/level_page/level_btn_locked_p.png", "7");
        b->setPosition(320, 568);  // window (320, 568) too: the window is 1136 high
        Node* target = Node::create();
        scene->addChild(target);
        b->setTarget(target, [this](DralLevelButton* tapped) { taps.push_back(tapped); });
        scene->addChild(b);
        runScene(scene);
        return b;
    }

    static std::string image(DralLevelButton* b) { return b->getPicture()->getTexture()->getPath(); }

    // One entry per notification, in order, so comparing the whole vector checks both which button
    // was reported and that it was reported just once.
    std::vector<DralLevelButton*> taps;
};

TEST_F(LevelButtonTest, TapOnTheNumberNotifiesTheTarget)
{
    DralLevelButton* b = placeButton(kUnlocked);
    tap(320, 568);
    EXPECT_EQ(taps, std::vector<DralLevelButton*>{b});
    EXPECT_EQ(b->getSize(), Size(136, 136));
}

TEST_F(LevelButtonTest, TapsThatMissTheNumberDoNothing)
{
    placeButton(kUnlocked);
    // The tile is 136 wide, so its edge lies 68 from the centre: an offset of 60 is still on the
    // picture but off the number.
    tap(320 + 60, 568 + 60);      // the tile's corner
    drag(320, 568, 320, 300, 5);  // pressed, slid off, lifted outside
    EXPECT_TRUE(taps.empty());
}

TEST_F(LevelButtonTest, NumberTurnsWhiteWhilePressedAndThePictureStays)
{
    DralLevelButton* b = placeButton(kUnlocked);
    PushButton* number = find<PushButton>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getTitleLabel()->getColor(), Rgb(216, 15, 162));
    // Press and lift are sent separately here because the pressed colour can only be read between
    // them.
    touchDown(320, 568);
    EXPECT_EQ(number->getTitleLabel()->getColor(), Rgb(255, 255, 255));
    EXPECT_EQ(image(b), kUnlocked);  // the pressed image is not shown
    touchUp(320, 568);
    EXPECT_EQ(number->getTitleLabel()->getColor(), Rgb(216, 15, 162));
}

TEST_F(LevelButtonTest, StateSwitchesThePictureAndIgnoresUnknownStates)
{
    DralLevelButton* b = placeButton(kLocked);
    Vec2 place = b->getPicture()->getPosition();
    // The order matters: the unknown states 2 and -1 follow an unlocked one, so falling back to
    // locked would show up, and the last step proves that the button still switches after them.
    const struct {
        TextButtonState state;
        const char* expected;
    } steps[] = {
        {kTextButtonStateUnlocked, kUnlocked},
        {kTextButtonStateUnlocked, kUnlocked},  // the same state again
        {2, kUnlocked},
        {-1, kUnlocked},
        {kTextButtonStateLocked, kLocked},
    };
    for (const auto& s : steps) {
        b->setState(s.state);
        EXPECT_EQ(image(b), s.expected) << "state " << s.state;
        // Swapping the texture must neither move the picture nor change the part of the image it
        // shows.
        EXPECT_EQ(b->getPicture()->getPosition(), place);
        EXPECT_EQ(b->getPicture()->getTextureRect().size, Size(136, 136));
    }
}

// --- level menu --------------------------------------------------------------------

class LevelMenuTest : public LevelButtonTest {
protected:
    // Fills the fixture's pointers, which are null until then. The menu joins the scene after the
    // page view and so lies over it, and two pages give a drag somewhere to turn to.
    void build()
    {
        Scene* scene = Scene::create();
        view = GVPageView::create(Size(640, 400));
        view->addPage(ColorLayer::create(Rgba(0, 0, 0, 0), 640, 400));
        view->addPage(ColorLayer::create(Rgba(0, 0, 0, 0), 640, 400));
        view->setPosition(0, 568);
        scene->addChild(view);
        item = ImageItem::create(kUnlocked, "a/level_page/level_btn_unlocked_p.png",
                                 [this](RefCounted*) { ++activations; });
        item->setPosition(0, 0);
        menu = DralLevelMenu::create(item);
        menu->setPosition(320, 568);
        scene->addChild(menu);
        runScene(scene);
    }
    GVPageView* view = nullptr;
    ImageItem* item = nullptr;
    DralLevelMenu* menu = nullptr;
    int activations = 0;
};

TEST_F(LevelMenuTest, TapActivatesAnyMoveMakesItADrag)
{
    build();
    tap(320, 568);
    EXPECT_EQ(activations, 1);

    touchDown(320, 568);
    touchMove(321, 568);  // one point is enough
    EXPECT_TRUE(logContains("-------------ghviuebgvrft-------------"));
    // The finger lifts one point from where it pressed, still over the item, so only the move can
    // have stopped a second activation.
    touchUp(321, 568);
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(item->isPressed());
}

TEST_F(LevelMenuTest, PageViewUnderneathSeesTheSameTouches)
{
    build();
    // The start is 30 points right of the item's centre, and the 100 points to the left are enough
    // to turn a page 640 wide.
    drag(350, 568, 250, 568, 5);  // begins on the item
    advance(0.5f);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(activations, 0);
}

TEST_F(LevelMenuTest, CancelledTouchUnselectsAndTheNextTapWorks)
{
    build();
    touchDown(320, 568);
    EXPECT_TRUE(item->isPressed());
    touchCancel(320, 568);
    EXPECT_FALSE(item->isPressed());
    EXPECT_EQ(activations, 0);
    // The count must go from 0 to exactly 1, which shows that the cancelled touch left nothing
    // behind to block or double the next tap.
    tap(320, 568);
    EXPECT_EQ(activations, 1);
}

}  // namespace
