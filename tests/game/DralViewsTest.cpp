// Dot, line and rubber-band views on their own: placement on the two usual widths,
// state images, the star, line bookkeeping and what happens when images are missing.
#include <cmath>
#include <string>
#include <vector>

#include "data/DralDot.h"
#include "data/DralLine.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "engine/platform/FileAccess.h"
#include "game/DralCurLineView.h"
#include "game/DralDotView.h"
#include "game/DralLineView.h"
#include "support/HeadlessGame.h"

namespace {

class ViewsAtWidth : public HeadlessGame, public ::testing::WithParamInterface<int> {
protected:
    GameConfig config() const override { return GameConfig::engineOnly().atWidth(GetParam()); }

    void SetUp() override
    {
        HeadlessGame::SetUp();
        runScene(engine::Scene::create());
        m_page = engine::Layer::create();
        runningScene()->addChild(m_page);
    }

    // The damped area scale of the two widths, by hand: (720 / 640 − 1) × 0.72 + 1.
    float areaScale() const { return GetParam() == 640 ? 1.0f : 1.09f; }
    // A line's thickness: 22 × ((A − 1) × 0.8 + 1).
    float thickness() const { return GetParam() == 640 ? 22.0f : 23.584f; }

    DralDot* dot(int id, float x, float y)
    {
        m_dots.push_back(std::make_unique<DralDot>());
        DralDot* d = m_dots.back().get();
        d->id = id;
        d->position = engine::Vec2(x, y);
        return d;
    }

    DralDotView* dotView(int id, float x, float y)
    {
        DralDotView* view = DralDotView::create(dot(id, x, y), nullptr);
        if (view)
            m_page->addChild(view);
        return view;
    }

    // A dot view whose screen position is (x, y) whatever the width.
    DralDotView* dotViewAtScreen(int id, float x, float y)
    {
        DralDotView* view = dotView(id, 0, 0);
        view->setPosition(x, y);
        return view;
    }

    DralLineView* lineView(DralDotView* a, DralDotView* b, int id = 1)
    {
        m_lines.push_back(std::make_unique<DralLine>(a->getDotID(), b->getDotID()));
        m_lines.back()->id = id;
        DralLineView* view = DralLineView::create(a, b, nullptr, m_lines.back().get());
        if (view)
            m_page->addChild(view);
        return view;
    }

    static std::string texturePath(const engine::Node* node) { return node->dumpTexture(); }

    engine::TextLabel* posLabel(DralDotView* view)
    {
        for (engine::Node* child : view->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                return label;
        }
        return nullptr;
    }

    engine::Layer* m_page = nullptr;
    std::vector<std::unique_ptr<DralDot>> m_dots;
    std::vector<std::unique_ptr<DralLine>> m_lines;
};

INSTANTIATE_TEST_SUITE_P(Widths, ViewsAtWidth, ::testing::Values(640, 720));

TEST_P(ViewsAtWidth, DotIsPlacedAndScaledByTheAreaScale)
{
    // At 720 a level point p goes to (p.x × 1.09 + 5.04, p.y × 1.09): the shift is
    // (1.125 − 1.09) × 720 × 0.2. At 640 it stays where it is.
    struct Case {
        engine::Vec2 level, at640, at720;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}, {114.04f, 109}},
        {{0, 0}, {0, 0}, {5.04f, 0}},
        {{320, 600}, {320, 600}, {353.84f, 654}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level.x) + "," + std::to_string(c.level.y));
        DralDotView* view = dotView(2, c.level.x, c.level.y);
        ASSERT_NE(view, nullptr);
        const engine::Vec2 at = GetParam() == 640 ? c.at640 : c.at720;
        EXPECT_NEAR(view->getPositionX(), at.x, 1e-3);
        EXPECT_NEAR(view->getPositionY(), at.y, 1e-3);
        EXPECT_FLOAT_EQ(view->getScale(), areaScale());
        EXPECT_FLOAT_EQ(view->getDotSize().width, GetParam() == 640 ? 74.0f : 80.66f) << "74 × A";
        EXPECT_EQ(view->getName(), "dot:2");
    }
}

