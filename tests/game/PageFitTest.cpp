// Every page fits every portrait screen from 320 to 2160 pixels wide, at 9:16 and at
// the taller 9:19.5 of today's phones, in both languages: on the shipped pack, the
// game page of the widest level (and of the two levels whose right-hand dots a
// 390-pixel screen used to cut off), the one-way tip, the level page with its locked
// tip, the pass panel with and without a next level, and design mode's edit page and
// level list. Whatever a page draws (a picture, a button, a label, a tip and its
// backing) lies inside the surface; the dots lie on the drawing area's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "editor/DralEditPage.h"
#include "editor/DralListPage.h"
#include "engine/Layer.h"
#include "engine/ListView.h"
#include "engine/Scene.h"
#include "engine/TextBox.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "game/DralPassPage.h"
#include "select/DralLevelButton.h"
#include "select/DralLevelPage.h"
#include "select/GVPageView.h"
#include "services/QZTipLabel.h"
#include "support/HeadlessGame.h"

using engine::Node;
using engine::Rect;

namespace {

struct Surface {
    int width, height;
};

const Surface kSurfaces[] = {
    {320, 569},  {320, 693},  {390, 693},   {390, 845},   {640, 1136},  {640, 1387},
    {720, 1280}, {720, 1560}, {1080, 1920}, {1080, 2340}, {2160, 3840}, {2160, 4680},
};

// Of the gray dot image's 74 pixels, the visible disc is 52 across.
constexpr float kVisibleDiscShare = 52.0f / 74.0f;

using FitParam = std::tuple<Surface, const char*>;

class PageFitTest : public HeadlessGame, public ::testing::WithParamInterface<FitParam> {
protected:
    GameConfig config() const override
    {
        const Surface s = std::get<0>(GetParam());
        return GameConfig().withSize(s.width, s.height).withLang(std::get<1>(GetParam()));
    }

    // Every node the page draws: shown, with an image or a text, outside the subtrees
    // left out.
    void collectDrawn(Node* node, const std::vector<Node*>& leaveOut, std::vector<Node*>& out) const
    {
        if (!node->isVisible() || std::find(leaveOut.begin(), leaveOut.end(), node) != leaveOut.end())
            return;
        if (!node->dumpTexture().empty() || !node->dumpText().empty())
            out.push_back(node);
        for (Node* child : node->getChildren())
            collectDrawn(child, leaveOut, out);
    }

    std::string describe(const Node* node) const
    {
        const Rect b = windowBox(node);
        return node->dumpTexture() + " \"" + node->dumpText() + "\" " + node->getName() + " at [" +
               std::to_string(b.getMinX()) + ", " + std::to_string(b.getMinY()) + ", " + std::to_string(b.getMaxX()) +
               ", " + std::to_string(b.getMaxY()) + "]";
    }

    // Inside the surface, to a hundredth of a pixel; a list that scrolls is checked
    // across only (its last row runs on under the bottom edge).
    void expectInside(const Node* node, bool acrossOnly = false) const
    {
        constexpr float slack = 0.01f;
        const Rect b = windowBox(node);
        EXPECT_GE(b.getMinX(), -slack) << describe(node);
        EXPECT_LE(b.getMaxX(), float(width()) + slack) << describe(node);
        if (acrossOnly)
            return;
        EXPECT_GE(b.getMinY(), -slack) << describe(node);
        EXPECT_LE(b.getMaxY(), float(height()) + slack) << describe(node);
    }

    void expectAllDrawnInside(const std::vector<Node*>& leaveOut = {})
    {
        std::vector<Node*> drawn;
        collectDrawn(runningScene(), leaveOut, drawn);
        EXPECT_FALSE(drawn.empty());
        for (Node* node : drawn)
            expectInside(node);
    }

    // A tip and the dark band behind it.
    void expectTipsInside(size_t atLeast)
    {
        const std::vector<Node*> tips = findAllByClass("QZTipLabel");
        EXPECT_GE(tips.size(), atLeast);
        for (Node* tip : tips) {
            expectInside(tip);
            for (Node* backing : tip->getChildren())
                expectInside(backing);
        }
    }

