// Tips: where they appear, how long they stay, how two overlap, how a long one fits a
// narrow screen; and the spinner's start and stop.
#include <algorithm>
#include <ostream>
#include <string>
#include <cmath>
#include <vector>

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "services/QZProgressIndicator.h"
#include "services/QZTipLabel.h"
#include "support/HeadlessGame.h"

namespace {

// Runs the tip label and the progress spinner in a headless game 720 wide and 1280 high, and reads
// their state back from the live node tree. The tests first run an empty scene, except the one
// about having none, then show a tip and move time on with advance(), so fades and removal happen
// only as the test asks. The derived fixtures replace config() to run the same checks on other
// surfaces. Expected places and sizes follow from the surface: the centre is (360, 640) and the
// width scale 720 / 640 = 1.125.
class QZTipLabelTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly().withSize(720, 1280); }

    // Searches the tree afresh at every call, so a tip that has removed itself drops out of the
    // list. The pointers are borrowed from the tree and should not be kept across an advance()
    // that may end the tip.
    std::vector<QZTipLabel*> tips() const
    {
        std::vector<QZTipLabel*> out;
        // The match is by class name, which is what the static_cast below relies on.
        for (engine::Node* n : findAllByClass("QZTipLabel"))
            out.push_back(static_cast<QZTipLabel*>(n));
        return out;
    }
};

TEST_F(QZTipLabelTest, ShowsCentredFadesAndRemovesItself)
{
    runScene(engine::Scene::create());
    QZTipLabel::showText("请先删除所有与圆点关联的线", nullptr);
    ASSERT_EQ(tips().size(), 1u);
    QZTipLabel* tip = tips()[0];
    EXPECT_EQ(tip->getParent(), runningScene());
    EXPECT_EQ(tip->getPosition(), engine::Vec2(360, 640));
    EXPECT_EQ(tip->getText(), "请先删除所有与圆点关联的线");
    // 36 × 1.125 = 40.5.
    EXPECT_EQ(tip->getFontSize(), 40.5f) << "36 at 640, scaled with the width as the titles are";
    EXPECT_EQ(tip->getFontName(), "Helvetica");
    EXPECT_TRUE(tip->getColor() == engine::Rgb(255, 255, 0));
    EXPECT_EQ(tip->getOpacity(), 0);

    // The checks fall at 0.6, 2.1, 2.4 and 2.75 s after showing: faded in, still full, partly
    // faded out, gone. The last one asks the tree and not the tip, whose pointer may be dead by
    // then.
    advance(0.6f);
    EXPECT_EQ(tip->getOpacity(), 255);
    advance(1.5f);
    EXPECT_EQ(tip->getOpacity(), 255);
    advance(0.3f);
    EXPECT_GT(tip->getOpacity(), 0);
    EXPECT_LT(tip->getOpacity(), 255);
    advance(0.35f);
    EXPECT_TRUE(tips().empty());
}

TEST_F(QZTipLabelTest, TwoTipsOverlapAndLeaveInTurn)
{
    runScene(engine::Scene::create());
    QZTipLabel::showText("first", nullptr);
    advance(1.0f);
    QZTipLabel::showText("second", nullptr);
    EXPECT_EQ(tips().size(), 2u);
    advance(1.75f);  // 2.75 s after the first
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->getText(), "second");
    // The second tip was 1.75 s old at the check above; this brings it to 2.75 s, the age at which
    // the first was already gone.
    advance(1.0f);
    EXPECT_TRUE(tips().empty());
}

TEST_F(QZTipLabelTest, GivenLayerHoldsTheTipAtItsOrigin)
{
    runScene(engine::Scene::create());
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(40, 50);
    runningScene()->addChild(layer);
    QZTipLabel::showText("", layer);
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->getParent(), layer);
    // The position is relative to the parent, so (0, 0) here is (40, 50) in the scene.
    EXPECT_EQ(tips()[0]->getPosition(), engine::Vec2(0, 0));
    advance(2.8f);
    EXPECT_TRUE(tips().empty()) << "an empty tip still goes";
}

