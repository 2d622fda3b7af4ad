/*
 * Shows the change from one scene to another over a set duration. The transition is itself a scene
 * that retains both others: init() takes the incoming one, start() the outgoing one and resets the
 * clock, and advance() moves the time that progress and drawing are computed from. detachScenes()
 * gives both up, after which the transition draws neither. The fade variant replaces only the
 * drawing.
 */
#include "engine/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/Theatre.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
// Two triangles sharing the edge between corners 1 and 2; the corner order in
// FadeTransition::visit() must match.
const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

SceneTransition::SceneTransition() = default;

SceneTransition::~SceneTransition()
{
    if (m_incomingScene)
        m_incomingScene->release();
    if (m_outgoingScene)
        m_outgoingScene->release();
}

SceneTransition* SceneTransition::create(float duration, Scene* scene)
{
    auto* transition = new SceneTransition();
    return adoptOrDelete(transition, transition->init(duration, scene));
}

bool SceneTransition::init(float duration, Scene* scene)
{
    if (!scene || scene == this || !Scene::init())
        return false;
    scene->retain();
    m_incomingScene = scene;
    m_duration = duration > 0 ? duration : 0;
    return true;
}

float SceneTransition::getProgress() const
{
    // A zero duration counts as complete at once and must not reach the division below.
    if (m_duration <= 0)
        return 1;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

bool SceneTransition::isFinished() const
{
    // The tolerance accepts summed frame times that end a rounding error short of the duration.
    return m_elapsed >= m_duration - kTimeEpsilon;
}

void SceneTransition::start(Scene* outgoing)
{
    // Retained before the old one is released, in case both are the same scene.
    if (outgoing)
        outgoing->retain();
    if (m_outgoingScene)
        m_outgoingScene->release();
    m_outgoingScene = outgoing;
    m_elapsed = 0;
}

void SceneTransition::advance(float dt)
{
    m_elapsed += dt;
}

void SceneTransition::detachScenes()
{
    if (m_incomingScene)
        m_incomingScene->releaseLater();
    if (m_outgoingScene)
        m_outgoingScene->releaseLater();
    // Cleared so that neither the destructor nor onExitStage() acts on scenes already given up.
    m_incomingScene = nullptr;
    m_outgoingScene = nullptr;
}

void SceneTransition::onEnterStage()
{
    Scene::onEnterStage();
    if (m_incomingScene && !m_incomingScene->isOnStage())
        m_incomingScene->onEnterStage();
}

// Only reached with scenes attached when the transition is cut short (end, reset).
void SceneTransition::onExitStage()
{
    if (m_incomingScene && m_incomingScene->isOnStage())
        m_incomingScene->onExitStage();
    if (m_outgoingScene && m_outgoingScene->isOnStage())
        m_outgoingScene->onExitStage();
    Scene::onExitStage();
}

void SceneTransition::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    if (m_outgoingScene)
        m_outgoingScene->visit(renderer, parentToWorld, parentOpacity);
    if (m_incomingScene)
        m_incomingScene->visit(renderer, parentToWorld, parentOpacity);
}

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Rgb& color)
{
    auto* transition = new FadeTransition();
    transition->m_fadeColor = color;
    return adoptOrDelete(transition, transition->init(duration, scene));
}

uint8_t FadeTransition::getQuadAlpha() const
{
    const float p = getProgress();
    // Rises to 1 at the midpoint and falls again: progress 0.25 and 0.75 both give 0.5, which
    // rounds to alpha 128.
    const float a = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

void FadeTransition::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    // The scenes swap at the midpoint, where the quad is fully opaque if the frame lands there.
    Scene* shown = getProgress() < 0.5f ? m_outgoingScene : m_incomingScene;
    if (shown)
        shown->visit(renderer, parentToWorld, parentOpacity);
    const uint8_t alpha = getQuadAlpha();
    if (alpha == 0)
        return;
    const Size win = Theatre::shared()->getSurfaceSize();
    const Vec2 corners[4] = {{0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = parentToWorld.apply(corners[i]);
        m_quad[i] = Vertex{p.x, p.y, m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, alpha, 0, 0};
    }
    renderer->drawTriangles(nullptr, m_quad, 4, kQuadIndices, 6);
}

}  // namespace engine
