// Images: the texture store loading each file once and refusing missing or broken
// files with one log line; sprites showing a texture rectangle; nine-slice sprites
// keeping their corners while the middle stretches.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ImageFrame.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"

using namespace engine;

class TextureTest : public EngineTest {
protected:
    TextureStore* cache() { return theatre()->getTextureStore(); }
};

TEST_F(TextureTest, EachFileIsLoadedOnceAndKeepsThePathItWasAskedFor)
{
    Texture* dot = cache()->loadTexture("a/game_page/gp_dot_gray.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getPath(), "a/game_page/gp_dot_gray.png");
    EXPECT_GT(dot->getSize().width, 0);
    Sprite* a = Sprite::create("a/game_page/gp_dot_gray.png");
    Sprite* b = Sprite::create("a/game_page/gp_dot_gray.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTexture(), dot);
    EXPECT_EQ(b->getTexture(), dot);
    EXPECT_EQ(cache()->loadCount(), 1);
    EXPECT_EQ(m_loader.loadedPaths().size(), 1u);
    EXPECT_EQ(a->dumpTexture(), "a/game_page/gp_dot_gray.png");

    // The cache keeps the pixels until asked to let go; sprites keep theirs meanwhile.
    a->retain();
    cache()->removeAllTextures();
    theatre()->step(kFrame);
    EXPECT_EQ(m_loader.liveTextures(), 1);
    a->release();
    EXPECT_EQ(m_loader.liveTextures(), 0);
}

TEST_F(TextureTest, MissingOrBrokenFilesGiveNullAndOneLogLineEach)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache()->loadTexture("a/nowhere/missing.png"), nullptr);
        EXPECT_EQ(Sprite::create("a/nowhere/missing.png"), nullptr);
        EXPECT_EQ(Sprite::create("not_an_image.png"), nullptr);
    }
    EXPECT_EQ(logCount("cannot load a/nowhere/missing.png"), 1);
    EXPECT_EQ(logCount("cannot load not_an_image.png"), 1);
    EXPECT_EQ(cache()->loadCount(), 1);  // the broken file was tried once; the missing one never
    EXPECT_EQ(cache()->loadTexture(""), nullptr);
}

TEST_F(TextureTest, SpriteShowsItsTextureRectangleCentredOnItsPosition)
{
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("tile_64.png", Rect(16, 0, 32, 16));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    sprite->setColor(Rgb(216, 15, 162));
    sprite->setOpacity(200);
    scene->addChild(sprite);
    show(scene);

    EXPECT_EQ(sprite->getSize(), Size(32, 16));
    auto frame = drawFrame();
    ASSERT_EQ(frame.size(), 1u);
    const auto& quad = frame[0];
    EXPECT_EQ(quad.texture, sprite->getTexture());
    EXPECT_EQ(RecordingRenderer::bounds(quad).origin, Vec2(84, 92));
    EXPECT_EQ(RecordingRenderer::bounds(quad).size, Size(32, 16));
    for (const Vertex& v : quad.vertices) {
        EXPECT_EQ(v.r, 216);
        EXPECT_EQ(v.a, 200);
        // The bottom of the quad shows the bottom of the rectangle: v is 0 at the image top.
        EXPECT_FLOAT_EQ(v.u, v.x < 100 ? 0.25f : 0.75f);
        EXPECT_FLOAT_EQ(v.v, v.y < 100 ? 0.25f : 0.0f);
    }

    // A swapped texture keeps the rectangle (same place and size); a frame brings its own.
    sprite->setTexture(cache()->loadTexture("bar_40x22.png"));
    EXPECT_EQ(sprite->getTextureRect().size, Size(32, 16));
    sprite->setFrame(ImageFrame::create("bar_40x22.png", Rect(0, 0, 40, 22)));
    EXPECT_EQ(sprite->getSize(), Size(40, 22));
    EXPECT_EQ(sprite->dumpTexture(), "bar_40x22.png");
}

TEST_F(TextureTest, NineSliceKeepsCornersAndStretchesEdgesAndCentre)
{
    Scene* scene = Scene::create();
    // A 40 × 22 bar with 9-pixel caps all round, stretched to 200 × 30.
    NineSliceSprite* bar = NineSliceSprite::create("bar_40x22.png", Rect(0, 0, 40, 22), Rect(9, 9, 22, 4));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getSize(), Size(40, 22));
    bar->setSize(Size(200, 30));
    bar->setPosition(100, 15);  // anchored at the centre: spans 0..200 × 0..30
    scene->addChild(bar);
    show(scene);

    auto frame = drawFrame();
    ASSERT_EQ(frame.size(), 1u);
    const auto& grid = frame[0];
    ASSERT_EQ(grid.vertices.size(), 16u);
    ASSERT_EQ(grid.indices.size(), 54u);  // nine quads
    const float xs[4] = {0, 9, 191, 200}, ys[4] = {0, 9, 21, 30};
    const float us[4] = {0, 9 / 40.f, 31 / 40.f, 1}, vs[4] = {1, 13 / 22.f, 9 / 22.f, 0};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Vertex& v = grid.vertices[row * 4 + col];
            EXPECT_FLOAT_EQ(v.x, xs[col]) << row << "," << col;
            EXPECT_FLOAT_EQ(v.y, ys[row]) << row << "," << col;
            EXPECT_FLOAT_EQ(v.u, us[col]);
            EXPECT_FLOAT_EQ(v.v, vs[row]);
        }
    }

    // Narrower than both caps together: the caps shrink evenly, nothing folds over.
    bar->setSize(Size(9, 30));
    const auto& thin = drawFrame()[0];
    EXPECT_FLOAT_EQ(thin.vertices[1].x - thin.vertices[0].x, 4.5f);
    EXPECT_FLOAT_EQ(thin.vertices[2].x, thin.vertices[1].x);

    // A rectangle inside a larger image: the grid's texture coordinates start at it.
    NineSliceSprite* inner =
        NineSliceSprite::create(ImageFrame::create("tile_64.png", Rect(8, 4, 32, 32)), Rect(4, 4, 24, 24));
    ASSERT_NE(inner, nullptr);
    inner->setPosition(300, 300);
    scene->addChild(inner);
    const auto& offset = drawFrame().back();
    EXPECT_FLOAT_EQ(offset.vertices[1].u, 12 / 64.f);
    EXPECT_FLOAT_EQ(offset.vertices[3].u, 40 / 64.f);
    EXPECT_FLOAT_EQ(offset.vertices[12].v, 4 / 64.f);  // top row: the rectangle's top
    EXPECT_FLOAT_EQ(offset.vertices[0].v, 36 / 64.f);  // bottom row: its bottom

    // A new frame resets the size to the frame's; the insets stay.
    bar->setFrame(ImageFrame::create("tile_64.png", Rect(0, 0, 64, 64)));
    EXPECT_EQ(bar->getSize(), Size(64, 64));
    EXPECT_EQ(bar->getCentreRect().origin, Vec2(9, 9));
    EXPECT_EQ(bar->dumpTexture(), "tile_64.png");
}