TEST_P(ViewsAtWidth, SetPosWritesTheModelAndTheTruncatedLabel)
{
    DralDotView* view = dotView(7, 10, 10);
    engine::TextLabel* label = posLabel(view);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());

    view->setPos(engine::Vec2(100.7f, 50.2f));
    EXPECT_EQ(label->getText(), "100,50");
    EXPECT_EQ(view->getDot()->position, engine::Vec2(100.7f, 50.2f));
    view->setPos(engine::Vec2(-3.7f, 12.9f));
    EXPECT_EQ(label->getText(), "-3,12");
    view->showPos(true);
    EXPECT_TRUE(label->isVisible());
}

TEST_P(ViewsAtWidth, DotStateSwapsTheImageOnlyOnChange)
{
    DralDotView* view = dotView(1, 50, 50);
    engine::Texture* grey = view->getTexture();
    EXPECT_EQ(texturePath(view), "a/game_page/gp_dot_gray.png");

    view->setDotState(kDralDotStateNormal);
    EXPECT_EQ(view->getTexture(), grey);
    view->setDotState(kDralDotStateTouched);
    EXPECT_EQ(texturePath(view), "a/game_page/gp_dot_roseo.png");
    EXPECT_FLOAT_EQ(view->getScale(), areaScale()) << "the swap keeps the scale";
    view->setDotState(static_cast<DralDotState>(2));
    EXPECT_EQ(view->getTexture(), grey) << "any state but 1 is grey";
}

TEST_P(ViewsAtWidth, StarSpinsOnTheDotCentreUntilStopped)
{
    DralDotView* view = dotView(1, 50, 50);
    view->stopRipple();  // nothing to stop
    view->startRipple();
    ASSERT_TRUE(view->hasRipple());
    engine::Node* star = nullptr;
    for (engine::Node* child : view->getChildren()) {
        if (texturePath(child) == "a/game_page/gp_dot_star.png")
            star = child;
    }
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPosition(), engine::Vec2(37, 37));
    EXPECT_EQ(view->getChildren().back(), star) << "drawn above label and delete button";
    step(17);  // a quarter turn of 1.36 s at 60 steps a second is 20.4 steps
    EXPECT_NEAR(star->getRotation(), 360 * (17 / 60.0) / 1.36, 0.01);
    step(81);  // a full turn later, bar the rounding of 81.6 steps
    EXPECT_NEAR(star->getRotation(), 360 * (98 / 60.0) / 1.36, 0.01);

    view->stopRipple();
    EXPECT_FALSE(view->hasRipple());
    for (engine::Node* child : view->getChildren())
        EXPECT_NE(texturePath(child), "a/game_page/gp_dot_star.png");
}

TEST_P(ViewsAtWidth, LineListKeepsAttachOrderAndRemovesFirstMatchOnly)
{
    DralDotView* a = dotView(1, 10, 10);
    DralDotView* b = dotView(2, 200, 10);
    DralLineView* l1 = lineView(a, b, 1);
    DralLineView* l2 = lineView(a, b, 2);
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(a->getLineViews(), (std::vector<DralLineView*>{l1, l2}));

    a->addLine(l1);
    a->delLine(l1);
    EXPECT_EQ(a->getLineViews(), (std::vector<DralLineView*>{l2, l1}));
    DralDotView* c = dotView(3, 0, 0);
    c->delLine(l1);
    EXPECT_TRUE(c->getLineViews().empty());
}

TEST_P(ViewsAtWidth, DeleteWithoutEditorPage)
{
    DralDotView* lone = dotView(1, 10, 10);
    lone->del_dot_toggled(nullptr);
    EXPECT_TRUE(logContains(" -- del dot toggled -- "));
    EXPECT_TRUE(findAllByClass("QZTipLabel").empty());
    EXPECT_EQ(lone->getParent(), m_page);

    DralDotView* a = dotView(2, 10, 10);
    DralDotView* b = dotView(3, 100, 10);
    DralLineView* line = lineView(a, b);
    a->del_dot_toggled(nullptr);
    ASSERT_EQ(findAllByClass("QZTipLabel").size(), 1u);
    EXPECT_EQ(findByClass("QZTipLabel")->dumpText(), "请先删除所有与圆点关联的线");

    line->del_line_toggled(nullptr);
    EXPECT_TRUE(logContains("del line toggled"));
    EXPECT_EQ(a->getLineViews().size(), 1u) << "with no page the line stays attached";
    EXPECT_EQ(line->getParent(), m_page);
}

