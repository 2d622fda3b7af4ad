// A particle emitter and its simulation. Births are paced by the emission rate
// with the fractional remainder carried between steps, so the count born over a second
// does not depend on how that second was cut into steps (up to one particle).
#include <algorithm>
#include <cmath>

#include "engine/Theatre.h"
#include "engine/Particles.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr uint64_t kDefaultSeed = 0x2545F4914F6CDD1DULL;
constexpr float kPi = 3.14159265358979f;

float clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Clamping first keeps the cast from wrapping: 1.2 gives 255 and -0.1 gives 0. Values between are
// rounded to the nearest step, so 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile)
{
    auto* emitter = new ParticleEmitter();
    return adoptOrDelete(emitter, emitter->init(plistFile));
}

bool ParticleEmitter::init(const std::string& plistFile)
{
    ParticleConfig config;
    if (!ParticleConfig::loadFromFile(plistFile, config)) {
        // An empty system keeps the scene working without the effect.
        config = ParticleConfig();
    }
    return init(config);
}

bool ParticleEmitter::init(const ParticleConfig& config)
{
    if (!Node::init())
        return false;
    m_config = config;
    m_particles.clear();
    // The stored copy holds the bounded limit, and update() reads that one. A negative maximum
    // becomes 0, which leaves no room for births.
    m_config.maxParticles = std::max(0, std::min(config.maxParticles, ParticleConfig::kParticleLimit));
    // At most 1024 places are reserved up front; an emitter allowed more grows its list as
    // particles are born.
    m_particles.reserve(static_cast<size_t>(std::min(m_config.maxParticles, 1024)));
    if (!config.texture.empty()) {
        // The emitter keeps its own reference to the texture and gives it back in the destructor.
        // A null texture is allowed from here on: appendQuads() and draw() both test for it.
        m_texture = Theatre::shared()->getTextureStore()->loadTexture(config.texture);
        if (m_texture) {
            m_texture->retain();
        } else {
            log("particle texture %s: cannot be loaded; the system draws nothing", config.texture.c_str());
        }
    }
    // A fixed seed makes emitters with equal settings and equal steps produce the same particles
    // until setRandomSeed() is called.
    setRandomSeed(kDefaultSeed);
    setPivot(Vec2(0, 0));
    m_active = true;
    startUpdates();
    return true;
}

ParticleEmitter::~ParticleEmitter()
{
    if (m_texture)
        m_texture->release();
}

void ParticleEmitter::setRandomSeed(uint64_t seed)
{
    // Zero must never become the state: shifts and xors of zero stay zero, and random11() would
    // then return -1 every time.
    m_rng = seed ? seed : kDefaultSeed;
}

float ParticleEmitter::random11()
{
    // xorshift64*: small, fast and the same on every platform.
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    uint64_t r = m_rng * 0x2545F4914F6CDD1DULL;
    // The top 24 bits fit a float exactly. Divided by 2^24 they lie in [0, 1), then are stretched
    // to [-1, 1): 1 itself is never returned. For example, 8388608 gives 0.5 and so 0.
    return static_cast<float>(r >> 40) / static_cast<float>(1ULL << 24) * 2.0f - 1.0f;
}

// Ends births only. Particles already alive go on moving and ageing in update() until their time
// runs out.
void ParticleEmitter::stopEmitting()
{
    m_active = false;
    m_emitCounter = 0;
}

void ParticleEmitter::removeAllParticles()
{
    m_particles.clear();
}

// One step: births, then the emitter's clock, then ageing. Newborn particles are aged by the whole
// dt in the step that made them, so one whose life is no longer than dt is gone before it can be
// drawn.
void ParticleEmitter::update(float dt)
{
    if (dt <= 0)
        return;
    // Living particles move, and an active emitter may add some: either way the frame
    // changes. A finished, empty system leaves the screen as it was.
    if (m_active || getParticleCount() > 0)
        markChanged();
    if (m_active && m_config.emissionRate > 0) {
        const float interval = 1.0f / m_config.emissionRate;
        // With no room the carried time is left alone, so a full emitter does not build up a debt
        // of births.
        const int room = m_config.maxParticles - getParticleCount();
        if (room > 0) {
            m_emitCounter += dt;
            // At a rate of 10 the interval is 0.1 s. A step of 0.25 s makes 2.5 due: 2 are born
            // and about 0.05 s stays in the counter for the next step.
            const double due = static_cast<double>(m_emitCounter) / interval;
            // The comparison comes before the cast, so a very long step cannot push a value too
            // large for an int through it.
            int births = due >= room ? room : static_cast<int>(due);
            m_emitCounter -= births * interval;
            // A full emitter does not save up births for later.
            if (births == room)
                m_emitCounter = 0;
            emit(births);
        }
    }
    m_elapsed += dt;
    // A negative duration means emission has no end of its own. The test follows the births, so
    // the step that crosses the end still emits for its full length.
    if (m_active && m_config.duration >= 0 && m_elapsed > m_config.duration)
        stopEmitting();
    age(dt);
}

void ParticleEmitter::emit(int count)
{
    for (int i = 0; i < count; ++i) {
        m_particles.emplace_back();
        spawn(m_particles.back());
    }
}

