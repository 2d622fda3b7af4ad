#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/TouchDispatcher.h"

namespace engine {

Layer::Layer()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer()
{
    // Normally gone on exit already; a layer deleted while registered must not stay.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

Layer* Layer::create()
{
    Layer* layer = new Layer();
    return adoptOrDelete(layer, layer->init());
}

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled)
        return;
    m_touchEnabled = enabled;
    if (!m_running)
        return;
    if (enabled)
        registerWithTouchDispatcher();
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
    if (m_touchMode == TouchMode::OneByOne)
        reregisterTouches();
}

void Layer::reregisterTouches()
{
    if (m_touchEnabled && m_running) {
        unregisterTouches();
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (m_touchMode == TouchMode::AllAtOnce) {
        dispatcher->addStandardDelegate(this, m_touchPriority);
    } else {
        dispatcher->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    }
}

void Layer::unregisterTouches()
{
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled)
        return;
    m_keypadEnabled = enabled;
    if (!m_running)
        return;
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        keys->addDelegate(this);
    else
        keys->removeDelegate(this);
}

void Layer::onEnter()
{
    Node::onEnter();
    if (m_touchEnabled)
        registerWithTouchDispatcher();
    if (m_keypadEnabled)
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
}

void Layer::onExit()
{
    if (m_touchEnabled)
        unregisterTouches();
    if (m_keypadEnabled)
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

// --- LayerColor ---------------------------------------------------------------------

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create()
{
    LayerColor* layer = new LayerColor();
    return adoptOrDelete(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    LayerColor* layer = new LayerColor();
    return adoptOrDelete(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new LayerColor();
    return adoptOrDelete(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init()
{
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    m_color = Color3B(color.r, color.g, color.b);
    m_opacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize(Size(width, m_contentSize.height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(m_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity)
{
    if (displayedOpacity == 0 || m_contentSize.width <= 0 || m_contentSize.height <= 0)
        return;
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    const float w = m_contentSize.width, h = m_contentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(corners[i]);
        m_quad[i] = Vertex{p.x, p.y, m_color.r, m_color.g, m_color.b, displayedOpacity, 0, 0};
    }
    renderer->drawTriangles(nullptr, m_quad, 4, kIndices, 6);
}

}  // namespace engine
