// Where the game page and the pass overlay put things on the two usual screens,
// 640×1136 and 720×1280, and when the figure fades in.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "GameLevels.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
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

// Dots are id, x, y and lines are id, first dot, second dot. The tests here open the triangle; the
// second level has a single dot and no lines.
const std::vector<Level> kLevels = {
    {101, 1, 1, {{1, 100, 500}, {2, 400, 500}, {3, 250, 250}}, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}}},
    {102, 1, 2, {{1, 0, 0}}, {}},
};

// What the two usual screens must show, worked out by hand from the image sizes (back
// 96×88, hint, undo and restart 88×88, area picture 600×600, pass panel 520×420) and the
// bundled font's line heights. k = width / 640 scales the buttons and texts; the damped
// area scale A = (k − 1) × 0.72 + 1 scales the figure, the area picture and the panel.
struct Screen {
    int width;
    // For 720 wide, k = 720 / 640 = 1.125 and A = 0.125 × 0.72 + 1 = 1.09. At 640 both are 1, so
    // that row shows the unscaled measures.
    float k, A;
    // Game page: button row, title (font size, line height), level label.
    engine::Vec2 back, hint, undo, restart;
    float titleFont, titleHeight;
    // The title is centred on the lower edge of the button row: 1136 - 88 = 1048, and 1280 - 88 ×
    // 1.125 = 1181.
    engine::Vec2 title;
    // The area goes below the title by an eighth of the free height, rounded down. At 640 wide the
    // title ends at 1048 - 16.5 = 1031.5, the 600 high picture leaves 431.5, and an eighth is
    // 53.9, so 53: 431.5 - 53 = 378.5. pictureX and pictureY are relative to the area layer;
    // pictureY is half the scaled picture, 300 × A.
    float areaY, pictureY, pictureX;
    float levelFont, levelHeight;
    engine::Vec2 levelLabel;
    // The triangle (100, 500), (400, 500), (250, 250) on screen; lines 1→2 and 2→3.
    engine::Vec2 dot1, dot2, dot3;
    // Line lengths are cut to whole pixels. The slope is √(150² + 250²) = 291.5 long, so 291, and
    // 317 instead of 317.8 at the larger scale. The thickness grows less than A: 22 becomes
    // 23.584, not 23.98.
    float thickness, topWidth, slopeWidth;
    float dot1Delay, topDelay;  // fade-in delays, seconds
    // Pass overlay: panel centre, button row height and places, title height.
    engine::Vec2 panel;
    // The button row lies a quarter of the panel's height below its centre: 568 - 420 / 4 = 463,
    // or 640 - 105 × 1.09 = 525.55. Three buttons stand on the quarters of the panel's width, 130
    // × A apart. The title's centre is half its scaled height above the panel's centre: 568 + 85 /
    // 2 = 610.5.
    float passMenuY, passButtonX[3], passTitleY;
    // The panel is 520 wide and starts at 60 on the narrow screen, so its thirds are at 60 +
    // 173.333 and 60 + 346.667.
    float passLastX[2];  // the two buttons of a category's last level, in thirds
    // A category's last level: the title 10 panel pixels higher, the line halfway
    // between its lower edge and the tray behind the buttons (46 under the middle).
    float passLastTitleY, passLineY;
};

// clang-format off
const Screen kScreens[] = {
    {640, 1, 1,
     {48, 1092}, {376, 1092}, {464, 1092}, {552, 1092},
     28, 33, {320, 1048},
     378.5f, 300, 320,  // title bottom 1031.5, free 431.5: gap 53
     24, 29, {320, 29},
     {100, 500}, {400, 500}, {250, 250},
     22, 300, 291,
     0.225f, 0.485625f,
     {320, 568}, 463, {190, 320, 450}, 610.5f,  // title line 85 high
     {233.333f, 406.667f},
     620.5f, 550},
    {720, 1.125f, 1.09f,
     {54, 1230.5f}, {423, 1230.5f}, {522, 1230.5f}, {621, 1230.5f},
     31.5f, 38, {360, 1181},
     445, 327, 360,  // title bottom 1162, free 508: gap 63
     27, 32, {360, 32},
     {114.04f, 545}, {441.04f, 545}, {277.54f, 272.5f},
     23.584f, 327, 317,
     0.266667f, 0.497117f,
     {360, 640}, 525.55f, {218.3f, 360, 501.7f}, 686.325f,  // 85 × 1.09
     {265.533f, 454.467f},
     697.225f, 620.38f},  // 650.9 and 589.86
};
// clang-format on

