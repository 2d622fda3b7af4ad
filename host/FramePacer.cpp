#include "FramePacer.h"

namespace {

// Frames in a row that came back in under half a refresh before the present is taken
// not to wait: one fast frame may be one the display had room for at once.
const int kFastFramesBeforeSleeping = 10;

}  // namespace

FramePacer::FramePacer(bool presentWaits, int refreshHz)
    : m_byPresent(presentWaits && refreshHz > 0), m_refreshSeconds(refreshHz > 0 ? 1.0 / refreshHz : 0)
{}

void FramePacer::keepPresentPace()
{
    m_byPresent = true;
    m_kept = true;
}

FramePacer::Decision FramePacer::afterPass(bool presented, double elapsedSeconds)
{
    Decision decision;
    // Only a pass that came straight after a presented frame says how long that
    // present held the loop: after a wait, or after a pass that drew nothing, the
    // display had the whole time to get ready and a present returns at once.
    if (m_byPresent && !m_kept && m_followsFrame) {
        const bool fast = elapsedSeconds < m_refreshSeconds / 2;
        m_fastFrames = fast ? m_fastFrames + 1 : 0;
        if (m_fastFrames >= kFastFramesBeforeSleeping) {
            m_byPresent = false;
            decision.stopPresentWaiting = true;
        }
    }
    decision.wait = !m_byPresent || !presented;
    m_followsFrame = presented && !decision.wait;
    return decision;
}
