// Where the game page's parts go, from the sizes they are drawn at: the top row on 16:9
// and shorter surfaces, the board centred and hint, undo and restart in a row under it
// on taller ones; tips in the free band under the board either way. Worked out by hand
// from the images (back 96×88, hint, undo and restart 88×88, the area picture 600×600)
// at the width scale k = width / 640 and the area scale.
#include <gtest/gtest.h>

#include <ostream>

#include "layout/DralGameLayout.h"

namespace {

TEST(DralGameLayoutTest, TallMeansMoreThanARoundingTallerThan16To9)
{
    struct Case {
        float width, height;
        bool tall;
    };
    const Case cases[] = {
        {640, 1136, false}, {720, 1280, false}, {1080, 1920, false}, {320, 569, false},  // 9:16, rounded
        {390, 693, false},  {1280, 720, false}, {1080, 1939, false},                     // within 1 %
        {1080, 1944, true}, {1080, 2160, true}, {1080, 2340, true},  {1170, 2532, true}, {390, 845, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        EXPECT_EQ(DralGameLayout::isTallSurface(engine::Size(c.width, c.height)), c.tall);
        DralGameParts parts;
        EXPECT_EQ(DralGameLayout(engine::Size(c.width, c.height), parts).isTall(), c.tall);
    }
}

struct Expected {
    engine::Size surface;
    DralGameParts parts;
    engine::Vec2 back, hint, undo, restart, title;
    float areaBottom;
    engine::Vec2 levelLabel, tipSpot;
};

void PrintTo(const Expected& e, std::ostream* out)
{
    *out << e.surface.width << "x" << e.surface.height;
}

DralGameParts partsAt(float k, float titleHeight, float pictureHeight, float labelHeight)
{
    DralGameParts p;
    p.back = engine::Size(96 * k, 88 * k);
    p.hint = p.undo = p.restart = engine::Size(88 * k, 88 * k);
    p.titleHeight = titleHeight;
    p.pictureHeight = pictureHeight;
    p.levelLabelHeight = labelHeight;
    return p;
}

// clang-format off
const Expected kLayouts[] = {
    // 16:9 at 720 (k 1.125, area scale 1.09): the top row; the title's bottom at 1162
    // leaves 508 over the 654 picture, an eighth (63) of it the gap; tips halfway
    // between the board (445) and the level label's top (48).
    {{720, 1280}, partsAt(1.125f, 38, 654, 32),
     {54, 1230.5f}, {423, 1230.5f}, {522, 1230.5f}, {621, 1230.5f}, {360, 1181},
     445, {360, 32}, {360, 246.5f}},
    // 9:19.5 at 1080 (k 1.6875, area scale 1.495): the title's bottom at 2163.5; the 897
    // picture centred under it stands at 633.25; the row's middle 0.3 of a button
    // (44.55) and half a button (74.25) under that, its buttons 1.75 widths (259.875)
    // apart; tips halfway between the row's bottom (440.2) and the label's top (72).
    {{1080, 2340}, partsAt(1.6875f, 56, 897, 48),
     {81, 2265.75f}, {280.125f, 514.45f}, {540, 514.45f}, {799.875f, 514.45f}, {540, 2191.5f},
     633.25f, {540, 48}, {540, 256.1f}},
    // A phone of 390 CSS pixels at a ratio of 3, edge to edge (k 1.828125, area scale
    // 1.596): the title's bottom at 2532 − 160.875 − 30 = 2341.125.
    {{1170, 2532}, partsAt(1.828125f, 60, 957.6f, 50),
     {87.75f, 2451.5625f}, {303.46875f, 563.0625f}, {585, 563.0625f}, {866.53125f, 563.0625f}, {585, 2371.125f},
     691.7625f, {585, 50}, {585, 278.8125f}},
};
// clang-format on

class DralGameLayoutAt : public ::testing::TestWithParam<Expected> {};

INSTANTIATE_TEST_SUITE_P(Surfaces, DralGameLayoutAt, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             return std::to_string(int(info.param.surface.width)) + "x" +
                                    std::to_string(int(info.param.surface.height));
                         });

void expectAt(const engine::Vec2& actual, const engine::Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_P(DralGameLayoutAt, PlacesEveryPart)
{
    const Expected& e = GetParam();
    const DralGameLayout layout(e.surface, e.parts);
    expectAt(layout.back(), e.back, "back");
    expectAt(layout.hint(), e.hint, "hint");
    expectAt(layout.undo(), e.undo, "undo");
    expectAt(layout.restart(), e.restart, "restart");
    expectAt(layout.title(), e.title, "title");
    EXPECT_NEAR(layout.areaBottom(), e.areaBottom, 1e-3);
    expectAt(layout.levelLabel(), e.levelLabel, "level label");
    expectAt(layout.tipSpot(), e.tipSpot, "tip spot");
}

// Parts left out (their images missing) take no room: without buttons the tall row has
// no height and tips are centred between the board and the label.
TEST(DralGameLayoutTest, MissingPartsTakeNoRoom)
{
    DralGameParts parts;
    parts.pictureHeight = 600;
    const DralGameLayout layout(engine::Size(640, 1387), parts);
    ASSERT_TRUE(layout.isTall());
    EXPECT_FLOAT_EQ(layout.title().y, 1387);
    EXPECT_FLOAT_EQ(layout.areaBottom(), 393.5f);
    EXPECT_FLOAT_EQ(layout.undo().y, 393.5f);
    EXPECT_FLOAT_EQ(layout.tipSpot().y, 196.75f);
}

}  // namespace
