// Lines traced twice on the game page, played through injected touches: drawn doubled
// with a "2" badge until the first pass, then an ordinary grey line, then lit; undo
// and restart take the passes back; the hint and the dead-end tip count the passes;
// the first level with such lines says what they mean, once; the answer holds the
// line's two dots twice.
#include <json/json.h>

#include <string>
#include <vector>

#include "GameLevels.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Theatre.h"
#include "engine/Sprite.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "game/DralLineView.h"
#include "support/HeadlessGame.h"

using gamelevels::Level;

namespace {

const char* const kGray = "a/game_page/gp_line_gray.png";
const char* const kRose = "a/game_page/gp_line_roseo.png";
const char* const kTwice = "a/game_page/gp_line_twice.png";

// A claw: dot 1 in the middle, legs to 2, 3 and 4, the leg to 4 traced twice; every
// stroke runs between the outer legs 2 and 3, out to 4 and back on the way. Then the
// same with the twice leg one-way as well, 1 -> 4: no stroke at all.
const std::vector<Level> kLevels = {
    {201,
     1,
     1,
     {{1, 320, 300}, {2, 120, 300}, {3, 520, 300}, {4, 320, 500}},
     {{1, 1, 2}, {2, 1, 3}, {3, 1, 4, false, true}}},
    {202,
     1,
     2,
     {{1, 320, 300}, {2, 120, 300}, {3, 520, 300}, {4, 320, 500}},
     {{1, 1, 2}, {2, 1, 3}, {3, 1, 4, true, true}}},
};

// What the twice line shows: its bar's image and whether its badge is up.
struct Look {
    std::string image;
    bool badge;
    bool operator==(const Look& o) const { return image == o.image && badge == o.badge; }
};

std::ostream& operator<<(std::ostream& out, const Look& look)
{
    return out << look.image << (look.badge ? " with its badge" : " without badge");
}

class TwiceLineTest : public HeadlessGame, public ::testing::WithParamInterface<const char*> {
protected:
    GameConfig config() const override
    {
        GameConfig c;
        c.database = "none";
        c.loadLevels = true;
        return c.withLang(GetParam());
    }
    void SetUp() override
    {
        HeadlessGame::SetUp();
        useDatabase(makeDatabase(gamelevels::databaseSql({{1, "classic", 2}}, kLevels)));
        runScene(engine::Scene::create());
        open(0);
    }
    void open(int index)
    {
        pushScene(DralGamePage::scene(1, index));
        advance(1.0f);
    }
    bool zh() const { return std::string(GetParam()) == "zh"; }