// A page that marks a spot gets the tips shown while it is up there: marking again
// moves the spot, a page over it with a spot of its own takes them while it is shown,
// and the spot goes with its page. A tip given a layer stays at that layer's origin.
TEST_F(QZTipLabelTest, TipsGoToTheSpotThePageMarks)
{
    runScene(engine::Scene::create());
    // Gives the place of the tip just shown, without moving time on, so earlier tips are still up
    // and do not matter. A null tip becomes (-1, -1), which matches no expected place, so the
    // check fails instead of the test crashing.
    auto shownAt = [](const char* text) {
        QZTipLabel* tip = QZTipLabel::showText(text, nullptr);
        return tip ? tip->getPosition() : engine::Vec2(-1, -1);
    };
    engine::Layer* page = engine::Layer::create();
    page->setPosition(10, 20);
    runningScene()->addChild(page);
    engine::Node* spot = QZTipLabel::markSpot(page, engine::Vec2(350, 280));
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->getName(), QZTipLabel::kSpotName);
    // The page stands at (10, 20), so (350, 280) in it is (360, 300) in the scene.
    EXPECT_EQ(shownAt("first"), engine::Vec2(360, 300)) << "the spot is in the page's coordinates";
    EXPECT_EQ(QZTipLabel::markSpot(page, engine::Vec2(100, 200)), spot) << "moved, not made twice";
    EXPECT_EQ(shownAt("moved"), engine::Vec2(110, 220));

    engine::Layer* over = engine::Layer::create();
    runningScene()->addChild(over);
    QZTipLabel::markSpot(over, engine::Vec2(50, 60));
    EXPECT_EQ(shownAt("over"), engine::Vec2(50, 60));
    // Hiding keeps the page and its spot in the tree, so this shows that visibility counts as well
    // as presence; the tip falls back to the lower page's spot.
    over->setVisible(false);
    EXPECT_EQ(shownAt("over, hidden"), engine::Vec2(110, 220));

    engine::Layer* holder = engine::Layer::create();
    holder->setPosition(40, 50);
    runningScene()->addChild(holder);
    // The first page's spot is still marked and visible here, so this also shows that a given
    // layer wins over a spot.
    QZTipLabel* held = QZTipLabel::showText("held", holder);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getPosition(), engine::Vec2(0, 0));

    // Both pages have to go, the hidden one too, before the default place, the centre of the
    // surface, is checked.
    page->removeFromParent();
    over->removeFromParent();
    EXPECT_EQ(shownAt("no page"), engine::Vec2(360, 640));
    EXPECT_EQ(QZTipLabel::markSpot(nullptr, engine::Vec2(1, 1)), nullptr);
}

// Tips are drawn at the width scale, as the titles are, from 36 at 640: the text and
// the backing's margins alike.
struct TipScale {
    int width, height;
    // The margins are per side: 24 and 10 at 640, times width / 640. At 1080 the scale is 1.6875,
    // giving 60.75, 40.5 and 16.875.
    float fontSize, padX, padY;
};

// GoogleTest finds this by argument lookup and prints the size in place of the struct's raw bytes.
void PrintTo(const TipScale& scale, std::ostream* out)
{
    *out << scale.width << "x" << scale.height;
}

class TipScaleTest : public QZTipLabelTest, public ::testing::WithParamInterface<TipScale> {
protected:
    GameConfig config() const override
    {
        // GetParam() can be read here because GoogleTest sets the parameter before it constructs
        // the fixture.
        return GameConfig::engineOnly().withSize(GetParam().width, GetParam().height);
    }
};

