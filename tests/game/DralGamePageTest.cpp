// Playing levels through injected touches on small databases: the one-stroke rules,
// undo and restart, completion (answer, pass and progress in the file), the pass
// overlay, moving on, and the sounds.
#include <json/json.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameLevels.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureStore.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Vibration.h"
#include "game/DralCurLineView.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "game/DralLineView.h"
#include "game/DralPassPage.h"
#include "services/DralMusic.h"
#include "support/HeadlessGame.h"

using gamelevels::Category;
using gamelevels::Level;

namespace {

// Category 1 holds, in order: a triangle, a square, a single dot, a figure with a
// line to a dot it lacks, and two nearly coinciding dots with a line on to a third. Category 2
// holds one two-dot level, so it has no next level. Category 4 holds the triangle
// again with its line 2 -> 3 one-way.
const std::vector<Category> kCategories = {{1, "classic", 1}, {2, "normal", 1}, {4, "hard", 1}};
const std::vector<Level> kLevels = {
    {101, 1, 1, {{1, 100, 500}, {2, 400, 500}, {3, 250, 250}}, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}}},
    {102,
     1,
     2,
     {{1, 100, 600}, {2, 300, 600}, {3, 300, 400}, {4, 100, 400}},
     {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 1}}},
    {103, 1, 3, {{1, 320, 320}}, {}},
    {104, 1, 4, {{1, 100, 300}, {2, 500, 300}}, {{1, 1, 2}, {2, 1, 9}}},
    {105, 1, 5, {{1, 300, 300}, {2, 320, 300}, {3, 320, 600}}, {{3, 1, 2}, {4, 2, 3}}},
    {201, 2, 1, {{1, 100, 300}, {2, 500, 300}}, {{1, 1, 2}}},
    {401, 4, 1, {{1, 100, 500}, {2, 400, 500}, {3, 250, 250}}, {{1, 1, 2}, {2, 2, 3, true}, {3, 3, 1}}},
};

// Indices within category 1 only. Categories 2 and 4 hold one level each, and tests open those
// with a plain 0.
enum LevelIndex { kTriangle = 0, kSquare = 1, kNoLines = 2, kBrokenLine = 3, kOverlap = 4 };

class GamePlayTest : public HeadlessGame {
protected:
    // Starts without a database of its own but with level loading on; SetUp then supplies the
    // small database defined above.
    GameConfig config() const override
    {
        GameConfig c;
        c.database = "none";
        c.loadLevels = true;
        return c;
    }

    void SetUp() override
    {
        HeadlessGame::SetUp();
        useDatabase(makeDatabase(gamelevels::databaseSql(kCategories, kLevels)));
        // A base scene under the game page, as the level page is in the game.
        runScene(engine::Scene::create());
    }

    DralGamePage* open(int catid, int index)
    {
        // The spies are cleared before the page is built, so log lines and sounds from its
        // creation are still there for the test to check.
        clearSpies();
        pushScene(DralGamePage::scene(catid, index));
        advance(1.0f);  // the figure has faded in
        return page();
    }

    // The page and the overlay are searched for on each call instead of being kept. They come and
    // go during a test, and a stored pointer would outlive a page that was replaced or popped.
    DralGamePage* page() const { return find<DralGamePage>(); }
    DralPassPage* overlay() const { return find<DralPassPage>(); }

    // Window pixels of a dot's centre.
    engine::Vec2 at(int dotId) const
    {
        // A dot that is not shown is recorded as a failure and gives the zero point, so the test
        // goes on instead of dereferencing null.
        engine::Node* dot = findByName("dot:" + std::to_string(dotId));
        EXPECT_NE(dot, nullptr) << "dot:" << dotId;
        return dot ? windowPosition(dot) : engine::Vec2();
    }
    void down(int dotId) { touchDown(at(dotId).x, at(dotId).y); }
    void moveTo(int dotId) { touchMove(at(dotId).x, at(dotId).y); }
    void up(int dotId) { touchUp(at(dotId).x, at(dotId).y); }
    void tapDot(int dotId) { tap(at(dotId).x, at(dotId).y); }
    // Down on the first dot, through the others, up on the last.
    void trace(const std::vector<int>& dots)
    {
        // The list must not be empty. trace({1, 2, 3, 1}) presses on 1, moves to 2, 3 and 1, and
        // lifts on 1; a list of one dot is a press and a lift with no move.
        down(dots.front());
        for (size_t i = 1; i < dots.size(); ++i)
            moveTo(dots[i]);
        up(dots.back());
    }

    std::vector<int> stroke() const
    {
        // Dots come in the order they were reached, and a dot reached twice is listed twice: a
        // closed triangle gives 1, 2, 3, 1.
        std::vector<int> ids;
        for (DralDotView* d : page()->getTouchedDots())
            ids.push_back(d->getDotID());
        return ids;
    }
    std::vector<int> litLines() const
    {
        // Line ids in the order they were lit, not sorted; going 1, 3, 2 on the triangle would
        // give 3, 2.
        std::vector<int> ids;
        for (DralLineView* l : page()->getAddedLines())
            ids.push_back(l->getLine()->id);
        return ids;
    }
    int tones() const
    {
        int n = 0;
        // Dot tones are recognised by the start of their path, which leaves out the button click
        // btn.wav and the knock refuse.wav.
        for (const AudioCall& c : audioCalls)
            if (c.op == "playEffect" && c.argument.find("a/music/d") == 0)
                ++n;
        return n;
    }
    int clicks() const { return audioCount("playEffect", "a/music/btn.wav"); }