    DralGamePage* page() const { return find<DralGamePage>(); }
    DralDotView* dot(int id) const { return page()->getDotViews().at(id); }
    DralLineView* line(int id) const { return page()->getLineViews().at(id); }
    engine::Vec2 at(int id) const { return windowPosition(dot(id)); }
    // Down on the first dot, straight on to each next one in small moves, up.
    void trace(const std::vector<int>& dots)
    {
        touchDown(at(dots.front()).x, at(dots.front()).y);
        for (size_t i = 1; i < dots.size(); ++i) {
            const engine::Vec2 a = at(dots[i - 1]), b = at(dots[i]);
            for (int s = 1; s <= 8; ++s)
                touchMove(a.x + (b.x - a.x) * float(s) / 8, a.y + (b.y - a.y) * float(s) / 8);
        }
        touchUp(at(dots.back()).x, at(dots.back()).y);
    }
    void restart()
    {
        for (engine::Node* item : findAllByClass("ImageItem")) {
            if (item->dumpTexture() == "a/game_page/gp_btn_restart.png") {
                tapNode(item);
                return;
            }
        }
        ADD_FAILURE() << "no restart button";
    }
    std::vector<int> stroke() const
    {
        std::vector<int> ids;
        for (DralDotView* d : page()->getTouchedDots())
            ids.push_back(d->getDotID());
        return ids;
    }
    std::vector<std::string> tips() const
    {
        std::vector<std::string> texts;
        for (engine::Node* n : findAllByClass("QZTipLabel"))
            texts.push_back(n->dumpText());
        return texts;
    }
    std::string twiceTip() const { return zh() ? "标着 2 的双线要画两遍" : "Double lines marked 2: trace them twice"; }
    Look twiceLook() const
    {
        DralLineView* l = line(3);
        return {l->dumpTexture(), l->getTwiceMark() && l->getTwiceMark()->isVisible()};
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, TwiceLineTest, ::testing::Values("zh", "en"));

TEST_P(TwiceLineTest, DoubledUntilTheFirstPassGreyUntilTheSecondThenLit)
{
    ASSERT_NE(line(3)->getTwiceMark(), nullptr);
    EXPECT_EQ(line(1)->getTwiceMark(), nullptr) << "a line traced once has no badge";
    EXPECT_EQ(line(1)->dumpTexture(), kGray);
    EXPECT_EQ(twiceLook(), (Look{kTwice, true}));

    trace({2, 1, 4});
    EXPECT_EQ(twiceLook(), (Look{kGray, false})) << "one pass: an ordinary untraced line";
    EXPECT_EQ(line(1)->dumpTexture(), kRose);
    trace({4, 1});  // straight back along it: its second pass
    EXPECT_EQ(stroke(), (std::vector<int>{2, 1, 4, 1}));
    EXPECT_EQ(twiceLook(), (Look{kRose, false}));
    EXPECT_EQ(line(3)->getLineState(), kDralLineStateTouched);
    trace({1, 4});
    EXPECT_EQ(stroke(), (std::vector<int>{2, 1, 4, 1})) << "no third pass";

    // Undo takes one pass back at a time.
    tapNode(page()->getUndoButton());
    EXPECT_EQ(twiceLook(), (Look{kGray, false}));
    tapNode(page()->getUndoButton());
    EXPECT_EQ(twiceLook(), (Look{kTwice, true}));
    trace({1, 4, 1});
    EXPECT_EQ(twiceLook(), (Look{kRose, false}));
    restart();
    EXPECT_EQ(twiceLook(), (Look{kTwice, true})) << "restart draws it doubled again";
    EXPECT_TRUE(stroke().empty());

    // The whole stroke passes, and the answer walks the twice line both ways.
    trace({2, 1, 4, 1, 3});
    advance(1.0f);
    EXPECT_EQ(findAllByClass("DralPassPage").size(), 1u);
    Json::Value answer;
    Json::Reader().parse(gamelevels::queryValue(databasePath(), "select answer from drallevel where level_id = 201"),
                         answer);
    ASSERT_TRUE(answer.isArray());
    std::vector<int> ids;
    for (const Json::Value& entry : answer)
        ids.push_back(entry["id"].asInt());
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 4, 1, 3}));
}

TEST_P(TwiceLineTest, TheHintAndTheDeadEndCountThePasses)
{
    trace({2, 1, 4});
    tapNode(page()->getHintButton());
    advance(0.1f);
    EXPECT_EQ(line(3)->getLineState(), kDralLineStateTouched) << "back along the line traced once";
    advance(3.0f);
    EXPECT_EQ(twiceLook(), (Look{kGray, false})) << "after blinking it shows its one pass again";

    restart();
    advance(3.0f);
    trace({2, 1, 3});  // the twice leg stranded
    const std::string undoOne = zh() ? "撤销 1 步" : "undo 1 step";
    EXPECT_EQ(tips(), (std::vector<std::string>{(zh() ? "此路不通：" : "Dead end: ") + undoOne}));
    EXPECT_EQ(twiceLook(), (Look{kTwice, true}));
}

TEST_P(TwiceLineTest, TheFirstLevelWithTwiceLinesSaysWhatTheyMeanOnce)
{
    EXPECT_EQ(tips(), (std::vector<std::string>{twiceTip()}));
    advance(3.0f);
    engine::Theatre::shared()->popScene();
    advance(0.5f);
    open(0);
    EXPECT_TRUE(tips().empty()) << "said once";

    // A twice arrow is both times along its arrow: back along it is refused.
    engine::Theatre::shared()->popScene();
    advance(0.5f);
    open(1);
    advance(3.0f);
    trace({1, 4, 1});
    EXPECT_EQ(stroke(), (std::vector<int>{1, 4}));
    EXPECT_EQ(twiceLook(), (Look{kGray, false}));
    EXPECT_FALSE(line(3)->getArrows().empty());
}

}  // namespace
