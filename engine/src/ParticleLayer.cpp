// Draws the particles of all its child emitters as quads of one texture in a single
// call. Emitters drawn here skip their own drawing; the layer's capacity is a cap on
// the particles drawn per frame, taken from the children in drawing order.
#include "engine/Particles.h"
#include "engine/Texture.h"
#include "engine/platform/Log.h"

namespace engine {

ParticleLayer* ParticleLayer::create(Texture* texture, int capacity)
{
    auto* layer = new ParticleLayer();
    return adoptOrDelete(layer, layer->init(texture, capacity));
}

bool ParticleLayer::init(Texture* texture, int capacity)
{
    if (!Node::init())
        return false;
    // The layer holds a reference until its destructor. Without a texture, visit() still gathers
    // quads but draws nothing.
    m_texture = texture;
    if (m_texture)
        m_texture->retain();
    m_capacity = capacity < 0 ? 0 : capacity;
    // Each quad takes 4 vertices and 6 indices, so a capacity of 100 reserves 400 and 600 and a
    // frame within the cap needs no growth.
    m_vertices.reserve(static_cast<size_t>(m_capacity) * 4);
    m_indices.reserve(static_cast<size_t>(m_capacity) * 6);
    return true;
}

ParticleLayer::~ParticleLayer()
{
    if (m_texture)
        m_texture->release();
}

void ParticleLayer::addChild(Node* child)
{
    // The test only guards reading the draw order; a null child goes on to the other overload,
    // where the cast fails and it is refused.
    addChild(child, child ? child->getDrawOrder() : 0);
}

void ParticleLayer::addChild(Node* child, int drawOrder)
{
    auto* emitter = dynamic_cast<ParticleEmitter*>(child);
    if (!emitter) {
        log("ParticleLayer: only particle systems can be added; child ignored");
        return;
    }
    if (emitter->getTexture() && m_texture && emitter->getTexture() != m_texture) {
        log("ParticleLayer: a system with another texture is drawn with the batch's");
    }
    // This flag makes the emitter's own draw() return early; removeChild() clears it so the
    // emitter can draw itself again.
    emitter->m_inLayer = true;
    Node::addChild(child, drawOrder);
}

void ParticleLayer::removeChild(Node* child, bool stopActivity)
{
    if (auto* emitter = dynamic_cast<ParticleEmitter*>(child))
        emitter->m_inLayer = false;
    Node::removeChild(child, stopActivity);
}

void ParticleLayer::removeAllParticles()
{
    for (Node* child : getChildren()) {
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(child))
            emitter->removeAllParticles();
    }
}

void ParticleLayer::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    // Reset before the visibility test, so a hidden layer reports nothing drawn.
    m_lastDrawn = 0;
    if (!isVisible())
        return;
    const AffineTransform toWorld = parentToWorld.concat(getLocalToParent());
    const uint8_t opacity = static_cast<uint8_t>(getOpacity() * parentOpacity / 255);
    // When opacity does not cascade, children start from 255 and ignore the layer's own opacity.
    const uint8_t childParent = opacityCascades() ? opacity : 255;
    m_vertices.clear();
    m_indices.clear();
    for (Node* child : getChildren()) {
        auto* emitter = dynamic_cast<ParticleEmitter*>(child);
        if (!emitter || !emitter->isVisible())
            continue;
        const AffineTransform emitterToWorld = toWorld.concat(emitter->getLocalToParent());
        const uint8_t emitterOpacity = static_cast<uint8_t>(emitter->getOpacity() * childParent / 255);
        // Each child gets what the earlier ones left: with a capacity of 100 and 70 quads from the
        // first, the second may add 30, and after that the others add none.
        m_lastDrawn +=
            emitter->appendQuads(emitterToWorld, emitterOpacity, m_vertices, m_indices, m_capacity - m_lastDrawn);
    }
    if (m_texture && !m_indices.empty()) {
        renderer->drawTriangles(m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                                static_cast<int>(m_indices.size()));
    }
}

}  // namespace engine
