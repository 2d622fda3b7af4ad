#pragma once
// Particle effects read from a property-list file (see ParticleConfig), simulated in
// update(dt) with the emitter's own seeded random generator, so a run with the same
// steps always gives the same particles.
//
// A ParticleEmitter draws its particles itself, as one quad of its texture each.
// Added to a ParticleLayer of the same texture, it only simulates and the layer draws
// the particles of all its emitters in one pass; the layer's capacity caps how many
// particles are drawn.
//
// A file that is missing or broken gives a log line and an empty emitter: no texture,
// no particles, never a crash.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RenderBackend.h"

namespace engine {

class Texture;

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;  // each 0..1
};

// Emitter settings. A variance v means uniform in [value - v, value + v].
struct ParticleConfig {
    // No file may ask for more particles than this (a broken count would exhaust memory).
    static constexpr int kParticleLimit = 20000;

    std::string texture;                         // resource path of the particle image
    int maxParticles = 0;                        // most alive at once
    float duration = 0;                          // seconds the emitter runs; -1 = forever
    float emissionRate = 0;                      // births per second
    float lifespan = 0, lifespanVariance = 0;    // seconds
    Vec2 source, sourceVariance;                 // birth place, relative to the emitter
    float angle = 0, angleVariance = 0;          // degrees, 0 = +x, 90 = up
    float speed = 0, speedVariance = 0;          // points per second
    Vec2 gravity;                                // points per second squared
    float startSize = 0, startSizeVariance = 0;  // points; the image is scaled to this width
    float endSize = 0, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0;  // degrees, clockwise
    float endSpin = 0, endSpinVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor, endColorVariance{0, 0, 0, 0};
    bool alignToMotion = false;  // turn each particle along its travel

    // false (with a log line) when the file cannot be read or has no texture; out is
    // then left at its defaults.
    static bool loadFromFile(const std::string& file, ParticleConfig& out);
    // The same from the file's bytes; file names it in log lines.
    static bool loadFromBytes(const std::string& bytes, const std::string& file, ParticleConfig& out);
    static bool fromValues(const std::map<std::string, std::string>& values, const std::string& file,
                           ParticleConfig& out);
};

struct Particle {
    Vec2 position;                    // in the emitter's own space
    Vec2 velocity;                    // points per second
    ParticleColor color, deltaColor;  // delta per second
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees clockwise
    float timeToLive = 0;                   // seconds left
};

class ParticleEmitter : public Node {
public:
    // An unreadable file gives an empty emitter (and a log line), not null.
    static ParticleEmitter* create(const std::string& plistFile);
    ~ParticleEmitter() override;

    Texture* getTexture() const { return m_texture; }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    bool isActive() const { return m_active; }

    // Restarts the random sequence; the same seed and the same steps give the same run.
    void setRandomSeed(uint64_t seed);
    void stopEmitting();  // no more births; living particles run out
    void removeAllParticles();

    void update(float dt) override;

    // Appends the particles as quads in window pixels, at most `room` of them;
    // returns how many were added.
    int appendQuads(const AffineTransform& toWorld, uint8_t opacity, std::vector<Vertex>& verts,
                    std::vector<int>& indices, int room) const;

    std::string dumpTexture() const override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity) override;

protected:
    using Node::init;
    bool init(const std::string& plistFile);
    bool init(const ParticleConfig& config);
    ParticleEmitter() = default;

private:
    float random11();  // uniform in [-1, 1]
    void emit(int count);
    void spawn(Particle& p);
    void age(float dt);

    ParticleConfig m_config;
    Texture* m_texture = nullptr;  // retained; null for an empty emitter
    std::vector<Particle> m_particles;
    uint64_t m_rng = 0;
    float m_emitCounter = 0;         // fractional births carried to the next step
    float m_elapsed = 0;             // seconds since the emitter started
    bool m_active = true;            // false once the duration ran out or stopEmitting
    bool m_inLayer = false;          // the parent particle layer draws us
    std::vector<Vertex> m_vertices;  // reused by draw
    std::vector<int> m_indices;
    friend class ParticleLayer;
};

class ParticleLayer : public Node {
public:
    // Capacity caps how many particles are drawn per frame (children beyond it still
    // simulate). A null texture gives a layer that draws nothing.
    static ParticleLayer* create(Texture* texture, int capacity = 500);
    ~ParticleLayer() override;

    Texture* getTexture() const { return m_texture; }
    int getCapacity() const { return m_capacity; }
    // Particles drawn by the last visit (at most the capacity).
    int getLastDrawnCount() const { return m_lastDrawn; }

    // Only particle emitters may be children; they stop drawing themselves.
    void addChild(Node* child) override;
    void addChild(Node* child, int drawOrder) override;
    void removeChild(Node* child, bool stopActivity = true) override;
    void removeAllParticles();

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    using Node::init;
    bool init(Texture* texture, int capacity);
    ParticleLayer() = default;

private:
    Texture* m_texture = nullptr;  // retained
    int m_capacity = 0;
    int m_lastDrawn = 0;
    std::vector<Vertex> m_vertices;  // reused each frame
    std::vector<int> m_indices;
};

}  // namespace engine