class LayoutAtWidth : public HeadlessGame, public ::testing::WithParamInterface<Screen> {
protected:
    // Starts without a database, as SetUp() puts in one made from kLevels. The window width comes
    // from the test parameter, so each test runs once per screen.
    GameConfig config() const override { return GameConfig().withDatabase("none").atWidth(GetParam().width); }

    // The base class is set up first. The levels must be in place before a test builds a game
    // page, and the empty scene gives the tests something to push pages onto.
    void SetUp() override
    {
        HeadlessGame::SetUp();
        useDatabase(makeDatabase(gamelevels::databaseSql({{1, "classic", 1}}, kLevels)));
        runScene(engine::Scene::create());
    }

    const Screen& screen() const { return GetParam(); }

    // World position (y up) of a node's pivot.
    static engine::Vec2 world(const engine::Node* n) { return n->getParent()->toWorld(n->getPosition()); }
    // Finds a button by the picture it shows. The first match wins; without one the result is
    // null, so callers that go on to use the node should check it.
    engine::Node* button(const std::string& image) const
    {
        for (engine::Node* item : findAllByClass("ImageItem"))
            if (item->dumpTexture() == image)
                return item;
        return nullptr;
    }
};

// Googletest finds this through the namespace of Screen, so the two must stay in the same one.
// Otherwise failure messages would show the struct as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.width << " wide";
}

// Gives the tests the endings 640 and 720. Googletest wants these names unique and made of
// letters, digits and underscores, so two screens of the same width would clash.
std::string screenName(const ::testing::TestParamInfo<Screen>& info)
{
    return std::to_string(info.param.width);
}

INSTANTIATE_TEST_SUITE_P(Widths, LayoutAtWidth, ::testing::ValuesIn(kScreens), screenName);

