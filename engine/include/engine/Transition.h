#pragma once
// Scene transitions. A transition is a scene that stands on the stack for its duration
// in place of the incoming scene, showing the outgoing and the incoming scene; the
// theatre starts it, steps it and, when its time is up, puts the incoming scene in its
// place (see Theatre.h for the order of the stage calls).
//
// FadeTransition: during the first half the outgoing scene is drawn under a full-window
// quad of the colour whose alpha rises from 0 to 255; during the second half the
// incoming scene is drawn under the quad, its alpha falling from 255 to 0.
#include "engine/RenderBackend.h"
#include "engine/Scene.h"

namespace engine {

class SceneTransition : public Scene {
public:
    // Null when scene is null.
    static SceneTransition* create(float duration, Scene* scene);
    ~SceneTransition() override;

    Scene* getIncomingScene() const { return m_incomingScene; }
    Scene* getOutgoingScene() const { return m_outgoingScene; }
    float getDuration() const { return m_duration; }
    // 0 at the start, 1 when done.
    float getProgress() const;
    bool isFinished() const;

    // Called by the theatre.
    void start(Scene* outgoing);
    void advance(float dt);
    // Gives up both scenes (the theatre has taken them over).
    void detachScenes();

    void onEnterStage() override;
    void onExitStage() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    using Scene::init;
    bool init(float duration, Scene* scene);
    SceneTransition();
    Scene* m_incomingScene = nullptr;  // retained
    Scene* m_outgoingScene = nullptr;  // retained, may be null
    float m_duration = 0;
    double m_elapsed = 0;
};

class FadeTransition : public SceneTransition {
public:
    static FadeTransition* create(float duration, Scene* scene, const Rgb& color = Rgb(0, 0, 0));
    const Rgb& getFadeColor() const { return m_fadeColor; }
    // Alpha of the colour quad now (0..255).
    uint8_t getQuadAlpha() const;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    FadeTransition() = default;

private:
    Rgb m_fadeColor;
    Vertex m_quad[4];
};

}  // namespace engine
