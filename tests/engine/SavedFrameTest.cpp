// Saved frames: the PNG the backend writes reads back, through SDL_image, as exactly
// the pixels of the frame, for still backgrounds (long runs), noise (no runs at all)
// and everything between; and a file that cannot be made is a failure, logged.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/Backend.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class SavedFrameTest : public HeadlessEngine {
protected:
    SurfaceConfig surface() const override { return SurfaceConfig().withSize(257, 131); }

    // Every pixel of the saved file against the frame's own pixel.
    void expectSavedAsDrawn(const std::string& name)
    {
        const std::string path = dataDir() + name + ".png";
        drawFrame();
        ASSERT_TRUE(backend()->saveFrame(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(argb->w, width());
        ASSERT_EQ(argb->h, height());
        int wrong = 0;
        for (int y = 0; y < height(); ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < width(); ++x) {
                Rgba want = backend()->readPixel(x, y);
                Uint32 got = row[x];
                if (Uint8(got >> 16) != want.r || Uint8(got >> 8) != want.g || Uint8(got) != want.b ||
                    Uint8(got >> 24) != 255)
                    ++wrong;
            }
        }
        SDL_FreeSurface(argb);
        EXPECT_EQ(wrong, 0) << name;
    }
};

TEST_F(SavedFrameTest, FileReadsBackAsTheFramesPixels)
{
    Scene* scene = Scene::create();
    runScene(scene);
    expectSavedAsDrawn("black");

    scene->addChild(ColorLayer::create(Rgba(216, 15, 162, 255)));
    expectSavedAsDrawn("still");

    // Stripes and squares of every size from one pixel up, then noise on top.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255), side(1, 40), x(0, 256), y(0, 130);
    for (int i = 0; i < 60; ++i) {
        auto* patch = ColorLayer::create(Rgba(uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), 255),
                                         float(side(rng)), float(side(rng)));
        patch->setPosition(float(x(rng)), float(y(rng)));
        scene->addChild(patch);
    }
    expectSavedAsDrawn("patches");
    for (int i = 0; i < 3000; ++i) {
        auto* dot = ColorLayer::create(Rgba(uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), 255), 1, 1);
        dot->setPosition(float(x(rng)), float(y(rng)));
        scene->addChild(dot);
    }
    expectSavedAsDrawn("noise");
}

TEST_F(SavedFrameTest, UnwritablePathFailsAndSaysWhere)
{
    runScene(Scene::create());
    drawFrame();
    const std::string path = dataDir() + "no/such/folder/frame.png";
    EXPECT_FALSE(backend()->saveFrame(path));
    EXPECT_TRUE(logContains("cannot write " + path));
}

}  // namespace