    // The level of the shipped pack whose dots span the most across, then up and down,
    // then the one with the most dots of those.
    static std::pair<int, int> widestLevel()
    {
        LevelManager* manager = LevelManager::sharedManager();
        std::pair<int, int> best{-1, -1};
        std::tuple<float, float, size_t> bestSpan{-1.0f, -1.0f, 0};
        for (DralCategory* category : manager->m_categories) {
            const std::vector<DralLevel*>* levels = manager->getLevelListForCategory(category->catid);
            for (size_t i = 0; levels && i < levels->size(); ++i) {
                float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
                for (const auto& [id, dot] : (*levels)[i]->dotmap) {
                    minX = std::min(minX, dot->position.x);
                    maxX = std::max(maxX, dot->position.x);
                    minY = std::min(minY, dot->position.y);
                    maxY = std::max(maxY, dot->position.y);
                }
                const std::tuple<float, float, size_t> span{maxX - minX, maxY - minY, (*levels)[i]->dotmap.size()};
                if (span > bestSpan) {
                    bestSpan = span;
                    best = {category->catid, int(i)};
                }
            }
        }
        return best;
    }

    Rect areaPicture(Node* page) const
    {
        for (Node* sprite : findAllByClass("Sprite", page))
            if (sprite->dumpTexture() == "a/game_page/gp_edit_area.png")
                return windowBox(sprite);
        ADD_FAILURE() << "no drawing area";
        return Rect();
    }

    // Every dot's visible disc on the area picture, its box on the surface.
    void expectDotsOnThePicture(Node* page)
    {
        const Rect area = areaPicture(page);
        const std::vector<Node*> dots = findAllByNamePrefix("dot:", page);
        EXPECT_FALSE(dots.empty());
        for (Node* dot : dots) {
            expectInside(dot);
            const Rect box = windowBox(dot);
            const float r = box.size.width * kVisibleDiscShare / 2;
            EXPECT_GE(box.getMidX() - r, area.getMinX()) << describe(dot);
            EXPECT_LE(box.getMidX() + r, area.getMaxX()) << describe(dot);
            EXPECT_GE(box.getMidY() - r, area.getMinY()) << describe(dot);
            EXPECT_LE(box.getMidY() + r, area.getMaxY()) << describe(dot);
        }
        for (Node* line : findAllByNamePrefix("line:", page))
            expectInside(line);
    }
};

void PrintTo(const FitParam& p, std::ostream* out)
{
    *out << std::get<0>(p).width << "x" << std::get<0>(p).height << " " << std::get<1>(p);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PageFitTest,
                         ::testing::Combine(::testing::ValuesIn(kSurfaces), ::testing::Values("en", "zh")),
                         [](const ::testing::TestParamInfo<FitParam>& info) {
                             const Surface s = std::get<0>(info.param);
                             return std::to_string(s.width) + "x" + std::to_string(s.height) + "_" +
                                    std::get<1>(info.param);
                         });

TEST_P(PageFitTest, GamePageOfTheWidestLevelsWithTheOneWayTip)
{
    const std::pair<int, int> widest = widestLevel();
    ASSERT_GE(widest.first, 0);
    // Hard 1 is as wide and carries one-way lines; classic 6 was cut off as well.
    for (const std::pair<int, int>& level : {widest, std::pair<int, int>{4, 0}, std::pair<int, int>{1, 5}}) {
        SCOPED_TRACE("level " + std::to_string(level.first) + ":" + std::to_string(level.second));
        runScene(DralGamePage::scene(level.first, level.second));
        advance(1.0f);  // the figure faded in, a first tip on screen
        DralGamePage* page = find<DralGamePage>();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->getLevel(), nullptr);
        expectDotsOnThePicture(page);
        expectAllDrawnInside();
        expectTipsInside(0);
    }
}

TEST_P(PageFitTest, OneWayTipAndTipLabelsWrapOrShrinkToTheScreen)
{
    runScene(DralGamePage::scene(4, 0));
    advance(1.0f);
    ASSERT_EQ(findAllByClass("QZTipLabel").size(), 1u) << "the one-way tip";
    expectTipsInside(1);
    // The longest tips of the game and of design mode, and a long one of no page.
    QZTipLabel::showText("Please pass the front levels first!", nullptr);
    QZTipLabel::showText("This level's figure cannot be read:\nread-only", nullptr);
    QZTipLabel::showText("请先删除所有与圆点关联的线", nullptr);
    QZTipLabel::showText("A tip of many words that no screen of a phone holds on a single line of text", nullptr);
    // The first level with both arrows and twice lines says both in one notice.
    QZTipLabel::showText("Lines with arrows: one way only\nDouble lines marked 2: trace them twice", nullptr);
    QZTipLabel::showText("带箭头的线只能顺着箭头画\n标着 2 的双线要画两遍", nullptr);
    expectTipsInside(7);
}

