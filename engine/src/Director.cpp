/*
 * Owns the stack of scenes and runs the game frame by frame. Requests to push, pop, replace or end
 * are only queued, with a reference on their scene; step applies them after timers and actions, so
 * a callback can ask for a change without the stack moving under it. The top of the stack is the
 * scene that is drawn. A SceneTransition sits there as a scene of its own until it finishes, and
 * meanwhile holds back touches and queued changes. References given up with releaseLater wait for
 * the pool to drain at the end of the step.
 */
#include "engine/Director.h"

#include "engine/ActionRunner.h"
#include "engine/ReleasePool.h"
#include "engine/KeyRouter.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextureStore.h"
#include "engine/TouchRouter.h"
#include "engine/Transition.h"
#include "engine/View.h"
#include "engine/platform/Log.h"

namespace engine {

Director* Director::shared()
{
    static Director* director = new Director();  // lives as long as the process
    return director;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionRunner()),
      m_touchRouter(new TouchRouter()),
      m_keyRouter(new KeyRouter()),
      m_textureCache(new TextureStore())
{}

// Takes everything down in order of dependence: queued scenes, the running scene, the stack, then
// handlers, actions, timers and textures.
void Director::reset()
{
    for (Change& change : m_pending)
        if (change.scene)
            change.scene->release();
    m_pending.clear();
    if (!m_stack.empty() && m_stack.back()->isRunning()) {
        m_stack.back()->onExitStart();
        m_stack.back()->onExit();
    }
    releaseStack();
    m_touchRouter->removeAllHandlers();
    m_touchRouter->setDispatchEvents(true);
    m_keyRouter->removeAllHandlers();
    // releaseLater has only deferred the scenes' release; draining here lets them go before the
    // actions, timers and textures they may use are removed. The second drain takes what those
    // removals released.
    ReleasePool::shared()->drain();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_textureCache->removeAllTextures();
    m_textureCache->resetLoadCount();
    ReleasePool::shared()->drain();
    m_frameInterval = 1.0 / 60;
    m_drawing = true;
    m_ended = false;
    m_inStep = false;
    m_frames = 0;
    m_clearColor = Rgba(0, 0, 0, 255);
    m_dirty = true;
}

void Director::setView(View* view)
{
    m_view = view;
}

Size Director::getWindowSize() const
{
    return m_view ? m_view->getFrameSize() : Size();
}

// Textures hold handles of the loader that made them; a new loader starts afresh.
void Director::setImageLoader(ImageLoader* loader)
{
    // Setting the same loader again keeps the loaded textures.
    if (loader == m_imageLoader)
        return;
    m_textureCache->removeAllTextures();
    m_imageLoader = loader;
}

// --- loop ---------------------------------------------------------------------------

void Director::step(float dt)
{
    // The order matters: timers may start actions that move in this same frame, a transition that
    // finishes now frees the queue for the changes below, and the drain comes last so that objects
    // given up during the step live until its end.
    m_inStep = true;
    ++m_frames;
    m_scheduler->update(dt);
    m_actionManager->update(dt);
    advanceTransition(dt);
    applyPendingChanges();
    m_inStep = false;
    ReleasePool::shared()->drain();
}

void Director::drawScene(Renderer* renderer)
{
    if (!renderer)
        return;
    renderer->beginFrame(m_clearColor);
    if (Scene* scene = getRunningScene())
        scene->visit(renderer, AffineTransform(), 255);
    renderer->endFrame();
    m_dirty = false;  // marks made while visiting (nodes built as they come into view) were drawn
}

// --- scenes -------------------------------------------------------------------------

Scene* Director::getRunningScene() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

bool Director::isInTransition() const
{
    return !m_stack.empty() && dynamic_cast<SceneTransition*>(m_stack.back()) != nullptr;
}

void Director::queue(ChangeKind kind, Scene* scene)
{
    // The queue's own reference keeps the scene alive until applyPendingChanges has handled it.
    if (scene)
        scene->retain();
    m_pending.push_back(Change{kind, scene});
}

void Director::runFirstScene(Scene* scene)
{
    if (!scene) {
        log("Director::runFirstScene: no scene");
        return;
    }
    // The kind is chosen now, from the stack as it stands, not when the change is applied.
    queue(m_stack.empty() ? ChangeKind::Push : ChangeKind::Replace, scene);
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Director::pushScene: no scene");
        return;
    }
    queue(ChangeKind::Push, scene);
}

void Director::popScene()
{
    queue(ChangeKind::Pop, nullptr);
}

void Director::popToFirstScene()
{
    queue(ChangeKind::PopToRoot, nullptr);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    queue(ChangeKind::Replace, scene);
}

void Director::end()
{
    queue(ChangeKind::End, nullptr);
}

