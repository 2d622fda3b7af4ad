#pragma once
// Layers: full-window nodes that take input. A layer's position is its lower-left
// corner (it is placed by its corner, whatever its pivot) and its opacity cascades.
//
// Touch input: setTakesTouches(true) registers the layer with the theatre's touch
// router while it is on stage (on entering the stage; removed on leaving it), through
// the virtual registerTouchHandler(): as a multi-touch handler in TouchMode::MultiTouch
// (the default), as a single-touch handler in TouchMode::SingleTouch, at
// getTouchPriority() (0 by default) and, as a single-touch handler, keeping the touches
// it claims as keepsTouches() says (true by default). Subclasses override the callbacks
// they need.
//
// Key input: setTakesKeys(true) registers with the key router while on stage.
//
// ColorLayer draws an untextured rectangle of its size in its colour; the colour's alpha
// is the layer's opacity.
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

    void setTakesTouches(bool takes);
    void setTouchMode(TouchMode mode);
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setKeepsTouches(bool keeps);
    bool keepsTouches() const { return m_keepsTouches; }
    // Called on entering the stage when the layer takes touches; the default follows the
    // mode (see above).
    virtual void registerTouchHandler();

    void setTakesKeys(bool takes);

    void onEnterStage() override;
    void onExitStage() override;

protected:
    bool init() override;
    Layer();

private:
    void unregisterTouches();
    // A registration made on stage picks up a changed mode, priority or keeping of touches.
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

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity) override;

protected:
    bool init(const Rgba& color);
    bool init(const Rgba& color, float width, float height);
    bool init() override;
    ColorLayer();

private:
    Vertex m_quad[4];
};

}  // namespace engine
