// Particle systems: reading the property list, pacing and ageing particles, drawing
// through a batch node. Files are real (the shipped rain and small lists written to
// the test's data folder); the renderer is a counting one of our own.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Theatre.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "support/HeadlessGame.h"

using namespace engine;

namespace {

// Counts draw calls and keeps the last batch of vertices.
class CountingRenderer : public Renderer {
public:
    void beginFrame(const Rgba&) override {}
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int*, int indexCount) override
    {
        // The call and triangle totals grow over the renderer's whole life, while the texture and
        // vertices are replaced at each call. A test that wants fresh totals therefore makes a new
        // renderer.
        ++calls;
        lastTexture = texture;
        triangles += indexCount / 3;
        // The vertices are copied, so a test can still read them after the drawing has returned.
        last.assign(vertices, vertices + vertexCount);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}

    int calls = 0;
    int triangles = 0;
    Texture* lastTexture = nullptr;
    std::vector<Vertex> last;
};

// Tests here write a small property list, build an emitter from it, and then either call update
// directly with chosen time steps or put the emitter in a running scene and let the game clock
// drive it.
class ParticlesTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly(); }

    // A property list with the given <key>/<value> lines inside its dict.
    std::string writePlist(const std::string& name, const std::string& body)
    {
        std::string path = dataDir() + name;
        // The body goes in unescaped, which lets a test write broken XML on purpose. The stream is
        // a temporary, closed at the end of this statement, so the file is complete before its
        // path is returned.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                            << "<dict>" << body << "</dict></plist>\n";
        return path;
    }

    static std::string real(const char* key, float v)
    {
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
    }

    // A steady emitter: straight down at 100 points a second, no spread.
    std::string steadyBody(float rate, int maxParticles, float lifespan, float duration = -1)
    {
        // Variance and gravity keys are left out, so particles differ only in their time of birth;
        // a test adds gravity by appending more keys. The default duration of -1 keeps births
        // going without end.
        return "<key>texture</key><string>a/particle/rain_drop.png</string>"
               "<key>maxParticles</key><integer>" +
               std::to_string(maxParticles) + "</integer>" + real("duration", duration) + real("emissionRate", rate) +
               real("lifespan", lifespan) + real("angle", 270) + real("speed", 100) + real("sourceY", 500) +
               real("startSize", 6) + real("endSize", 6) +
               "<key>startColor</key><string>1 1 1 0.5</string>"
               "<key>endColor</key><string>1 1 1 0.5</string>"
               "<key>alignToMotion</key><integer>1</integer>";
    }

    // Needed where time passes through advance or step, or where the scene is drawn; tests that
    // call update themselves can do without it.
    ParticleEmitter* onStage(ParticleEmitter* system)
    {
        Scene* scene = Scene::create();
        scene->addChild(system);
        runScene(scene);
        return system;
    }
};

TEST_F(ParticlesTest, UnreadableFilesGiveAnEmptySystemAndALogLine)
{
    struct Case {
        const char* what;
        // The broken list leaves its string element open, so the closing dict tag that writePlist
        // adds no longer matches. The last one is valid XML and lacks only the texture key.
        std::string file;
        const char* logged;
    } cases[] = {
        {"missing", "a/particle/no_such.plist", "cannot be found or read"},
        {"not xml", writePlist("broken.plist", "<key>texture</key><string>x"), "not valid XML"},
        {"no texture", writePlist("notex.plist", real("emissionRate", 50)), "no texture named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSpies();
        ParticleEmitter* system = ParticleEmitter::create(c.file);
        // A failed load still returns an object, so callers get an emitter that stays empty, not a
        // null pointer.
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(system->getTexture(), nullptr);
        onStage(system);
        advance(1.0f);
        EXPECT_EQ(system->getParticleCount(), 0);
    }
}

TEST_F(ParticlesTest, AbsurdOrNonNumericValuesAreBoundedOrIgnored)
{
    std::string file = writePlist("wild.plist",
                                  "<key>texture</key><string>a/particle/rain_drop.png</string>"
                                  "<key>maxParticles</key><integer>99999999999</integer>"
                                  "<key>emissionRate</key><real>1e30</real>"
                                  "<key>lifespan</key><real>nan</real>"
                                  "<key>speed</key><real>fast</real>");
    ParticleConfig c;
    // Bad numbers don't fail the load: a number that is too large is cut to the limit, while "nan"
    // and "fast" both leave 0.
    ASSERT_TRUE(ParticleConfig::loadFromFile(file, c));
    EXPECT_EQ(c.maxParticles, ParticleConfig::kParticleLimit);
    EXPECT_TRUE(logContains("maxParticles"));
    EXPECT_FLOAT_EQ(c.lifespan, 0);
    EXPECT_FLOAT_EQ(c.speed, 0);
    auto* system = ParticleEmitter::create(file);
    // At this rate a single step owes about 1e30 / 60 ≈ 1.7e28 births, so the limit is what keeps
    // the step finite.
    system->update(1.0f / 60);  // at most the limit are born; they die at once
    EXPECT_LE(system->getParticleCount(), ParticleConfig::kParticleLimit);
}

TEST_F(ParticlesTest, ReadsTheShippedRain)
{
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::loadFromFile("a/particle/rain_12.plist", c));
    EXPECT_EQ(c.texture, "a/particle/rain_drop.png");
    EXPECT_EQ(c.maxParticles, 300);
    EXPECT_FLOAT_EQ(c.duration, -1);
    EXPECT_FLOAT_EQ(c.angle, 262);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.86f);
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.08f);
    EXPECT_TRUE(c.alignToMotion);
    ParticleEmitter* rain = ParticleEmitter::create("a/particle/rain_12.plist");
    ASSERT_NE(rain->getTexture(), nullptr);
    EXPECT_EQ(rain->getTexture()->getPath(), "a/particle/rain_drop.png");
}

