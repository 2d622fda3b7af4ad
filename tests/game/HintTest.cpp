// Hints and dead ends on the game page, played through injected touches: what pulses
// for no stroke, for a stroke that can be finished and for one that cannot, the tip
// with the steps to undo, and the dead end said only once the stroke is stuck.
#include <string>
#include <vector>

#include "GameLevels.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/Theatre.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "game/DralLineView.h"
#include "support/HeadlessGame.h"

using gamelevels::Level;

namespace {

// A triangle 1-2-3 with a tail 3-4: every solution starts at dot 3 or dot 4. Then the
// triangle alone with its line 2 -> 3 one-way: a ring that goes round one way only.
const std::vector<Level> kLevels = {
    {101,
     1,
     1,
     {{1, 100, 300}, {2, 500, 300}, {3, 300, 500}, {4, 300, 640}},
     {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {4, 3, 4}}},
    {102, 1, 2, {{1, 100, 300}, {2, 500, 300}, {3, 300, 500}}, {{1, 1, 2}, {2, 2, 3, true}, {3, 3, 1}}},
};

class HintTest : public HeadlessGame, public ::testing::WithParamInterface<const char*> {
protected:
    // No database is named here: SetUp puts in one built from kLevels, so the page shows just
    // those two figures.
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
        // The database has to be in place before DralGamePage::scene(1, 0) asks for its level.
        useDatabase(makeDatabase(gamelevels::databaseSql({{1, "classic", 1}}, kLevels)));
        // An empty scene lies under the page, so that the tests that pop the page still have a
        // scene to return to.
        runScene(engine::Scene::create());
        pushScene(DralGamePage::scene(1, 0));
        advance(1.0f);
    }
    bool zh() const { return std::string(GetParam()) == "zh"; }