// Tips stand in the free band under the board, clear of every dot, above the level's
// name. On a surface taller than 16:9 the board is centred under the title and hint,
// undo and restart sit in a row between the board and the tips; on the others they
// stay in the top row.
TEST_P(PageFitTest, TipsUnderTheBoardAndTheButtonsWithinReach)
{
    const Surface s = std::get<0>(GetParam());
    const bool tall = s.height * 9 > s.width * 16 * 1.01f;
    runScene(DralGamePage::scene(4, 0));
    advance(1.0f);
    DralGamePage* page = find<DralGamePage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getLevelLabel(), nullptr);
    ASSERT_EQ(findAllByClass("QZTipLabel").size(), 1u) << "the one-way tip";
    QZTipLabel::showText("Dead end: undo 12 steps", nullptr);
    QZTipLabel::showText("进度未能保存，稍后再试", nullptr);

    const Rect board = areaPicture(page);
    const Rect label = windowBox(page->getLevelLabel());
    const Rect title = windowBox(page->getTitleLabel());
    float rowBottom = board.getMaxY();
    const std::vector<const char*> row = {"a/game_page/gp_btn_hint.png", "a/game_page/gp_btn_undo.png",
                                          "a/game_page/gp_btn_restart.png"};
    float left = -1;
    for (const char* image : row) {
        SCOPED_TRACE(image);
        Node* button = nullptr;
        for (Node* item : findAllByClass("ImageItem", page))
            if (item->dumpTexture() == image)
                button = item;
        ASSERT_NE(button, nullptr);
        const Rect box = windowBox(button);
        if (tall) {
            EXPECT_GE(box.getMinY(), board.getMaxY()) << "under the board";
            EXPECT_GT(box.getMinX(), left) << "left to right, apart";
            left = box.getMaxX();
            rowBottom = std::max(rowBottom, box.getMaxY());
        } else {
            EXPECT_LT(box.getMidY(), title.getMidY()) << "in the top row";
        }
    }
    if (tall) {
        EXPECT_NEAR(board.getMidY(), (title.getMaxY() + float(height())) / 2, 1) << "centred under the title";
    }
    for (Node* tip : findAllByClass("QZTipLabel")) {
        SCOPED_TRACE(tip->dumpText());
        const Rect band = windowBox(tip->getChildren().front());
        EXPECT_GE(band.getMinY(), rowBottom) << "under the board (and the row)";
        EXPECT_LE(band.getMaxY(), label.getMinY()) << "over the level's name";
    }
}

TEST_P(PageFitTest, LevelPageTitleBarGridAndLockedTip)
{
    runScene(DralLevelPage::scene(4));
    advance(0.1f);
    DralLevelPage* page = find<DralLevelPage>();
    ASSERT_NE(page, nullptr);
    const std::vector<DralLevelButton*>& buttons = page->getButtons();
    ASSERT_GE(buttons.size(), 20u);
    // The pages beside the first one lie off the screen by design: only page 1's
    // twenty buttons are on it.
    GVPageView* view = find<GVPageView>();
    ASSERT_NE(view, nullptr);
    expectAllDrawnInside({view});
    for (size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE("button " + std::to_string(i + 1));
        std::vector<Node*> drawn;
        collectDrawn(buttons[i], {}, drawn);
        EXPECT_FALSE(drawn.empty());
        for (Node* node : drawn)
            expectInside(node);
    }
    tapNode(buttons[5]->getNumber());  // locked
    ASSERT_EQ(findAllByClass("QZTipLabel").size(), 1u);
    expectTipsInside(1);
}

