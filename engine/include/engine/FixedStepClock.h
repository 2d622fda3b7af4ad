#pragma once
// Real time in, fixed steps out. A live loop measures how much real time passed since
// its last frame and asks how many theatre steps of the frame interval to take:
// the time accumulates, every whole interval is one step, and the remainder waits for
// the next frame. So the game runs at the same speed however fast frames come, and
// every step is the same length, which keeps the game's behaviour repeatable.
//
// After a stall (a slow frame, a debugger, the machine asleep) at most maxCatchUp steps
// are taken at once and the rest of the backlog is dropped: the game loses that time
// rather than racing through it with no frame drawn.
//
// The clock reads no clock itself; elapsed time is an input, so tests drive it exactly.
namespace engine {

class FixedStepClock {
public:
    explicit FixedStepClock(double interval = 1.0 / 60, int maxCatchUp = 5);

    // Seconds a step; a non-positive value keeps the old one. Time already gathered stays.
    void setInterval(double seconds);
    double interval() const { return m_interval; }
    int maxCatchUp() const { return m_maxCatchUp; }

    // Adds the real seconds since the last frame (negative counts as none) and gives the
    // number of steps of interval() to take now, 0 .. maxCatchUp.
    int advance(double elapsedSeconds);
    // Real time gathered but not yet stepped, always below one interval after advance.
    double pending() const { return m_pending; }
    // Real time until the next step is due; what a loop without vsync may sleep.
    double untilNextStep() const { return m_interval - m_pending; }
    // Forgets the gathered time (after a pause, so the return does not count it).
    void reset() { m_pending = 0; }

private:
    double m_interval;
    int m_maxCatchUp;
    double m_pending = 0;
};

}  // namespace engine