void Director::applyPendingChanges()
{
    // Changes asked for while these are applied (from onEnter, say) wait for the next step.
    std::size_t count = m_pending.size();
    // Stops as soon as a transition is on top. If the second of three changes starts one, the
    // third waits until it has finished.
    while (count > 0 && !m_pending.empty() && !isInTransition()) {
        Change change = m_pending.front();
        // Taken off the queue before it is applied, since applying it may call code that queues
        // more.
        m_pending.erase(m_pending.begin());
        --count;
        apply(change);
        if (change.scene)
            change.scene->release();
    }
}

void Director::apply(const Change& change)
{
    m_dirty = true;
    if (m_ended && change.kind != ChangeKind::End) {
        // After the end, a Pop is ignored, while a Push or Replace on the empty stack starts the
        // game again.
        if (!m_stack.empty() || change.kind == ChangeKind::Pop)
            return;
        m_ended = false;  // a new first scene after end()
    }
    switch (change.kind) {
        case ChangeKind::Push:
            enterScene(change.scene, nullptr);
            break;
        case ChangeKind::Replace: {
            // With nothing to replace, the scene enters like a push.
            if (m_stack.empty()) {
                enterScene(change.scene, nullptr);
                break;
            }
            enterScene(change.scene, m_stack.back());
            break;
        }
        case ChangeKind::Pop:
            if (m_stack.empty()) {
                log("Director::popScene: no scene to pop");
                return;
            }
            exitTop(true);
            // Popping the last scene ends the game.
            if (m_stack.empty()) {
                endNow();
                return;
            }
            // The scene below left the stage when it was covered, so it goes through its entry
            // calls again.
            m_stack.back()->onEnter();
            m_stack.back()->onEnterDone();
            break;
        case ChangeKind::PopToRoot:
            if (m_stack.size() <= 1)
                return;
            // With A, B, C, D on the stack, D exits and goes, C and B are dropped without exit
            // calls, and A enters again.
            exitTop(true);
            while (m_stack.size() > 1) {  // covered scenes are off stage already
                m_stack.back()->releaseLater();
                m_stack.pop_back();
            }
            m_stack.back()->onEnter();
            m_stack.back()->onEnterDone();
            break;
        case ChangeKind::End:
            endNow();
            break;
    }
}

// Shows `scene`; `replaced` is the top scene it takes the place of (null for a push).
void Director::enterScene(Scene* scene, Scene* replaced)
{
    Scene* outgoing = getRunningScene();
    auto* transition = dynamic_cast<SceneTransition*>(scene);
    if (transition) {
        // The transition must get the outgoing scene before the stack changes.
        transition->start(outgoing);
        // Only the start of the exit is announced; onExit waits for finishTransition, as the old
        // scene stays on stage during the transition.
        if (outgoing)
            outgoing->onExitStart();
        scene->retain();
        if (replaced) {
            m_stack.back()->releaseLater();  // the transition holds it until it finishes
            m_stack.back() = scene;
        } else {
            m_stack.push_back(scene);
        }
        // Stays off until finishTransition, which also makes the onEnterDone call left out here.
        m_touchRouter->setDispatchEvents(false);
        scene->onEnter();
        return;
    }
    if (outgoing) {
        // The old scene is fully off the stage before the new one enters.
        outgoing->onExitStart();
        outgoing->onExit();
    }
    scene->retain();
    if (replaced) {
        m_stack.back()->releaseLater();
        m_stack.back() = scene;
    } else {
        m_stack.push_back(scene);
    }
    scene->onEnter();
    scene->onEnterDone();
}

void Director::exitTop(bool release)
{
    Scene* top = m_stack.back();
    if (top->isRunning()) {
        top->onExitStart();
        top->onExit();
    }
    // endNow passes false and leaves the reference to releaseStack, so it is not given up twice.
    if (release) {
        top->releaseLater();
        m_stack.pop_back();
    }
}

void Director::advanceTransition(float dt)
{
    if (!isInTransition())
        return;
    // The static cast relies on isInTransition having just checked the type.
    auto* transition = static_cast<SceneTransition*>(m_stack.back());
    transition->advance(dt);
    m_dirty = true;
    if (transition->isFinished())
        finishTransition(transition);
}

void Director::finishTransition(SceneTransition* transition)
{
    m_dirty = true;
    Scene* in = transition->getInScene();
    Scene* out = transition->getOutScene();
    // There is no outgoing scene when the transition was the first scene.
    if (out && out->isRunning())
        out->onExit();
    // The stack's reference to the incoming scene is taken before the transition lets go of its
    // own.
    in->retain();
    // From here on getRunningScene returns the incoming scene, so the exit and entry calls below
    // already see it on top.
    m_stack.back() = in;
    transition->detachScenes();
    transition->onExit();
    transition->releaseLater();  // the stack's reference
    m_touchRouter->setDispatchEvents(true);
    in->onEnterDone();
}

// Top first, so scenes go in the order they would have been popped.
void Director::releaseStack()
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        (*it)->releaseLater();
    m_stack.clear();
}

void Director::endNow()
{
    if (!m_stack.empty())
        exitTop(false);
    releaseStack();
    m_touchRouter->setDispatchEvents(true);
    m_ended = true;
}

}  // namespace engine
