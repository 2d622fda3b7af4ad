// The main menu: layout, language variants, the sound switch and its stored value,
// the category buttons, keys and the rain.
#include <gtest/gtest.h>

#include "data/LevelManager.h"
#include "editor/DralListPage.h"
#include "engine/Theatre.h"
#include "engine/MenuItem.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/platform/SettingsStore.h"
#include "select/DralLevelButton.h"
#include "select/DralLevelPage.h"
#include "select/DralMenuPage.h"
#include "services/DralMusic.h"
#include "support/HeadlessGame.h"
#include "LevelPackSql.h"

using namespace engine;

namespace {

// Drives the real menu scene in a headless window: a test opens the menu, finds its nodes by type
// or picture, taps where they stand, and reads the outcome from the nodes, the stored setting, the
// scene stack or the recorded sounds.
class MenuPageTest : public HeadlessGame {
protected:
    // Sound is set before the scene is built so that the switch starts in the state the test asked
    // for. The spies are cleared last, so later counts hold only what the test itself caused.
    DralMenuPage* openMenu(bool soundOn = true)
    {
        DralMusic::sharedMusic()->setMusicOn(soundOn);
        runScene(DralMenuPage::scene());
        clearSpies();
        return find<DralMenuPage>();
    }

    // The category items, top to bottom (not the sound switch's, not the puzzle of the
    // day's, whose tests are in tests/daily).
    std::vector<ImageItem*> categoryItems()
    {
        std::vector<ImageItem*> out;
        for (Node* n : findAllByClass("ImageItem")) {
            // The switch is made of ImageItems too, so items whose parent is a ToggleItem are left
            // out; the daily and calendar buttons are told apart by their picture names alone.
            // Tests index the result, so its order matters as much as its contents.
            if (!dynamic_cast<ToggleItem*>(n->getParent()) &&
                n->dumpTexture().find("mp_btn_daily") == std::string::npos &&
                n->dumpTexture().find("mp_btn_calendar") == std::string::npos)
                out.push_back(static_cast<ImageItem*>(n));
        }
        return out;
    }
    void tapItem(Node* item) { tap(windowPosition(item).x, windowPosition(item).y); }

    static std::string stored() { return SettingsStore::shared()->getTextSetting("HLQ_KEY_IS_MUSIC_ON"); }
};

TEST_F(MenuPageTest, ChineseLayoutStacksTitleAndCategoriesDownTheMiddle)
{
    DralMenuPage* page = openMenu();
    ASSERT_NE(page, nullptr);
    // Relies on the title being the first Sprite the search meets.
    Sprite* title = find<Sprite>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->dumpTexture(), "a/menu_page/mp_title.png");
    // 1136 high: the title's top is 8% down; 3% below it the buttons start, spaced by
    // gaps of trunc((791.04 - 360) / 8) = 53.
    EXPECT_NEAR(title->getPosition().y, 1136 - 90.88 - 110, 0.01);
    auto items = categoryItems();
    ASSERT_EQ(items.size(), 3u);
    const char* images[] = {"a/menu_page/mp_btn_classic.png", "a/menu_page/mp_btn_normal.png",
                            "a/menu_page/mp_btn_hard.png"};
    // The title's bottom is at 1136 - 90.88 - 220 = 825.12, and 3% of 1136 lower is 791.04. One
    // gap of 53 comes before the first 120-high button, so its centre is 791.04 - 53 - 60 =
    // 678.04; each next one is 120 + 53 = 173 lower.
    const float centres[] = {678.04f, 505.04f, 332.04f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->dumpTexture(), images[i]);
        EXPECT_NEAR(items[i]->getPosition().y, centres[i], 0.01);
        EXPECT_FLOAT_EQ(items[i]->getPosition().x, 320);
    }
    // The rain is the last child, drawn over everything.
    EXPECT_EQ(page->getChildren().back(), page->getParticleLayer());
}

TEST_F(MenuPageTest, SoundSwitchShowsStoresAndTogglesTheChoice)
{
    struct Case {
        bool startOn;
        const char* shown;
        const char* afterTap;
        const char* storedAfter;
        int clicks;  // the click is heard only when sound was just turned on
    } cases[] = {
        {false, "a/menu_page/mp_btn_voice_off.png", "a/menu_page/mp_btn_voice_on.png", "on", 1},
        {true, "a/menu_page/mp_btn_voice_on.png", "a/menu_page/mp_btn_voice_off.png", "off", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startOn ? "starts on" : "starts off");
        openMenu(c.startOn);
        auto* toggle = find<ToggleItem>();
        ASSERT_NE(toggle, nullptr);
        // Index 0 is the "on" picture and index 1 the "off" one, so the index runs opposite to the
        // boolean.
        EXPECT_EQ(toggle->getSelectedIndex(), c.startOn ? 0u : 1u);
        EXPECT_EQ(toggle->dumpTexture(), c.shown);
        // The bottom-left corner: the 96×96 switch is centred at (48, 48).
        EXPECT_EQ(windowPosition(toggle), Vec2(48, 1136 - 48));
        tapItem(toggle);
        EXPECT_EQ(toggle->dumpTexture(), c.afterTap);
        // The live flag and the stored text are checked separately, since either could change
        // without the other.
        EXPECT_EQ(DralMusic::sharedMusic()->m_isMusicOn, !c.startOn);
        EXPECT_EQ(stored(), c.storedAfter);
        EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), c.clicks);
    }
}

