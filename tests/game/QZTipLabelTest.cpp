// Tips: where they appear, how long they stay, how two overlap, how a long one fits a
// narrow screen; and the spinner's start and stop.
#include <algorithm>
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

class QZTipLabelTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly().withSize(720, 1280); }

    std::vector<QZTipLabel*> tips() const
    {
        std::vector<QZTipLabel*> out;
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
    EXPECT_EQ(tip->getFontSize(), 36);
    EXPECT_EQ(tip->getFontName(), "Helvetica");
    EXPECT_TRUE(tip->getColor() == engine::Rgb(255, 255, 0));
    EXPECT_EQ(tip->getOpacity(), 0);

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
    EXPECT_EQ(tips()[0]->getPosition(), engine::Vec2(0, 0));
    advance(2.8f);
    EXPECT_TRUE(tips().empty()) << "an empty tip still goes";
}

// On a 320-pixel screen a tip keeps 8 pixels clear on either side of its backing (24
// beside the text): 256 for the text. A short one keeps its size, a long one shrinks
// to fit, and one too long at 16 wraps within the 256.
class NarrowTipTest : public QZTipLabelTest {
protected:
    GameConfig config() const override { return GameConfig::engineOnly().withSize(320, 569); }
};

TEST_F(NarrowTipTest, ALongTipShrinksAndOneTooLongWraps)
{
    runScene(engine::Scene::create());
    QZTipLabel* shortTip = QZTipLabel::showText("Line added", nullptr);
    QZTipLabel* longTip = QZTipLabel::showText("Please pass the front levels first!", nullptr);
    QZTipLabel* longerTip =
        QZTipLabel::showText("A tip of many words that no screen of a phone holds on a single line of text", nullptr);
    ASSERT_NE(shortTip, nullptr);
    ASSERT_NE(longTip, nullptr);
    ASSERT_NE(longerTip, nullptr);

    EXPECT_EQ(shortTip->getFontSize(), 36);
    EXPECT_LT(longTip->getFontSize(), 36);
    EXPECT_GE(longTip->getFontSize(), 16);
    EXPECT_LE(longTip->getSize().width, 256);
    EXPECT_GT(longTip->getSize().width, 200) << "shrunk no more than it must";
    EXPECT_EQ(longerTip->getFontSize(), 16);
    EXPECT_EQ(longerTip->getSize().width, 256);
    const float lineAt16 = shortTip->getSize().height * 16 / 36;
    EXPECT_GT(longerTip->getSize().height, 1.5f * lineAt16) << "more than one line";
    for (QZTipLabel* tip : {shortTip, longTip, longerTip}) {
        EXPECT_EQ(tip->getPosition(), engine::Vec2(160, 284.5f));
        const engine::Rect backing = windowBox(tip->getChildren().front());
        EXPECT_GE(backing.getMinX(), 8) << tip->getText();
        EXPECT_LE(backing.getMaxX(), 312) << tip->getText();
    }
}

TEST_F(QZTipLabelTest, NoRunningSceneIsNoCrash)
{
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

    advance(0.68f);
    EXPECT_NEAR(spinner->getRotation(), 180, 1);
    indicator->stopAnimating();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(caption->isVisible());
    advance(0.5f);
    EXPECT_NEAR(spinner->getRotation(), 180, 1);

    indicator->startAnimating();
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(caption->isVisible());
    advance(0.34f);
    EXPECT_NEAR(std::fmod(spinner->getRotation(), 360.0f), 270, 1);

    indicator->setText("saving");
    EXPECT_EQ(caption->getText(), "saving");
}

}  // namespace
