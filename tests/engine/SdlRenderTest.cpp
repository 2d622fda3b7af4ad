// Frames drawn by the real SDL software renderer on an offscreen surface, checked by
// a few pixels: images the right way up at their place, Chinese and English text,
// clip rectangles, triangle order across batches, the texture store.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "support/HeadlessEngine.h"

using engine::Rect;
using engine::Rgba;
using engine::Vec2;

namespace {

// Compares the three colour channels separately and ignores alpha. With the default tolerance of
// 12 an expected 255 accepts 243 and up, which leaves room for rounding in blending.
bool near(const Rgba& c, int r, int g, int b, int tolerance = 12)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

::testing::AssertionResult colourIs(const Rgba& c, int r, int g, int b, int tolerance = 12)
{
    if (near(c, r, g, b, tolerance))
        return ::testing::AssertionSuccess();
    // The int casts make the channels print as numbers even if their type is a character type.
    return ::testing::AssertionFailure() << "pixel is (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                         << "), expected about (" << r << ", " << g << ", " << b << ")";
}

class SdlFrame : public HeadlessEngine {
protected:
    // The hard-coded probes below depend on this size. Engine y runs up and window y runs down, so
    // window y = 480 - engine y; changing the height moves every converted coordinate.
    SurfaceConfig surface() const override { return SurfaceConfig().withSize(320, 480).withLang("en"); }

    // A 32x32 image: red upper half, blue lower half (shows which way up it is drawn).
    std::string twoToneImage()
    {
        // The name is fixed, so a second call in the same data folder overwrites the same file and
        // returns the same path.
        std::string path = dataDir() + "twotone.png";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        // Surface rows count from the top, so rows 0 to 15 become red and rows 16 to 31 blue.
        SDL_Rect top{0, 0, 32, 16}, bottom{0, 16, 32, 16};
        SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    // A scene with a plain background of that colour; returns the layer to add to.
    engine::Layer* sceneOn(const Rgba& background)
    {
        // Each call builds a new scene, so tests that loop over cases add their node to a fresh
        // layer. The scene is already running when the caller adds to it.
        engine::Scene* scene = engine::Scene::create();
        engine::ColorLayer* layer = engine::ColorLayer::create(background);
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }

    // Window-space bounding box of pixels that differ from the background colour.
    Rect inkBox(const Rgba& background, std::set<std::pair<int, int>>* pixels = nullptr)
    {
        // The frame has to be drawn before the scan, because readPixel looks at what was last
        // rendered. Callers may go on reading pixels of this same frame afterwards.
        drawFrame();
        // The minima start past the window and the maxima at -1, so the first differing pixel sets
        // all four.
        int minX = width(), minY = height(), maxX = -1, maxY = -1;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                Rgba c = backend()->readPixel(x, y);
                // The wide tolerance of 40 counts the faintest edge pixels of smoothed text as
                // background.
                if (near(c, background.r, background.g, background.b, 40))
                    continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                if (pixels)
                    pixels->insert({x, y});
            }
        // maxX is still -1 when no pixel differed. The empty rectangle then fails the callers'
        // minimum-width checks.
        if (maxX < 0)
            return Rect();
        // Both ends are inclusive, hence the + 1: ink in columns 3 to 5 is 3 wide.
        return Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
    }

    // Takes engine coordinates with (x, y) as the lower left corner. Texture v is 0 at the image's
    // top, so the upper vertices get v 0 and the lower ones v 1; swapping them would draw the
    // image upside down. A null texture gives a plain coloured quad.
    void quad(engine::Texture* texture, float x, float y, float w, float h, Rgba c)
    {
        engine::Vertex v[4] = {{x, y, c.r, c.g, c.b, c.a, 0, 1},
                               {x + w, y, c.r, c.g, c.b, c.a, 1, 1},
                               {x + w, y + h, c.r, c.g, c.b, c.a, 1, 0},
                               {x, y + h, c.r, c.g, c.b, c.a, 0, 0}};
        // Two triangles share the diagonal from vertex 0 to vertex 2.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        backend()->renderer()->drawTriangles(texture, v, 4, indices, 6);
    }
};

}  // namespace

