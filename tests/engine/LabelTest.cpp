// Labels: rendered once and again only when what they show changes; their size comes
// from the rendered text or from their dimensions, with the text aligned inside.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "engine/TextLabel.h"
#include "engine/Scene.h"

using namespace engine;

using LabelTest = EngineTest;

TEST_F(LabelTest, RendersAgainOnlyWhenTextFontSizeOrDimensionsChange)
{
    TextLabel* label = TextLabel::create("LEVEL- 1", "Arial", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->renderCount(), 1);
    EXPECT_EQ(label->getSize(), Size(96, 24));  // 8 boxes of 12 × 24
    EXPECT_EQ(label->dumpText(), "LEVEL- 1");
    EXPECT_EQ(label->dumpTexture(), "");

    // The changes pile up on one label, so their order matters: the alignment without a box has to
    // come before the dimensions are set, and the alignment inside a box after.
    const struct {
        const char* name;
        std::function<void()> change;
        bool renders;
    } changes[] = {
        {"colour", [&] { label->setColor(Rgb(175, 12, 132)); }, false},
        {"opacity, position, scale",
         [&] {
             label->setOpacity(9);
             label->setPosition(3, 4);
             label->setScale(2);
         },
         false},
        {"the same text again", [&] { label->setText("LEVEL- 1"); }, false},
        {"alignment of a single line without a box", [&] { label->setHorizontalAlignment(HorizontalAlign::Right); },
         false},
        {"text", [&] { label->setText("LEVEL-12"); }, true},
        {"font", [&] { label->setFontName("fonts/Piximisa.ttf"); }, true},
        {"size", [&] { label->setFontSize(30); }, true},
        {"dimensions", [&] { label->setDimensions(Size(300, 60)); }, true},
        {"alignment inside a box", [&] { label->setVerticalAlignment(VerticalAlign::Bottom); }, true},
    };
    for (const auto& c : changes) {
        // Taken afresh for each row, so a wrong count in one does not carry into the next.
        const int before = label->renderCount();
        c.change();
        EXPECT_EQ(label->renderCount(), before + (c.renders ? 1 : 0)) << c.name;
    }
    // The last render is asked for with the changes so far taken together: text, font, size and
    // box.
    const TextDefinition& last = m_text.requests().back();
    EXPECT_EQ(last.text, "LEVEL-12");
    EXPECT_EQ(last.fontName, "fonts/Piximisa.ttf");
    EXPECT_EQ(last.fontSize, 30);
    EXPECT_EQ(last.dimensions, Size(300, 60));
}

TEST_F(LabelTest, EmptyTextHasNoTextureAndTheSizeOfItsBox)
{
    TextLabel* empty = TextLabel::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getFontName(), "Helvetica");
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getSize(), Size(0, 0));
    EXPECT_EQ(empty->renderCount(), 0);
    empty->setDimensions(Size(100, 50));
    EXPECT_EQ(empty->getSize(), Size(100, 50));

    TextLabel* label = TextLabel::create("abc", "Arial", 20);
    // This label has no dimensions, so losing its text leaves it no size, unlike the empty one
    // above.
    label->setText("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getSize(), Size(0, 0));
    Scene* scene = Scene::create();
    scene->addChild(label);
    scene->addChild(empty);
    show(scene);
    // Both labels are on stage, one of them with a size of 100 × 50, and neither draws anything.
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(LabelTest, TextIsPlacedInsideItsDimensionsByItsAlignment)
{
    Scene* scene = Scene::create();
    show(scene);
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        // y grows upwards, so Top gives 50 - 20 = 30 and Bottom 0. Center gives (100 - 40) / 2 =
        // 30 and (50 - 20) / 2 = 15, and Right gives 100 - 40 = 60.
        Vec2 origin;  // of the 40 × 20 text inside a 100 × 50 box whose corner is at (0, 0)
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, {0, 30}},
        {HorizontalAlign::Center, VerticalAlign::Center, {30, 15}},
        {HorizontalAlign::Right, VerticalAlign::Bottom, {60, 0}},
    };
    for (const Case& c : cases) {
        TextLabel* label = TextLabel::create("abcd", "Arial", 20, Size(100, 50), c.h, c.v);
        // Puts the box's lower-left corner at the label's position, so the drawn bounds can be
        // compared with origin directly.
        label->setPivot(Vec2(0, 0));
        label->setColor(Rgb(255, 255, 0));
        scene->addChild(label);
        EXPECT_EQ(label->getSize(), Size(100, 50));
        auto frame = drawFrame();
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(RecordingRenderer::bounds(frame[0]).origin, c.origin);
        EXPECT_EQ(RecordingRenderer::bounds(frame[0]).size, Size(40, 20));
        // Yellow has no blue, so 0 here shows that the label's colour reached the vertices.
        EXPECT_EQ(frame[0].vertices[0].b, 0);  // tinted yellow
        // Otherwise the next frame would hold this label's text too and fail the check for one
        // draw.
        label->removeFromParent();
    }

    // A box with only a width set takes the text's height.
    TextLabel* wide = TextLabel::create("abcd", "Arial", 20, Size(100, 0), HorizontalAlign::Left);
    // The width is the box's 100, though the text is only 40 wide; the height is that of one line
    // at size 20.
    EXPECT_EQ(wide->getSize(), Size(100, 20));
}
