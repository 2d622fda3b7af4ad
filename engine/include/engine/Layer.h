#pragma once
// Layers: full-window nodes that take input. A layer's position is its lower-left
// corner (it ignores the anchor for positioning) and its opacity cascades.
//
// Touch input: setTakesTouches(true) registers the layer with the theatre's touch
// dispatcher while it is running (on enter; removed on exit), through the virtual
// registerTouchHandler(): as a multi-touch handler in TouchMode::MultiTouch (the
// default), as a single-touch handler in TouchMode::SingleTouch, at getTouchPriority() (0 by
// default) and, when targeted, keeping as keepsTouches() says (true by
// default). Subclasses override the callbacks they need.
//
// Key input: setTakesKeys(true) registers with the key router while running.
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

    void setTakesTouches(bool enabled);
    void setTouchMode(TouchMode mode);
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setKeepsTouches(bool keeps);
    bool keepsTouches() const { return m_keepsTouches; }
    // Called on enter when touch is enabled; the default follows the mode (see above).
    virtual void registerTouchHandler();

    void setTakesKeys(bool enabled);

    void onEnterStage() override;
    void onExitStage() override;

protected:
    Layer();

private:
    void unregisterTouches();
    // A registration made on stage picks up a changed mode, priority or keeping.
    void reregisterTouches();
    bool m_takesTouches = false;
    TouchMode m_touchMode = TouchMode::MultiTouch;
    int m_touchPriority = 0;
    bool m_keepsTouches = true;
    bool m_takesKeys = false;
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create();                   // transparent black over the window
    static ColorLayer* create(const Rgba& color);  // the whole window
    static ColorLayer* create(const Rgba& color, float width, float height);
    virtual bool init(const Rgba& color);
    virtual bool init(const Rgba& color, float width, float height);
    bool init() override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity) override;

protected:
    ColorLayer();

private:
    Vertex m_quad[4];
};

}  // namespace engine