TEST_F(ParticlesTest, BirthsFollowTheRateHoweverTimeIsCut)
{
    // At 30 births a second the steps owe 0.5, 3 and about 4.29 births. The fraction must be
    // carried over: dropping it would give 0 births in 60 steps and 28 in 7, both outside the
    // tolerance. A life of 10 seconds keeps deaths out of the count.
    for (int steps : {60, 10, 7}) {
        SCOPED_TRACE(steps);
        auto* system = ParticleEmitter::create(writePlist("steady.plist", steadyBody(30, 500, 10)));
        for (int i = 0; i < steps; ++i)
            system->update(1.0f / steps);
        EXPECT_NEAR(system->getParticleCount(), 30, 1);
    }
}

TEST_F(ParticlesTest, MaxParticlesCapsTheLivingAndDeadOnesMakeRoom)
{
    // About 16.7 births are due in each step, so the cap of 50 is reached within a few steps. The
    // ten steps last 0.17 s, less than the 0.5 s life, so nothing has died at the first check.
    auto* system = ParticleEmitter::create(writePlist("capped.plist", steadyBody(1000, 50, 0.5f)));
    for (int i = 0; i < 10; ++i)
        system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), 50);
    // Once the first ones die the emitter refills, never past the cap.
    int fewest = 50;
    for (int i = 0; i < 60; ++i) {
        system->update(1.0f / 60);
        ASSERT_LE(system->getParticleCount(), 50);
        fewest = std::min(fewest, system->getParticleCount());
    }
    // Shows that deaths did occur; without them the cap check in the loop would pass with no
    // refilling at all.
    EXPECT_LT(fewest, 50);
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticlesTest, DurationEndsBirthsAndTheLastParticlesRunOut)
{
    // 20 births a second for 0.5 s make about 10 particles, and the bound of 11 leaves room for
    // one more at the edge. Each lives 1 s, so the last are gone by about 1.5 s, before the second
    // loop ends at 2 s.
    auto* system = ParticleEmitter::create(writePlist("short.plist", steadyBody(20, 100, 1, 0.5f)));
    for (int i = 0; i < 60; ++i)
        system->update(1.0f / 60);  // 1 s: births stopped at 0.5 s
    // Inactive means only that births have ended; particles already born go on ageing.
    EXPECT_FALSE(system->isActive());
    int alive = system->getParticleCount();
    EXPECT_GT(alive, 0);
    EXPECT_LE(alive, 11);
    for (int i = 0; i < 60; ++i)
        system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticlesTest, ParticlesMoveByVelocityAndGravity)
{
    // With a cap of one and a life of 10 seconds, the first particle blocks any further birth, so
    // index 0 is the same particle throughout.
    auto* system = ParticleEmitter::create(
        writePlist("fall.plist", steadyBody(60, 1, 10) + real("gravityX", 20) + real("gravityY", -40)));
    system->update(1.0f / 60);  // one birth, aged by one step
    ASSERT_EQ(system->getParticleCount(), 1);
    for (int i = 0; i < 59; ++i)
        system->update(1.0f / 60);
    const Particle& p = system->getParticles()[0];
    // One second at v = (0, -100), a = (20, -40): x ≈ 10, y ≈ 500 - 100 - 20.
    EXPECT_NEAR(p.position.x, 10, 1);
    // Moving in steps strays from the exact curve by about 40 / 60 / 2 ≈ 0.33 points in one
    // second, which the tolerance covers.
    EXPECT_NEAR(p.position.y, 380, 1.5);
    // All 60 steps must count, the birth step included: with 59 the speed would be -139.33 and
    // fail.
    EXPECT_NEAR(p.velocity.y, -140, 0.01);
}