INSTANTIATE_TEST_SUITE_P(Widths, TipScaleTest,
                         ::testing::Values(TipScale{320, 569, 18, 12, 5}, TipScale{640, 1136, 36, 24, 10},
                                           TipScale{1080, 2340, 60.75f, 40.5f, 16.875f},
                                           TipScale{1170, 2532, 65.8125f, 43.875f, 18.28125f}),
                         [](const ::testing::TestParamInfo<TipScale>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so two entries of the same size would clash.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_P(TipScaleTest, TextAndBackingScaleWithTheWidth)
{
    const TipScale& e = GetParam();
    runScene(engine::Scene::create());
    QZTipLabel* tip = QZTipLabel::showText("Line added", nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->getFontSize(), e.fontSize);
    ASSERT_FALSE(tip->getChildren().empty());
    // The backing has to be the tip's first child. It starts one margin left of and below the
    // tip's origin and so is two margins larger each way: at 1080, 81 wider than the text.
    const engine::Node* backing = tip->getChildren().front();
    EXPECT_FLOAT_EQ(backing->getPositionX(), -e.padX);
    EXPECT_FLOAT_EQ(backing->getPositionY(), -e.padY);
    EXPECT_FLOAT_EQ(backing->getSize().width, tip->getSize().width + 2 * e.padX);
    EXPECT_FLOAT_EQ(backing->getSize().height, tip->getSize().height + 2 * e.padY);
}

// On a 320-pixel screen, half the design width, a tip is drawn at half its size (18)
// and keeps 4 pixels clear on either side of its backing (12 beside the text): 288 for
// the text. A short one keeps its size, a long one shrinks to fit, and one too long at
// 12, the least that reads, wraps within the 288.
class NarrowTipTest : public QZTipLabelTest {
protected:
    GameConfig config() const override { return GameConfig::engineOnly().withSize(320, 569); }
};

TEST_F(NarrowTipTest, ALongTipShrinksAndOneTooLongWraps)
{
    runScene(engine::Scene::create());
    QZTipLabel* shortTip = QZTipLabel::showText("Line added", nullptr);
    QZTipLabel* longTip = QZTipLabel::showText("Please pass the front levels first, every one of them", nullptr);
    QZTipLabel* longerTip = QZTipLabel::showText(
        "A tip of many words that no screen of a phone holds on a single line of text, not even at the least size "
        "that still reads",
        nullptr);
    ASSERT_NE(shortTip, nullptr);
    ASSERT_NE(longTip, nullptr);
    ASSERT_NE(longerTip, nullptr);

    EXPECT_EQ(shortTip->getFontSize(), 18);
    EXPECT_LT(longTip->getFontSize(), 18);
    EXPECT_GE(longTip->getFontSize(), 12);
    EXPECT_LE(longTip->getSize().width, 288);
    EXPECT_GT(longTip->getSize().width, 240) << "shrunk no more than it must";
    EXPECT_EQ(longerTip->getFontSize(), 12);
    EXPECT_EQ(longerTip->getSize().width, 288);
    // Scales the height of the one-line tip from size 18 down to 12. Two lines come to about twice
    // this, so the factor 1.5 tells them from one line and leaves room for rounding.
    const float lineAt12 = shortTip->getSize().height * 12 / 18;
    EXPECT_GT(longerTip->getSize().height, 1.5f * lineAt12) << "more than one line";
    for (QZTipLabel* tip : {shortTip, longTip, longerTip}) {
        EXPECT_EQ(tip->getPosition(), engine::Vec2(160, 284.5f));
        // Taken in window coordinates to compare with the screen's edges. A text of the full 288
        // reaches 144 + 12 = 156 either side of 160, exactly 4 and 316.
        const engine::Rect backing = windowBox(tip->getChildren().front());
        EXPECT_GE(backing.getMinX(), 4) << tip->getText();
        EXPECT_LE(backing.getMaxX(), 316) << tip->getText();
        EXPECT_FLOAT_EQ(backing.size.width, tip->getSize().width + 24) << tip->getText();
        EXPECT_FLOAT_EQ(backing.size.height, tip->getSize().height + 10) << tip->getText();
    }
}

TEST_F(QZTipLabelTest, NoRunningSceneIsNoCrash)
{
    // No scene has been run in this test, so there is nothing to attach the tip to; the call must
    // return and leave only a log line.
    QZTipLabel::showText("nobody sees this", nullptr);
    step();
    EXPECT_TRUE(logContains("tip label: no running scene"));
}

TEST_F(QZTipLabelTest, SpinnerStopsHidesAndRestartsFromItsAngle)
{
    runScene(engine::Scene::create());
    QZProgressIndicator* indicator = QZProgressIndicator::create();
    ASSERT_NE(indicator, nullptr);
    runningScene()->addChild(indicator);
    engine::Sprite* spinner = nullptr;
    engine::TextLabel* caption = nullptr;
    for (engine::Node* child : indicator->getChildren()) {
        // The label is tried first, so that a caption which is also a Sprite is not taken for the
        // spinner. The order of the children does not matter.
        if (auto* label = dynamic_cast<engine::TextLabel*>(child))
            caption = label;
        else if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            spinner = sprite;
    }
    ASSERT_NE(spinner, nullptr) << "progress_indicator/progress_indicator.png should be packaged";
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), "加载中");
    const float h = spinner->getTextureRect().size.height;
    const float ch = caption->getTextureRect().size.height;
    EXPECT_FLOAT_EQ(caption->getPositionY(), -h - ch / 2);

    // The spinner turns without startAnimating() having been called. Half a turn in 0.68 s makes a
    // full one 1.36 s.
    advance(0.68f);
    EXPECT_NEAR(spinner->getRotation(), 180, 1);
    indicator->stopAnimating();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(caption->isVisible());
    // Still running, it would have turned about 132 degrees further in this time.
    advance(0.5f);
    EXPECT_NEAR(spinner->getRotation(), 180, 1);

    indicator->startAnimating();
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(caption->isVisible());
    advance(0.34f);
    // 0.34 s is a quarter turn: 180 + 90 = 270, where a restart from zero would give 90. The
    // remainder is taken because the rotation may count past 360.
    EXPECT_NEAR(std::fmod(spinner->getRotation(), 360.0f), 270, 1);

    indicator->setText("saving");
    // Read through the pointer found earlier, so setText() has to change the existing caption and
    // not put a new label in its place.
    EXPECT_EQ(caption->getText(), "saving");
}

}  // namespace
