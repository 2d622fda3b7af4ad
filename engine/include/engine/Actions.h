#pragma once
// Actions change a node over game time. node->startAction(a) starts `a` at once (it reads
// its start values then) and the action runner steps it on every Theatre::step while
// the node is on stage. Every action reaches exactly its end value on the step that
// completes it; time left over on that step goes on to the next action of a sequence.
// An action runs on one node at a time; a finished or stopped action is released by
// the action runner.
//
// Interval actions take `duration` seconds; instant actions happen on their first step
// (inside a sequence: when the sequence's time reaches them). FadeIn goes from 0 to 255
// and FadeOut from 255 to 0 whatever the opacity was; FadeTo, ScaleTo, MoveTo go from
// the current value; RotateBy adds to the current rotation.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

class Node;

class Action : public RefCounted {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startOnNode(Node* target);
    // Called when the action is removed before or after it finished.
    virtual void stop();
    // Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void applyProgress(float t) = 0;
    virtual bool isDone() const = 0;
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;  // not retained; the node removes its actions when it goes
    int m_tag = kInvalidTag;
};

class TimedAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

class DurationAction : public TimedAction {
public:
    void startOnNode(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return m_elapsed; }

protected:
    bool init(float duration);
    double m_elapsed = 0;
};

class InstantAction : public TimedAction {
public:
    void startOnNode(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

// --- interval actions ---------------------------------------------------------------

class Delay : public DurationAction {
public:
    static Delay* create(float duration);
    void applyProgress(float t) override { (void)t; }

protected:
    Delay() = default;
};

class FadeTo : public DurationAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startOnNode(Node* target) override;
    void applyProgress(float t) override;

protected:
    FadeTo() = default;
    uint8_t m_from = 255, m_to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startOnNode(Node* target) override;

protected:
    FadeIn() = default;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startOnNode(Node* target) override;

protected:
    FadeOut() = default;
};

class ScaleTo : public DurationAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startOnNode(Node* target) override;
    void applyProgress(float t) override;

protected:
    ScaleTo() = default;

private:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

class RotateBy : public DurationAction {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startOnNode(Node* target) override;
    void applyProgress(float t) override;

protected:
    RotateBy() = default;

private:
    float m_start = 0, m_delta = 0;
};

class MoveTo : public DurationAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startOnNode(Node* target) override;
    void applyProgress(float t) override;

protected:
    MoveTo() = default;
    Vec2 m_start, m_end;
};

class MoveBy : public DurationAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startOnNode(Node* target) override;
    void applyProgress(float t) override;

protected:
    MoveBy() = default;

private:
    Vec2 m_start, m_delta;
};

// Runs its actions one after another; null entries are skipped.
class Sequence : public DurationAction {
public:
    static Sequence* create(std::initializer_list<TimedAction*> actions);
    static Sequence* create(const std::vector<TimedAction*>& actions);
    ~Sequence() override;
    void startOnNode(Node* target) override;
    void stop() override;
    void applyProgress(float t) override;

protected:
    Sequence() = default;

private:
    std::vector<TimedAction*> m_actions;  // retained
    std::vector<float> m_starts;          // start time of each action
    std::size_t m_next = 0;               // first action not finished
    bool m_current = false;               // m_actions[m_next] has started
};

// Repeats an interval action until stopped; never done.
class LoopForever : public Action {
public:
    static LoopForever* create(DurationAction* action);
    ~LoopForever() override;
    void startOnNode(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void applyProgress(float t) override { (void)t; }
    bool isDone() const override { return false; }

protected:
    LoopForever() = default;

private:
    DurationAction* m_inner = nullptr;  // retained
};

// Eases an interval action: progress t is mapped before the inner action sees it.
class EasedAction : public DurationAction {
public:
    ~EasedAction() override;
    void startOnNode(Node* target) override;
    void stop() override;

protected:
    EasedAction() = default;
    bool init(DurationAction* action);
    DurationAction* m_inner = nullptr;  // retained
};

// Overshoots and settles like a released spring; maps 0 → 0 and 1 → 1 exactly.
class SpringOut : public EasedAction {
public:
    static SpringOut* create(DurationAction* action, float period = 0.3f);
    void applyProgress(float t) override;
    // The easing curve itself.
    static float ease(float t, float period);

protected:
    SpringOut() = default;

private:
    float m_period = 0.3f;
};

// --- instant actions ----------------------------------------------------------------

class Invoke : public InstantAction {
public:
    static Invoke* create(const std::function<void()>& function);
    void applyProgress(float t) override;

protected:
    Invoke() = default;

private:
    std::function<void()> m_function;
};

}  // namespace engine
