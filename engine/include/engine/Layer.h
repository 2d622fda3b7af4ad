#pragma once
// Layers: full-window nodes that take input. A layer's position is its lower-left
// corner (it ignores the anchor for positioning) and its opacity cascades.
//
// Touch input: setTouchEnabled(true) registers the layer with the director's touch
// dispatcher while it is running (on enter; removed on exit), through the virtual
// registerTouchHandler(): as a multi-touch handler in TouchMode::MultiTouch (the
// default), as a single-touch handler in TouchMode::SingleTouch, at getTouchPriority() (0 by
// default) and, when targeted, swallowing as isSwallowsTouches() says (true by
// default). Subclasses override the callbacks they need.
//
// Key input: setKeysEnabled(true) registers with the key router while running.
//
// ColorLayer draws an untextured rectangle of its content size in its colour; the
// colour's alpha is the layer's opacity.
#include "engine/KeyRouter.h"
#include "engine/Node.h"
#include "engine/RenderBackend.h"
#include "engine/TouchRouter.h"

namespace engine {

enum class TouchMode { MultiTouch, SingleTouch };

class Layer : public Node, public MultiTouchHandler, public SingleTouchHandler, public KeyHandler {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    void setTouchMode(TouchMode mode);
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // Called on enter when touch is enabled; the default follows the mode (see above).
    virtual void registerTouchHandler();

    void setKeysEnabled(bool enabled);

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

private:
    void unregisterTouches();
    // A registration made on stage picks up a changed mode, priority or swallowing.
    void reregisterTouches();
    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::MultiTouch;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keysEnabled = false;
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create();                   // transparent black over the window
    static ColorLayer* create(const Rgba& color);  // the whole window
    static ColorLayer* create(const Rgba& color, float width, float height);
    virtual bool initWithColor(const Rgba& color);
    virtual bool initWithColor(const Rgba& color, float width, float height);
    bool init() override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ColorLayer();

private:
    Vertex m_quad[4];
};

}  // namespace engine