void expectAt(const engine::Vec2& actual, const engine::Vec2& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_P(LayoutAtWidth, ButtonRowTitleAreaAndLevelLabel)
{
    const Screen& e = screen();
    pushScene(DralGamePage::scene(1, 0));
    DralGamePage* page = find<DralGamePage>();
    ASSERT_NE(page, nullptr);

    struct Button {
        const char* image;
        engine::Vec2 at;
    };
    // Pivots in world coordinates. Across, the places scale with k: 552 × 1.125 = 621. Upwards,
    // the row hangs from the top edge: 1280 - 44 × 1.125 = 1230.5.
    for (const Button& b :
         {Button{"a/level_page/level_btn_back.png", e.back}, Button{"a/game_page/gp_btn_hint.png", e.hint},
          Button{"a/game_page/gp_btn_undo.png", e.undo}, Button{"a/game_page/gp_btn_restart.png", e.restart}}) {
        SCOPED_TRACE(b.image);
        engine::Node* item = button(b.image);
        ASSERT_NE(item, nullptr);
        expectAt(world(item), b.at);
        EXPECT_FLOAT_EQ(item->getScale(), e.k);
    }

    engine::TextLabel* title = page->getTitleLabel();
    EXPECT_FLOAT_EQ(title->getFontSize(), e.titleFont);
    EXPECT_EQ(title->getFontName(), "Arial");
    EXPECT_TRUE(title->getColor() == engine::Rgb(175, 12, 132));
    EXPECT_FLOAT_EQ(title->getSize().height, e.titleHeight);
    expectAt(world(title), e.title);

    // The area's picture stands on the area layer's origin, its top a whole-pixel
    // eighth of the free height below the title.
    engine::Layer* area = page->getAreaLayer();
    EXPECT_NEAR(area->getPositionY(), e.areaY, 1e-3);
    EXPECT_EQ(area->getPositionX(), 0);
    // The layer is a square as wide as the window, while the picture covers only 600 × A of it,
    // centred across.
    EXPECT_EQ(area->getSize(), engine::Size(float(e.width), float(e.width)));
    // The picture has to be the first child, so that everything else in the area is drawn over it.
    engine::Node* picture = area->getChildren().front();
    EXPECT_EQ(picture->dumpTexture(), "a/game_page/gp_edit_area.png");
    EXPECT_NEAR(picture->getPositionY(), e.pictureY, 1e-3);
    EXPECT_EQ(picture->getPositionX(), e.pictureX);
    EXPECT_FLOAT_EQ(picture->getScale(), e.A);

    engine::TextLabel* level = page->getLevelLabel();
    EXPECT_FLOAT_EQ(level->getFontSize(), e.levelFont);
    EXPECT_FLOAT_EQ(level->getSize().height, e.levelHeight);
    // The label's centre is one line height above the bottom of the window: 29 or 32.
    expectAt(world(level), e.levelLabel);
}

TEST_P(LayoutAtWidth, DotsAndLinesOfTheFigure)
{
    pushScene(DralGamePage::scene(1, 0));
    DralGamePage* page = find<DralGamePage>();
    const Screen& e = screen();
    struct Dot {
        int id;
        engine::Vec2 at;
    };
    // Both coordinates scale with A, and on the wide screen x is shifted by another 5.04: 100 ×
    // 1.09 + 5.04 = 114.04, while y is 500 × 1.09 = 545.
    for (const Dot& d : {Dot{1, e.dot1}, Dot{2, e.dot2}, Dot{3, e.dot3}}) {
        SCOPED_TRACE(d.id);
        DralDotView* view = page->getDotViews().at(d.id);
        // Compared in the coordinates of the dots' own layer, so areaY does not appear in the
        // expected values.
        expectAt(view->getPosition(), d.at);
        EXPECT_FLOAT_EQ(view->getScale(), e.A);
        EXPECT_EQ(view->getParent()->getParent(), page->getAreaLayer());
    }

    DralLineView* top = page->getLineViews().at(1);    // dot 1 to dot 2, left to right
    DralLineView* slope = page->getLineViews().at(2);  // dot 2 down to dot 3
    EXPECT_FLOAT_EQ(top->getSize().width, e.topWidth);
    // 180 and -180 are the same turn, so either sign will do. A line running to the right is
    // turned by half a circle, so an unturned one runs to the left.
    EXPECT_NEAR(std::fabs(top->getRotation()), 180, 1e-3);
    EXPECT_NEAR(top->getSize().height, e.thickness, 1e-4);
    EXPECT_FLOAT_EQ(slope->getSize().width, e.slopeWidth);
    EXPECT_NEAR(slope->getSize().height, e.thickness, 1e-4);
    // From dot 2 the line runs 150 to the left and 250 down, which is 59.04 degrees anticlockwise
    // from pointing left. Both distances scale with A, so the angle does not depend on the width.
    EXPECT_NEAR(slope->getRotation(), -59.0362, 1e-3) << "atan(250 / 150), either width";
    // A line is placed by the middle between its dots; at 640 wide that is (325, 375).
    EXPECT_EQ(slope->getPosition(),
              (page->getDotViews().at(2)->getPosition() + page->getDotViews().at(3)->getPosition()) * 0.5f);

    // Drawn in the order picture, rubber band, lines, dots: the band never covers a
    // line's arrows.
    const auto& layers = page->getAreaLayer()->getChildren();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[1], page->getCurLineView());
    EXPECT_EQ(layers[2], top->getParent());
    EXPECT_EQ(layers[3], page->getDotViews().at(1)->getParent());
}