TEST_F(SdlFrame, SpriteShowsItsImageAtItsPlaceTheRightWayUp)
{
    struct Case {
        float rotation, scale;
        Vec2 redProbe, blueProbe;  // offsets from the sprite's centre on screen (y down)
    };
    // At scale 1 the image reaches 16 pixels from its centre, so a probe at 8 hits the middle of
    // one colour. At scale 2 it reaches 32, and the probe at 24 would miss an unscaled image, so
    // it checks the scaling as well.
    const Case cases[] = {
        {0, 1, {0, -8}, {0, 8}},
        {0, 2, {0, -24}, {0, 24}},
        {90, 1, {8, 0}, {-8, 0}},  // positive turns clockwise: the top goes right
        {180, 1, {0, 8}, {0, -8}},
    };
    std::string image = twoToneImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " scale " << c.scale);
        engine::Layer* layer = sceneOn(Rgba(255, 255, 255, 255));
        engine::Sprite* sprite = engine::Sprite::create(image);
        ASSERT_NE(sprite, nullptr);
        // The default window is 480 high, so engine y 380 is window y 480 - 380 = 100.
        sprite->setPosition(100, 380);  // window (100, 100)
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        layer->addChild(sprite);
        EXPECT_TRUE(colourIs(pixelAt(100 + int(c.redProbe.x), 100 + int(c.redProbe.y)), 255, 0, 0));
        EXPECT_TRUE(colourIs(pixelAt(100 + int(c.blueProbe.x), 100 + int(c.blueProbe.y)), 0, 0, 255));
        // The edge is 16 * scale from the centre and the probe 40 * scale: x 140 against an edge
        // at 116, or x 180 against 132.
        EXPECT_TRUE(colourIs(pixelAt(100 + int(40 * c.scale), 100), 255, 255, 255)) << "drawn outside its box";
    }
}

TEST_F(SdlFrame, OpacityAndColourTintTheImage)
{
    engine::Layer* layer = sceneOn(Rgba(255, 255, 255, 255));
    engine::Sprite* faded = engine::Sprite::create(twoToneImage());
    // The centre lands at window (60, 60), so the probe at y 52 is 8 pixels above it, in the red
    // half.
    faded->setPosition(60, 420);
    faded->setOpacity(128);
    layer->addChild(faded);
    engine::ColorLayer* green = engine::ColorLayer::create(Rgba(0, 255, 0, 255), 40, 40);
    // A colour layer is placed by its lower left corner, unlike the sprite above, which is placed
    // by its centre.
    green->setPosition(200, 200);  // window x 200..240, y 240..280
    layer->addChild(green);
    // Opacity 128 is about half: red stays 255, while green and blue keep 255 * (1 - 128/255) =
    // 127 of the white behind.
    EXPECT_TRUE(colourIs(pixelAt(60, 52), 255, 127, 127, 6)) << "half red over white";
    EXPECT_TRUE(colourIs(pixelAt(220, 260), 0, 255, 0));
    // Four pixels above the layer's top edge at y 240, so a layer that ignored its given size
    // would show here.
    EXPECT_TRUE(colourIs(pixelAt(220, 236), 255, 255, 255));
}

TEST_F(SdlFrame, LabelsDrawChineseAndEnglishText)
{
    const Rgba black(0, 0, 0, 255);
    // Starts empty, so the first text passes the comparison at the end of the loop as long as it
    // drew something.
    std::set<std::pair<int, int>> previous;
    for (const char* text : {"一笔画", "二三四", "One Stroke"}) {
        SCOPED_TRACE(text);
        engine::Layer* layer = sceneOn(black);
        engine::TextLabel* label = engine::TextLabel::create(text, "Arial", 40);
        ASSERT_NE(label, nullptr);
        label->setColor(engine::Rgb(216, 15, 162));
        label->setPosition(160, 240);
        layer->addChild(label);
        EXPECT_GT(label->getSize().width, 60);

        std::set<std::pair<int, int>> ink;
        Rect box = inkBox(black, &ink);
        EXPECT_GT(ink.size(), 80u) << "text pixels are drawn";
        Rect labelBox = windowBox(label);
        // One pixel of slack on each side allows for rounding the label's box to whole pixels.
        EXPECT_GE(box.getMinX(), labelBox.getMinX() - 1);
        EXPECT_LE(box.getMaxX(), labelBox.getMaxX() + 1);
        // Counts pixels close to the full text colour. Smoothed edges blend with black and fall
        // outside the tolerance, so only a modest number is required, not all the ink.
        int rose = 0;
        for (auto& p : ink)
            rose += near(backend()->readPixel(p.first, p.second), 216, 15, 162, 20);
        EXPECT_GT(rose, 20) << "the label's colour is applied";
        // Different characters give different shapes: missing glyphs would all be the same box.
        EXPECT_NE(ink, previous);
        // Each text is compared only with the one before it. All are centred at the same point, so
        // equal shapes would give equal sets.
        previous = ink;
    }
}

