// What the host's dump reads from a node: its class name without namespace, the image
// it shows and the text it carries.
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// A Sprite subclass inside an unnamed namespace, so its row passes only if className() reports the
// most derived type and drops the enclosing namespace.
class DralFakeView : public Sprite {
public:
    static DralFakeView* create()
    {
        auto* view = new DralFakeView();
        view->initWithFile("tile_64.png");
        view->autorelease();
        return view;
    }
};
}  // namespace

using DumpTest = EngineTest;

TEST_F(DumpTest, NodesReportTheirClassImageAndText)
{
    LabelTTF* title = LabelTTF::create("关卡", "Arial", 30);
    // The last rows check values that come from inside a composite: a MenuItemLabel carries the
    // text of the label it wraps, and a MenuItemToggle built from an "on" and an "off" image
    // reports the first of the two. Nodes without a picture or a text must give an empty string.
    const struct {
        Node* node;
        const char* className;
        const char* texture;
        const char* text;
    } cases[] = {
        {Node::create(), "Node", "", ""},
        {LayerColor::create(Color4B(0, 0, 0, 0)), "LayerColor", "", ""},
        {DralFakeView::create(), "DralFakeView", "tile_64.png", ""},
        {Scale9Sprite::create("bar_40x22.png"), "Scale9Sprite", "bar_40x22.png", ""},
        {title, "LabelTTF", "", "关卡"},
        {MenuItemLabel::create(LabelTTF::create("Go", "Arial", 20)), "MenuItemLabel", "", "Go"},
        {MenuItemToggle::createWithCallback(nullptr, {MenuItemImage::create("switch_on_30x30.png", ""),
                                                      MenuItemImage::create("switch_off_30x30.png", "")}),
         "MenuItemToggle", "switch_on_30x30.png", ""},
    };
    for (const auto& c : cases) {
        // A null node ends the test here, before the checks below dereference it; the class name
        // in the message tells which row failed.
        ASSERT_NE(c.node, nullptr) << c.className;
        EXPECT_EQ(c.node->className(), c.className);
        EXPECT_EQ(c.node->dumpTexture(), c.texture) << c.className;
        EXPECT_EQ(c.node->dumpText(), c.text) << c.className;
    }
}
