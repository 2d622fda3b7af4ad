/*
 * Connects a node to touch and key input, and fills a rectangle with one colour. The setters only
 * store a choice while the layer is off stage; onEnterStage turns the stored flags into router
 * registrations and onExitStage takes them back. On stage, a change that affects a registration is
 * passed on at once, by adding it, dropping it or making it anew. ColorLayer builds on this and
 * draws its area as two triangles, moved from its own coordinates to the world's.
 */
#include "engine/Layer.h"

#include "engine/Theatre.h"
#include "engine/KeyRouter.h"
#include "engine/TouchRouter.h"

namespace engine {

Layer::Layer()
{
    setPositionAtCorner(true);
    setPivot(Vec2(0.5f, 0.5f));
}

Layer::~Layer()
{
    // Normally gone on exit already; a layer deleted while registered must not stay.
    Theatre::shared()->getTouchRouter()->removeHandler(this);
    Theatre::shared()->getKeyRouter()->removeHandler(this);
}

Layer* Layer::create()
{
    Layer* layer = new Layer();
    return adoptOrDelete(layer, layer->init());
}

bool Layer::init()
{
    // The whole surface by default; a subclass may set another size after this.
    setSize(Theatre::shared()->getSurfaceSize());
    return true;
}

void Layer::setTakesTouches(bool enabled)
{
    if (m_takesTouches == enabled)
        return;
    m_takesTouches = enabled;
    // Off stage the stored flag is enough, as onEnterStage registers from it.
    if (!m_onStage)
        return;
    if (enabled)
        registerTouchHandler();
    else
        unregisterTouches();
}

void Layer::setTouchMode(TouchMode mode)
{
    if (m_touchMode == mode)
        return;
    m_touchMode = mode;
    reregisterTouches();
}

void Layer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority)
        return;
    m_touchPriority = priority;
    reregisterTouches();
}

void Layer::setKeepsTouches(bool keeps)
{
    if (m_keepsTouches == keeps)
        return;
    m_keepsTouches = keeps;
    // Only a one-by-one registration carries the keeping.
    if (m_touchMode == TouchMode::SingleTouch)
        reregisterTouches();
}

void Layer::reregisterTouches()
{
    if (m_takesTouches && m_onStage) {
        // A registration carries the mode, priority and keeping it was made with, so a new value
        // takes a new registration.
        unregisterTouches();
        registerTouchHandler();
    }
}

void Layer::registerTouchHandler()
{
    TouchRouter* router = Theatre::shared()->getTouchRouter();
    if (m_touchMode == TouchMode::MultiTouch) {
        router->addMultiTouchHandler(this, m_touchPriority);
    } else {
        router->addSingleTouchHandler(this, m_touchPriority, m_keepsTouches);
    }
}

void Layer::unregisterTouches()
{
    Theatre::shared()->getTouchRouter()->removeHandler(this);
}

void Layer::setTakesKeys(bool enabled)
{
    if (m_takesKeys == enabled)
        return;
    m_takesKeys = enabled;
    if (!m_onStage)
        return;
    KeyRouter* keys = Theatre::shared()->getKeyRouter();
    if (enabled)
        keys->addHandler(this);
    else
        keys->removeHandler(this);
}

void Layer::onEnterStage()
{
    // The base enters before input is registered, and onExitStage undoes the two in reverse order.
    Node::onEnterStage();
    if (m_takesTouches)
        registerTouchHandler();
    if (m_takesKeys)
        Theatre::shared()->getKeyRouter()->addHandler(this);
}

void Layer::onExitStage()
{
    if (m_takesTouches)
        unregisterTouches();
    if (m_takesKeys)
        Theatre::shared()->getKeyRouter()->removeHandler(this);
    Node::onExitStage();
}

// --- ColorLayer ---------------------------------------------------------------------

ColorLayer::ColorLayer() = default;

ColorLayer* ColorLayer::create()
{
    ColorLayer* layer = new ColorLayer();
    return adoptOrDelete(layer, layer->init());
}

ColorLayer* ColorLayer::create(const Rgba& color)
{
    ColorLayer* layer = new ColorLayer();
    return adoptOrDelete(layer, layer->init(color));
}

ColorLayer* ColorLayer::create(const Rgba& color, float width, float height)
{
    ColorLayer* layer = new ColorLayer();
    return adoptOrDelete(layer, layer->init(color, width, height));
}

bool ColorLayer::init()
{
    return init(Rgba(0, 0, 0, 0));
}

bool ColorLayer::init(const Rgba& color)
{
    const Size win = Theatre::shared()->getSurfaceSize();
    return init(color, win.width, win.height);
}

bool ColorLayer::init(const Rgba& color, float width, float height)
{
    if (!Layer::init())
        return false;
    m_color = Rgb(color.r, color.g, color.b);
    // The colour's alpha becomes the node's opacity; m_color itself keeps no alpha.
    m_opacity = color.a;
    // Has to come after Layer::init, which sets the surface size.
    setSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity)
{
    if (drawnOpacity == 0 || m_size.width <= 0 || m_size.height <= 0)
        return;
    // Corners 0 to 3 are the origin, the one along x, the one along y and the opposite one; the
    // two triangles share the diagonal from 1 to 2.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    const float w = m_size.width, h = m_size.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(corners[i]);
        // Opacity goes in as the vertex alpha. With a null texture only the colour is drawn, so
        // the texture coordinates can stay 0.
        m_quad[i] = Vertex{p.x, p.y, m_color.r, m_color.g, m_color.b, drawnOpacity, 0, 0};
    }
    renderer->drawTriangles(nullptr, m_quad, 4, kIndices, 6);
}

}  // namespace engine