TEST_F(SdlFrame, TextAlignsInsideItsDimensions)
{
    using engine::HorizontalAlign;
    using engine::VerticalAlign;
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    const Case cases[] = {{HorizontalAlign::Left, VerticalAlign::Top},
                          {HorizontalAlign::Center, VerticalAlign::Center},
                          {HorizontalAlign::Right, VerticalAlign::Bottom},
                          {HorizontalAlign::Right, VerticalAlign::Top},
                          {HorizontalAlign::Left, VerticalAlign::Bottom}};
    const Rgba black(0, 0, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        engine::Layer* layer = sceneOn(black);
        engine::TextLabel* label = engine::TextLabel::create("Go", "Arial", 30, engine::Size(240, 160), c.h, c.v);
        ASSERT_NE(label, nullptr);
        label->setPosition(160, 240);  // box: window x 40..280, y 160..320
        layer->addChild(label);
        Rect ink = inkBox(black);
        // Stops here when nothing was drawn, since the gaps below would mean nothing for an empty
        // rectangle.
        ASSERT_GT(ink.size.width, 10);
        // Gaps between the ink and the label's box: ink from x 42 to 70 would give left 2 and
        // right 210.
        float left = ink.getMinX() - 40, right = 280 - ink.getMaxX();
        float top = ink.getMinY() - 160, bottom = 320 - ink.getMaxY();
        if (c.h == HorizontalAlign::Left) {
            EXPECT_LT(left, 8);
        }
        if (c.h == HorizontalAlign::Right) {
            EXPECT_LT(right, 8);
        }
        if (c.h == HorizontalAlign::Center) {
            EXPECT_NEAR(left, right, 6);
        }
        // The vertical limits are looser than the horizontal ones because a line of text has blank
        // space above and below its letters.
        if (c.v == VerticalAlign::Top) {
            EXPECT_LT(top, 14);
        }
        if (c.v == VerticalAlign::Bottom) {
            EXPECT_LT(bottom, 14);
        }
        if (c.v == VerticalAlign::Center) {
            EXPECT_NEAR(top, bottom, 10);
        }
    }
}

TEST_F(SdlFrame, LongTextWrapsInsideItsWidth)
{
    const Rgba black(0, 0, 0, 255);
    engine::Layer* layer = sceneOn(black);
    // Never added to the scene; it only supplies the height of a single line.
    engine::TextLabel* one = engine::TextLabel::create("Draw", "Arial", 24);
    // The height of 0 sets no limit: the text must still come out several lines tall.
    engine::TextLabel* wrapped =
        engine::TextLabel::create("Draw the shape below with one touch! 一笔画出下面的图形", "Arial", 24,
                                  engine::Size(200, 0), engine::HorizontalAlign::Center, engine::VerticalAlign::Top);
    ASSERT_TRUE(one && wrapped);
    wrapped->setPosition(160, 240);
    layer->addChild(wrapped);
    Rect ink = inkBox(black);
    EXPECT_LE(ink.size.width, 200);
    // Ink leaves out the blank space above the first line and below the last, so three lines
    // measure less than three full heights. Two lines cannot reach 2.5.
    EXPECT_GE(ink.size.height, 2.5f * one->getSize().height) << "at least three lines";
}