TEST_P(LayoutAtWidth, FigureFadesInFromTheUpperLeft)
{
    pushScene(DralGamePage::scene(1, 0));
    DralGamePage* page = find<DralGamePage>();
    DralDotView* upperLeft = page->getDotViews().at(1);  // (100, 500)
    DralDotView* lower = page->getDotViews().at(3);      // (250, 250)
    DralLineView* top = page->getLineViews().at(1);
    const float dotDelay = screen().dot1Delay;
    const float lineDelay = screen().topDelay;
    EXPECT_EQ(upperLeft->getOpacity(), 0);
    // Each check keeps 0.05 s away from the start or the end of a fade, so that the frame length
    // does not decide the result. At 640 wide the clock stands at 0.175 s here.
    advance(dotDelay - 0.05f);
    EXPECT_EQ(upperLeft->getOpacity(), 0);
    // Now 0.05 s past the end of the 0.18 s fade: 0.175 + 0.28 = 0.455 s at 640 wide.
    advance(0.18f + 0.1f);
    EXPECT_EQ(upperLeft->getOpacity(), 255);
    EXPECT_EQ(lower->getOpacity(), 0) << "the lower dot comes later";
    // Moves on to 0.05 s past the end of the line's fade. The part subtracted is the time already
    // spent, which leaves 0.2606 s at 640 wide.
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
    // The figure must be fully faded in before its pixels are read, or the colours would still be
    // mixed with the background.
    advance(1.5f);
    DralGamePage* page = find<DralGamePage>();
    auto windowOf = [&](engine::Node* n) { return windowPosition(n); };
    const engine::Vec2 dot = windowOf(page->getDotViews().at(1));
    const engine::Vec2 line = windowOf(page->getLineViews().at(1));
    // Grey means three channels close together; the limit of 235 keeps white and near-white from
    // passing as the figure. Rose needs red well above green and blue above green, so no colour
    // can meet both tests by way of equal channels.
    auto isGrey = [](engine::Rgba c) { return c.r < 235 && std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; };
    auto isRose = [](engine::Rgba c) { return c.r > c.g + 60 && c.b > c.g; };
    // The dot is sampled 12 pixels off its centre, and the same pixels are read again after the
    // stroke, so only the colour can have changed.
    const engine::Rgba dotBefore = pixelAt(int(dot.x), int(dot.y) + 12);
    const engine::Rgba lineBefore = pixelAt(int(line.x), int(line.y));
    EXPECT_TRUE(isGrey(dotBefore)) << int(dotBefore.r) << "," << int(dotBefore.g) << "," << int(dotBefore.b);
    EXPECT_TRUE(isGrey(lineBefore)) << int(lineBefore.r) << "," << int(lineBefore.g) << "," << int(lineBefore.b);

    const engine::Vec2 second = windowOf(page->getDotViews().at(2));
    touchDown(dot.x, dot.y);
    touchMove(second.x, second.y);
    const engine::Rgba dotAfter = pixelAt(int(dot.x), int(dot.y) + 12);
    const engine::Rgba lineAfter = pixelAt(int(line.x), int(line.y));
    EXPECT_TRUE(isRose(dotAfter)) << int(dotAfter.r) << "," << int(dotAfter.g) << "," << int(dotAfter.b);
    EXPECT_TRUE(isRose(lineAfter)) << int(lineAfter.r) << "," << int(lineAfter.g) << "," << int(lineAfter.b);
}

// Keeps the calls in order, so that a comparison with the expected list also catches a second call
// or a wrong one.
class CountingDelegate : public DralPassPageDelegate {
public:
    void mainPageButtonToggled() override { calls.push_back("main"); }
    void replayButtonToggled() override { calls.push_back("replay"); }
    void nextLevelButtonToggled() override { calls.push_back("next"); }
    std::vector<std::string> calls;
};