    // The map's at() throws for an id without a view, so a missing dot or line fails the test
    // instead of adding an empty entry.
    DralDotView* dotView(int id) const { return page()->getDotViews().at(id); }
    DralLineView* lineView(int id) const { return page()->getLineViews().at(id); }

    // Asks the database at the file's path rather than the page's own objects, so it shows what
    // was really stored. An SQL null is returned as the text "<null>".
    std::string column(const std::string& sql) const { return gamelevels::queryValue(databasePath(), sql); }

    // A button of the game page or of the overlay, by its image.
    engine::Node* button(const std::string& image) const
    {
        for (engine::Node* item : findAllByClass("ImageItem"))
            if (item->dumpTexture() == image)
                return item;
        return nullptr;
    }
    void press(const std::string& image)
    {
        engine::Node* b = button(image);
        // A fatal assertion in a helper leaves the helper alone: when the button is missing
        // nothing is tapped, and the calling test carries on with its next line.
        ASSERT_NE(b, nullptr) << image;
        tapNode(b);
    }
};

const char* const kUndo = "a/game_page/gp_btn_undo.png";
const char* const kRestart = "a/game_page/gp_btn_restart.png";
const char* const kBack = "a/level_page/level_btn_back.png";
const char* const kMainMenu = "a/pass_page/pp_btn_menu.png";
const char* const kReplay = "a/pass_page/pp_btn_replay.png";
const char* const kNext = "a/pass_page/pp_btn_next.png";

TEST_F(GamePlayTest, TriangleTracedToThePassOverlay)
{
    open(1, kTriangle);
    down(1);
    EXPECT_EQ(stroke(), (std::vector<int>{1}));
    // The ripple marks the end of the stroke. It sits on dot 1 while that is the last dot and must
    // have moved on to dot 3 two steps later.
    EXPECT_TRUE(dotView(1)->hasRipple());
    moveTo(2);
    moveTo(3);
    EXPECT_EQ(litLines(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(dotView(1)->hasRipple());
    EXPECT_FALSE(dotView(2)->hasRipple());
    EXPECT_TRUE(dotView(3)->hasRipple());
    moveTo(1);
    EXPECT_EQ(litLines(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lineView(3)->getLineState(), kDralLineStateTouched);
    EXPECT_EQ(overlay(), nullptr) << "the last line lit with the finger down shows nothing yet";
    EXPECT_EQ(column("select answer from drallevel where level_id = 101"), "<null>");

    // Completion is judged when the finger lifts, not when the last line lights up. Before this
    // call the overlay is absent and the answer in the file is still null.
    up(1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_FALSE(page()->getCurLineView()->isVisible());
    // One tone for each entry of the stroke: the first dot, then one for each of the three lines,
    // with the return to dot 1 included.
    EXPECT_EQ(tones(), 4);

    // The answer is stored as a JSON array with one object per dot of the stroke, in order, so the
    // closing dot 1 appears a second time.
    Json::Value answer;
    Json::Reader().parse(column("select answer from drallevel where level_id = 101"), answer);
    ASSERT_TRUE(answer.isArray());
    std::vector<int> ids;
    for (const Json::Value& entry : answer)
        ids.push_back(entry["id"].asInt());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(column("select passed from drallevel where level_id = 101"), "1");
    // Passing the level at place 1 opens place 2 of its own category; the progress of category 2
    // stays at its starting value.
    EXPECT_EQ(column("select progress from dralcat where catid = 1"), "2");
    EXPECT_EQ(column("select progress from dralcat where catid = 2"), "1");
}

// Each case plays its touches on the square (1-2-3-4-1) and ends with the finger
// down or lifted; the stroke and the tones heard are checked. Refused steps change
// nothing and are silent.
struct StrokeCase {
    const char* name;
    std::vector<std::pair<char, int>> touches;  // 'd' down, 'm' move, 'u' up, 't' tap; dot id
    std::vector<int> stroke;
    int tones;
};

TEST_F(GamePlayTest, StrokeRulesOnTheSquare)
{
    const std::vector<StrokeCase> cases = {
        {"dot not joined to the end", {{'d', 1}, {'m', 3}}, {1}, 1},
        {"back along a traced line", {{'d', 1}, {'m', 2}, {'m', 1}}, {1, 2}, 2},
        {"second stroke elsewhere", {{'d', 1}, {'m', 2}, {'u', 2}, {'t', 4}, {'t', 1}}, {1, 2}, 2},
        {"last dot again", {{'d', 1}, {'m', 2}, {'u', 2}, {'t', 2}}, {1, 2}, 2},
        {"tap extends without a drag", {{'t', 1}, {'t', 2}, {'t', 3}}, {1, 2, 3}, 3},
        {"another way round to a visited dot",
         {{'d', 1}, {'m', 2}, {'m', 3}, {'m', 4}, {'m', 1}, {'m', 2}},
         {1, 2, 3, 4, 1},
         5},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(1, kSquare);
        for (auto [kind, id] : c.touches) {
            if (kind == 'd')
                down(id);
            if (kind == 'm')
                moveTo(id);
            if (kind == 'u')
                up(id);
            if (kind == 't')
                tapDot(id);
        }
        EXPECT_EQ(stroke(), c.stroke);
        EXPECT_EQ(tones(), c.tones);
        EXPECT_EQ(page()->getAddedLines().size(), c.stroke.size() - 1);
        touchCancel(0, 0);
        theatre()->popScene();
        step();
    }
}

// On a phone of 9:19.5 the row under the board does what the top row did: undo takes a
// step back, restart clears the stroke, the bulb shows a hint; a tap in the free band
// between the board and the row touches nothing.
class TallGamePlayTest : public GamePlayTest {
protected:
    GameConfig config() const override { return GamePlayTest::config().withSize(1080, 2340); }
    engine::Node* rowButton(const std::string& image) const
    {
        for (engine::Node* item : findAllByClass("ImageItem", page()))
            if (item->dumpTexture() == image)
                return item;
        ADD_FAILURE() << "no button " << image;
        return nullptr;
    }
};

TEST_F(TallGamePlayTest, TheRowUnderTheBoardUndoesRestartsAndHints)
{
    open(1, kSquare);
    trace({1, 2, 3});
    ASSERT_EQ(stroke(), (std::vector<int>{1, 2, 3}));
    const engine::Vec2 undo = windowPosition(page()->getUndoButton());
    EXPECT_GT(undo.y, at(1).y) << "under the board";
    EXPECT_GT(undo.y, 1170) << "in the lower half";

    tap(undo.x, undo.y - 80);  // just over the button, in the gap between the board and the row
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3}));
    tapNode(page()->getUndoButton());
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2}));
    tapNode(page()->getHintButton());
    EXPECT_TRUE(page()->isHintUsed());
    tapNode(rowButton("a/game_page/gp_btn_restart.png"));
    EXPECT_TRUE(stroke().empty());
}

