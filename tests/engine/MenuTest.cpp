// Menus as players use them: a press shows the pressed image, lifting the finger on the
// item activates it, menus are served before the page's own touch handling, and only
// items that can be seen and are enabled take touches. Toggles and font items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// The page under the menu: a multi-touch handler at priority 0 counting what reaches it.
class PageLayer : public Layer {
public:
    static PageLayer* create()
    {
        auto* layer = new PageLayer();
        if (!adoptOrDelete(layer, layer->init()))
            return nullptr;
        layer->setTakesTouches(true);
        return layer;
    }
    void onTouchesDown(const std::vector<Touch*>&) override { ++began; }
    void onTouchesUp(const std::vector<Touch*>&) override { ++ended; }
    int began = 0, ended = 0;
};

}  // namespace

class MenuTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_scene = Scene::create();
        m_page = PageLayer::create();
        m_scene->addChild(m_page);
        m_item = ImageItem::create("button_40x20.png", "button_40x20_p.png",
                                   [this](RefCounted* sender) { m_activations.push_back(sender); });
        ASSERT_NE(m_item, nullptr);
        m_menu = Menu::create(m_item);
        m_menu->setPosition(100, 100);  // the item's centre: it covers 80..120 × 90..110
        m_page->addChild(m_menu);
        show(m_scene);
    }
    Scene* m_scene = nullptr;
    PageLayer* m_page = nullptr;
    ImageItem* m_item = nullptr;
    Menu* m_menu = nullptr;
    std::vector<RefCounted*> m_activations;
};

TEST_F(MenuTest, TapOnAnItemActivatesItAndTheMenuKeepsTheTouch)
{
    tapWorld(119, 91);  // inside, near a corner
    ASSERT_EQ(m_activations.size(), 1u);
    EXPECT_EQ(m_activations[0], m_item);
    EXPECT_EQ(m_page->began, 0);

    tapWorld(125, 100);  // beside the item: the page gets it
    EXPECT_EQ(m_activations.size(), 1u);
    EXPECT_EQ(m_page->began, 1);
    EXPECT_EQ(m_page->ended, 1);
}

TEST_F(MenuTest, TheItemUnderTheFingerShowsPressedAndOnlyAReleaseOnItActivates)
{
    EXPECT_EQ(m_item->dumpTexture(), "button_40x20.png");
    down(100, kHeight - 100);
    EXPECT_TRUE(m_item->isPressed());
    EXPECT_EQ(m_item->dumpTexture(), "button_40x20_p.png");
    move(200, kHeight - 100);  // slides off
    EXPECT_FALSE(m_item->isPressed());
    EXPECT_EQ(m_item->dumpTexture(), "button_40x20.png");
    up(200, kHeight - 100);
    EXPECT_TRUE(m_activations.empty());
    EXPECT_EQ(m_page->began, 0);  // the menu kept the whole touch

    down(200, kHeight - 100);  // starts outside: not the menu's
    up(100, kHeight - 100);
    EXPECT_TRUE(m_activations.empty());

    down(100, kHeight - 100);
    move(200, kHeight - 100);
    move(101, kHeight - 101);  // and back on
    up(101, kHeight - 101);
    EXPECT_EQ(m_activations.size(), 1u);
    EXPECT_FALSE(m_item->isPressed());

    down(100, kHeight - 100);
    up(300, kHeight - 300);  // lifted elsewhere with no move in between
    EXPECT_EQ(m_activations.size(), 1u);
}

TEST_F(MenuTest, OnlyEnabledItemsOfMenusThatCanBeSeenClaimTouches)
{
    const struct {
        const char* name;
        std::function<void(bool)> set;  // true: the blocking condition holds
    } cases[] = {
        {"item disabled", [this](bool on) { m_item->setEnabled(!on); }},
        {"item hidden", [this](bool on) { m_item->setVisible(!on); }},
        {"menu hidden", [this](bool on) { m_menu->setVisible(!on); }},
        {"an ancestor hidden", [this](bool on) { m_page->setVisible(!on); }},
        {"menu disabled", [this](bool on) { m_menu->setEnabled(!on); }},
    };
    for (const auto& c : cases) {
        m_page->began = 0;
        m_activations.clear();
        c.set(true);
        tapWorld(100, 100);
        EXPECT_TRUE(m_activations.empty()) << c.name;
        EXPECT_EQ(m_page->began, 1) << c.name << ": the touch goes on to the page";
        c.set(false);
        tapWorld(100, 100);
        EXPECT_EQ(m_activations.size(), 1u) << c.name;
        EXPECT_EQ(m_page->began, 1) << c.name;
    }
    m_item->setEnabled(false);
    EXPECT_EQ(m_item->dumpTexture(), "button_40x20.png");  // no disabled image: the normal one
}

TEST_F(MenuTest, ScaledItemsAreHitOverTheirScaledSize)
{
    m_item->setScale(2);  // now 80..120 grows to 60..140 across
    tapWorld(138, 100);
    EXPECT_EQ(m_activations.size(), 1u);
    tapWorld(142, 100);
    EXPECT_EQ(m_activations.size(), 1u);
}

TEST_F(MenuTest, ToggleAdvancesItsIndexBeforeTheCallbackAndShowsTheSelectedImage)
{
    auto* on = ImageItem::create("switch_on_30x30.png", "switch_on_30x30.png");
    auto* off = ImageItem::create("switch_off_30x30.png", "switch_off_30x30.png");
    std::vector<unsigned> seen;
    ToggleItem* toggle = nullptr;
    toggle = ToggleItem::create(
        [&](RefCounted* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        {on, off});
    Menu* menu = Menu::create(toggle);
    menu->setPosition(300, 300);
    m_page->addChild(menu);
    EXPECT_EQ(toggle->dumpTexture(), "switch_on_30x30.png");

    tapWorld(300, 300);
    tapWorld(310, 290);
    tapWorld(300, 300);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->dumpTexture(), "switch_off_30x30.png");
    EXPECT_EQ(toggle->getChildCount(), 1u);  // only the shown item is a child

    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->dumpTexture(), "switch_on_30x30.png");
    EXPECT_EQ(seen.size(), 3u);  // setting the index is not a tap
}

TEST_F(MenuTest, FontItemsUseTheSharedDefaultsAndShowTheirText)
{
    const float before = FontItem::getFontSize();
    FontItem::setFontSize(40);
    FontItem* item = FontItem::create("Play", [this](RefCounted* s) { m_activations.push_back(s); });
    FontItem::setFontSize(before);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getLabel()->getFontSize(), 40);
    EXPECT_EQ(item->getSize(), Size(80, 40));  // four boxes of 20 × 40
    EXPECT_EQ(item->dumpText(), "Play");

    Menu* menu = Menu::create(item);
    menu->setPosition(400, 500);
    m_page->addChild(menu);
    tapWorld(439, 519);
    EXPECT_EQ(m_activations.size(), 1u);
}

TEST_F(MenuTest, ACallbackMayTearDownItsOwnMenu)
{
    m_item->setCallback([this](RefCounted*) {
        m_page->removeFromParent();
        theatre()->replaceScene(Scene::create());
    });
    tapWorld(100, 100);
    EXPECT_EQ(m_menu->getParent(), m_page);
    EXPECT_FALSE(m_item->isPressed());
    theatre()->step(kFrame);  // page, menu and item are gone now
    EXPECT_NE(theatre()->getCurrentScene(), m_scene);
    tapWorld(100, 100);
}
