// What the host's dump reads from a node: its class name without namespace, the image
// it shows and the text it carries.
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
class DralFakeView : public Sprite {
public:
    static DralFakeView* create()
    {
        auto* view = new DralFakeView();
        return adoptOrDelete(view, view->init("tile_64.png"));
    }
};

// Class shapes whose mangled names hold more than the class's own name.
template <typename T>
class BoxedView : public Node {
public:
    BoxedView() = default;
};
struct Outer {
    class InnerView : public Node {
    public:
        InnerView() = default;
    };
};
}  // namespace

namespace dump_test::deeper {
class NestedView : public Node {
public:
    NestedView() = default;
};
}  // namespace dump_test::deeper

using DumpTest = EngineTest;

// The name is read from the mangling without a demangler: namespaces, enclosing classes
// and functions, template arguments (even of namespaced types) and a local class's
// number never leak into it.
TEST_F(DumpTest, ClassNameIsTheClassOwnName)
{
    class LocalView : public Node {
    public:
        LocalView() = default;
    };
    BoxedView<std::string> boxed;
    BoxedView<BoxedView<int>> boxedTwice;
    Outer::InnerView inner;
    dump_test::deeper::NestedView nested;
    LocalView local;
    const struct {
        const Node& node;
        const char* className;
    } cases[] = {
        {boxed, "BoxedView"},   {boxedTwice, "BoxedView"}, {inner, "InnerView"},
        {nested, "NestedView"}, {local, "LocalView"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.node.className(), c.className);
}

TEST_F(DumpTest, NodesReportTheirClassImageAndText)
{
    TextLabel* title = TextLabel::create("关卡", "Arial", 30);
    const struct {
        Node* node;
        const char* className;
        const char* texture;
        const char* text;
    } cases[] = {
        {Node::create(), "Node", "", ""},
        {ColorLayer::create(Rgba(0, 0, 0, 0)), "ColorLayer", "", ""},
        {DralFakeView::create(), "DralFakeView", "tile_64.png", ""},
        {NineSliceSprite::create("bar_40x22.png"), "NineSliceSprite", "bar_40x22.png", ""},
        {title, "TextLabel", "", "关卡"},
        {LabelItem::create(TextLabel::create("Go", "Arial", 20)), "LabelItem", "", "Go"},
        {ToggleItem::create(
             nullptr, {ImageItem::create("switch_on_30x30.png", ""), ImageItem::create("switch_off_30x30.png", "")}),
         "ToggleItem", "switch_on_30x30.png", ""},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.node, nullptr) << c.className;
        EXPECT_EQ(c.node->className(), c.className);
        EXPECT_EQ(c.node->dumpTexture(), c.texture) << c.className;
        EXPECT_EQ(c.node->dumpText(), c.text) << c.className;
    }
}
