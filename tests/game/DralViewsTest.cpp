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
#include "game/DralLineLayer.h"
#include "game/DralLineView.h"
#include "support/HeadlessGame.h"

namespace {

// Each TEST_P below runs once per width, so expected values are either written for both widths or
// built from areaScale() and thickness().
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

    // Makes a model in level coordinates. The vector holds pointers, so the address handed to a
    // view stays valid when the vector grows.
    DralDot* dot(int id, float x, float y)
    {
        m_dots.push_back(std::make_unique<DralDot>());
        DralDot* d = m_dots.back().get();
        d->id = id;
        d->position = engine::Vec2(x, y);
        return d;
    }

    // Hands a null view back unattached when creation fails, so callers can assert on it. The null
    // second argument stands for having no editor page.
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
        // Setting the position directly skips the conversion from level to screen. The model still
        // says (0, 0), so a later setPos would move the view away from the chosen point.
        DralDotView* view = dotView(id, 0, 0);
        view->setPosition(x, y);
        return view;
    }

    // Creating the view also attaches it to both dots' line lists; tests need not call addLine.
    // The model is two-way unless its dir is set, and its id is separate from the two dot ids.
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
    // Views work on raw pointers to these models, so entries are added during a test and not taken
    // out.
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
    // The origin row shows the sideways shift alone. In the last row x is 320 × 1.09 + 5.04 =
    // 348.8 + 5.04 = 353.84, while y is 600 × 1.09 = 654 with no shift.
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
    // The dot is in the touched state here, so the grey image really has to be put back. Comparing
    // pointers shows it is the same texture object as at the start.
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
    // Half of the dot's unscaled size of 74. The star is a child in the dot's own coordinates, so
    // the point is the same at both widths.
    EXPECT_EQ(star->getPosition(), engine::Vec2(37, 37));
    EXPECT_EQ(view->getChildren().back(), star) << "drawn above label and delete button";
    // 17 steps are 0.2833 s, which is 75 degrees. The 98 steps reached below give about 432.35, so
    // the rotation counts on past 360 and is not wrapped.
    step(17);  // a quarter turn of 1.36 s at 60 steps a second is 20.4 steps
    EXPECT_NEAR(star->getRotation(), 360 * (17 / 60.0) / 1.36, 0.01);
    step(81);  // a full turn later, bar the rounding of 81.6 steps
    EXPECT_NEAR(star->getRotation(), 360 * (98 / 60.0) / 1.36, 0.01);

    view->stopRipple();
    EXPECT_FALSE(view->hasRipple());
    // The star node must be gone from the children, not just hidden or standing still.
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

    // The list does not refuse duplicates: it becomes l1, l2, l1. Removing l1 then takes the front
    // entry and leaves l2, l1.
    a->addLine(l1);
    a->delLine(l1);
    EXPECT_EQ(a->getLineViews(), (std::vector<DralLineView*>{l2, l1}));
    DralDotView* c = dotView(3, 0, 0);
    // Removing a line that was never attached changes nothing.
    c->delLine(l1);
    EXPECT_TRUE(c->getLineViews().empty());
}

TEST_P(ViewsAtWidth, DeleteWithoutEditorPage)
{
    DralDotView* lone = dotView(1, 10, 10);
    // A dot without lines gets no tip, and with no page to carry out the deletion it stays under
    // its parent.
    lone->del_dot_toggled(nullptr);
    EXPECT_TRUE(logContains(" -- del dot toggled -- "));
    EXPECT_TRUE(findAllByClass("QZTipLabel").empty());
    EXPECT_EQ(lone->getParent(), m_page);

    DralDotView* a = dotView(2, 10, 10);
    DralDotView* b = dotView(3, 100, 10);
    DralLineView* line = lineView(a, b);
    // A dot that still has a line is refused with a tip asking for its lines to be deleted first.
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
float cross(const engine::Vec2& p, const engine::Vec2& q)
{
    return p.x * q.y - p.y * q.x;
}
engine::Vec2 unit(const engine::Vec2& v)
{
    return engine::Vec2(v.x / v.length(), v.y / v.length());
}
}  // namespace