TEST_F(GamePlayTest, AOneWayLineIsRefusedAgainstItsWayWithAKnock)
{
    open(4, 0);
    const auto knocks = [this] { return audioCount("playEffect", "a/music/refuse.wav"); };
    down(1);
    moveTo(3);  // 3-1 goes both ways
    moveTo(2);  // 3 -> 2 against the line 2 -> 3
    // Six pixels to the side is still within dot 2, so this second move is not a new arrival and
    // must not knock again.
    const engine::Vec2 inside = at(2) + engine::Vec2(6, 0);
    touchMove(inside.x, inside.y);  // still on dot 2
    EXPECT_EQ(stroke(), (std::vector<int>{1, 3}));
    EXPECT_EQ(litLines(), (std::vector<int>{3}));
    EXPECT_EQ(lineView(2)->getLineState(), kDralLineStateNormal);
    EXPECT_EQ(dotView(2)->getDotState(), kDralDotStateNormal);
    EXPECT_EQ(tones(), 2);
    EXPECT_EQ(knocks(), 1) << "one knock for one arrival";
    up(2);
    EXPECT_EQ(overlay(), nullptr);

    press(kRestart);
    trace({1, 2, 3, 1});  // the line's way round
    EXPECT_EQ(knocks(), 1);
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_NE(overlay(), nullptr);
}

// On the one-way triangle, 1 -> 3 and then on to 2 against the line 2 -> 3. With the
// sound on or off the line blinks, its arrows swell and the stroke's end shakes, all
// back as they were half a second on; the knock and the two buzzes follow the switch.
TEST_F(GamePlayTest, AWrongWayStepIsSeenAndFeltWithTheSoundOnOrOff)
{
    const char* const kRefusedBar = "a/game_page/gp_line_refused.png";
    const char* const kGrayBar = "a/game_page/gp_line_gray.png";
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        std::vector<int> pulses;
        engine::Vibration::setHandler([&pulses](int ms) { pulses.push_back(ms); });
        DralMusic::sharedMusic()->setMusicOn(soundOn);
        open(4, 0);
        down(1);
        moveTo(3);
        DralLineView* refused = lineView(2);
        ASSERT_FALSE(refused->getArrows().empty());
        engine::Sprite* arrow = refused->getArrows().front();
        const float arrowScale = arrow->getScale();
        const engine::Vec2 endHome = dotView(3)->getPosition();
        pulses.clear();

        moveTo(2);
        EXPECT_EQ(audioCount("playEffect", "a/music/refuse.wav"), soundOn ? 1 : 0);
        EXPECT_EQ(pulses.size(), soundOn ? 1u : 0u) << "the first buzz at once";
        advance(0.06f);
        EXPECT_EQ(refused->dumpTexture(), kRefusedBar);
        EXPECT_GT(arrow->getScale(), arrowScale * 1.2f);
        EXPECT_GT((dotView(3)->getPosition() - endHome).length(), 2.0f) << "the end shakes";
        EXPECT_EQ(dotView(2)->getDotState(), kDralDotStateNormal);
        advance(0.06f);
        EXPECT_EQ(refused->dumpTexture(), kGrayBar) << "between blinks";
        if (soundOn) {
            ASSERT_EQ(pulses.size(), 2u) << "a second buzz a moment after the first";
            EXPECT_EQ(pulses[1], pulses[0]);
        } else {
            EXPECT_TRUE(pulses.empty());
        }

        advance(1.0f);
        EXPECT_EQ(refused->dumpTexture(), kGrayBar);
        EXPECT_EQ(refused->getLineState(), kDralLineStateNormal);
        EXPECT_FLOAT_EQ(arrow->getScale(), arrowScale);
        EXPECT_EQ(dotView(3)->getPosition(), endHome);
        EXPECT_EQ(stroke(), (std::vector<int>{1, 3}));
        EXPECT_EQ(pulses.size(), soundOn ? 2u : 0u);
        touchCancel(0, 0);
        theatre()->popScene();
        step();
        engine::Vibration::setHandler(nullptr);
    }
}

// The band from the stroke's end runs along the refused line to the finger, right over
// its arrow: the arrow keeps its own white.
TEST_F(GamePlayTest, TheRubberBandDoesNotTintTheArrowItLiesOver)
{
    open(4, 0);
    down(1);
    moveTo(3);
    const engine::Vec2 finger = at(2) + (at(3) - at(2)) * 0.08f;  // on the line, inside dot 2's box
    touchMove(finger.x, finger.y);
    ASSERT_TRUE(page()->getCurLineView()->isVisible());
    advance(0.6f);  // the blink and the swell are over
    const engine::Vec2 arrow = windowPosition(lineView(2)->getArrows().front());
    const engine::Rgba seen = pixelAt(int(std::lround(arrow.x)), int(std::lround(arrow.y)));
    EXPECT_EQ(int(seen.r), 255);
    EXPECT_EQ(int(seen.g), 255);
    EXPECT_EQ(int(seen.b), 255);
}

