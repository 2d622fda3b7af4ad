#pragma once
// How a blocking loop keeps its pace between frames, one way only: either the present
// waits for the display's refresh and the loop goes straight on after a frame it
// presented, or nothing waits in the present and the loop waits for the next step (a
// wait that input cuts short, so a touch is drawn at once). Doing both, sleeping to
// the step and then waiting in the present, would keep a touch up to two frames from
// the screen.
//
// The present is trusted to be the pace only where the renderer says it waits for
// vsync and the display names its refresh rate: there waiting keeps the frames whole on
// the screen. A display that names none (a virtual framebuffer such as Xvfb, whose
// present waits for a timer of its own, not for a screen) has nothing to keep whole,
// and its wait only makes a touch late. Some drivers say they wait and return at once
// (compositors, offscreen surfaces): frames that follow each other straight and keep
// coming in under half a refresh end the belief. The owner then turns the present's
// wait off, so the loop sleeps to the step and the present no longer waits.
//
// The pacer reads no clock; the seconds between passes are an input.
class FramePacer {
public:
    // presentWaits: the renderer says its present waits for vsync; refreshHz: the
    // display's refresh rate, 0 when it names none.
    FramePacer(bool presentWaits, int refreshHz);

    // True while the present is the pace.
    bool pacedByPresent() const { return m_byPresent; }
    // The present's wait could not be turned off: it stays the pace, whatever comes.
    void keepPresentPace();

    struct Decision {
        bool wait = false;                // wait for input until the next step is due
        bool stopPresentWaiting = false;  // the present just stopped being the pace
    };
    // After a pass of the loop: whether it presented a frame, and the real seconds from
    // the start of the pass before to the start of this one.
    Decision afterPass(bool presented, double elapsedSeconds);

private:
    bool m_byPresent = false;
    bool m_kept = false;          // keepPresentPace: no more checks
    double m_refreshSeconds = 0;  // one refresh of the display, 0 unknown
    bool m_followsFrame = false;  // the pass before presented, and no wait came after it
    int m_fastFrames = 0;         // such passes in a row that came back too soon
};
