/*
 * Keeps the player's sound switch and plays the effects through the engine's AudioPlayer. The
 * constructor reads the stored switch and preloads the effects, and setMusicOn changes and saves
 * it. The effect methods test the switch at each call, so a change counts from the next sound on.
 * Stopping and pausing do not test it and so work with the sound off too.
 */
#include "services/DralMusic.h"

#include <string>

#include "engine/AudioPlayer.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "common/GameSingletons.h"

namespace {

const char* const kMusicOnKey = "HLQ_KEY_IS_MUSIC_ON";
const char* const kButtonSound = "a/music/btn.wav";
const char* const kRefusedSound = "a/music/refuse.wav";
const char* const kPassSound = "a/music/pass.mp3";
const char* const kDotTones[] = {
    "a/music/d1.mp3", "a/music/d2.mp3", "a/music/d3.mp3", "a/music/d4.mp3",
    "a/music/d5.mp3", "a/music/d6.mp3", "a/music/d7.mp3", "a/music/d8.mp3",
};
// Taken from the array, so adding a tone also widens the cycle in playDotTouchedMusic.
constexpr int kDotToneCount = sizeof(kDotTones) / sizeof(kDotTones[0]);

DralMusic* s_music = nullptr;

}  // namespace

DralMusic* DralMusic::sharedMusic()
{
    return GameSingletons::shared(
        s_music, [] { return new DralMusic(); }, resetSharedForTesting);
}

void DralMusic::resetSharedForTesting()
{
    GameSingletons::dropRef(s_music);
}

DralMusic::DralMusic()
{
    std::string stored = engine::SettingsStore::shared()->getTextSetting(kMusicOnKey);
    engine::log("is music on: %s", stored.c_str());
    // Only "" (never chosen), "on" and "off" are ever written. Anything else was not
    // put there by the player, so sound stays on and the stored text is left alone.
    if (stored.empty()) {
        // Also writes "on" to the store, so the next start finds a stored choice.
        setMusicOn(true);
    } else if (stored == "on") {
        m_isMusicOn = true;
        engine::log("set to true");
    } else if (stored == "off") {
        m_isMusicOn = false;
        engine::log("set to false");
    } else {
        m_isMusicOn = true;
    }
    engine::log(stored == "on" ? "on is on" : "false is false");

    engine::AudioPlayer* audio = engine::AudioPlayer::shared();
    // Preloading ignores the switch, so the effects are ready if the player turns sound on later
    // in the run.
    audio->preloadSound(kButtonSound);
    for (const char* tone : kDotTones) {
        audio->preloadSound(tone);
    }
    audio->preloadSound(kRefusedSound);
    audio->preloadSound(kPassSound);
    if (m_isMusicOn) {
        playBgMusic();
    }
}

DralMusic::~DralMusic() = default;

void DralMusic::setMusicOn(bool on)
{
    m_isMusicOn = on;
    engine::SettingsStore* store = engine::SettingsStore::shared();
    store->setTextSetting(kMusicOnKey, on ? "on" : "off");
    // Flushed at every change, because the menu's back key can end the process right afterwards
    // through std::exit.
    store->flush();
}

void DralMusic::playPressButtonMusic()
{
    if (m_isMusicOn) {
        engine::AudioPlayer::shared()->playSound(kButtonSound);
    }
}

void DralMusic::playDotTouchedMusic(int linesTraced)
{
    if (!m_isMusicOn) {
        return;
    }
    // 0 gives d1, 7 gives d8, 8 starts again at d1 and 10 gives d3. Negative counts are caught
    // first, since % would keep the sign and index before the array.
    const int step = linesTraced < 0 ? 0 : linesTraced % kDotToneCount;
    engine::AudioPlayer::shared()->playSound(kDotTones[step]);
}

void DralMusic::playRefusedMusic()
{
    if (m_isMusicOn) {
        engine::AudioPlayer::shared()->playSound(kRefusedSound);
    }
}

void DralMusic::playPassMusic()
{
    if (m_isMusicOn) {
        engine::AudioPlayer::shared()->playSound(kPassSound);
    }
}

// The constructor calls this when sound is on, so music added here would start with the first
// sharedMusic().
void DralMusic::playBgMusic() {}

void DralMusic::stopBgMusic()
{
    engine::AudioPlayer::shared()->stopMusic(false);
}

void DralMusic::playCountDownMusic() {}

void DralMusic::pauseCountDownMusic()
{
    engine::AudioPlayer::shared()->pauseSound(m_countDownEffectId);
}

void DralMusic::resumeCountDownMusic()
{
    // Tested again on resuming: sound switched off during the pause stays silent.
    if (m_isMusicOn) {
        engine::AudioPlayer::shared()->resumeSound(m_countDownEffectId);
    }
}

void DralMusic::stopCountDownMusic()
{
    engine::AudioPlayer::shared()->stopSound(m_countDownEffectId);
}
