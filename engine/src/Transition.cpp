/*
 * Shows one scene giving way to another over a set duration. The transition is itself a scene that
 * holds a reference to both: the incoming one from initWithDuration, the outgoing one from start,
 * which also resets the time. advance adds to the elapsed time, from which getProgress derives the
 * value that FadeTransition draws by. After detachScenes the transition can exit without ending
 * either scene.
 */
#include "engine/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"

namespace engine {

namespace {
// Makes up for rounding in the summed time steps, which could otherwise stop just short of the
// duration.
constexpr double kTimeEpsilon = 1e-6;
// Two triangles that share the edge between corners 1 and 2.
const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

SceneTransition::SceneTransition() = default;

SceneTransition::~SceneTransition()
{
    if (m_inScene)
        m_inScene->release();
    if (m_outScene)
        m_outScene->release();
}

SceneTransition* SceneTransition::create(float duration, Scene* scene)
{
    auto* transition = new SceneTransition();
    return adoptOrDelete(transition, transition->initWithDuration(duration, scene));
}

bool SceneTransition::initWithDuration(float duration, Scene* scene)
{
    // A transition to itself would hold its own reference and visit itself without end.
    if (!scene || scene == this || !Scene::init())
        return false;
    scene->retain();
    m_inScene = scene;
    // A duration of zero or less becomes 0, which counts as finished at once with a progress of 1.
    m_duration = duration > 0 ? duration : 0;
    return true;
}

float SceneTransition::getProgress() const
{
    if (m_duration <= 0)
        return 1;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

bool SceneTransition::isFinished() const
{
    return m_elapsed >= m_duration - kTimeEpsilon;
}

void SceneTransition::start(Scene* outgoing)
{
    // Retained before the old one is released, so that passing the same scene again cannot destroy
    // it.
    if (outgoing)
        outgoing->retain();
    if (m_outScene)
        m_outScene->release();
    m_outScene = outgoing;
    m_elapsed = 0;
}

void SceneTransition::advance(float dt)
{
    m_elapsed += dt;
}

void SceneTransition::detachScenes()
{
    // The release is put off, unlike in the destructor, so the scenes outlast this call.
    if (m_inScene)
        m_inScene->releaseLater();
    if (m_outScene)
        m_outScene->releaseLater();
    m_inScene = nullptr;
    m_outScene = nullptr;
}

void SceneTransition::onEnter()
{
    Scene::onEnter();
    // The check keeps a scene that already runs from being entered twice.
    if (m_inScene && !m_inScene->isRunning())
        m_inScene->onEnter();
}

// Only reached with scenes attached when the transition is cut short (end, reset).
void SceneTransition::onExit()
{
    if (m_inScene && m_inScene->isRunning())
        m_inScene->onExit();
    if (m_outScene && m_outScene->isRunning())
        m_outScene->onExit();
    Scene::onExit();
}

void SceneTransition::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    // The outgoing scene is drawn first, so the incoming one lies on top.
    if (m_outScene)
        m_outScene->visit(renderer, parentToWorld, parentOpacity);
    if (m_inScene)
        m_inScene->visit(renderer, parentToWorld, parentOpacity);
}

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Rgb& color)
{
    auto* transition = new FadeTransition();
    transition->m_fadeColor = color;
    return adoptOrDelete(transition, transition->initWithDuration(duration, scene));
}

uint8_t FadeTransition::getQuadAlpha() const
{
    const float p = getProgress();
    // Rises to 1 at the middle and falls again: progress 0.25 gives 0.5 and alpha 128, 0.5 gives
    // 255, 0.75 gives 128 again.
    const float a = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

void FadeTransition::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    // The scenes are swapped at the middle, where the quad is opaque and hides the cut.
    Scene* shown = getProgress() < 0.5f ? m_outScene : m_inScene;
    if (shown)
        shown->visit(renderer, parentToWorld, parentOpacity);
    const uint8_t alpha = getQuadAlpha();
    if (alpha == 0)
        return;
    const Size win = Director::shared()->getWindowSize();
    // The order of the corners must match kQuadIndices.
    const Vec2 corners[4] = {{0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = parentToWorld.apply(corners[i]);
        m_quad[i] = Vertex{p.x, p.y, m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, alpha, 0, 0};
    }
    renderer->drawTriangles(nullptr, m_quad, 4, kQuadIndices, 6);
}

}  // namespace engine