// Each step's tone is one step up the scale from the last, an undone step's tone comes
// again when the step is taken again, and the pass has its chime after the tones.
TEST_F(GamePlayTest, StepTonesClimbWithTheStrokeAndThePassChimes)
{
    open(1, kSquare);
    down(1);
    moveTo(2);
    moveTo(3);
    up(3);
    press(kUndo);
    down(2);  // the stroke's end: no step, no tone
    moveTo(3);
    moveTo(4);
    moveTo(1);
    up(1);
    ASSERT_NE(overlay(), nullptr);
    std::vector<std::string> played;
    for (const AudioCall& c : audioCalls)
        if (c.op == "playEffect")
            played.push_back(c.argument);
    EXPECT_EQ(played,
              (std::vector<std::string>{"a/music/d1.mp3", "a/music/d2.mp3", "a/music/d3.mp3", "a/music/btn.wav",
                                        "a/music/d3.mp3", "a/music/d4.mp3", "a/music/d5.mp3", "a/music/pass.mp3"}));
}

TEST_F(GamePlayTest, RubberBandFollowsTheFingerFromTheLastDot)
{
    DralGamePage* p = open(1, kSquare);
    DralCurLineView* band = p->getCurLineView();
    touchDown(20, 700);
    EXPECT_FALSE(band->isVisible()) << "no stroke, no band";
    touchUp(20, 700);

    trace({1, 2});
    const engine::Vec2 last = dotView(2)->getPosition();
    // A touch that starts away from any dot stretches the band from dot 2.
    engine::Vec2 finger = at(2) + engine::Vec2(-150, 100);
    touchDown(finger.x, finger.y);
    EXPECT_TRUE(band->isVisible());
    const engine::Vec2 fingerInArea =
        p->getAreaLayer()->toLocal(engine::Vec2(finger.x, static_cast<float>(height()) - finger.y));
    EXPECT_NEAR(band->getPositionX(), (last.x + fingerInArea.x) / 2, 1e-3);
    EXPECT_NEAR(band->getPositionY(), (last.y + fingerInArea.y) / 2, 1e-3);
    EXPECT_FLOAT_EQ(band->getSize().width, std::trunc((last - fingerInArea).length()));
    touchUp(finger.x, finger.y);
    EXPECT_FALSE(band->isVisible()) << "the band does not hang on after the finger lifts";
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2}));
}

TEST_F(GamePlayTest, OnlySampledPointsCount)
{
    open(1, kSquare);
    // One move from dot 1 to well past dot 2: dot 2's box is never sampled.
    const engine::Vec2 a = at(1), b = at(2);
    touchDown(a.x, a.y);
    // The finger jumps from dot 1 to 100 pixels beyond dot 2. Points between two move events are
    // not filled in, so dot 2 is passed over.
    touchMove(b.x + 100, b.y);
    EXPECT_EQ(stroke(), (std::vector<int>{1}));
    // 31 pixels off on both axes is about 44 from the centre. It still hits, so a dot is tested as
    // a square box and not as a circle of the same width.
    touchMove(b.x + 31, b.y + 31);  // just inside the box's corner
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2}));
}

TEST_F(GamePlayTest, UndoStepsBackAndRestartClears)
{
    open(1, kSquare);
    press(kUndo);
    EXPECT_EQ(clicks(), 1) << "undo on an empty stroke still clicks";
    EXPECT_TRUE(stroke().empty());

    trace({1, 2, 3});
    press(kUndo);
    EXPECT_TRUE(logContains("cancel _ toggled "));
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2}));
    EXPECT_EQ(litLines(), (std::vector<int>{1}));
    EXPECT_EQ(lineView(2)->getLineState(), kDralLineStateNormal);
    EXPECT_EQ(dotView(3)->getDotState(), kDralDotStateNormal);
    EXPECT_FALSE(dotView(3)->hasRipple());
    EXPECT_EQ(dotView(2)->getDotState(), kDralDotStateTouched);
    EXPECT_TRUE(dotView(2)->hasRipple()) << "the new end keeps the star of the stroke's end";
    EXPECT_FALSE(page()->getCurLineView()->isVisible());

    tapDot(3);
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(dotView(3)->hasRipple());

    press(kRestart);
    EXPECT_TRUE(stroke().empty());
    EXPECT_TRUE(page()->getAddedLines().empty());
    // Goes over the whole figure, including dot 4 and the lines that were never traced, to show
    // that a restart leaves no view in the touched state.
    for (auto& [id, dot] : page()->getDotViews()) {
        EXPECT_EQ(dot->getDotState(), kDralDotStateNormal) << id;
        EXPECT_FALSE(dot->hasRipple()) << id;
    }
    for (auto& [id, line] : page()->getLineViews())
        EXPECT_EQ(line->getLineState(), kDralLineStateNormal) << id;
    // Three button presses so far: the undo on the empty stroke, the undo after the trace, and the
    // restart. Tapping a dot plays a tone, not a click.
    EXPECT_EQ(clicks(), 3);

    tapDot(4);
    press(kUndo);
    EXPECT_TRUE(stroke().empty()) << "undo of a one-dot stroke empties it";
    EXPECT_EQ(dotView(4)->getDotState(), kDralDotStateNormal);
}

