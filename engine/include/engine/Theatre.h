#pragma once
// The theatre: the one object that puts the game's scenes on the surface. It holds the
// scene stack, steps game time, knows the surface size and the frame interval, and
// draws the current scene.
//
// Time is an input: step(dt) advances the game by dt seconds, in this order:
//   1. functions queued with TimerRunner::runOnMainThread,
//   2. timers (TimerRunner) and actions (ActionRunner),
//   3. a running transition,
//   4. scene changes asked for since the last step (run/push/pop/replace/end),
//   5. the release pool is drained.
// Nothing reads a clock. Scene changes are always queued and applied in that order at
// the end of the step in which (or before which) they were asked for; while a
// transition runs, queued changes wait until it has finished.
//
// Order of the stage calls for a change from scene A to scene B without transition:
// A.onExitStageStart, A.onExitStage, B.onEnterStage, B.onEnterStageDone (a push
// keeps A below, off stage; a pop or replace releases A). With a transition T to B:
// A.onExitStageStart, B.onEnterStage when T starts; after T's duration A.onExitStage,
// B.onEnterStageDone, and B takes T's place on the stack. Touches are ignored
// while a transition runs.
//
// Backend: the host (or a test) hands over an ImageLoader and a TextRasterizer with
// setImageLoader / setTextRasterizer before making nodes that show images or text, and
// gives the surface through setView. drawScene(renderer) calls beginFrame (with the
// clear colour, black unless set), visits the current scene (or the transition) and
// calls endFrame; isDirty() tells whether anything changed since then (see
// Node::markChanged).
//
// reset() returns the theatre to its first state between tests: every scene exited and
// released, queued changes dropped, routers, timers and actions cleared, the
// texture store emptied, the pool drained, time back to zero. The backend pointers and
// the view stay unless cleared with the setters.
#include <functional>
#include <vector>

#include "engine/Types.h"

namespace engine {

class ActionRunner;
class ImageLoader;
class KeyRouter;
class Renderer;
class Scene;
class TimerRunner;
class TextRasterizer;
class TextureStore;
class TouchRouter;
class SceneTransition;
class View;

class Theatre {
public:
    static Theatre* shared();
    void reset();

    // --- surface --------------------------------------------------------------------
    void setView(View* view);
    // The surface's own pixels (no design resolution); (0, 0) without a view.
    Size getSurfaceSize() const;

    void setImageLoader(ImageLoader* loader);
    ImageLoader* getImageLoader() const { return m_imageLoader; }
    void setTextRasterizer(TextRasterizer* rasterizer) { m_textRasterizer = rasterizer; }
    TextRasterizer* getTextRasterizer() const { return m_textRasterizer; }

    // --- loop -----------------------------------------------------------------------
    void setFrameInterval(double seconds) { m_frameInterval = seconds; }
    double getFrameInterval() const { return m_frameInterval; }
    // The host stops stepping and drawing while animation is stopped.
    void stopDrawing() { m_drawing = false; }
    // Coming back draws afresh: what was on screen meanwhile is not known.
    void startDrawing()
    {
        m_drawing = true;
        m_dirty = true;
    }
    bool isDrawing() const { return m_drawing; }

    void step(float dt);
    void drawScene(Renderer* renderer);
    // Steps taken since the start (or the last reset).
    unsigned long getStepCount() const { return m_stepCount; }
    void setClearColor(const Rgba& color)
    {
        m_clearColor = color;
        m_dirty = true;
    }
    // Dirty: something on screen may have changed since the last drawScene (a node on
    // stage changed what it shows, a scene came or went, a transition moved). A host
    // that finds it clean may keep the last frame instead of drawing the same again.
    bool isDirty() const { return m_dirty; }
    void markDirty() { m_dirty = true; }

    // --- scenes ---------------------------------------------------------------------
    void runFirstScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pops the top scene; popping the last one ends the theatre.
    void popScene();
    void popToFirstScene();
    void replaceScene(Scene* scene);
    // Exits and releases every scene; the host leaves its loop once hasEnded().
    void end();
    bool hasEnded() const { return m_ended; }
    // The top of the stack (a transition while one runs), or null.
    Scene* getCurrentScene() const;
    std::size_t getSceneCount() const { return m_stack.size(); }
    bool isInTransition() const;
    // Scene changes waiting for the end of the step.
    std::size_t pendingSceneChanges() const { return m_pending.size(); }

    // --- services -------------------------------------------------------------------
    TimerRunner* getTimerRunner() const { return m_timerRunner; }
    ActionRunner* getActionRunner() const { return m_actionRunner; }
    TouchRouter* getTouchRouter() const { return m_touchRouter; }
    KeyRouter* getKeyRouter() const { return m_keyRouter; }
    TextureStore* getTextureStore() const { return m_textureStore; }

private:
    Theatre();
    enum class ChangeKind { Push, Pop, PopToRoot, Replace, End };
    struct Change {
        ChangeKind kind;
        Scene* scene;  // retained while queued; null for pops and end
    };
    void queue(ChangeKind kind, Scene* scene);
    void applyPendingChanges();
    void apply(const Change& change);
    void enterScene(Scene* scene, Scene* outgoing);
    void exitTop(bool release);
    void advanceTransition(float dt);
    void finishTransition(SceneTransition* transition);
    void endNow();
    void releaseStack();

    View* m_view = nullptr;
    ImageLoader* m_imageLoader = nullptr;
    TextRasterizer* m_textRasterizer = nullptr;
    TimerRunner* m_timerRunner;
    ActionRunner* m_actionRunner;
    TouchRouter* m_touchRouter;
    KeyRouter* m_keyRouter;
    TextureStore* m_textureStore;

    std::vector<Scene*> m_stack;  // retained; back() is the current scene
    std::vector<Change> m_pending;
    double m_frameInterval = 1.0 / 60;
    bool m_drawing = true;
    bool m_ended = false;
    bool m_inStep = false;
    unsigned long m_stepCount = 0;
    Rgba m_clearColor = Rgba(0, 0, 0, 255);
    bool m_dirty = true;  // cleared by drawScene
};

}  // namespace engine