TEST_F(SdlFrame, EveryFontNameDrawsAndAMissingFileFallsBackOnce)
{
    const Rgba black(0, 0, 0, 255);
    // The missing font is listed twice on purpose: both labels must draw, but the second must not
    // add another log line.
    for (const char* font :
         {"Arial", "Helvetica", "", "fonts/Piximisa.ttf", "fonts/NoSuchFont.ttf", "fonts/NoSuchFont.ttf"}) {
        SCOPED_TRACE(font);
        engine::Layer* layer = sceneOn(black);
        engine::TextLabel* label = engine::TextLabel::create("12 一", font, 36);
        ASSERT_NE(label, nullptr);
        label->setPosition(160, 240);
        layer->addChild(label);
        EXPECT_GT(inkBox(black).size.width, 10);
    }
    int fallbacks = 0;
    // Each match adds 1, because the comparison's bool converts to 0 or 1.
    for (const std::string& line : logLines)
        fallbacks += line.find("fonts/NoSuchFont.ttf not found") != std::string::npos;
    EXPECT_EQ(fallbacks, 1);
}

TEST_F(SdlFrame, ClipRectanglesClipAndNest)
{
    // Drives the renderer directly, without a scene, so the test controls each clip and quad
    // itself.
    engine::Renderer* r = backend()->renderer();
    const Rgba white(255, 255, 255, 255);
    r->beginFrame(Rgba(0, 0, 0, 255));
    r->pushClip(Rect(50, 380, 100, 60));  // window x 50..150, y 40..100
    quad(nullptr, 0, 0, 320, 480, white);
    // This rectangle alone covers window x 100..300, y 70..480. A pushed clip is cut down to the
    // one below it and does not replace it.
    r->pushClip(Rect(100, 0, 200, 410));  // meets the first at x 100..150, y 70..100
    quad(nullptr, 0, 0, 320, 480, Rgba(255, 0, 0, 255));
    // Alone it would cover window x 300..310, y 470..480. The empty intersection must block all
    // drawing and not be taken for "no clip".
    r->pushClip(Rect(300, 0, 10, 10));  // outside both: nothing at all
    quad(nullptr, 0, 0, 320, 480, Rgba(0, 255, 0, 255));
    // Two pops remove the third and second clips; the last pop, after the blue quad, leaves the
    // stack empty before the frame ends.
    r->popClip();
    r->popClip();
    quad(nullptr, 0, 0, 60, 480, Rgba(0, 0, 255, 255));  // the first clip again
    r->popClip();
    r->endFrame();
    backend()->present();

    struct Probe {
        int x, y, r, g, b;
    };
    // Each probe separates intersecting from replacing: (305, 475) lies inside the third rectangle
    // and would be green if it replaced the others, and (120, 120) lies inside the second only and
    // would be red.
    const Probe probes[] = {
        {70, 60, 255, 255, 255},   // first clip only
        {120, 80, 255, 0, 0},      // both clips
        {120, 50, 255, 255, 255},  // first clip, above the second
        {55, 60, 0, 0, 255},       // after popping back to the first clip
        {20, 60, 0, 0, 0},         // left of the first clip: the blue quad stays clipped
        {200, 80, 0, 0, 0},        // second clip alone does not draw outside the first
        {305, 475, 0, 0, 0},       // the empty clip drew nothing
        {120, 120, 0, 0, 0},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(colourIs(backend()->readPixel(p.x, p.y), p.r, p.g, p.b)) << "at " << p.x << ", " << p.y;
}

TEST_F(SdlFrame, DrawingOrderSurvivesBatchingAcrossTextures)
{
    engine::Texture* image = theatre()->getTextureStore()->loadTexture(twoToneImage());
    ASSERT_NE(image, nullptr);
    engine::Renderer* r = backend()->renderer();
    const Rgba white(255, 255, 255, 255);
    r->beginFrame(Rgba(0, 0, 0, 255));
    // The red half covers window y 380..430 and the blue half 430..480. White vertices leave the
    // image's colours unchanged.
    quad(image, 0, 0, 100, 100, white);                    // window y 380..480
    quad(image, 200, 0, 100, 100, white);                  // same texture: one batch
    // Covers window x 50..250, y 440..460, across the blue halves of both images.
    quad(nullptr, 50, 20, 200, 20, Rgba(0, 255, 0, 255));  // colour over both
    quad(image, 220, 0, 20, 100, white);                   // the image again, on top
    r->endFrame();
    backend()->present();
    EXPECT_TRUE(colourIs(backend()->readPixel(20, 400), 255, 0, 0));
    EXPECT_TRUE(colourIs(backend()->readPixel(20, 470), 0, 0, 255));
    // Merging all image quads into one batch would break a check: with green drawn first this
    // pixel would be blue, and with green drawn last the pixel at x 230 would be green.
    EXPECT_TRUE(colourIs(backend()->readPixel(70, 450), 0, 255, 0));
    EXPECT_TRUE(colourIs(backend()->readPixel(210, 450), 0, 255, 0));
    EXPECT_TRUE(colourIs(backend()->readPixel(230, 450), 0, 0, 255)) << "the last quad is drawn last";
}

TEST_F(SdlFrame, TextureStoreLoadsEachFileOnceThroughTheLoader)
{
    engine::TextureStore* cache = theatre()->getTextureStore();
    // Starts the count at zero, so loads made before this point do not matter.
    cache->resetLoadCount();
    const std::string dot = "a/game_page/gp_dot_gray.png";
    engine::Texture* first = cache->loadTexture(dot);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->handle().native, nullptr) << "a real SDL texture";
    EXPECT_GT(first->getSize().width, 0);
    engine::Sprite* a = engine::Sprite::create(dot);
    engine::Sprite* b = engine::Sprite::create(dot);
    ASSERT_TRUE(a && b);
    // Both sprites must share the store's texture object, which keeps the load count at 1.
    EXPECT_EQ(a->getTexture(), first);
    EXPECT_EQ(b->getTexture(), first);
    EXPECT_EQ(cache->loadCount(), 1);

    EXPECT_EQ(cache->loadTexture("a/no/such.png"), nullptr);
    // The second request must fail again but stay silent, so the log holds one line for this path.
    EXPECT_EQ(cache->loadTexture("a/no/such.png"), nullptr);
    int missing = 0;
    for (const std::string& line : logLines)
        missing += line.find("a/no/such.png") != std::string::npos;
    EXPECT_EQ(missing, 1);

    // A file that exists but is not an image: the loader refuses it, nothing crashes.
    std::string garbage = dataDir() + "garbage.png";
    FILE* f = fopen(garbage.c_str(), "wb");
    fputs("not a png at all", f);
    fclose(f);
    EXPECT_EQ(cache->loadTexture(garbage), nullptr);
    EXPECT_EQ(engine::Sprite::create(garbage), nullptr);
}