// Fills one particle from the settings, each varied value being its base plus variance times a
// draw in [-1, 1). The draws share one sequence, so adding, removing or reordering them changes
// all later values for a given seed.
void ParticleEmitter::spawn(Particle& p)
{
    const ParticleConfig& c = m_config;
    // A variance larger than the lifespan can give a negative life; it becomes 0 and age() removes
    // the particle in the same update.
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
    p.position.x = c.source.x + c.sourceVariance.x * random11();
    p.position.y = c.source.y + c.sourceVariance.y * random11();
    // Settings give degrees, counted anticlockwise from the x axis: 90 sends the particle straight
    // up.
    float angle = (c.angle + c.angleVariance * random11()) * kPi / 180.0f;
    float speed = c.speed + c.speedVariance * random11();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);

    auto vary = [this](const ParticleColor& base, const ParticleColor& var) {
        // Values in braces are evaluated left to right, so red, green, blue and alpha take their
        // draws in a fixed order.
        return ParticleColor{clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                             clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
    };
    ParticleColor start = vary(c.startColor, c.startColorVariance);
    ParticleColor end = vary(c.endColor, c.endColorVariance);
    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * random11());
    float startSpin = c.startSpin + c.startSpinVariance * random11();
    float endSpin = c.endSpin + c.endSpinVariance * random11();

    // A particle born dead has no time to change over.
    float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    // Changes are stored per second, so age() only multiplies by dt. A size going from 10 to 4
    // over 2 seconds gets -3.
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;
}

void ParticleEmitter::age(float dt)
{
    const Vec2 g = m_config.gravity;
    size_t i = 0;
    while (i < m_particles.size()) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order among particles is not kept: swap the dead one out.
            p = m_particles.back();
            m_particles.pop_back();
            // The index stays put because this slot now holds the former last particle, which has
            // not been aged yet. The reference p must not be used after the pop.
            continue;
        }
        // Velocity is changed first and the new value moves the particle: from rest, gravity of
        // -10 and a step of 0.1 give a velocity of -1 and a move of -0.1.
        p.velocity = p.velocity + g * dt;
        p.position = p.position + p.velocity * dt;
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// Appends a quad per visible particle, at most room of them, and returns how many were added. It
// does not clear the arrays, so several emitters can fill the same ones; positions are already in
// world space.
int ParticleEmitter::appendQuads(const AffineTransform& toWorld, uint8_t opacity, std::vector<Vertex>& verts,
                                 std::vector<int>& indices, int room) const
{
    if (!m_texture || room <= 0)
        return 0;
    Size tex = m_texture->getSize();
    // A particle's size is its width, and the height follows the texture: with a 64 by 32 image,
    // size 20 is drawn 20 by 10.
    float aspect = tex.width > 0 ? tex.height / tex.width : 1.0f;
    int added = 0;
    for (const Particle& p : m_particles) {
        if (added >= room)
            break;
        // Particles shrunk to nothing are skipped without using up room.
        if (p.size <= 0)
            continue;
        float degrees = p.rotation;
        if (m_config.alignToMotion && (p.velocity.x != 0 || p.velocity.y != 0)) {
            // The image's top-to-bottom axis follows the travel: a streak drawn upright
            // stays upright while it falls straight down.
            degrees += std::atan2(-p.velocity.x, -p.velocity.y) * 180.0f / kPi;
        }
        float rad = degrees * kPi / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        float hw = p.size / 2, hh = p.size * aspect / 2;
        // Each corner is x, y, u, v. The v coordinate is 1 along the bottom edge and 0 along the
        // top.
        const float corners[4][4] = {{-hw, -hh, 0, 1}, {hw, -hh, 1, 1}, {hw, hh, 1, 0}, {-hw, hh, 0, 0}};
        uint8_t r = toByte(p.color.r), g = toByte(p.color.g), b = toByte(p.color.b);
        // Opacity scales alpha only: alpha 0.5 under opacity 128 gives about 0.251, stored as 64.
        uint8_t a = toByte(p.color.a * opacity / 255.0f);
        // Taken before the corners are added, so indices point at this quad even in a shared
        // array: the second quad uses 4, 5, 6 and 4, 6, 7.
        int base = static_cast<int>(verts.size());
        for (const auto& c : corners) {
            // Positive rotation turns clockwise (y up).
            Vec2 local(p.position.x + c[0] * cs + c[1] * sn, p.position.y - c[0] * sn + c[1] * cs);
            Vec2 w = toWorld.apply(local);
            verts.push_back(Vertex{w.x, w.y, r, g, b, a, c[2], c[3]});
        }
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        for (int q : quad)
            indices.push_back(base + q);
        ++added;
    }
    return added;
}

void ParticleEmitter::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity)
{
    // Inside a particle layer the layer draws us.
    if (m_inLayer || !m_texture || m_particles.empty())
        return;
    m_vertices.clear();
    m_indices.clear();
    // Room equals the number of particles, so nothing is cut off here; only a layer sets a tighter
    // cap.
    appendQuads(nodeToWorld, drawnOpacity, m_vertices, m_indices, getParticleCount());
    if (m_indices.empty())
        return;
    renderer->drawTriangles(m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                            static_cast<int>(m_indices.size()));
}

std::string ParticleEmitter::dumpTexture() const
{
    return m_texture ? m_texture->getPath() : std::string();
}

}  // namespace engine