TEST_F(GamePlayTest, UndoOfARevisitedDotGreysIt)
{
    open(1, kSquare);
    down(1);
    moveTo(2);
    moveTo(3);
    moveTo(4);
    moveTo(1);
    // With dots 1, 2, 3, 4, 1 traced, the square's four lines are lit, so lifting the finger would
    // pass the level and bring up the overlay. A cancel does not run that check.
    touchCancel(0, 0);  // keeps the stroke without ending it
    press(kUndo);
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(dotView(1)->getDotState(), kDralDotStateNormal) << "grey although it starts the stroke";
}

TEST_F(GamePlayTest, LevelWithoutLinesPassesAtTheFirstTouchEnd)
{
    open(1, kNoLines);
    // With no lines to trace, the condition for passing holds from the start, but it is looked at
    // when a touch ends. A touch on an empty spot is therefore enough, and pressing down alone is
    // not.
    touchDown(20, 700);  // in the drawing area, on no dot
    EXPECT_EQ(overlay(), nullptr);
    touchUp(20, 700);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(column("select answer from drallevel where level_id = 103"), "<null>") << "an empty stroke is not stored";
    EXPECT_EQ(column("select passed from drallevel where level_id = 103"), "1");
    // This level has place 3 in its category, so passing it raises the progress to 4, although
    // levels 1 and 2 were not played.
    EXPECT_EQ(column("select progress from dralcat where catid = 1"), "4");
}

TEST_F(GamePlayTest, LineToAMissingDotIsShownAsFarAsItCanBeAndNeverPasses)
{
    open(1, kBrokenLine);
    EXPECT_EQ(page()->getLineViews().size(), 1u);
    EXPECT_EQ(findByName("line:2"), nullptr);
    EXPECT_TRUE(logContains("line 2 joins dot 1 and dot 9"));
    EXPECT_TRUE(logContains("game page: level 104: 1 of 2 lines cannot be shown; the level cannot be passed"));
    EXPECT_EQ(findAllByClass("QZTipLabel").size(), 1u) << "said when the page comes";
    // Lets the tip shown on opening disappear, so the one counted after the trace must be a new
    // one.
    advance(3.0f);
    trace({1, 2});
    EXPECT_EQ(overlay(), nullptr) << "every shown line traced, but the figure is not whole";
    EXPECT_EQ(findAllByClass("QZTipLabel").size(), 1u) << "said again when the finger lifts";
    EXPECT_EQ(column("select passed from drallevel where level_id = 104"), "<null>");
    EXPECT_EQ(column("select answer from drallevel where level_id = 104"), "<null>");
    EXPECT_EQ(column("select progress from dralcat where catid = 1"), "1");
}

TEST_F(GamePlayTest, OverlappingDots)
{
    open(1, kOverlap);
    // Dots 20 pixels apart: their boxes overlap between them.
    const engine::Vec2 a = at(1), b = at(2);
    tap((a.x + b.x) / 2, a.y);
    EXPECT_EQ(stroke(), (std::vector<int>{1}));
    tap(b.x + 25, b.y);
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2}));
    EXPECT_EQ(litLines(), (std::vector<int>{3}));
    tap((a.x + b.x) / 2, a.y);  // the smaller id wins again: dot 1 over line 3, already traced
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2}));
    EXPECT_EQ(overlay(), nullptr);
}

// Where the host keeps the pass's note (the browser), the overlay shows only once the
// host says the note is safe: the pass itself is written at once. A page left before
// the answer shows nothing when it comes; a host that could keep the note nowhere still
// gets the overlay (the page tells the player about the storage).
TEST_F(GamePlayTest, ThePassShowsOnceTheHostHoldsItsNote)
{
    std::vector<engine::DataSync::NoteKept> answers;
    engine::DataSync::setNoteHandler(
        [&answers](const std::string&, engine::DataSync::NoteKept kept) { answers.push_back(std::move(kept)); });
    for (const bool safe : {true, false}) {
        SCOPED_TRACE(safe ? "kept" : "kept nowhere");
        open(1, kTriangle);
        trace({1, 2, 3, 1});
        ASSERT_EQ(answers.size(), 1u);
        advance(0.5f);
        EXPECT_EQ(overlay(), nullptr) << "shown before the note is safe";
        EXPECT_EQ(column("select passed from drallevel where level_id = 101"), "1") << "the pass is written at once";
        trace({1, 2, 3, 1});
        EXPECT_EQ(answers.size(), 1u) << "a second stroke counts no second pass";
        answers.front()(safe);
        answers.clear();
        step();
        EXPECT_NE(overlay(), nullptr);
        engine::Theatre::shared()->popScene();
        advance(1.0f);
    }

    open(1, kTriangle);
    trace({1, 2, 3, 1});
    ASSERT_EQ(answers.size(), 1u);
    engine::Theatre::shared()->popScene();  // back, before the answer
    advance(1.0f);
    EXPECT_EQ(page(), nullptr);
    answers.front()(true);
    answers.clear();
    step();
    EXPECT_EQ(overlay(), nullptr) << "the page had gone";
    engine::DataSync::setNoteHandler(nullptr);
}