TEST_F(ParticlesTest, SameSeedSameRainOtherSeedOtherRain)
{
    auto run = [](uint64_t seed) {
        auto* s = ParticleEmitter::create("a/particle/rain_12.plist");
        // The seed must be set before the first update, because births already draw on it there.
        s->setRandomSeed(seed);
        for (int i = 0; i < 120; ++i)
            s->update(1.0f / 60);
        return s;
    };
    ParticleEmitter* a = run(7);
    ParticleEmitter* b = run(7);
    ParticleEmitter* c = run(8);
    // Equal counts are asserted first because the loop below uses one index for both lists. The
    // run with the other seed may be shorter, so it gets its own bound check.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    ASSERT_GT(a->getParticleCount(), 40);
    bool differs = false;
    for (int i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getParticles()[i].position, b->getParticles()[i].position);
        if (i < c->getParticleCount() && c->getParticles()[i].position != a->getParticles()[i].position)
            differs = true;
    }
    EXPECT_TRUE(differs);
    // The spread is real: births cover the width, not one column.
    float minX = 1e9, maxX = -1e9;
    for (const Particle& p : a->getParticles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_GT(maxX - minX, 400);
}

TEST_F(ParticlesTest, AFallingStreakIsDrawnUprightAtItsSizeAndColour)
{
    auto* system = ParticleEmitter::create(writePlist("one.plist", steadyBody(60, 1, 10)));
    // The list names no sourceX, so the drop is born at x = 0 of the emitter and the position
    // alone puts its centre at 100.
    system->setPosition(100, 0);
    onStage(system);
    step();
    CountingRenderer renderer;
    theatre()->drawScene(&renderer);
    ASSERT_EQ(renderer.calls, 1);
    ASSERT_EQ(renderer.last.size(), 4u);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Vertex& v : renderer.last) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        // Alpha 0.5 becomes 0.5 × 255 = 127.5, rounded up to 128.
        EXPECT_EQ(v.a, 128);
    }
    // The 6×28 drop at width 6 keeps its shape and points along its fall.
    EXPECT_NEAR(maxX - minX, 6, 0.01);
    EXPECT_NEAR(maxY - minY, 28, 0.01);
    EXPECT_NEAR((minX + maxX) / 2, 100, 0.01);
    EXPECT_EQ(renderer.lastTexture, system->getTexture());
}

TEST_F(ParticlesTest, ParticleLayerDrawsAllItsEmittersInOneCallUpToItsCapacity)
{
    std::string file = writePlist("many.plist", steadyBody(600, 100, 10));
    // The sample lends its texture and goes with the next step, as on the menu.
    Texture* texture = ParticleEmitter::create(file)->getTexture();
    // Each emitter owes 300 births in half a second but is capped at 100, so 200 particles compete
    // for 150 places. At two triangles each, 150 drawn particles make 300.
    auto* batch = ParticleLayer::create(texture, 150);
    auto* a = ParticleEmitter::create(file);
    auto* b = ParticleEmitter::create(file);
    b->setPosition(200, 0);
    batch->addChild(a);
    batch->addChild(b);
    Scene* scene = Scene::create();
    scene->addChild(batch);
    runScene(scene);
    advance(0.5f);
    ASSERT_EQ(a->getParticleCount() + b->getParticleCount(), 200);

    CountingRenderer renderer;
    theatre()->drawScene(&renderer);
    EXPECT_EQ(renderer.calls, 1);
    EXPECT_EQ(renderer.triangles, 2 * 150);
    EXPECT_EQ(batch->getLastDrawnCount(), 150);
    EXPECT_EQ(renderer.lastTexture, texture);

    // Removing the particles empties the frame; the systems go on raining after.
    batch->removeAllParticles();
    // A new renderer starts its totals at zero. No time passes between the removal and this
    // drawing, since the emitters would otherwise have refilled the layer.
    CountingRenderer empty;
    theatre()->drawScene(&empty);
    EXPECT_EQ(empty.calls, 0);
    EXPECT_EQ(batch->getLastDrawnCount(), 0);
}

TEST_F(ParticlesTest, ParticleLayerRefusesChildrenThatAreNotEmitters)
{
    // A layer without a texture is enough here, as nothing is drawn. The refused node must leave
    // the child list untouched and be reported in the log.
    auto* batch = ParticleLayer::create(nullptr, 10);
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildCount(), 0u);
    EXPECT_TRUE(logContains("only particle systems can be added"));
}

}  // namespace