TEST_F(SdlFrame, SavedFramesReadBackAsTheyWereDrawn)
{
    engine::Layer* layer = sceneOn(Rgba(10, 20, 30, 255));
    engine::ColorLayer* patch = engine::ColorLayer::create(Rgba(200, 100, 50, 255), 10, 10);
    // The patch's top edge is at engine y 480, so it fills window rows 0 to 9 and shows that row 0
    // of the saved file is the top.
    patch->setPosition(0, 470);  // window top-left corner
    layer->addChild(patch);
    std::string path = dataDir() + "frame.png";
    ASSERT_TRUE(saveFrame(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded PNG may have another pixel layout; converting gives one 32-bit word per pixel, as
    // the lookup below expects.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 480);
    // pitch is in bytes, so dividing by 4 gives words: a row of 1280 bytes is 320 pixels. The mask
    // drops alpha.
    auto at = [&](int x, int y) { return static_cast<Uint32*>(image->pixels)[y * image->pitch / 4 + x] & 0xFFFFFF; };
    // 200, 100, 50 is C8, 64, 32 in hex, and the background 10, 20, 30 is 0A, 14, 1E.
    EXPECT_EQ(at(5, 5), 0xC86432u);
    EXPECT_EQ(at(100, 100), 0x0A141Eu);
    SDL_FreeSurface(image);

    // Reading outside the window returns a pixel with alpha 0; x 320 is one past the last column,
    // 319.
    EXPECT_EQ(backend()->readPixel(-1, 0).a, 0);
    EXPECT_EQ(backend()->readPixel(320, 479).a, 0);
    EXPECT_FALSE(backend()->saveFrame("/no/such/folder/frame.png"));
    EXPECT_TRUE(logContains("cannot write /no/such/folder/frame.png"));
}