    DralGamePage* page() const { return find<DralGamePage>(); }
    DralDotView* dot(int id) const { return page()->getDotViews().at(id); }
    DralLineView* line(int id) const { return page()->getLineViews().at(id); }
    engine::Vec2 at(int id) const { return windowPosition(dot(id)); }
    void trace(const std::vector<int>& dots)
    {
        touchDown(at(dots.front()).x, at(dots.front()).y);
        for (size_t i = 1; i < dots.size(); ++i)
            touchMove(at(dots[i]).x, at(dots[i]).y);
        touchUp(at(dots.back()).x, at(dots.back()).y);
    }
    std::vector<int> stroke() const
    {
        std::vector<int> ids;
        for (DralDotView* d : page()->getTouchedDots())
            ids.push_back(d->getDotID());
        return ids;
    }
    void hint() { tapNode(page()->getHintButton()); }
    // Texts of the tips now on screen.
    std::vector<std::string> tips() const
    {
        std::vector<std::string> texts;
        for (engine::Node* n : findAllByClass("QZTipLabel"))
            texts.push_back(n->dumpText());
        return texts;
    }
    std::string undoTip(int steps) const
    {
        if (zh())
            return "撤销 " + std::to_string(steps) + " 步";
        return "undo " + std::to_string(steps) + (steps == 1 ? " step" : " steps");
    }
    std::string deadEndTip(int steps) const { return (zh() ? "此路不通：" : "Dead end: ") + undoTip(steps); }
    std::string cannotFinishTip(int steps) const
    {
        return (zh() ? "这样画不完了：" : "No finish from here: ") + undoTip(steps);
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, HintTest, ::testing::Values("zh", "en"));

// Dots 1 and 2 have two lines each, dot 3 has three and dot 4 has one, so a stroke over all four
// lines must run between 3 and 4. The hint is expected to pick 3.
TEST_P(HintTest, WithNoStrokeADotWhereASolutionStartsPulses)
{
    const float scale = dot(3)->getScale();
    EXPECT_FALSE(page()->isHintUsed());
    hint();
    advance(0.25f);
    EXPECT_GT(dot(3)->getScale(), scale * 1.2f) << "dot 3 pulses";
    EXPECT_FLOAT_EQ(dot(1)->getScale(), scale) << "an even dot cannot start a solution";
    EXPECT_TRUE(stroke().empty()) << "a hint does not touch the stroke";
    EXPECT_TRUE(page()->isHintUsed());
    advance(2.0f);
    EXPECT_FLOAT_EQ(dot(3)->getScale(), scale) << "about two seconds, then it stands still";
    EXPECT_TRUE(tips().empty());
}

TEST_P(HintTest, AStrokeThatCanBeFinishedShowsItsNextLine)
{
    trace({4, 3});
    ASSERT_EQ(stroke(), (std::vector<int>{4, 3}));
    const float scale = dot(1)->getScale();
    hint();
    advance(0.1f);
    EXPECT_EQ(line(3)->getLineState(), kDralLineStateTouched) << "the next line of the solver's finish blinks";
    EXPECT_EQ(line(2)->getLineState(), kDralLineStateNormal);
    advance(0.15f);
    EXPECT_GT(dot(1)->getScale(), scale * 1.2f) << "and the dot it leads to pulses";
    // At 0.35 s the line is dark again, and the stroke still holds one line: the blink changes how
    // the line looks, not what has been traced.
    advance(0.1f);
    EXPECT_EQ(line(3)->getLineState(), kDralLineStateNormal);
    EXPECT_EQ(page()->getAddedLines().size(), 1u);
    trace({3, 1});  // taken while it blinks: it stays lit
    // Outlasts the hint, whose end must not set the line back to normal now that it is traced.
    advance(2.5f);
    EXPECT_EQ(line(3)->getLineState(), kDralLineStateTouched);
    EXPECT_EQ(stroke(), (std::vector<int>{4, 3, 1}));
    EXPECT_TRUE(tips().empty()) << "no dead end on the way";
}

TEST_P(HintTest, ADeadEndIsSaidAtTheStepThatGetsStuckAndTheHintCountsTheStepsBack)
{
    trace({3, 4});  // the tail first strands the triangle, and at its end no line is left
    EXPECT_EQ(tips(), (std::vector<std::string>{deadEndTip(1)})) << "said at once";
    engine::MenuItem* undo = page()->getUndoButton();
    const float undoScale = undo->getScale();
    const engine::Vec2 home = dot(4)->getPosition();
    advance(0.06f);
    EXPECT_NE(dot(4)->getPositionX(), home.x) << "the stroke's end shakes";
    EXPECT_GT(undo->getScale(), undoScale) << "the undo button pulses";
    advance(3.0f);
    EXPECT_EQ(dot(4)->getPosition(), home);
    EXPECT_TRUE(tips().empty());
    EXPECT_FALSE(page()->isHintUsed()) << "a dead end said is no hint asked for";

    hint();
    EXPECT_EQ(tips(), (std::vector<std::string>{cannotFinishTip(1)}));
    EXPECT_EQ(stroke(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(page()->isHintUsed());
}

// A stroke that can no longer be finished says nothing until it is stuck: the player
// finds out for himself, or asks for a hint, which says so.
TEST_P(HintTest, AWrongStartSaysNothingUntilTheStrokeIsStuck)
{
    trace({1});  // an even dot: no solution starts here
    EXPECT_TRUE(tips().empty()) << "touching a dot that cannot start a solution says nothing by itself";
    trace({1, 2, 3});
    EXPECT_TRUE(tips().empty()) << "two lines still leave dot 3";
    engine::MenuItem* undo = page()->getUndoButton();
    const float undoScale = undo->getScale();
    advance(0.25f);
    EXPECT_FLOAT_EQ(undo->getScale(), undoScale) << "undo stands still";
    EXPECT_FALSE(page()->isHintUsed());

    trace({3, 1});  // round the triangle: at dot 1 no line is left, the tail is
    EXPECT_EQ(tips(), (std::vector<std::string>{deadEndTip(4)})) << "back to before the start";
    advance(0.25f);
    EXPECT_GT(undo->getScale(), undoScale) << "the undo button pulses";
    advance(3.0f);
    EXPECT_TRUE(tips().empty());

    // Lifting the finger again while stuck says it again; a lift with a way on does not.
    const engine::Vec2 away((at(1).x + at(2).x) / 2, (at(1).y + at(2).y) / 2);  // on no dot
    touchDown(away.x, away.y);
    EXPECT_TRUE(tips().empty()) << "said when the finger lifts";
    touchUp(away.x, away.y);
    EXPECT_EQ(tips(), (std::vector<std::string>{deadEndTip(4)}));
    EXPECT_FALSE(page()->isHintUsed()) << "a dead end said is no hint asked for";
    advance(3.0f);

    tapNode(undo);
    advance(3.0f);
    touchDown(away.x, away.y);
    touchUp(away.x, away.y);
    EXPECT_TRUE(tips().empty()) << "after the undo a line leaves the end again";
    hint();
    EXPECT_EQ(tips(), (std::vector<std::string>{cannotFinishTip(3)})) << "the hint knows sooner";
    EXPECT_TRUE(page()->isHintUsed());
    advance(3.0f);

    for (int i = 0; i < 3; ++i)
        tapNode(undo);
    ASSERT_TRUE(stroke().empty());
    trace({4, 3});
    EXPECT_TRUE(tips().empty()) << "a good start after the undo";
}

// On level 102 the stroke 1, 2, 3, 1 follows the arrow. After 1, 3 the only untraced line at dot 3
// is 2 -> 3, which cannot be left from there, so the tip counts one step back to {1}.
TEST_P(HintTest, HintsAndDeadEndsFollowTheArrows)
{
    pushScene(DralGamePage::scene(1, 1));
    advance(1.0f);
    EXPECT_EQ(tips(), (std::vector<std::string>{zh() ? "带箭头的线只能顺着箭头画" : "Lines with arrows: one way only"}))
        << "the first level with one-way lines says what the arrows mean";
    advance(3.0f);
    trace({1});  // any dot of the ring can start it
    EXPECT_TRUE(tips().empty());
    hint();
    advance(0.1f);
    EXPECT_EQ(line(1)->getLineState(), kDralLineStateTouched) << "on the ring's way round, to dot 2";
    EXPECT_EQ(line(3)->getLineState(), kDralLineStateNormal) << "not to dot 3, which 2 -> 3 does not leave";
    advance(3.0f);
    trace({1, 3});  // the other way round: at 3 only the arrow into it is left
    EXPECT_EQ(tips(), (std::vector<std::string>{deadEndTip(1)}));
    EXPECT_EQ(stroke(), (std::vector<int>{1, 3}));
}

}  // namespace

namespace {

// Shares the page and helpers but does not rerun the HintTest cases, since a TEST_P belongs to the
// suite it names. One language is enough because no tip text is compared.
class NoHintMarkTest : public HintTest {
protected:
    std::string noHintRows() const
    {
        // group_concat over no rows is SQL NULL, so "<null>" means that no level is marked; one
        // marked level gives just its id.
        return gamelevels::queryValue(databasePath(), "select group_concat(level_id) from dralnohint");
    }
    // Plays a restart: both shared objects are reset and the levels loaded again, so the mark has
    // to come from the database. The tests pop the page and step first, as it was built on the
    // levels from before the reset.
    DralLevel* reloadedLevel()
    {
        LevelManager::resetSharedForTesting();
        SqliteDB::resetSharedForTesting();
        LevelManager::sharedManager()->initial();
        return LevelManager::sharedManager()->getLevelWithID(101);
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, NoHintMarkTest, ::testing::Values("en"));

TEST_P(NoHintMarkTest, APassWithoutAHintIsRememberedAcrossARestart)
{
    trace({4, 3, 1, 2, 3});
    ASSERT_TRUE(page()->getLevel()->passed);
    EXPECT_EQ(page()->getLevel()->nohint, 1);
    EXPECT_EQ(noHintRows(), "101");
    theatre()->popScene();
    step();
    EXPECT_EQ(reloadedLevel()->nohint, 1);
}

TEST_P(NoHintMarkTest, APassAfterAHintIsNotOneWithoutAndTakesNothingAway)
{
    hint();
    trace({4, 3, 1, 2, 3});
    ASSERT_TRUE(page()->getLevel()->passed);
    EXPECT_EQ(page()->getLevel()->nohint, 0);
    EXPECT_EQ(noHintRows(), "<null>");

    LevelManager::sharedManager()->recordPass(1, 0, {4, 3}, true);
    LevelManager::sharedManager()->recordPass(1, 0, {4, 3}, false);
    EXPECT_EQ(noHintRows(), "101") << "once earned, the mark stays";
    theatre()->popScene();
    step();
    EXPECT_EQ(reloadedLevel()->nohint, 1);
}

}  // namespace