TEST_F(GamePlayTest, OverlayTakesTouchesWhilePageButtonsStillWork)
{
    open(1, kTriangle);
    trace({1, 2, 3, 1});
    ASSERT_NE(overlay(), nullptr);
    // The overlay needs time to reach its full size; clearing the spies afterwards makes the
    // counts below start at zero.
    advance(1.0f);
    clearSpies();

    // The page's buttons still react under the overlay, so an undo shortens the finished stroke.
    // Touches on the drawing area do not get through, so the lost line cannot be drawn again and
    // no second overlay appears.
    press(kUndo);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3}));
    tapDot(1);
    trace({3, 1});
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3})) << "the drawing area is covered";
    EXPECT_EQ(tones(), 0);
    EXPECT_EQ(findAllByClass("DralPassPage").size(), 1u);

    // Replay closes the overlay and empties the stroke, but what the pass wrote to the file is
    // kept.
    press(kReplay);
    step();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(logContains(" replay button toggeld"));
    EXPECT_TRUE(stroke().empty());
    EXPECT_FALSE(page()->getCurLineView()->isVisible());
    EXPECT_EQ(column("select passed from drallevel where level_id = 101"), "1") << "the pass stays";

    trace({1, 2, 3, 1});
    EXPECT_EQ(findAllByClass("DralPassPage").size(), 1u) << "the level can be passed again";
}

TEST_F(GamePlayTest, NextLevelReplacesThePage)
{
    open(1, kTriangle);
    engine::Scene* first = runningScene();
    trace({1, 2, 3, 1});
    advance(1.0f);
    clearSpies();
    press(kNext);
    EXPECT_TRUE(logContains(" next level button toggeld"));
    EXPECT_EQ(clicks(), 1);
    advance(0.7f);
    EXPECT_NE(runningScene(), first);
    EXPECT_EQ(theatre()->getSceneCount(), 2u) << "replaced, not pushed";
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getLevel()->level_id, 102);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(GamePlayTest, LastLevelOffersNoNextButton)
{
    // Level 201 is the only one in category 2, so after its single line is traced there is nothing
    // to move on to.
    open(2, 0);
    trace({1, 2});
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(button(kNext), nullptr);
    EXPECT_NE(button(kMainMenu), nullptr);
    EXPECT_NE(button(kReplay), nullptr);
}

TEST_F(GamePlayTest, MainMenuAndBackReturnToTheScenesBelow)
{
    open(1, kTriangle);
    trace({1, 2, 3, 1});
    advance(1.0f);
    clearSpies();
    press(kMainMenu);
    step();
    EXPECT_EQ(theatre()->getSceneCount(), 1u);
    EXPECT_TRUE(logContains(" main page button toggeld"));
    EXPECT_EQ(clicks(), 1);

    open(1, kSquare);
    press(kBack);
    step();
    EXPECT_EQ(theatre()->getSceneCount(), 1u);
    EXPECT_TRUE(logContains(" == back toggled == "));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(GamePlayTest, SoundOffPlaysNothing)
{
    DralMusic::sharedMusic()->setMusicOn(false);
    open(1, kTriangle);
    tapDot(1);
    press(kUndo);
    press(kRestart);
    trace({1, 2, 3, 1});
    // The log line checked below proves that this button was really pressed, so the silence comes
    // from the switch and not from a missed tap.
    press(kReplay);
    EXPECT_EQ(audioCount("playEffect"), 0);
    EXPECT_TRUE(logContains(" replay button toggeld"));
}

// The device ticks at each step (the first dot is one) and buzzes longer at the pass,
// only while the sound is on; a refused step is no step.
TEST_F(GamePlayTest, VibrationFollowsTheStrokeAndTheSoundSwitch)
{
    std::vector<int> pulses;
    engine::Vibration::setHandler([&pulses](int ms) { pulses.push_back(ms); });
    open(1, kTriangle);
    down(1);
    moveTo(3);
    moveTo(3);  // the same dot again: no step
    moveTo(2);
    moveTo(1);
    up(1);
    ASSERT_NE(overlay(), nullptr);
    // Four steps, on dots 1, 3, 2 and 1, and then the pass. The second move to dot 3 adds nothing,
    // and the triangle is traced the other way round here, which its two-way lines allow.
    ASSERT_EQ(pulses.size(), 5u);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(pulses[i], pulses[0]) << "every step ticks alike";
    EXPECT_GT(pulses[4], 3 * pulses[0]) << "the pass is a longer buzz";

    // Clears the finished stroke so the same figure can be passed again, this time with the sound
    // off; the list is emptied so that it holds pulses from the second pass alone.
    press(kReplay);
    DralMusic::sharedMusic()->setMusicOn(false);
    pulses.clear();
    trace({1, 2, 3, 1});
    EXPECT_TRUE(pulses.empty()) << pulses.size() << " pulses with the sound off";
    // The handler refers to the local list above, so it is removed before that list goes out of
    // scope.
    engine::Vibration::setHandler(nullptr);
}

TEST_F(GamePlayTest, MissingLevelShowsAnEmptyArea)
{
    // Category 1 has five levels, so index 99 finds none. The page is still created with its title
    // and back button, but has no level label and no dots.
    DralGamePage* p = open(1, 99);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(logContains("DRAL GAME PAGE GET LEVEL DATA FAILED!!!"));
    EXPECT_EQ(p->getLevelLabel(), nullptr);
    EXPECT_NE(p->getTitleLabel(), nullptr);
    EXPECT_TRUE(p->getDotViews().empty());
    // Unlike a level without lines, where such a tap passes, a page without a level must ignore
    // it.
    tap(320, 600);
    step();
    EXPECT_EQ(overlay(), nullptr) << "without a level nothing completes";
    EXPECT_NE(button(kBack), nullptr);
}

TEST_F(GamePlayTest, SecondFingerLiftedAfterThePassCountsNothing)
{
    open(1, kTriangle);
    // The last argument is the finger's number; trace() leaves it out and so plays with the
    // default finger. This one goes down before the overlay exists and lifts after it has come up.
    touchDown(20, 700, 1);  // a second finger, resting on the area before the pass
    trace({1, 2, 3, 1});
    ASSERT_EQ(findAllByClass("DralPassPage").size(), 1u);
    clearSpies();
    touchUp(20, 700, 1);
    step();
    EXPECT_EQ(findAllByClass("DralPassPage").size(), 1u) << "one overlay, one pass";
    // The log was cleared after the pass, so this message would mean that the answer had been
    // saved a second time.
    EXPECT_FALSE(logContains("save anser json"));
}

// The page is played from a copy of the packaged images with one file left out.
class MissingImageTest : public GamePlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        GamePlayTest::SetUp();
        namespace fs = std::filesystem;
        m_saved = engine::FileAccess::shared()->getSearchFolders();
        const std::string copy = dataDir() + "res";
        fs::copy(ONESTROKE_RESOURCE_DIR, copy, fs::copy_options::recursive);
        fs::remove(copy + "/" + GetParam());
        engine::FileAccess::shared()->setSearchFolders({copy});
        theatre()->getTextureStore()->removeAllTextures();
    }
    void TearDown() override
    {
        engine::FileAccess::shared()->setSearchFolders(m_saved);
        GamePlayTest::TearDown();
    }
    std::vector<std::string> m_saved;
};