TEST_P(ViewsAtWidth, AOneWayLineCarriesArrowsFromItsFirstDotToItsSecond)
{
    const float a = areaScale();
    // Lines every way round. The room between the dots' visible rims, or 13 × A beyond
    // them where the heads still stand 20.8 × A apart, holds one chevron for about every
    // 91 × A of it, never fewer than two; chevrons closer than 20 × A are drawn smaller,
    // not below 0.6 of their size.
    const struct {
        engine::Vec2 from, to;
        int arrows640, arrows720;
        float tip640, tip720;  // from the chevron's middle to the tip of its image
        float off640, off720;  // how far the room starts from each dot's centre
    } cases[] = {
        {{100, 100}, {500, 100}, 4, 3, 18, 19.62f, 39, 42.51f},      // rightwards, 400 long
        {{500, 400}, {100, 100}, 5, 4, 18, 19.62f, 39, 42.51f},      // down to the left, 500 long
        {{300, 500}, {300, 380}, 2, 2, 18, 19.62f, 39, 28.34f},      // short and down: two even so
        {{200, 200}, {280, 200}, 2, 2, 12.6f, 11.772f, 26, 28.34f},  // 80 long: 14 (or 11.66) apart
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
        const int arrows = GetParam() == 640 ? c.arrows640 : c.arrows720;
        ASSERT_EQ(view->getArrows().size(), size_t(arrows));
        std::vector<float> along;
        for (engine::Sprite* arrow : view->getArrows()) {
            EXPECT_EQ(arrow->dumpTexture(), "a/game_page/gp_line_arrow.png");
            // The image points along its own x axis; on screen that must be the line's way.
            const engine::Vec2 centre = arrow->toWorld(engine::Vec2(18, 18));
            const engine::Vec2 tip = arrow->toWorld(engine::Vec2(36, 18));
            EXPECT_NEAR(dotProduct(unit(tip - centre), way), 1.0f, 1e-4);
            EXPECT_NEAR((tip - centre).length(), GetParam() == 640 ? c.tip640 : c.tip720, 1e-3);
            // On the line, off the dots.
            EXPECT_NEAR(std::fabs(cross(centre - c.from, way)), 0, 1e-3);
            along.push_back(dotProduct(centre - c.from, way));
            EXPECT_GE(along.back(), 26 * a - 1e-3);
            EXPECT_LE(along.back(), (c.to - c.from).length() - 26 * a + 1e-3);
        }
        // In order from the first dot, equal gaps between them and half a gap to each end
        // of the room.
        const float gap = along[1] - along[0];
        const float off = GetParam() == 640 ? c.off640 : c.off720;
        EXPECT_GT(gap, 0);
        for (size_t i = 1; i < along.size(); ++i)
            EXPECT_NEAR(along[i] - along[i - 1], gap, 1e-3);
        EXPECT_NEAR(along.front() - off, gap / 2, 1e-3);
        EXPECT_NEAR((c.to - c.from).length() - off - along.back(), gap / 2, 1e-3);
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

// A page's line layer: the arrowheads of a line crossed by another keep a dot's radius
// from the crossing, are drawn above the bar that crosses near them (added later, so
// drawn later), fade with their line, and move when the crossing moves.
TEST_P(ViewsAtWidth, ArrowheadsInALineLayerKeepOffCrossingsAndLieAboveThem)
{
    const float a = areaScale();
    DralLineLayer* layer = DralLineLayer::create();
    m_page->addChild(layer);
    DralDotView* d1 = dotViewAtScreen(1, 100, 300);
    DralDotView* d2 = dotViewAtScreen(2, 500, 300);
    DralDotView* d3 = dotViewAtScreen(3, 60, 280);
    DralDotView* d4 = dotViewAtScreen(4, 540, 320);
    m_lines.push_back(std::make_unique<DralLine>(1, 2));
    m_lines.back()->dir = true;
    DralLineView* oneWay = DralLineView::create(d1, d2, nullptr, m_lines.back().get());
    m_lines.push_back(std::make_unique<DralLine>(3, 4));
    // Crosses the one-way line at (300, 300) at a shallow slope of 1 in 12: near the
    // crossing its bar covers the other's.
    DralLineView* shallow = DralLineView::create(d3, d4, nullptr, m_lines.back().get());
    ASSERT_NE(oneWay, nullptr);
    ASSERT_NE(shallow, nullptr);
    layer->addChild(oneWay);
    layer->addChild(shallow);
    EXPECT_TRUE(shallow->getArrows().empty());

    // 270 units of clear room at 640 (39 off the dots, 26 off the crossing) hold three
    // heads; at 720, 258.3 hold three too.
    const std::vector<float> at640 = {184, 274, 416}, at720 = {185.56f, 271.66f, 414.44f};
    const std::vector<float>& expected = GetParam() == 640 ? at640 : at720;
    ASSERT_EQ(oneWay->getArrows().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        engine::Sprite* arrow = oneWay->getArrows()[i];
        const engine::Vec2 centre = arrow->toWorld(engine::Vec2(18, 18));
        EXPECT_NEAR(centre.x, expected[i], 1e-2) << "head " << i;
        EXPECT_NEAR(centre.y, 300, 1e-3) << "head " << i;
        EXPECT_GE(std::fabs(centre.x - 300), 26 * a - 1e-3) << "head " << i << " off the crossing";
    }
    // The middle head is where the shallow bar lies over the one-way line (2.2 units off
    // its axis): the white of the chevron's point shows, not the grey bar drawn later.
    const engine::Vec2 point = oneWay->getArrows()[1]->toWorld(engine::Vec2(21, 18));
    const engine::Rgba seen = pixelAt(int(std::lround(point.x)), height() - int(std::lround(point.y)));
    EXPECT_GT(int(seen.r), 235);
    EXPECT_GT(int(seen.g), 235);
    EXPECT_GT(int(seen.b), 235);
    // Hidden with their line while it is faded out.
    oneWay->setOpacity(0);
    const engine::Rgba faded = pixelAt(int(std::lround(point.x)), height() - int(std::lround(point.y)));
    EXPECT_LT(int(faded.g), 235) << "the grey bar, without the chevron";
    oneWay->setOpacity(255);

    // The crossing line's dot dragged off (as in the editor): the heads spread over the
    // whole line again, as on a line of its own.
    d4->setPosition(60, 380);
    shallow->updateView();
    ASSERT_EQ(oneWay->getArrows().size(), size_t(GetParam() == 640 ? 4 : 3));
    EXPECT_NEAR(oneWay->getArrows()[0]->toWorld(engine::Vec2(18, 18)).x, GetParam() == 640 ? 179.25f : 195.007f, 1e-2);

    // A line taken out of the layer leaves the others' heads as if it had never been.
    d4->setPosition(540, 320);
    shallow->updateView();
    ASSERT_EQ(oneWay->getArrows().size(), expected.size());
    shallow->removeFromParent();
    EXPECT_NEAR(oneWay->getArrows()[1]->toWorld(engine::Vec2(18, 18)).x, GetParam() == 640 ? 259.75f : 300.0f, 1e-2);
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
    // Both arguments have to match the two ends, so naming one end twice is not enough.
    EXPECT_FALSE(line->dotExistAtLine(a, a));
    EXPECT_FALSE(line->dotExistAtLine(a, c));
    EXPECT_EQ(line->getDotIDList(), (std::vector<int>{4, 9}));
    // A line from a dot to itself can be created, and here the same dot twice does match.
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