TEST_P(PageFitTest, PassPanelWithAndWithoutANextLevel)
{
    runScene(DralGamePage::scene(4, 0));
    advance(0.1f);
    DralGamePage* game = find<DralGamePage>();
    ASSERT_NE(game, nullptr);
    for (bool hasNext : {true, false}) {
        SCOPED_TRACE(hasNext ? "with a next level" : "the category's last level");
        DralPassPage::showWithDelegate(game, hasNext);
        advance(1.5f);  // popped in and settled
        DralPassPage* pass = find<DralPassPage>();
        ASSERT_NE(pass, nullptr);
        ASSERT_EQ(pass->getCompleteLabel() != nullptr, !hasNext);
        std::vector<Node*> drawn;
        collectDrawn(pass, {}, drawn);
        EXPECT_FALSE(drawn.empty());
        for (Node* node : drawn)
            expectInside(node);
        pass->removeFromParent();
    }
}

TEST_P(PageFitTest, DesignModesEditPageAndLevelList)
{
    const std::pair<int, int> widest = widestLevel();
    runScene(engine::Scene::create());
    pushScene(DralEditPage::scene(widest.first, widest.second));
    DralEditPage* edit = find<DralEditPage>();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->getLevel(), nullptr);
    expectDotsOnThePicture(edit);
    expectAllDrawnInside();
    // The sequence box stands above the drawing area, not under it.
    ASSERT_NE(edit->getSeqBox().getSeqEditBox(), nullptr);
    EXPECT_LT(windowBox(edit->getSeqBox().getSeqEditBox()).getMidY(), areaPicture(edit).getMinY());

    runScene(DralListPage::scene());
    advance(0.1f);
    DralListPage* list = find<DralListPage>();
    ASSERT_NE(list, nullptr);
    std::vector<Node*> rows;
    collectDrawn(list->getListView(), {}, rows);
    EXPECT_FALSE(rows.empty());
    for (Node* node : rows)
        expectInside(node, true);
    expectAllDrawnInside({list->getListView()});
}

// Below 640 the page is the 640 one made smaller, by the width: worked out by hand
// from the images (dot 74, area picture 600, pass panel 520, level tile 136).
struct NarrowScreen {
    int width, height;
    float dotSide, pictureLeft, pictureRight, panelWidth, tileSide;
};

const NarrowScreen kNarrowScreens[] = {
    {320, 569, 37, 10, 310, 260, 68},
    {390, 693, 45.09375f, 12.1875f, 377.8125f, 316.875f, 82.875f},
};

class NarrowScreenTest : public HeadlessGame, public ::testing::WithParamInterface<NarrowScreen> {
protected:
    GameConfig config() const override { return GameConfig().withSize(GetParam().width, GetParam().height); }
};

void PrintTo(const NarrowScreen& screen, std::ostream* out)
{
    *out << screen.width << "x" << screen.height;
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowScreenTest, ::testing::ValuesIn(kNarrowScreens),
                         [](const ::testing::TestParamInfo<NarrowScreen>& info) {
                             return std::to_string(info.param.width);
                         });

TEST_P(NarrowScreenTest, TheDesignLayoutShrinksAsAWhole)
{
    const NarrowScreen& e = GetParam();
    runScene(DralGamePage::scene(4, 0));
    advance(1.0f);
    DralGamePage* page = find<DralGamePage>();
    ASSERT_NE(page, nullptr);
    // Dot 0 of hard 1 stands at level (82, 538): the picture's top-left corner.
    const Rect dot = windowBox(findByName("dot:0", page));
    EXPECT_NEAR(dot.size.width, e.dotSide, 1e-3);
    Rect picture;
    for (Node* sprite : findAllByClass("Sprite", page))
        if (sprite->dumpTexture() == "a/game_page/gp_edit_area.png")
            picture = windowBox(sprite);
    EXPECT_NEAR(picture.getMinX(), e.pictureLeft, 1e-3);
    EXPECT_NEAR(picture.getMaxX(), e.pictureRight, 1e-3);
    EXPECT_NEAR(dot.getMinX() - picture.getMinX(), (82 - 20 - 37) * e.dotSide / 74, 1e-3);

    DralPassPage::showWithDelegate(page, true);
    advance(1.5f);
    ASSERT_NE(find<DralPassPage>(), nullptr);
    EXPECT_NEAR(windowBox(find<DralPassPage>()->getBgSprite()).size.width, e.panelWidth, 1e-3);

    runScene(DralLevelPage::scene(4));
    DralLevelPage* levels = find<DralLevelPage>();
    ASSERT_NE(levels, nullptr);
    EXPECT_NEAR(windowBox(levels->getButtons().at(0)->getPicture()).size.width, e.tileSide, 1e-3);
}

}  // namespace