INSTANTIATE_TEST_SUITE_P(Files, MissingImageTest,
                         ::testing::Values("a/game_page/gp_dot_gray.png", "a/game_page/gp_line_gray.png",
                                           "a/game_page/gp_line_roseo.png", "a/game_page/gp_line_band.png",
                                           "a/game_page/gp_dot_star.png", "a/game_page/gp_edit_area.png",
                                           "a/game_page/gp_btn_undo.png", "a/pass_page/pass_page_bg.png"));

TEST_P(MissingImageTest, PageStaysPlayable)
{
    const std::string missing = GetParam();
    DralGamePage* p = open(1, kTriangle);
    ASSERT_NE(p, nullptr);
    const bool noDots = missing == "a/game_page/gp_dot_gray.png";
    // A line needs the views of its two dots, so without the dot image no line can be shown
    // either. The other files affect only the look, and the level stays passable without them.
    const bool noLines = noDots || missing == "a/game_page/gp_line_gray.png";
    EXPECT_EQ(p->getDotViews().size(), noDots ? 0u : 3u);
    EXPECT_EQ(p->getLineViews().size(), noLines ? 0u : 3u);
    if (noDots) {
        EXPECT_TRUE(logContains("dot view: cannot load " + missing));
    } else if (noLines) {
        EXPECT_TRUE(logContains("line view: cannot load " + missing));
    }

    if (noLines) {
        // Nothing of the figure can be traced: a lifted finger says so and passes nothing.
        EXPECT_TRUE(logContains("game page: level 101: 3 of 3 lines cannot be shown; the level cannot be passed"));
        // Zero lines shown out of three stored is not the same as a level without lines: the lift
        // must bring a tip and no overlay.
        tap(20, 700);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(findAllByClass("QZTipLabel").empty());
        advance(1.0f);
        drawFrame();
        EXPECT_EQ(column("select passed from drallevel where level_id = 101"), "<null>");
        return;
    }
    trace({1, 2, 3, 1});
    EXPECT_EQ(stroke(), (std::vector<int>{1, 2, 3, 1}));
    ASSERT_NE(overlay(), nullptr);
    advance(1.0f);
    // Draws a frame once the animations have run, so that drawing with the image missing is
    // exercised too and not just the game's logic.
    drawFrame();
    EXPECT_EQ(column("select passed from drallevel where level_id = 101"), "1");
}

// Texts in both languages.
class GameTextsTest : public GamePlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    GameConfig config() const override
    {
        // Builds on the parent's configuration, so level loading stays on and only the language
        // changes.
        GameConfig c = GamePlayTest::config();
        c.lang = GetParam();
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, GameTextsTest, ::testing::Values("zh", "en"));

TEST_P(GameTextsTest, TitleLevelNumberAndOverlayTexts)
{
    const bool zh = std::string(GetParam()) == "zh";
    DralGamePage* p = open(1, kTriangle);
    EXPECT_EQ(p->getTitleLabel()->getText(), zh ? "一笔画出下面的图形" : "Draw the shape below with one touch!");
    // The category's name beside the number: the menu's three in the interface's
    // language, the database's name in Chinese.
    EXPECT_EQ(p->getLevelLabel()->getText(), zh ? "classic · 第1关" : "Classic · LEVEL 1");
    trace({1, 2, 3, 1});
    bool found = false;
    for (engine::Node* n : findAllByClass("TextLabel", overlay()))
        found = found || n->dumpText() == (zh ? "过关成功" : "Well done!");
    EXPECT_TRUE(found);

    theatre()->popScene();
    step();
    std::vector<Level> many;
    for (int i = 0; i < 10; ++i)
        many.push_back({300 + i, 1, i, {{1, 100, 100}}, {}});
    useDatabase(makeDatabase(gamelevels::databaseSql({{1, "classic", 10}}, many)));
    EXPECT_EQ(open(1, 9)->getLevelLabel()->getText(), zh ? "classic · 第10关" : "Classic · LEVEL 10");
}