TEST_P(ViewsAtWidth, LineIsLaidBetweenItsDots)
{
    struct Case {
        engine::Vec2 p0, p1;
        float width, rotation;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {3, 4}, 5, 126.8699f},
        {{0, 0}, {99.9f, 0}, 99, -180},
        {{50, 50}, {50, 50}, 0, 0},
        {{10, 300}, {10, 100}, 200, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p1.x) + "," + std::to_string(c.p1.y));
        DralDotView* a = dotViewAtScreen(1, c.p0.x, c.p0.y);
        DralDotView* b = dotViewAtScreen(2, c.p1.x, c.p1.y);
        DralLineView* line = lineView(a, b);
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->getSize().width, c.width);
        EXPECT_NEAR(line->getSize().height, thickness(), 1e-4);
        EXPECT_NEAR(line->getRotation(), c.rotation, 1e-3);
        EXPECT_EQ(line->getPosition(), (c.p0 + c.p1) * 0.5f);
        EXPECT_EQ(line->getName(), "line:1");
    }
}

TEST_P(ViewsAtWidth, MovingADotReLaysItsLines)
{
    DralDotView* a = dotView(1, 0, 0);
    DralDotView* b = dotView(2, 100, 0);
    DralLineView* line = lineView(a, b);
    b->setPos(engine::Vec2(0, 100));
    EXPECT_NEAR(line->getSize().width, GetParam() == 640 ? 100 : 109, 1e-3) << "100 × A, whole pixels";
    EXPECT_NEAR(line->getRotation(), 90, 1e-3);
}

namespace {
float dotProduct(const engine::Vec2& p, const engine::Vec2& q)
{
    return p.x * q.x + p.y * q.y;
}
engine::Vec2 unit(const engine::Vec2& v)
{
    return engine::Vec2(v.x / v.length(), v.y / v.length());
}
}  // namespace

TEST_P(ViewsAtWidth, AOneWayLineCarriesArrowsFromItsFirstDotToItsSecond)
{
    const float a = areaScale();
    // Lines every way round, with the room between the dots' visible rims (the length
    // less 2 × 26 × A) worth one arrow per 96 × A, at least one.
    const struct {
        engine::Vec2 from, to;
        int arrows;
    } cases[] = {
        {{100, 100}, {500, 100}, 3},  // rightwards: 400 − 52A of room
        {{500, 400}, {100, 100}, 4},  // down to the left, 500 long
        {{300, 500}, {300, 380}, 1},  // short and straight down: one even so
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y));
        DralDotView* first = dotViewAtScreen(1, c.from.x, c.from.y);
        DralDotView* second = dotViewAtScreen(2, c.to.x, c.to.y);
        m_lines.push_back(std::make_unique<DralLine>(1, 2));
        m_lines.back()->dir = true;
        DralLineView* view = DralLineView::create(first, second, nullptr, m_lines.back().get());
        ASSERT_NE(view, nullptr);
        m_page->addChild(view);
        const engine::Vec2 way = unit(c.to - c.from);
        ASSERT_EQ(view->getArrows().size(), size_t(c.arrows));
        float last = -1;
        for (engine::Sprite* arrow : view->getArrows()) {
            EXPECT_EQ(arrow->dumpTexture(), "a/game_page/gp_line_arrow.png");
            // The image points along its own x axis; on screen that must be the line's way.
            const engine::Vec2 centre = arrow->toWorld(engine::Vec2(18, 18));
            const engine::Vec2 tip = arrow->toWorld(engine::Vec2(36, 18));
            EXPECT_NEAR(dotProduct(unit(tip - centre), way), 1.0f, 1e-4);
            EXPECT_NEAR((tip - centre).length(), 18 * a, 1e-3);
            // Evenly along the line, first to second, off the dots.
            const float along = dotProduct(centre - c.from, way);
            EXPECT_GT(along, last);
            EXPECT_GT(along, 26 * a);
            EXPECT_LT(along, (c.to - c.from).length() - 26 * a);
            last = along;
        }
        // Made two-way (the editor's toggle) and re-laid: the arrows go.
        m_lines.back()->dir = false;
        view->updateView();
        EXPECT_TRUE(view->getArrows().empty());
        view->removeFromParent();
        first->removeFromParent();
        second->removeFromParent();
    }
    // A two-way line has none.
    EXPECT_TRUE(lineView(dotViewAtScreen(3, 100, 100), dotViewAtScreen(4, 500, 100))->getArrows().empty());
}

