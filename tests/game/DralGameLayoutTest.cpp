// Where the game page and the pass overlay put things on the two usual screens,
// 640×1136 and 720×1280, and when the figure fades in.
#include <cmath>
#include <string>
#include <vector>

#include "GameLevels.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/DralCurLineView.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "game/DralLineView.h"
#include "game/DralPassPage.h"
#include "game/DralPassPageDelegate.h"
#include "support/HeadlessGame.h"

using gamelevels::Level;

namespace {

const std::vector<Level> kLevels = {
    {101, 1, 1, {{1, 100, 500}, {2, 400, 500}, {3, 250, 250}}, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}}},
    {102, 1, 2, {{1, 0, 0}}, {}},
};

class LayoutAtWidth : public HeadlessGame, public ::testing::WithParamInterface<int> {
protected:
    GameConfig config() const override { return GameConfig().withDatabase("none").atWidth(GetParam()); }

    void SetUp() override
    {
        HeadlessGame::SetUp();
        useDatabase(makeDatabase(gamelevels::databaseSql({{1, "classic", 1}}, kLevels)));
        runScene(engine::Scene::create());
    }

    float W() const { return static_cast<float>(width()); }
    float H() const { return static_cast<float>(height()); }
    float k() const { return W() / 640; }
    float A() const { return (k() - 1) * 0.72f + 1; }