TEST_F(MenuPageTest, EachCategoryButtonOpensANewLevelPageOfItsCategory)
{
    // Each triple is read here as category, number of levels and progress. The third button
    // belongs to category 4, not 3, and the three progress values differ so that a button opening
    // the wrong category gives a wrong count.
    useDatabase(makeDatabase(levelPackSql({1, 30, 2}, {2, 30, 7}, {4, 30, 12})));
    openMenu();
    const int progress[] = {2, 7, 12};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        clearSpies();
        // The items are looked up afresh in each round, after the level page of the round before
        // has been popped.
        tapItem(categoryItems()[i]);
        EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 1);
        advance(1.0f);
        DralLevelPage* page = find<DralLevelPage>();
        ASSERT_NE(page, nullptr);
        int open = 0;
        // Each comparison adds 0 or 1, so the sum is the number of unlocked buttons: progress 2
        // must give 2.
        for (DralLevelButton* b : page->getButtons())
            open += b->getPicture()->getTexture()->getPath() == "a/level_page/level_btn_unlocked.png";
        EXPECT_EQ(open, progress[i]);
        theatre()->popScene();
        advance(0.2f);
    }
}

TEST_F(MenuPageTest, EveryVisitBuildsTheLevelPageFromTheProgressOfItsMoment)
{
    useDatabase(makeDatabase(levelPackSql({1, 30, 2})));
    openMenu();
    tapItem(categoryItems()[0]);
    advance(1.0f);
    ASSERT_EQ(find<DralLevelPage>()->getButtons().size(), 30u);
    theatre()->popScene();
    advance(0.2f);
    // The progress changes while no level page is on the stack, so only a page built anew on the
    // second tap can show it.
    LevelManager::sharedManager()->setLevelPassed(1, 4);  // progress 2 → 6
    tapItem(categoryItems()[0]);
    advance(1.0f);
    DralLevelPage* again = find<DralLevelPage>();
    ASSERT_NE(again, nullptr);
    // Progress 6 opens indexes 0 to 5, so index 5 is the last unlocked button and index 6 the
    // first locked one.
    EXPECT_EQ(again->getButtons()[5]->getPicture()->getTexture()->getPath(), "a/level_page/level_btn_unlocked.png");
    EXPECT_EQ(again->getButtons()[6]->getPicture()->getTexture()->getPath(), "a/level_page/level_btn_locked.png");
}

TEST_F(MenuPageTest, MenuKeyChangesNothing)
{
    openMenu();
    keyMenu();
    advance(0.2f);
    EXPECT_EQ(theatre()->getSceneCount(), 1u);
    EXPECT_NE(find<DralMenuPage>(), nullptr);
}

TEST_F(MenuPageTest, DesignHandlerClicksThenOpensTheLevelList)
{
    DralMenuPage* page = openMenu();
    // The handler is called directly, without a sender, so it must work when given null.
    page->design_toggled(nullptr);
    EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 1);
    advance(1.0f);
    // Two scenes mean that the menu stays underneath and the list is pushed on top of it, not put
    // in its place.
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
    EXPECT_NE(find<DralListPage>(), nullptr);
}

TEST_F(MenuPageTest, RainFillsTheScreenWithinTheLayerCapacity)
{
    DralMenuPage* page = openMenu();
    ParticleLayer* batch = page->getParticleLayer();
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getCapacity(), 500);
    EXPECT_FLOAT_EQ(batch->getScale(), 1.0f);  // H / 1136
    // Five seconds let the rain build up, and a frame must then be drawn because the count read
    // below is that of the last drawing.
    advance(5.0f);
    drawFrame();
    EXPECT_GT(batch->getLastDrawnCount(), 80);
    EXPECT_LE(batch->getLastDrawnCount(), 300);
}

class MenuPageEnglishTest : public MenuPageTest {
protected:
    GameConfig config() const override { return GameConfig().withSize(720, 1280).withLang("en"); }
};

TEST_F(MenuPageEnglishTest, EnglishImagesForTitleAndCategoriesTheSameSwitch)
{
    openMenu(true);
    EXPECT_EQ(find<Sprite>()->dumpTexture(), "a/menu_page/mp_title_en.png");
    auto items = categoryItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->dumpTexture(), "a/menu_page/mp_btn_classic_en.png");
    EXPECT_EQ(items[1]->dumpTexture(), "a/menu_page/mp_btn_normal_en.png");
    EXPECT_EQ(items[2]->dumpTexture(), "a/menu_page/mp_btn_hard_en.png");
    // Buttons scale with the width, 720 / 640 = 1.125, while the rain layer below scales with the
    // height, 1280 / 1136 ≈ 1.127.
    EXPECT_FLOAT_EQ(items[0]->getScale(), 1.125f);
    EXPECT_EQ(find<ToggleItem>()->dumpTexture(), "a/menu_page/mp_btn_voice_on.png");
    EXPECT_NEAR(find<DralMenuPage>()->getParticleLayer()->getScale(), 1280.0f / 1136, 1e-5);
}

}  // namespace
