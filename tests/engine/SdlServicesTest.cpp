// The audio engine on SDL's dummy driver and the headless message box.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/AudioPlayer.h"
#include "engine/MessageBox.h"
#include "support/HeadlessEngine.h"

namespace {

class SdlServices : public HeadlessEngine {
protected:
    SurfaceConfig surface() const override { return SurfaceConfig().withSize(64, 64); }
};

// Polls until SDL_mixer has an open device (the player opens it on a thread of its own).
bool deviceOpens()
{
    for (int i = 0; i < 400; ++i) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) != 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Polls until at least one channel plays: the opener plays what was asked for only after
// the device is open, so right after deviceOpens() it may not have started yet.
bool somethingPlays()
{
    for (int i = 0; i < 400 && Mix_Playing(-1) < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Mix_Playing(-1) >= 1;
}

// Polls until the opener is done: it sets the device open only once it has played every
// sound queued meanwhile, and a sound asked for before that is queued too.
bool openerDone(const engine::AudioPlayer* audio)
{
    for (int i = 0; i < 400 && audio->deviceOpening(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !audio->deviceOpening();
}

}  // namespace

// The first play starts opening the device and returns; what was asked for meanwhile is
// played once the device is open, and effects after that are tied to their channels.
TEST_F(SdlServices, SoundsAskedForWhileTheDeviceOpensArePlayedOnceItIs)
{
    engine::AudioPlayer* audio = engine::AudioPlayer::shared();
    audio->shutdown();  // a closed device, whatever ran before
    EXPECT_NE(audio->playSound("a/music/d1.mp3"), 0u);
    EXPECT_NE(audio->playSound("a/music/d2.mp3"), 0u);
    ASSERT_TRUE(deviceOpens());
    // Started by the opener; at three quarters of a second each, playing for a while.
    EXPECT_TRUE(somethingPlays());
    ASSERT_TRUE(openerDone(audio));
    // The next play takes the opener's results over; its effect has a channel to pause.
    unsigned int later = audio->playSound("a/music/d3.mp3");
    ASSERT_NE(later, 0u);
    audio->pauseSound(later);
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->shutdown();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "closed again";
}

// Closing while the device is still opening waits for the opening instead of racing it.
TEST_F(SdlServices, ShutdownRightAfterTheFirstPlayIsClean)
{
    engine::AudioPlayer* audio = engine::AudioPlayer::shared();
    audio->shutdown();
    audio->playSound("a/music/btn.wav");
    audio->shutdown();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_NE(audio->playSound("a/music/btn.wav"), 0u) << "opens again after a shutdown";
    audio->shutdown();
}

TEST_F(SdlServices, AudioCallsReachTheObserverInOrder)
{
    engine::AudioPlayer* audio = engine::AudioPlayer::shared();
    audio->preloadSound("a/music/btn.wav");
    unsigned int first = audio->playSound("a/music/btn.wav");
    unsigned int second = audio->playSound("a/music/d1.mp3");
    audio->pauseSound(first);
    audio->resumeSound(first);
    audio->stopSound(second);
    audio->pauseMusic();
    audio->resumeMusic();
    audio->stopMusic(false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    const std::vector<AudioCall> expected = {{"preloadEffect", "a/music/btn.wav"},
                                             {"playEffect", "a/music/btn.wav"},
                                             {"playEffect", "a/music/d1.mp3"},
                                             {"pauseEffect", std::to_string(first)},
                                             {"resumeEffect", std::to_string(first)},
                                             {"stopEffect", std::to_string(second)},
                                             {"pauseBackgroundMusic", ""},
                                             {"resumeBackgroundMusic", ""},
                                             {"stopBackgroundMusic", "keep"}};
    ASSERT_EQ(audioCalls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(audioCalls[i].op, expected[i].op) << i;
        EXPECT_EQ(audioCalls[i].argument, expected[i].argument) << i;
    }
}

TEST_F(SdlServices, MissingSoundsAndStaleIdsAreHarmless)
{
    engine::AudioPlayer* audio = engine::AudioPlayer::shared();
    EXPECT_EQ(audio->playSound("a/music/none.wav"), 0u);
    EXPECT_EQ(audio->playSound("a/music/none.wav"), 0u);
    int logged = 0;
    for (const std::string& line : logLines)
        logged += line.find("a/music/none.wav") != std::string::npos;
    EXPECT_EQ(logged, 1) << "a missing file is reported once";
    // Ids never given out, stopped ones, and 0 are all quietly ignored.
    unsigned int id = audio->playSound("a/music/d2.mp3");
    audio->stopSound(id);
    for (unsigned int stale : {0u, id, id + 1000}) {
        audio->pauseSound(stale);
        audio->resumeSound(stale);
        audio->stopSound(stale);
    }
    audio->stopMusic(true);
    EXPECT_EQ(audioCount("stopBackgroundMusic", "release"), 1);
}

TEST_F(SdlServices, HeadlessMessageBoxIsLogged)
{
    engine::showMessageBox("shared to the wall", "Share Successed");
    EXPECT_TRUE(logContains("Share Successed"));
    EXPECT_TRUE(logContains("shared to the wall"));
}
