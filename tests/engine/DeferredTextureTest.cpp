// Images are decoded when first drawn: the texture store hands out a texture sized from
// the PNG's header, the pixels follow at the first draw, and a file whose header reads
// but whose pixels do not is logged once and draws nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class DeferredTextureTest : public HeadlessEngine {
protected:
    SurfaceConfig surface() const override { return SurfaceConfig().withSize(120, 80); }

    // A green w x h PNG in the data folder; returns its full path.
    std::string greenImage(const std::string& name, int w, int h) { return image(name, w, h, 0, 200, 0); }

    std::string image(const std::string& name, int w, int h, Uint8 r, Uint8 g, Uint8 b)
    {
        std::string path = dataDir() + name;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    // The file's signature and header chunk, then its data cut short.
    std::string cutShort(const std::string& whole, const std::string& name)
    {
        const std::string cut = dataDir() + name;
        std::FILE* in = std::fopen(whole.c_str(), "rb");
        std::FILE* out = std::fopen(cut.c_str(), "wb");
        char bytes[40];
        size_t n = std::fread(bytes, 1, sizeof bytes, in);
        std::fwrite(bytes, 1, n, out);
        std::fclose(in);
        std::fclose(out);
        return cut;
    }

    int countLogged(const std::string& part) const
    {
        int logged = 0;
        for (const std::string& line : logLines)
            logged += line.find(part) != std::string::npos;
        return logged;
    }

    // Puts a sprite of the texture at the middle of the surface on stage.
    void showAtMiddle(Texture* texture)
    {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(texture);
        sprite->setPosition(60, 40);
        scene->addChild(sprite);
        runScene(scene);
    }
};

TEST_F(DeferredTextureTest, PixelsAreDecodedAtTheFirstDraw)
{
    const std::string path = greenImage("green.png", 30, 20);
    Texture* texture = theatre()->getTextureStore()->loadTexture(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(texture->getSize(), Size(30, 20));

    showAtMiddle(texture);
    EXPECT_FALSE(texture->isDecoded()) << "being on stage is not being drawn";
    Rgba centre = pixelAt(60, 40);
    EXPECT_TRUE(texture->isDecoded());
    EXPECT_EQ(centre.g, 200);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(pixelAt(5, 5).g, 0) << "drawn outside its box";
}

TEST_F(DeferredTextureTest, UnreadablePixelsBehindAGoodHeaderDrawNothingAndAreLoggedOnce)
{
    const std::string good = greenImage("whole.png", 30, 20);
    const std::string broken = cutShort(good, "broken.png");
    Texture* texture = theatre()->getTextureStore()->loadTexture(broken);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSize(), Size(30, 20));
    showAtMiddle(texture);
    EXPECT_EQ(pixelAt(60, 40).g, 0);
    drawFrame();
    int logged = 0;
    for (const std::string& line : logLines)
        logged += line.find("cannot decode " + broken) != std::string::npos;
    EXPECT_EQ(logged, 1);

    // A file that is no PNG at all is still refused at once.
    const std::string text = dataDir() + "text.png";
    std::FILE* out = std::fopen(text.c_str(), "wb");
    std::fputs("not an image at all, not even its header", out);
    std::fclose(out);
    EXPECT_EQ(theatre()->getTextureStore()->loadTexture(text), nullptr);
}

}  // namespace

// The first frame of a scene decodes the pictures it shows side by side before it is
// drawn, and only those: a hidden sprite's picture, one outside a clip and one only in
// the store wait for their own first draw. A picture whose pixels do not read is logged
// once and draws nothing, as when it is decoded at its draw.
TEST_F(DeferredTextureTest, AScenesFirstFrameDecodesTheShownPicturesSideBySideAndNoOthers)
{
    TextureStore* store = theatre()->getTextureStore();
    Texture* red = store->loadTexture(image("red.png", 20, 20, 200, 0, 0));
    Texture* blue = store->loadTexture(image("blue.png", 20, 20, 0, 0, 200));
    Texture* green = store->loadTexture(greenImage("green.png", 20, 20));
    Texture* broken = store->loadTexture(cutShort(image("whole.png", 20, 20, 9, 9, 9), "broken.png"));
    Texture* hidden = store->loadTexture(image("hidden.png", 20, 20, 1, 2, 3));
    Texture* stored = store->loadTexture(image("stored.png", 20, 20, 4, 5, 6));
    Texture* clipped = store->loadTexture(image("clipped.png", 20, 20, 7, 8, 9));
    for (Texture* t : {red, blue, green, broken, hidden, stored, clipped})
        ASSERT_TRUE(t && !t->isDecoded());

    Scene* scene = Scene::create();
    const struct {
        Texture* texture;
        float x, y;
        bool visible;
    } sprites[] = {{red, 15, 40, true},
                   {blue, 45, 40, true},
                   {green, 75, 40, true},
                   {broken, 105, 40, true},
                   {hidden, 60, 15, false}};
    for (const auto& s : sprites) {
        Sprite* sprite = Sprite::create(s.texture);
        sprite->setPosition(s.x, s.y);
        sprite->setVisible(s.visible);
        scene->addChild(sprite);
    }
    // A strip at the top whose content skips what its clip hides; the sprite is below it.
    ScrollView* strip = ScrollView::create(Size(120, 10));
    strip->setPosition(0, 70);
    strip->setSkipsChildrenOutsideClip(true);
    strip->getContainer()->setSkipsChildrenOutsideClip(true);
    Sprite* outside = Sprite::create(clipped);
    outside->setPosition(60, -50);
    strip->getContainer()->addChild(outside);
    scene->addChild(strip);
    runScene(scene);

    drawFrame();
    EXPECT_EQ(pixelAt(15, 40).r, 200);
    EXPECT_EQ(pixelAt(45, 40).b, 200);
    EXPECT_EQ(pixelAt(75, 40).g, 200);
    EXPECT_EQ(pixelAt(105, 40).r, 0) << "the broken picture draws nothing";
    EXPECT_EQ(countLogged("cannot decode " + broken->getPath()), 1);
    EXPECT_FALSE(hidden->isDecoded());
    EXPECT_FALSE(stored->isDecoded());
    EXPECT_FALSE(clipped->isDecoded());
    drawFrame();
    EXPECT_EQ(countLogged("cannot decode " + broken->getPath()), 1);
}