TEST_P(ViewsAtWidth, LineStateSwapsImageAndKeepsItsSize)
{
    DralDotView* a = dotViewAtScreen(1, 0, 0);
    DralDotView* b = dotViewAtScreen(2, 120, 0);
    DralLineView* line = lineView(a, b);
    const engine::Size laid = line->getSize();
    line->setLineState(kDralLineStateTouched);
    EXPECT_EQ(texturePath(line), "a/game_page/gp_line_roseo.png");
    EXPECT_EQ(line->getSize(), laid);
    line->setLineState(kDralLineStateTouched);
    line->setLineState(kDralLineStateNormal);
    EXPECT_EQ(texturePath(line), "a/game_page/gp_line_gray.png");
    EXPECT_EQ(line->getSize(), laid);
}

TEST_P(ViewsAtWidth, LineKnowsItsDotsInEitherDirection)
{
    DralDotView* a = dotView(4, 0, 0);
    DralDotView* b = dotView(9, 10, 0);
    DralDotView* c = dotView(5, 20, 0);
    DralLineView* line = lineView(a, b);
    EXPECT_TRUE(line->dotExistAtLine(a, b));
    EXPECT_TRUE(line->dotExistAtLine(b, a));
    EXPECT_FALSE(line->dotExistAtLine(a, a));
    EXPECT_FALSE(line->dotExistAtLine(a, c));
    EXPECT_EQ(line->getDotIDList(), (std::vector<int>{4, 9}));
    DralLineView* loop = lineView(c, c);
    EXPECT_TRUE(loop->dotExistAtLine(c, c));
}

TEST_P(ViewsAtWidth, RubberBandIsThickerByTheWidthScale)
{
    DralCurLineView* band = DralCurLineView::create();
    ASSERT_NE(band, nullptr);
    m_page->addChild(band);
    band->updateView(engine::Vec2(0, 0), engine::Vec2(3, 4));
    EXPECT_FLOAT_EQ(band->getSize().width, 5);
    EXPECT_NEAR(band->getSize().height, 22 * GetParam() / 640.0f, 1e-4);
    EXPECT_NEAR(band->getRotation(), 126.8699, 1e-3);
    EXPECT_EQ(band->getPosition(), engine::Vec2(1.5f, 2));
    // Its own pale image, never the traced line's, so a band left behind by a lifted
    // finger does not pass for a traced line.
    EXPECT_EQ(texturePath(band), "a/game_page/gp_line_band.png");
}

TEST_P(ViewsAtWidth, MissingImagesGiveNoViewAndNoDanglingLine)
{
    DralDotView* a = dotView(1, 0, 0);
    DralDotView* b = dotView(2, 50, 0);
    engine::FileAccess* files = engine::FileAccess::shared();
    const std::vector<std::string> saved = files->getSearchFolders();
    files->setSearchFolders({dataDir()});
    theatre()->getTextureStore()->removeAllTextures();

    EXPECT_EQ(DralDotView::create(dot(3, 0, 0), nullptr), nullptr);
    EXPECT_EQ(lineView(a, b), nullptr);
    EXPECT_TRUE(a->getLineViews().empty());
    EXPECT_TRUE(b->getLineViews().empty());
    EXPECT_EQ(DralCurLineView::create(), nullptr);
    EXPECT_TRUE(logContains("dot view: cannot load a/game_page/gp_dot_gray.png"));
    EXPECT_TRUE(logContains("line view: cannot load a/game_page/gp_line_gray.png"));

    a->setDotState(kDralDotStateTouched);
    EXPECT_EQ(a->getDotState(), kDralDotStateTouched);
    EXPECT_EQ(texturePath(a), "a/game_page/gp_dot_gray.png") << "keeps its image";
    files->setSearchFolders(saved);
}

}  // namespace
