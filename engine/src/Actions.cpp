/*
 * Turns elapsed time into changes on a node. A DurationAction gathers dt and hands applyProgress a
 * fraction t, from which subclasses work out a value using what startOnNode recorded; instant
 * actions act with t = 1. Sequence, LoopForever and the eased actions retain inner actions and
 * drive them, so they pass start and stop on to them. An action must be started before it is
 * stepped, and stop() clears the target, which the loops in Sequence and LoopForever read as the
 * sign to quit.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Time that sums of float steps may fall short of a duration by; an action this close
// to its end is finished.
constexpr double kTimeEpsilon = 1e-6;
// An action's set-up only stores values: once constructed, it is kept.
constexpr bool kCannotFail = true;

// Exact at the end; an easing may take t past 1 on purpose (overshoot).
float lerp(float from, float to, float t)
{
    return t == 1 ? to : from + (to - from) * t;
}

}  // namespace

// --- base classes -------------------------------------------------------------------

void Action::startOnNode(Node* target)
{
    m_target = target;
}

void Action::stop()
{
    m_target = nullptr;
}

bool DurationAction::init(float duration)
{
    // A negative duration becomes 0, and so does NaN, because it fails the comparison.
    m_duration = duration > 0 ? duration : 0;
    return true;
}

void DurationAction::startOnNode(Node* target)
{
    Action::startOnNode(target);
    m_elapsed = 0;
}

void DurationAction::step(float dt)
{
    m_elapsed += dt;
    float t = 1;
    // A duration of 2 with 0.5 elapsed gives t = 0.25. Within kTimeEpsilon of the end t stays
    // exactly 1, so the final value is applied in full, and a zero duration never reaches the
    // division.
    if (!isDone() && m_duration > 0)
        t = static_cast<float>(std::min(1.0, m_elapsed / m_duration));
    applyProgress(t);
}

bool DurationAction::isDone() const
{
    return m_elapsed >= m_duration - kTimeEpsilon;
}

void InstantAction::startOnNode(Node* target)
{
    Action::startOnNode(target);
    m_done = false;
}

void InstantAction::step(float dt)
{
    (void)dt;
    applyProgress(1);
    m_done = true;
}

// --- interval actions ---------------------------------------------------------------

Delay* Delay::create(float duration)
{
    auto* action = new Delay();
    return adoptOrDelete(action, action->init(duration));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new FadeTo();
    action->m_to = opacity;
    return adoptOrDelete(action, action->init(duration));
}

void FadeTo::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    // Read here, not in create, so the fade begins from the opacity the node has when the action's
    // turn comes.
    m_from = target->getOpacity();
}

void FadeTo::applyProgress(float t)
{
    if (!m_target)
        return;
    const float value = lerp(m_from, m_to, t);
    // An overshooting t can leave the byte range: fading 0 to 255 at t = 1.1 gives about 280,
    // which the cast would wrap without the clamp.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn();
    action->m_to = 255;
    return adoptOrDelete(action, action->init(duration));
}

// A fade-in always starts from transparent, and shows so at once.
void FadeIn::startOnNode(Node* target)
{
    FadeTo::startOnNode(target);
    m_from = 0;
    applyProgress(0);
}

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut();
    action->m_to = 0;
    return adoptOrDelete(action, action->init(duration));
}

void FadeOut::startOnNode(Node* target)
{
    FadeTo::startOnNode(target);
    m_from = 255;
    applyProgress(0);
}

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return adoptOrDelete(action, action->init(duration));
}

void ScaleTo::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::applyProgress(float t)
{
    if (m_target)
        m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

RotateBy* RotateBy::create(float duration, float deltaDegrees)
{
    auto* action = new RotateBy();
    action->m_delta = deltaDegrees;
    return adoptOrDelete(action, action->init(duration));
}

void RotateBy::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    m_start = target->getRotation();
}

void RotateBy::applyProgress(float t)
{
    // Computed from the recorded start rather than added step by step, so float error does not
    // build up and t may go past 1 and come back.
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* action = new MoveTo();
    action->m_end = position;
    return adoptOrDelete(action, action->init(duration));
}

void MoveTo::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    m_start = target->getPosition();
}

void MoveTo::applyProgress(float t)
{
    if (m_target)
        m_target->setPosition(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* action = new MoveBy();
    action->m_delta = delta;
    return adoptOrDelete(action, action->init(duration));
}

void MoveBy::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    // Read at every start, so under LoopForever each round moves on from where the last one ended.
    m_start = target->getPosition();
}

void MoveBy::applyProgress(float t)
{
    if (m_target)
        m_target->setPosition(m_start + m_delta * t);
}

// --- Sequence -----------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<TimedAction*> actions)
{
    return create(std::vector<TimedAction*>(actions));
}

Sequence* Sequence::create(const std::vector<TimedAction*>& actions)
{
    auto* sequence = new Sequence();
    float total = 0;
    for (TimedAction* action : actions) {
        if (!action) {
            log("Sequence: null action skipped");
            continue;
        }
        action->retain();
        sequence->m_actions.push_back(action);
        // Durations 1, 2 and 0.5 give starts 0, 1 and 3 and a total of 3.5. Both vectors stay the
        // same length, since a null action is left out of each.
        sequence->m_starts.push_back(total);
        total += action->getDuration();
    }
    return adoptOrDelete(sequence, sequence->init(total));
}

Sequence::~Sequence()
{
    for (TimedAction* action : m_actions)
        action->release();
}

void Sequence::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    m_next = 0;
    m_current = false;
}

void Sequence::stop()
{
    // Only the action in progress is started and not yet stopped; earlier ones were stopped as
    // they finished and later ones have not begun.
    if (m_current && m_next < m_actions.size())
        m_actions[m_next]->stop();
    m_current = false;
    DurationAction::stop();
}

// Runs every action whose start the sequence's time has reached; the ones whose end it
// has passed finish at exactly their end value, and the rest of the time goes on.
void Sequence::applyProgress(float t)
{
    // At the end the times are not compared, so rounding in t * m_duration cannot leave a last
    // action unfinished.
    const bool finishAll = t >= 1;
    const double time = static_cast<double>(t) * m_duration;
    while (m_next < m_actions.size() && m_target) {
        TimedAction* action = m_actions[m_next];
        const double start = m_starts[m_next];
        if (!finishAll && time < start - kTimeEpsilon)
            break;
        if (!m_current) {
            action->startOnNode(m_target);
            m_current = true;
        }
        const double duration = action->getDuration();
        // With durations 1 and 2 at time 1.5, the first action gets t = 1 and is stopped, then the
        // second starts and gets 0.25. A zero-length action starts and finishes in the same pass.
        if (finishAll || time >= start + duration - kTimeEpsilon) {
            action->applyProgress(1);
            // Sequence::stop() has then already stopped this action and reset m_current, so
            // neither may be repeated, and m_next must not advance.
            if (!m_current)
                break;  // the sequence was stopped by that action
            action->stop();
            m_current = false;
            ++m_next;
            continue;
        }
        action->applyProgress(static_cast<float>(duration > 0 ? (time - start) / duration : 1));
        break;
    }
}

// --- LoopForever ------------------------------------------------------------------

LoopForever* LoopForever::create(DurationAction* action)
{
    if (!action) {
        log("LoopForever: no action to repeat");
        return nullptr;
    }
    auto* repeat = new LoopForever();
    action->retain();
    repeat->m_inner = action;
    return adoptOrDelete(repeat, kCannotFail);
}

LoopForever::~LoopForever()
{
    if (m_inner)
        m_inner->release();
}

void LoopForever::startOnNode(Node* target)
{
    Action::startOnNode(target);
    m_inner->startOnNode(target);
}

void LoopForever::stop()
{
    m_inner->stop();
    Action::stop();
}

void LoopForever::step(float dt)
{
    m_inner->step(dt);
    // Start the next round with the time the finished one did not use; a round that
    // takes no time runs once a step.
    for (int rounds = 0; m_target && m_inner->isDone() && rounds < 1000; ++rounds) {
        // An inner action of 1 s that stands at 1.2 leaves 0.2 for the next round. The difference
        // is taken first because startOnNode sets the elapsed time back to 0.
        const double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startOnNode(m_target);
        // The difference can be 0 or slightly negative when the round ended within the tolerance.
        if (m_inner->getDuration() <= 0 || over <= 0)
            break;
        // A large dt can finish many short rounds here; after 1000 the time still over stays in
        // the inner action for the next step.
        m_inner->step(static_cast<float>(over));
    }
}

// --- easing -------------------------------------------------------------------------

bool EasedAction::init(DurationAction* action)
{
    if (!action)
        return false;
    action->retain();
    m_inner = action;
    return DurationAction::init(action->getDuration());
}

EasedAction::~EasedAction()
{
    // Null when init was given no action and adoptOrDelete deletes the half-made object.
    if (m_inner)
        m_inner->release();
}

void EasedAction::startOnNode(Node* target)
{
    DurationAction::startOnNode(target);
    m_inner->startOnNode(target);
}

void EasedAction::stop()
{
    m_inner->stop();
    DurationAction::stop();
}

SpringOut* SpringOut::create(DurationAction* action, float period)
{
    auto* ease = new SpringOut();
    bool made = ease->init(action);
    if (made)
        ease->m_period = period > 0 ? period : 0.3f;
    else
        log("SpringOut: no action to ease");
    return adoptOrDelete(ease, made);
}

float SpringOut::ease(float t, float period)
{
    if (t <= 0)
        return 0;
    // The formula below can end up to 2^-10 away from 1, so the end is returned exactly.
    if (t >= 1)
        return 1;
    // A quarter period of shift makes the sine -1 at t = 0, so the curve leaves from 0. With
    // period 0.3, t = 0.15 gives about 1.35: the value overshoots, then settles around 1 in
    // shrinking swings.
    const double s = period / 4.0;
    const double twoPi = 2 * M_PI;
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - s) * twoPi / period) + 1);
}

void SpringOut::applyProgress(float t)
{
    m_inner->applyProgress(ease(t, m_period));
}

// --- instant actions ----------------------------------------------------------------

Invoke* Invoke::create(const std::function<void()>& function)
{
    auto* action = new Invoke();
    action->m_function = function;
    return adoptOrDelete(action, kCannotFail);
}

void Invoke::applyProgress(float t)
{
    (void)t;
    if (m_function)
        m_function();
}

}  // namespace engine