// A file that refuses the pass: the overlay still comes (the player did pass), a tip
// says the progress was not saved, and the file holds nothing of the pass.
TEST_P(GameTextsTest, RefusedSaveIsToldInATip)
{
    const bool zh = std::string(GetParam()) == "zh";
    open(1, kTriangle);
    // From here on SQLite refuses writes on this connection while reads still work. It is set
    // after the page has opened, so the save at the pass is what fails.
    SqliteDB::sharedDB()->execute("pragma query_only = 1;");
    trace({1, 2, 3, 1});
    ASSERT_NE(overlay(), nullptr);
    std::vector<std::string> tips;
    for (engine::Node* n : findAllByClass("QZTipLabel"))
        tips.push_back(n->dumpText());
    // The whole list is compared, so a second tip or an additional one with another text would
    // fail as well.
    EXPECT_EQ(tips, (std::vector<std::string>{zh ? "进度未能保存，稍后再试" : "Progress not saved, will retry"}));
    EXPECT_EQ(column("select passed from drallevel where level_id = 101"), "<null>");
    EXPECT_EQ(column("select answer from drallevel where level_id = 101"), "<null>");
    EXPECT_EQ(column("select progress from dralcat where catid = 1"), "1");
}

TEST_P(GameTextsTest, FigureThatCannotBeShownWholeIsToldInATip)
{
    const bool zh = std::string(GetParam()) == "zh";
    open(1, kBrokenLine);
    std::vector<std::string> tips;
    for (engine::Node* n : findAllByClass("QZTipLabel"))
        tips.push_back(n->dumpText());
    EXPECT_EQ(tips, (std::vector<std::string>{zh ? "图形不完整，无法过关" : "Figure incomplete: cannot pass"}));
}

// Levels whose stored figure the loader refused: the maps are empty because nothing
// could be read, not because the level has no lines, so no tap passes them.
struct RefusedFigure {
    // Used as the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string data;  // the data column as SQL: a quoted text or NULL
};

std::string tooManyDots()
{
    std::string dots;
    // Lays the dots out in rows of eight, 70 apart across and 60 down; the last one, 65, is in
    // column 1 of row 8, at (110, 520). The entries are well formed and their ids distinct, so it
    // is their number that gets the figure refused.
    for (int i = 0; i < 66; ++i)
        dots += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) +
                ",\"x\":" + std::to_string(40 + i % 8 * 70) + ",\"y\":" + std::to_string(40 + i / 8 * 60) + "}";
    return "'{\"dotmap\":[" + dots + "],\"linemap\":null,\"max_dot_index\":66,\"max_line_index\":0}'";
}

class RefusedFigureTest : public GamePlayTest, public ::testing::WithParamInterface<RefusedFigure> {
protected:
    void SetUp() override
    {
        // Calls the base of GamePlayTest directly, skipping its level set; the database is built
        // by hand here because the data column has to hold text that is not a proper figure.
        HeadlessGame::SetUp();
        std::string sql = LevelSchema::createAll();
        sql += "insert into dralcat(catid,catname,progress) values(1,'classic',1);";
        // The data is put into the statement as it stands, so the parameter must bring its own
        // quotes or be the word NULL.
        sql += "insert into drallevel(level_id,catid,data,seq) values(301,1," + GetParam().data + ",1);";
        sql += "insert into drallevel(level_id,catid,data,seq) values(302,1,NULL,2);";
        useDatabase(makeDatabase(sql));
        runScene(engine::Scene::create());
    }
};

TEST_P(RefusedFigureTest, CannotBePassedAndRecordsNothing)
{
    open(1, 0);
    EXPECT_TRUE(logContains("game page: level 301: its stored figure could not be read; the level cannot be passed"));
    advance(3.0f);  // the tip said on arrival has gone
    touchDown(320, 700);
    touchUp(320, 700);
    EXPECT_EQ(overlay(), nullptr);
    std::vector<std::string> tips;
    for (engine::Node* n : findAllByClass("QZTipLabel"))
        tips.push_back(n->dumpText());
    // Exactly one tip, from the lifted finger; the text is Chinese because this fixture keeps the
    // default language.
    EXPECT_EQ(tips, std::vector<std::string>{"图形不完整，无法过关"});
    EXPECT_EQ(column("select passed from drallevel where level_id = 301"), "<null>");
    EXPECT_EQ(column("select answer from drallevel where level_id = 301"), "<null>");
    EXPECT_EQ(column("select progress from dralcat where catid = 1"), "1");
    EXPECT_EQ(LevelManager::sharedManager()->m_categories.at(0)->progress, 1) << "nor in memory";
}

INSTANTIATE_TEST_SUITE_P(
    Stored, RefusedFigureTest,
    ::testing::Values(RefusedFigure{"NotJson", "'{\"dotmap\":[{\"id\":0'"}, RefusedFigure{"Null", "NULL"},
                      RefusedFigure{"OverTheBound", tooManyDots()},
                      RefusedFigure{"LinesNotAList",
                                    "'{\"dotmap\":[{\"id\":0,\"x\":300,\"y\":300}],"
                                    "\"linemap\":{\"id\":0,\"d1\":0,\"d2\":0}}'"},
                      RefusedFigure{"NotAnObject", "'[1,2,3]'"},
                      // Lines no stroke can trace: the figure reads, but
                      // could never be passed.
                      RefusedFigure{"LineToItsOwnDot",
                                    "'{\"dotmap\":[{\"id\":0,\"x\":200,\"y\":300},"
                                    "{\"id\":1,\"x\":400,\"y\":300}],\"linemap\":["
                                    "{\"d1\":0,\"d2\":1,\"id\":0},{\"d1\":1,\"d2\":1,\"id\":1}]}'"},
                      RefusedFigure{"TwoLinesBetweenTheSameDots",
                                    "'{\"dotmap\":[{\"id\":0,\"x\":200,\"y\":300},"
                                    "{\"id\":1,\"x\":400,\"y\":300}],\"linemap\":["
                                    "{\"d1\":0,\"d2\":1,\"id\":0},{\"d1\":1,\"d2\":0,\"id\":1}]}'"}),
    [](const ::testing::TestParamInfo<RefusedFigure>& info) { return info.param.name; });

}  // namespace
