/*
 * Runs the main loop and the stack of scenes, whose top is the current one. Scene calls only queue
 * a change; step() runs timers, actions and the transition, then applies the queue, so scenes are
 * not swapped in the middle of a callback from those runners. While a transition runs, it sits on
 * the stack as the top scene in place of the incoming one. The queue and the stack each hold their
 * own reference to a scene.
 */
#include "engine/Theatre.h"

#include "engine/ActionRunner.h"
#include "engine/ReleasePool.h"
#include "engine/KeyRouter.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/TimerRunner.h"
#include "engine/TextureStore.h"
#include "engine/TouchRouter.h"
#include "engine/Transition.h"
#include "engine/View.h"
#include "engine/platform/Log.h"

namespace engine {

Theatre* Theatre::shared()
{
    static Theatre* theatre = new Theatre();  // lives as long as the process
    return theatre;
}

Theatre::Theatre()
    : m_timerRunner(new TimerRunner()),
      m_actionRunner(new ActionRunner()),
      m_touchRouter(new TouchRouter()),
      m_keyRouter(new KeyRouter()),
      m_textureStore(new TextureStore())
{}

// Returns to the starting state but keeps the view and the image loader. Scenes leave the stage
// before they are released, and the pool is drained twice: first to let go of the scenes, then of
// whatever clearing the actions, timers and textures put there.
void Theatre::reset()
{
    for (Change& change : m_pending)
        if (change.scene)
            change.scene->release();
    m_pending.clear();
    if (!m_stack.empty() && m_stack.back()->isOnStage()) {
        m_stack.back()->onExitStageStart();
        m_stack.back()->onExitStage();
    }
    releaseStack();
    m_touchRouter->removeAllHandlers();
    m_touchRouter->setRoutesTouches(true);
    m_keyRouter->removeAllHandlers();
    ReleasePool::shared()->drain();
    m_actionRunner->removeAllActions();
    m_timerRunner->stopAllTimers();
    m_textureStore->removeAllTextures();
    m_textureStore->resetLoadCount();
    ReleasePool::shared()->drain();
    m_frameInterval = 1.0 / 60;
    m_drawing = true;
    m_ended = false;
    m_inStep = false;
    m_stepCount = 0;
    m_clearColor = Rgba(0, 0, 0, 255);
    m_dirty = true;
}

void Theatre::setView(View* view)
{
    m_view = view;
}

Size Theatre::getSurfaceSize() const
{
    return m_view ? m_view->getSurfaceSize() : Size();
}

// Textures hold handles of the loader that made them; a new loader starts afresh.
void Theatre::setImageLoader(ImageLoader* loader)
{
    if (loader == m_imageLoader)
        return;
    // This drops only the store's references. A texture still retained by a node goes back to the
    // old loader when it dies, so that loader must last as long.
    m_textureStore->removeAllTextures();
    m_imageLoader = loader;
}

// --- loop ---------------------------------------------------------------------------

void Theatre::step(float dt)
{
    m_inStep = true;
    ++m_stepCount;
    // Changes queued by timers or actions take effect in this same step, as do those held back by
    // a transition that finishes in it. The pool is drained last, so objects released late stay
    // valid throughout.
    m_timerRunner->step(dt);
    m_actionRunner->step(dt);
    advanceTransition(dt);
    applyPendingChanges();
    m_inStep = false;
    ReleasePool::shared()->drain();
}

void Theatre::drawScene(Renderer* renderer)
{
    if (!renderer)
        return;
    renderer->beginFrame(m_clearColor);
    if (Scene* scene = getCurrentScene())
        scene->visit(renderer, AffineTransform(), 255);
    renderer->endFrame();
    m_dirty = false;  // marks made while visiting (nodes built as they come into view) were drawn
}

// --- scenes -------------------------------------------------------------------------

Scene* Theatre::getCurrentScene() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

bool Theatre::isInTransition() const
{
    return !m_stack.empty() && dynamic_cast<SceneTransition*>(m_stack.back()) != nullptr;
}

void Theatre::queue(ChangeKind kind, Scene* scene)
{
    // Keeps the scene alive until the change is applied or reset() drops it.
    if (scene)
        scene->retain();
    m_pending.push_back(Change{kind, scene});
}

void Theatre::runFirstScene(Scene* scene)
{
    if (!scene) {
        log("Theatre::runFirstScene: no scene");
        return;
    }
    // Decided by the stack at the time of the call, not when the change is applied.
    queue(m_stack.empty() ? ChangeKind::Push : ChangeKind::Replace, scene);
}

void Theatre::pushScene(Scene* scene)
{
    if (!scene) {
        log("Theatre::pushScene: no scene");
        return;
    }
    queue(ChangeKind::Push, scene);
}

void Theatre::popScene()
{
    queue(ChangeKind::Pop, nullptr);
}

void Theatre::popToFirstScene()
{
    queue(ChangeKind::PopToRoot, nullptr);
}

void Theatre::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Theatre::replaceScene: no scene");
        return;
    }
    queue(ChangeKind::Replace, scene);
}

void Theatre::end()
{
    queue(ChangeKind::End, nullptr);
}

