// Images are decoded when first drawn: the texture cache hands out a texture sized from
// the PNG's header, the pixels follow at the first draw, and a file whose header reads
// but whose pixels do not is logged once and draws nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/Scene.h"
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
    std::string greenImage(const std::string& name, int w, int h)
    {
        std::string path = dataDir() + name;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 200, 0, 255));
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    // Puts a sprite of the texture at the middle of the surface on stage.
    void showAtMiddle(Texture* texture)
    {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(60, 40);
        scene->addChild(sprite);
        runScene(scene);
    }
};

TEST_F(DeferredTextureTest, PixelsAreDecodedAtTheFirstDraw)
{
    const std::string path = greenImage("green.png", 30, 20);
    Texture* texture = director()->getTextureStore()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(texture->getContentSize(), Size(30, 20));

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
    const std::string broken = dataDir() + "broken.png";
    {
        // The signature and the header chunk, then the data cut short.
        std::FILE* in = std::fopen(good.c_str(), "rb");
        std::FILE* out = std::fopen(broken.c_str(), "wb");
        char bytes[40];
        size_t n = std::fread(bytes, 1, sizeof bytes, in);
        std::fwrite(bytes, 1, n, out);
        std::fclose(in);
        std::fclose(out);
    }
    Texture* texture = director()->getTextureStore()->addImage(broken);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(30, 20));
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
    EXPECT_EQ(director()->getTextureStore()->addImage(text), nullptr);
}

}  // namespace