    // World position (y up) of a node's anchor.
    static engine::Vec2 world(const engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    engine::Node* button(const std::string& image) const
    {
        for (engine::Node* item : findAllByClass("MenuItemImage"))
            if (item->dumpTexture() == image)
                return item;
        return nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(Widths, LayoutAtWidth, ::testing::Values(640, 720));

TEST_P(LayoutAtWidth, ButtonRowTitleAreaAndLevelLabel)
{
    pushScene(DralGamePage::scene(1, 0));
    DralGamePage* page = find<DralGamePage>();
    ASSERT_NE(page, nullptr);

    // Image sizes: back 96×88, undo and restart 88×88, area picture 600×600.
    const float bw = 96 * k(), bh = 88 * k(), uw = 88 * k(), rw = 88 * k();
    const float y0 = H() - bh / 2;
    struct Expect {
        const char* image;
        engine::Vec2 at;
    };
    for (const Expect& e : {Expect{"a/level_page/level_btn_back.png", {bw / 2, y0}},
                            Expect{"a/game_page/gp_btn_undo.png", {W() - uw - rw, y0}},
                            Expect{"a/game_page/gp_btn_restart.png", {W() - rw, y0}}}) {
        SCOPED_TRACE(e.image);
        engine::Node* b = button(e.image);
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(world(b).x, e.at.x, 1e-3);
        EXPECT_NEAR(world(b).y, e.at.y, 1e-3);
        EXPECT_FLOAT_EQ(b->getScale(), k());
    }

    engine::LabelTTF* title = page->getTitleLabel();
    EXPECT_FLOAT_EQ(title->getFontSize(), 28 * k());
    EXPECT_EQ(title->getFontName(), "Arial");
    EXPECT_TRUE(title->getColor() == engine::Color3B(175, 12, 132));
    EXPECT_EQ(world(title), engine::Vec2(W() / 2, H() - bh));

    const float th = title->getContentSize().height;
    const float y2 = H() - bh - th / 2;
    const float ah = 600 * A();
    const float g = std::trunc((y2 - ah) / 8);
    EXPECT_GT(g, 0);
    engine::Layer* area = page->getAreaLayer();
    EXPECT_NEAR(area->getPositionY(), y2 - ah - g, 1e-3);
    EXPECT_EQ(area->getPositionX(), 0);
    EXPECT_EQ(area->getContentSize(), engine::Size(W(), W()));
    engine::Node* picture = area->getChildren().front();
    EXPECT_EQ(picture->dumpTexture(), "a/game_page/gp_edit_area.png");
    EXPECT_NEAR(picture->getPositionY(), ah / 2, 1e-3);
    EXPECT_EQ(picture->getPositionX(), W() / 2);
    EXPECT_FLOAT_EQ(picture->getScale(), A());

    engine::LabelTTF* level = page->getLevelLabel();
    EXPECT_FLOAT_EQ(level->getFontSize(), 24 * k());
    EXPECT_EQ(world(level), engine::Vec2(W() / 2, level->getContentSize().height));
}

TEST_P(LayoutAtWidth, DotsAndLinesOfTheFigure)
{
    pushScene(DralGamePage::scene(1, 0));
    DralGamePage* page = find<DralGamePage>();
    const float a = A();
    const float shift = (k() - a) * W() * 0.2f;
    struct Dot {
        int id;
        float x, y;
    };
    for (Dot d : {Dot{1, 100, 500}, Dot{2, 400, 500}, Dot{3, 250, 250}}) {
        DralDotView* view = page->getDotViews().at(d.id);
        EXPECT_NEAR(view->getPositionX(), d.x * a + shift, 1e-3) << d.id;
        EXPECT_NEAR(view->getPositionY(), d.y * a, 1e-3) << d.id;
        EXPECT_EQ(view->getParent()->getParent(), page->getAreaLayer());
    }
    if (GetParam() == 720) {
        EXPECT_NEAR(page->getDotViews().at(1)->getPositionX(), 114.04, 1e-3);
    }

    const float thickness = 22 * ((a - 1) * 0.8f + 1);
    DralLineView* top = page->getLineViews().at(1);    // dot 1 to dot 2, left to right
    DralLineView* slope = page->getLineViews().at(2);  // dot 2 down to dot 3
    EXPECT_NEAR(top->getContentSize().width, std::trunc(300 * a), 1);
    EXPECT_NEAR(std::fabs(top->getRotation()), 180, 1e-3);
    EXPECT_NEAR(top->getContentSize().height, thickness, 1e-4);
    EXPECT_NEAR(slope->getContentSize().width, std::trunc(std::hypot(150, 250) * a), 1);
    EXPECT_NEAR(slope->getRotation(), -std::atan2(250.0, 150.0) * 180 / M_PI, 1e-3);
    EXPECT_EQ(slope->getPosition(),
              (page->getDotViews().at(2)->getPosition() + page->getDotViews().at(3)->getPosition()) * 0.5f);

    // Drawn in the order picture, lines, rubber band, dots.
    const auto& layers = page->getAreaLayer()->getChildren();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[1], top->getParent());
    EXPECT_EQ(layers[2], page->getCurLineView());
    EXPECT_EQ(layers[3], page->getDotViews().at(1)->getParent());
}

TEST_P(LayoutAtWidth, FigureFadesInFromTheUpperLeft)
{
    pushScene(DralGamePage::scene(1, 0));
    DralGamePage* page = find<DralGamePage>();
    DralDotView* upperLeft = page->getDotViews().at(1);  // (100, 500)
    DralDotView* lower = page->getDotViews().at(3);      // (250, 250)
    DralLineView* top = page->getLineViews().at(1);
    const float w = W();
    const float dotDelay = (w - 500 + 100) / w * 0.6f;
    const float lineDelay = (w - top->getPositionY() + top->getPositionX()) / w * 0.6f + 0.12f;
    EXPECT_EQ(upperLeft->getOpacity(), 0);
    advance(dotDelay - 0.05f);
    EXPECT_EQ(upperLeft->getOpacity(), 0);
    advance(0.18f + 0.1f);
    EXPECT_EQ(upperLeft->getOpacity(), 255);
    EXPECT_EQ(lower->getOpacity(), 0) << "the lower dot comes later";
    advance(lineDelay + 0.18f + 0.05f - (dotDelay + 0.23f));
    EXPECT_EQ(top->getOpacity(), 255);
    advance(1.0f);
    EXPECT_EQ(lower->getOpacity(), 255);
}

// Reads the frame itself: the figure must show through the transparent area
// layer, grey at first and rose once traced.
TEST_P(LayoutAtWidth, FigureIsDrawnGreyThenRose)
{
    pushScene(DralGamePage::scene(1, 0));
    advance(1.5f);
    DralGamePage* page = find<DralGamePage>();
    auto windowOf = [&](engine::Node* n) { return windowPosition(n); };
    const engine::Vec2 dot = windowOf(page->getDotViews().at(1));
    const engine::Vec2 line = windowOf(page->getLineViews().at(1));
    auto isGrey = [](engine::Color4B c) { return c.r < 235 && std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; };
    auto isRose = [](engine::Color4B c) { return c.r > c.g + 60 && c.b > c.g; };
    const engine::Color4B dotBefore = pixelAt(int(dot.x), int(dot.y) + 12);
    const engine::Color4B lineBefore = pixelAt(int(line.x), int(line.y));
    EXPECT_TRUE(isGrey(dotBefore)) << int(dotBefore.r) << "," << int(dotBefore.g) << "," << int(dotBefore.b);
    EXPECT_TRUE(isGrey(lineBefore)) << int(lineBefore.r) << "," << int(lineBefore.g) << "," << int(lineBefore.b);

    const engine::Vec2 second = windowOf(page->getDotViews().at(2));
    touchDown(dot.x, dot.y);
    touchMove(second.x, second.y);
    const engine::Color4B dotAfter = pixelAt(int(dot.x), int(dot.y) + 12);
    const engine::Color4B lineAfter = pixelAt(int(line.x), int(line.y));
    EXPECT_TRUE(isRose(dotAfter)) << int(dotAfter.r) << "," << int(dotAfter.g) << "," << int(dotAfter.b);
    EXPECT_TRUE(isRose(lineAfter)) << int(lineAfter.r) << "," << int(lineAfter.g) << "," << int(lineAfter.b);
}

class CountingDelegate : public DralPassPageDelegate {
public:
    void mainPageButtonToggled() override { calls.push_back("main"); }
    void replayButtonToggled() override { calls.push_back("replay"); }
    void nextLevelButtonToggled() override { calls.push_back("next"); }
    std::vector<std::string> calls;
};

TEST_P(LayoutAtWidth, PassPanelPopsToTheAreaScaleWithButtonsInQuarters)
{
    for (bool hasNext : {true, false}) {
        SCOPED_TRACE(hasNext ? "with next" : "without next");
        runScene(engine::Scene::create());
        DralPassPage::showWithDelegate(nullptr, hasNext);
        DralPassPage* pass = find<DralPassPage>();
        ASSERT_NE(pass, nullptr);
        engine::Sprite* panel = pass->getBgSprite();
        EXPECT_FLOAT_EQ(panel->getScale(), 0.1f);
        advance(0.4f);
        EXPECT_EQ(pass->getChildren().front()->getOpacity(), 98) << "the mask";
        advance(0.3f);
        EXPECT_FLOAT_EQ(panel->getScale(), A());
        EXPECT_EQ(panel->getPosition(), engine::Vec2(W() / 2, H() / 2));

        const float bw = 520 * A(), bh = 420 * A();
        const float x0 = (W() - bw) / 2;
        engine::Menu* menu = pass->getMenu();
        EXPECT_NEAR(menu->getPositionY(), H() / 2 - bh / 4, 1e-3);
        const auto& items = menu->getChildren();
        ASSERT_EQ(items.size(), hasNext ? 3u : 2u);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(world(items[i]).x, x0 + (i + 1) * bw / 4, 1e-3) << i;
            EXPECT_FLOAT_EQ(items[i]->getScale(), A());
        }
        engine::LabelTTF* title = nullptr;
        for (engine::Node* n : pass->getChildren())
            if (auto* l = dynamic_cast<engine::LabelTTF*>(n))
                title = l;
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->getScale(), A());
        EXPECT_NEAR(title->getPositionY(), H() / 2 + title->getContentSize().height * A() / 2, 1e-3);
    }
}

TEST_P(LayoutAtWidth, PassButtonsTellTheDelegateOrJustClose)
{
    struct Case {
        const char* image;
        bool withDelegate;
        std::vector<std::string> calls;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"a/pass_page/pp_btn_menu.png", true, {"main"}, false},
        {"a/pass_page/pp_btn_replay.png", true, {"replay"}, false},
        {"a/pass_page/pp_btn_next.png", true, {"next"}, true},
        {"a/pass_page/pp_btn_menu.png", false, {}, false},
        {"a/pass_page/pp_btn_replay.png", false, {}, false},
        {"a/pass_page/pp_btn_next.png", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + (c.withDelegate ? " with delegate" : " alone"));
        runScene(engine::Scene::create());
        CountingDelegate delegate;
        DralPassPage::showWithDelegate(c.withDelegate ? &delegate : nullptr, true);
        advance(1.0f);
        tapNode(button(c.image));
        step();
        EXPECT_EQ(delegate.calls, c.calls);
        EXPECT_EQ(find<DralPassPage>() != nullptr, c.stays);
        EXPECT_TRUE(audioCalls.empty()) << "the overlay itself is silent";
    }
}

}  // namespace
