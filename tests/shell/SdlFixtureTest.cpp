// The shared headless fixture itself: window pixels from the top left reach the scene
// graph with y up, node queries and positions agree with what is drawn, time moves
// only on request, and each test gets its own database copy.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/Theatre.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/platform/FileAccess.h"
#include "support/HeadlessGame.h"

namespace {

// Records where each touch began and ended, in the scene graph's coordinates.
class TouchLog : public engine::Layer {
public:
    // Single-touch mode brings the touches one by one to onTouchDown() and its companions, so each
    // tap or drag adds one entry to began and one to ended.
    static TouchLog* create()
    {
        TouchLog* layer = new TouchLog();
        if (!engine::adoptOrDelete(layer, layer->init()))
            return nullptr;
        layer->setTakesTouches(true);
        layer->setTouchMode(engine::TouchMode::SingleTouch);
        return layer;
    }
    bool onTouchDown(engine::Touch* touch) override
    {
        began.push_back(touch->getLocation());
        // Claims the touch; the tests count on its moves and its end arriving here too.
        return true;
    }
    void onTouchMove(engine::Touch*) override { ++moves; }
    void onTouchUp(engine::Touch* touch) override { ended.push_back(touch->getLocation()); }
    std::vector<engine::Vec2> began, ended;
    int moves = 0;
};

// The surface is 720 by 1280, so a window y and its scene y add up to 1280 in the expectations
// below. The database file is shared by the suite as a source.
class FixtureTest : public HeadlessGame {
protected:
    // One category with two levels, stored out of order; made once for the suite.
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running at the same time from writing to one file.
        s_database = "/tmp/onestroke-fixture-" + std::to_string(getpid()) + ".db";
        // A file left over under the same name would already hold the tables and rows created
        // below.
        std::remove(s_database.c_str());
        // Level 11 goes in first with 2 in its fourth column and level 10 second with 1, so
        // neither insertion order nor chance can yield the order the last test expects.
        std::string sql = LevelSchema::createAll() +
                          "insert into dralcat values(1, 'classic', 1);"
                          "insert into drallevel values(11, 1, '{\"dots\":[],\"lines\":[]}', 2, 0, '');"
                          "insert into drallevel values(10, 1, '{\"dots\":[],\"lines\":[]}', 1, 0, '');";
        sqlite3* db = nullptr;
        sqlite3_open(s_database.c_str(), &db);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    static void TearDownTestSuite() { std::remove(s_database.c_str()); }

    GameConfig config() const override
    {
        // Called for a test after SetUpTestSuite() has run, when s_database already holds the
        // path.
        return GameConfig().withSize(720, 1280).withLang("en").withDatabase(s_database);
    }
    static std::string s_database;
};

std::string FixtureTest::s_database;

}  // namespace

TEST_F(FixtureTest, TouchesInWindowPixelsArriveWithYUp)
{
    engine::Scene* scene = engine::Scene::create();
    TouchLog* log = TouchLog::create();
    scene->addChild(log);
    runScene(scene);
    tap(10, 20);
    drag(100, 1200, 300, 1000, 4);
    ASSERT_EQ(log->began.size(), 2u);
    // 1280 - 20 = 1260; the drag likewise runs from 1280 - 1200 = 80 to 1280 - 1000 = 280.
    EXPECT_EQ(log->began[0], engine::Vec2(10, 1260));
    EXPECT_EQ(log->ended[0], engine::Vec2(10, 1260));
    EXPECT_EQ(log->began[1], engine::Vec2(100, 80));
    EXPECT_EQ(log->ended[1], engine::Vec2(300, 280));
    // One move for each of the drag's four steps; the tap adds none.
    EXPECT_EQ(log->moves, 4);
    // Takes scene coordinates, so the flip to window y 1274 and the flip back must cancel out.
    tapWorld(engine::Vec2(5, 6));
    EXPECT_EQ(log->began.back(), engine::Vec2(5, 6));
}

