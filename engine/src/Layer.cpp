/*
 * Provides a window-sized node that can receive touches and keys, and a variant that fills its
 * rectangle with one colour. While a layer is not running, its input settings are only stored;
 * onEnter() registers with the touch and key routers according to them, and onExit() undoes that.
 * On a running layer the setters bring the registration up to date at once.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/KeyRouter.h"
#include "engine/TouchRouter.h"

namespace engine {

Layer::Layer()
{
    setPositionAtCorner(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer()
{
    // Normally gone on exit already; a layer deleted while registered must not stay.
    Director::shared()->getTouchRouter()->removeHandler(this);
    // The key router keeps a plain pointer to the layer. Its removeHandler() ignores a handler it
    // does not hold, so m_keysEnabled need not be checked.
    Director::shared()->getKeyRouter()->removeHandler(this);
}

Layer* Layer::create()
{
    Layer* layer = new Layer();
    return adoptOrDelete(layer, layer->init());
}

bool Layer::init()
{
    setContentSize(Director::shared()->getWindowSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled)
        return;
    // Stored before the running check, so that a layer configured outside a running scene is
    // registered later by onEnter().
    m_touchEnabled = enabled;
    if (!m_running)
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

void Layer::setSwallowsTouches(bool swallows)
{
    if (m_swallowsTouches == swallows)
        return;
    m_swallowsTouches = swallows;
    // Only a one-by-one registration carries the swallowing.
    if (m_touchMode == TouchMode::SingleTouch)
        reregisterTouches();
}

// Mode, priority and swallowing are handed over at registration, so a change reaches the router
// only by removing the layer and adding it again. A layer that is not registered is left alone;
// its next registration reads the new values.
void Layer::reregisterTouches()
{
    if (m_touchEnabled && m_running) {
        unregisterTouches();
        registerTouchHandler();
    }
}

void Layer::registerTouchHandler()
{
    TouchRouter* dispatcher = Director::shared()->getTouchRouter();
    if (m_touchMode == TouchMode::MultiTouch) {
        dispatcher->addMultiTouchHandler(this, m_touchPriority);
    } else {
        dispatcher->addSingleTouchHandler(this, m_touchPriority, m_swallowsTouches);
    }
}

void Layer::unregisterTouches()
{
    Director::shared()->getTouchRouter()->removeHandler(this);
}

void Layer::setKeysEnabled(bool enabled)
{
    if (m_keysEnabled == enabled)
        return;
    m_keysEnabled = enabled;
    if (!m_running)
        return;
    KeyRouter* keys = Director::shared()->getKeyRouter();
    if (enabled)
        keys->addHandler(this);
    else
        keys->removeHandler(this);
}

void Layer::onEnter()
{
    Node::onEnter();
    if (m_touchEnabled)
        registerTouchHandler();
    if (m_keysEnabled)
        Director::shared()->getKeyRouter()->addHandler(this);
}

void Layer::onExit()
{
    // The flags tell what is still registered: a setter that cleared one while the layer was
    // running has already removed that handler.
    if (m_touchEnabled)
        unregisterTouches();
    if (m_keysEnabled)
        Director::shared()->getKeyRouter()->removeHandler(this);
    Node::onExit();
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
    return adoptOrDelete(layer, layer->initWithColor(color));
}

ColorLayer* ColorLayer::create(const Rgba& color, float width, float height)
{
    ColorLayer* layer = new ColorLayer();
    return adoptOrDelete(layer, layer->initWithColor(color, width, height));
}

bool ColorLayer::init()
{
    return initWithColor(Rgba(0, 0, 0, 0));
}

bool ColorLayer::initWithColor(const Rgba& color)
{
    const Size win = Director::shared()->getWindowSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Rgba& color, float width, float height)
{
    if (!Layer::init())
        return false;
    m_color = Rgb(color.r, color.g, color.b);
    // Alpha is stored apart from the colour. draw() does not read it from here but uses the
    // opacity passed in by its caller.
    m_opacity = color.a;
    // Has to follow Layer::init(), which sets the content size to that of the window and would
    // overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity)
{
    if (displayedOpacity == 0 || m_contentSize.width <= 0 || m_contentSize.height <= 0)
        return;
    // Two triangles that share the diagonal between corners 1 and 2. The corners are listed as
    // bottom left, bottom right, top left, top right, so 0-1-2 covers the lower left half and
    // 2-1-3 the upper right.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    const float w = m_contentSize.width, h = m_contentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        // The vertices are handed over in world coordinates. There is no texture, so the texture
        // coordinates stay zero.
        const Vec2 p = nodeToWorld.apply(corners[i]);
        m_quad[i] = Vertex{p.x, p.y, m_color.r, m_color.g, m_color.b, displayedOpacity, 0, 0};
    }
    renderer->drawTriangles(nullptr, m_quad, 4, kIndices, 6);
}

}  // namespace engine
