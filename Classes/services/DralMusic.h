#pragma once
// The game's sound effects and the player's sound switch. The switch is kept in the
// settings store under "HLQ_KEY_IS_MUSIC_ON" ("on"/"off") so it survives
// restarts. Buttons play a click; each step of the stroke plays one of eight dot
// tones, climbing the scale one step a traced line and starting again at the bottom
// after the top, so the stroke is heard to grow; a step the rules refuse (a one-way
// line against its way) plays a low knock and a pass a chime of its own. There is no
// background music, but the pause/resume hooks the application shell calls are kept
// so one could be added.
#include "engine/RefCounted.h"

class DralMusic : public engine::RefCounted {
public:
    static DralMusic* sharedMusic();
    // Tests only (see GameSingletons): the next sharedMusic() reads the store afresh.
    static void resetSharedForTesting();
    virtual ~DralMusic();

    void setMusicOn(bool on);

    void playPressButtonMusic();
    // The tone of a stroke that has traced `linesTraced` lines (0: its first dot).
    void playDotTouchedMusic(int linesTraced);
    void playRefusedMusic();
    void playPassMusic();

    void playBgMusic();
    void stopBgMusic();

    void playCountDownMusic();
    void pauseCountDownMusic();
    void resumeCountDownMusic();
    void stopCountDownMusic();

    bool m_isMusicOn = true;  // true: effects play

protected:
    // Reads the stored switch and preloads the effects; only sharedMusic makes one
    // (and tests, which need a fresh reading of the store).
    DralMusic();

private:
    unsigned int m_countDownEffectId = 0;  // 0: no count-down effect is playing
};