TEST_F(FixtureTest, QueriesAndPositionsMatchTheDrawnFrame)
{
    engine::Scene* scene = engine::Scene::create();
    // An opaque black ground gives the pixel beside the dot a known red value of 0.
    engine::ColorLayer* back = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 255));
    engine::Sprite* dot = engine::Sprite::create("a/game_page/gp_dot_roseo.png");
    ASSERT_NE(dot, nullptr);
    dot->setName("dot:7");
    dot->setPosition(200, 1000);  // window (200, 280)
    back->addChild(dot);
    scene->addChild(back);
    runScene(scene);

    EXPECT_EQ(findByName("dot:7"), dot);
    EXPECT_EQ(findAllByNamePrefix("dot:").size(), 1u);
    EXPECT_EQ(findByClass("Sprite"), dot);
    EXPECT_EQ(find<engine::Sprite>(), dot);
    EXPECT_EQ(findByName("dot:8"), nullptr);
    EXPECT_EQ(windowPosition(dot), engine::Vec2(200, 280));
    // Equals windowPosition() only because the sprite is placed by its middle; a node with another
    // anchor would give two different points.
    engine::Vec2 centre = windowCenter(dot);
    EXPECT_FLOAT_EQ(centre.x, 200);
    EXPECT_FLOAT_EQ(centre.y, 280);
    engine::Rect box = windowBox(dot);
    EXPECT_FLOAT_EQ(box.size.width, dot->getSize().width);
    engine::Rgba middle = pixelAt(200, 280);
    EXPECT_GT(middle.r, 150) << "the rose dot is drawn where the fixture says it is";
    // Five pixels past the right edge on the same row, so a box reported too small would land on
    // the dot.
    engine::Rgba outside = pixelAt(int(box.getMaxX()) + 5, 280);
    EXPECT_EQ(outside.r, 0);
    // Only the parent is hidden: the dot's own flag is untouched, so isShown() has to look at the
    // ancestors.
    back->setVisible(false);
    EXPECT_FALSE(isShown(dot));
}

TEST_F(FixtureTest, TimeMovesOnlyWhenAsked)
{
    runScene(engine::Scene::create());
    // Read after runScene(), which takes a step of its own to bring the scene in.
    unsigned long before = theatre()->getStepCount();
    EXPECT_EQ(theatre()->getStepCount(), before);
    advance(0.5f);
    EXPECT_EQ(theatre()->getStepCount(), before + 30);
    // 1/120 s is half a step, and lround() takes halves away from zero.
    advance(1.0f / 120);  // rounds to one step
    EXPECT_EQ(theatre()->getStepCount(), before + 31);
}

TEST_F(FixtureTest, EachTestHasItsOwnDataFolderAndDatabase)
{
    EXPECT_EQ(engine::FileAccess::shared()->getDataFolder(), dataDir());
    EXPECT_EQ(SqliteDB::sharedDB()->path(), databasePath());
    LevelManager* levels = LevelManager::sharedManager();
    ASSERT_NE(levels->getLevelWithIndex(1, 0), nullptr);
    EXPECT_EQ(levels->getLevelWithIndex(1, 0)->level_id, 10) << "ordered by seq";
    // The category has two levels, at 0 and 1, so index 2 is the first one past the end.
    EXPECT_EQ(levels->getLevelWithIndex(1, 2), nullptr);

    // Switching to another database mid-test gives fresh instances over the new copy.
    std::string other = makeDatabase(LevelSchema::createAll() + "insert into dralcat values(2, 'normal', 1);");
    useDatabase(other);
    // The new database has no category 1, so a level found here would come from the old one. The
    // manager is asked for again because the pointer in levels belongs to the earlier database.
    EXPECT_EQ(LevelManager::sharedManager()->getLevelWithIndex(1, 0), nullptr);
    EXPECT_NE(LevelManager::sharedManager()->getCategoryIndexFromID(2), -1);
}