void Theatre::applyPendingChanges()
{
    // Changes asked for while these are applied (from onEnterStage, say) wait for the next step.
    std::size_t count = m_pending.size();
    // A transition stops the loop: if the first of two changes starts one, the second stays queued
    // until it has finished. The list is checked each time because a callback may empty it through
    // reset().
    while (count > 0 && !m_pending.empty() && !isInTransition()) {
        // Copied and removed before it is applied, since a scene callback may add to m_pending and
        // move its elements.
        Change change = m_pending.front();
        m_pending.erase(m_pending.begin());
        --count;
        apply(change);
        if (change.scene)
            change.scene->release();
    }
}

void Theatre::apply(const Change& change)
{
    m_dirty = true;
    // Once ended, a pop is ignored, while a push or replace starts a new stack.
    if (m_ended && change.kind != ChangeKind::End) {
        if (!m_stack.empty() || change.kind == ChangeKind::Pop)
            return;
        m_ended = false;  // a new first scene after end()
    }
    switch (change.kind) {
        case ChangeKind::Push:
            enterScene(change.scene, nullptr);
            break;
        case ChangeKind::Replace: {
            if (m_stack.empty()) {
                enterScene(change.scene, nullptr);
                break;
            }
            enterScene(change.scene, m_stack.back());
            break;
        }
        case ChangeKind::Pop:
            if (m_stack.empty()) {
                log("Theatre::popScene: no scene to pop");
                return;
            }
            exitTop(true);
            // Popping the last scene ends the run.
            if (m_stack.empty()) {
                endNow();
                return;
            }
            // The uncovered scene went off stage when it was covered, so it enters again in full.
            m_stack.back()->onEnterStage();
            m_stack.back()->onEnterStageDone();
            break;
        case ChangeKind::PopToRoot:
            if (m_stack.size() <= 1)
                return;
            // With A, B and C stacked, C exits here, the loop drops B, and A enters.
            exitTop(true);
            while (m_stack.size() > 1) {  // covered scenes are off stage already
                m_stack.back()->releaseLater();
                m_stack.pop_back();
            }
            m_stack.back()->onEnterStage();
            m_stack.back()->onEnterStageDone();
            break;
        case ChangeKind::End:
            endNow();
            break;
    }
}

// Shows `scene`; `replaced` is the top scene it takes the place of (null for a push).
void Theatre::enterScene(Scene* scene, Scene* replaced)
{
    Scene* outgoing = getCurrentScene();
    auto* transition = dynamic_cast<SceneTransition*>(scene);
    if (transition) {
        // The outgoing scene only starts to leave here; finishTransition() completes its exit and
        // the arrival of the incoming one. Replacing A by B makes the stack T and then B, where T
        // is the transition; pushing B over A makes it A, T and then A, B.
        transition->start(outgoing);
        if (outgoing)
            outgoing->onExitStageStart();
        scene->retain();
        if (replaced) {
            m_stack.back()->releaseLater();  // the transition holds it until it finishes
            m_stack.back() = scene;
        } else {
            m_stack.push_back(scene);
        }
        // Touches stay off until finishTransition() turns them on again.
        m_touchRouter->setRoutesTouches(false);
        scene->onEnterStage();
        return;
    }
    if (outgoing) {
        outgoing->onExitStageStart();
        outgoing->onExitStage();
    }
    // This reference belongs to the stack; applyPendingChanges() gives up the queue's own.
    scene->retain();
    if (replaced) {
        m_stack.back()->releaseLater();
        m_stack.back() = scene;
    } else {
        m_stack.push_back(scene);
    }
    scene->onEnterStage();
    scene->onEnterStageDone();
}

// The stack must not be empty. With `release` false the scene gets its exit calls but stays on the
// stack, for releaseStack() to let go.
void Theatre::exitTop(bool release)
{
    Scene* top = m_stack.back();
    if (top->isOnStage()) {
        top->onExitStageStart();
        top->onExitStage();
    }
    if (release) {
        top->releaseLater();
        m_stack.pop_back();
    }
}

void Theatre::advanceTransition(float dt)
{
    // This check is also what makes the static_cast below valid.
    if (!isInTransition())
        return;
    auto* transition = static_cast<SceneTransition*>(m_stack.back());
    transition->advance(dt);
    m_dirty = true;
    if (transition->isFinished())
        finishTransition(transition);
}

void Theatre::finishTransition(SceneTransition* transition)
{
    m_dirty = true;
    // Both scenes are read before detachScenes() parts them from the transition.
    Scene* in = transition->getIncomingScene();
    Scene* out = transition->getOutgoingScene();
    if (out && out->isOnStage())
        out->onExitStage();
    // The stack's reference to the incoming scene, taken while the transition still has it.
    in->retain();
    m_stack.back() = in;
    transition->detachScenes();
    transition->onExitStage();
    transition->releaseLater();  // the stack's reference
    m_touchRouter->setRoutesTouches(true);
    // Comes last, so the scene finds itself on top of the stack with touches routed again.
    in->onEnterStageDone();
}

// Top first, so scenes go in the order they would have been popped.
void Theatre::releaseStack()
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        (*it)->releaseLater();
    m_stack.clear();
}

void Theatre::endNow()
{
    // releaseStack() makes no exit calls, so the top scene has to leave the stage first; those
    // beneath it are off stage already.
    if (!m_stack.empty())
        exitTop(false);
    releaseStack();
    m_touchRouter->setRoutesTouches(true);
    m_ended = true;
}

}  // namespace engine
