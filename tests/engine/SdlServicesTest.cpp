// The audio engine on SDL's dummy driver and the headless message box.
#include <gtest/gtest.h>

#include "engine/AudioPlayer.h"
#include "engine/MessageBox.h"
#include "support/HeadlessEngine.h"

namespace {

class SdlServices : public HeadlessEngine {
protected:
    SurfaceConfig surface() const override { return SurfaceConfig().withSize(64, 64); }
};

}  // namespace

TEST_F(SdlServices, AudioCallsReachTheObserverInOrder)
{
    engine::AudioPlayer* audio = engine::AudioPlayer::shared();
    audio->preloadEffect("a/music/btn.wav");
    unsigned int first = audio->playEffect("a/music/btn.wav");
    unsigned int second = audio->playEffect("a/music/d1.mp3");
    audio->pauseEffect(first);
    audio->resumeEffect(first);
    audio->stopEffect(second);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic(false);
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
    EXPECT_EQ(audio->playEffect("a/music/none.wav"), 0u);
    EXPECT_EQ(audio->playEffect("a/music/none.wav"), 0u);
    int logged = 0;
    for (const std::string& line : logLines)
        logged += line.find("a/music/none.wav") != std::string::npos;
    EXPECT_EQ(logged, 1) << "a missing file is reported once";
    // Ids never given out, stopped ones, and 0 are all quietly ignored.
    unsigned int id = audio->playEffect("a/music/d2.mp3");
    audio->stopEffect(id);
    for (unsigned int stale : {0u, id, id + 1000}) {
        audio->pauseEffect(stale);
        audio->resumeEffect(stale);
        audio->stopEffect(stale);
    }
    audio->stopBackgroundMusic(true);
    EXPECT_EQ(audioCount("stopBackgroundMusic", "release"), 1);
}

TEST_F(SdlServices, HeadlessMessageBoxIsLogged)
{
    engine::messageBox("shared to the wall", "Share Successed");
    EXPECT_TRUE(logContains("Share Successed"));
    EXPECT_TRUE(logContains("shared to the wall"));
}