TEST_P(LayoutAtWidth, PassPanelPopsToTheAreaScaleWithButtonsInQuartersOrThirds)
{
    for (bool hasNext : {true, false}) {
        SCOPED_TRACE(hasNext ? "with next" : "without next");
        // A new scene for each round, so that find() meets the overlay of this round and not the
        // one before.
        runScene(engine::Scene::create());
        DralPassPage::showWithDelegate(nullptr, hasNext);
        DralPassPage* pass = find<DralPassPage>();
        ASSERT_NE(pass, nullptr);
        engine::Sprite* panel = pass->getBgSprite();
        // Read before any time has passed: the panel starts at a tenth of its size and must have
        // reached A after 0.7 s.
        EXPECT_FLOAT_EQ(panel->getScale(), 0.1f);
        advance(0.4f);
        EXPECT_EQ(pass->getChildren().front()->getOpacity(), 98) << "the mask";
        advance(0.3f);
        const Screen& e = screen();
        EXPECT_FLOAT_EQ(panel->getScale(), e.A);
        EXPECT_EQ(panel->getPosition(), e.panel);

        engine::Menu* menu = pass->getMenu();
        EXPECT_NEAR(menu->getPositionY(), e.passMenuY, 1e-3);
        const auto& items = menu->getChildren();
        ASSERT_EQ(items.size(), hasNext ? 3u : 2u);
        for (size_t i = 0; i < items.size(); ++i) {
            // The items are children of the menu, so their places are converted to world
            // coordinates before they are compared with the panel's quarters or thirds.
            EXPECT_NEAR(world(items[i]).x, hasNext ? e.passButtonX[i] : e.passLastX[i], 1e-3) << i;
            // The buttons of the overlay follow the panel's scale A, not k as on the game page.
            EXPECT_FLOAT_EQ(items[i]->getScale(), e.A);
        }
        std::vector<engine::TextLabel*> labels;
        // Labels are collected in child order, which puts the title at 0 and the line of a last
        // level at 1.
        for (engine::Node* n : pass->getChildren())
            if (auto* l = dynamic_cast<engine::TextLabel*>(n))
                labels.push_back(l);
        ASSERT_EQ(labels.size(), hasNext ? 1u : 2u) << "the title, and on a last level the line over it";
        engine::TextLabel* title = labels[0];
        EXPECT_FLOAT_EQ(title->getScale(), e.A);
        if (hasNext) {
            EXPECT_NEAR(title->getPositionY(), e.passTitleY, 1e-3) << "lower edge on the middle line";
        } else {
            EXPECT_NEAR(title->getPositionY(), e.passLastTitleY, 1e-3) << "lifted over the line";
            engine::TextLabel* complete = pass->getCompleteLabel();
            ASSERT_EQ(complete, labels[1]);
            EXPECT_EQ(complete->getText(), "本类关卡全部完成！");
            // In the band between the title's lower edge and the buttons' tray, clear of both.
            EXPECT_NEAR(complete->getPositionY(), e.passLineY, 1e-3);
            // getSize() does not include the node's scale, so heights are multiplied by A before
            // edges are compared.
            const float half = complete->getSize().height * e.A / 2;
            EXPECT_LE(complete->getPositionY() + half, title->getPositionY() - title->getSize().height * e.A / 2);
            // At 640 wide the line is centred at 550 and may not reach below 568 - 46 + 5 = 527,
            // so half its height can be 23 at most. The check above it, against the title's edge
            // at 578, would allow 28.
            EXPECT_GE(complete->getPositionY() - half, e.panel.y - 46 * e.A + 5 * e.A) << "5 panel pixels clear";
        }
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
    // Menu and replay close the overlay with or without a delegate. Next leaves it standing in
    // both cases, and then only the delegate hears of the tap.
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
        // Created anew for each case, so its list starts empty, and before the overlay that is
        // given its address.
        CountingDelegate delegate;
        DralPassPage::showWithDelegate(c.withDelegate ? &delegate : nullptr, true);
        // Lets the opening animation finish, so that the button is tapped at its final place and
        // size.
        advance(1.0f);
        tapNode(button(c.image));
        step();
        EXPECT_EQ(delegate.calls, c.calls);
        EXPECT_EQ(find<DralPassPage>() != nullptr, c.stays);
        EXPECT_TRUE(audioCalls.empty()) << "the overlay itself is silent";
    }
}

}  // namespace
