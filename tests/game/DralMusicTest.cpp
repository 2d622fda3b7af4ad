// The sound switch as stored in the settings file, and which effects reach the
// audio engine with the switch on and off.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "services/DralMusic.h"
#include "support/HeadlessGame.h"

namespace {

// Tests seed and read back the switch under this one key, so it has to match the key DralMusic
// uses; otherwise a seeded value would never reach the object.
const char* const kKey = "HLQ_KEY_IS_MUSIC_ON";

// A music object reading the store afresh; the game itself only ever makes one.
class FreshMusic : public DralMusic {
public:
    FreshMusic() = default;
};

class DralMusicTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly(); }

    // Null leaves the store as the caller prepared it; any other text is stored before the object
    // is built, because the switch is read during construction.
    std::unique_ptr<FreshMusic> makeMusic(const char* stored)
    {
        if (stored) {
            engine::SettingsStore::shared()->setTextSetting(kKey, stored);
        }
        // Clearing has to come before construction: the preload test inspects the audio calls that
        // the constructor itself makes.
        clearSpies();
        return std::make_unique<FreshMusic>();
    }

    // What the settings file holds, read back from disk.
    static std::string storedOnDisk()
    {
        // Dropping the current store first makes shared() load the file again, so a value held
        // just in memory does not count. A missing key comes back as "<absent>", which cannot be
        // mistaken for a real setting.
        engine::SettingsStore::reset();
        return engine::SettingsStore::shared()->getTextSetting(kKey, "<absent>");
    }

    // Arguments of playEffect calls in the order made. Preloads and resumes are recorded under
    // other names and do not show up here.
    std::vector<std::string> effectsPlayed() const
    {
        std::vector<std::string> out;
        for (const AudioCall& c : audioCalls) {
            if (c.op == "playEffect")
                out.push_back(c.argument);
        }
        return out;
    }
};

struct StoredCase {
    const char* stored;  // null: nothing stored yet
    bool on;
    std::string storedAfter;
    std::vector<std::string> logs;
};

TEST_F(DralMusicTest, StartsFromTheStoredSwitch)
{
    const std::vector<StoredCase> cases = {
        {nullptr, true, "on", {"is music on: ", "false is false"}},
        {"on", true, "on", {"is music on: on", "set to true", "on is on"}},
        {"off", false, "off", {"is music on: off", "set to false", "false is false"}},
        // Never written by the game: sound stays on and the text is left alone.
        {"loud", true, "loud", {"is music on: loud", "false is false"}},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        engine::SettingsStore::reset();
        if (c.stored) {
            engine::SettingsStore::shared()->setTextSetting(kKey, c.stored);
            // Flushed so the text is on disk before the music object exists; "loud" can then be
            // found unchanged even though the object writes nothing.
            engine::SettingsStore::shared()->flush();
        } else {
            std::remove(engine::SettingsStore::shared()->filePath().c_str());
            // Asking for filePath() brought up a store that may have loaded the old file, so it is
            // dropped again once the file is gone.
            engine::SettingsStore::reset();
        }
        // Lines logged for the previous case would otherwise satisfy this one's expectations.
        logLines.clear();
        auto music = makeMusic(nullptr);
        EXPECT_EQ(music->m_isMusicOn, c.on);
        EXPECT_EQ(storedOnDisk(), c.storedAfter);
        for (const std::string& line : c.logs)
            EXPECT_TRUE(logContains(line)) << line;
        // With nothing stored the sound is on as well, but without this log line; it belongs to
        // the stored text "on" alone. The empty string stands in for null, from which a
        // std::string cannot be built.
        EXPECT_EQ(logContains("set to true"), std::string(c.stored ? c.stored : "") == "on");
    }
}

TEST_F(DralMusicTest, PreloadsTheClickTheEightTonesTheKnockAndTheChimeInOrder)
{
    auto music = makeMusic("on");
    std::vector<std::string> preloaded;
    for (const AudioCall& c : audioCalls) {
        if (c.op == "preloadEffect")
            preloaded.push_back(c.argument);
    }
    EXPECT_EQ(preloaded,
              (std::vector<std::string>{"a/music/btn.wav", "a/music/d1.mp3", "a/music/d2.mp3", "a/music/d3.mp3",
                                        "a/music/d4.mp3", "a/music/d5.mp3", "a/music/d6.mp3", "a/music/d7.mp3",
                                        "a/music/d8.mp3", "a/music/refuse.wav", "a/music/pass.mp3"}));
    EXPECT_TRUE(effectsPlayed().empty());
}

// The tone climbs one step of the scale a traced line and starts again at the bottom
// after the top; the same count always gives the same tone.
TEST_F(DralMusicTest, DotTonesClimbWithTheLinesTracedAndWrap)
{
    auto music = makeMusic("on");
    // The tone number is the count modulo 8, plus 1: 259 leaves 3 and gives d4, 8 leaves 0 and
    // gives d1. A negative count falls back to d1.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "a/music/d1.mp3"}, {1, "a/music/d2.mp3"},   {4, "a/music/d5.mp3"},  {7, "a/music/d8.mp3"},
        {8, "a/music/d1.mp3"}, {9, "a/music/d2.mp3"},   {15, "a/music/d8.mp3"}, {16, "a/music/d1.mp3"},
        {3, "a/music/d4.mp3"}, {259, "a/music/d4.mp3"}, {-1, "a/music/d1.mp3"},
    };
    for (const auto& [lines, tone] : cases) {
        SCOPED_TRACE(lines);
        clearSpies();
        music->playDotTouchedMusic(lines);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{tone});
    }
}

TEST_F(DralMusicTest, SilentSwitchPlaysNothing)
{
    auto music = makeMusic("off");
    for (int i = 0; i < 3; ++i)
        music->playDotTouchedMusic(i);
    music->playPressButtonMusic();
    music->playRefusedMusic();
    music->playPassMusic();
    music->resumeCountDownMusic();
    EXPECT_TRUE(effectsPlayed().empty());
    // Checked separately because effectsPlayed() does not see resumes.
    EXPECT_EQ(audioCount("resumeEffect"), 0);
}

TEST_F(DralMusicTest, TurningSoundOnStoresItAndClicks)
{
    auto music = makeMusic("off");
    music->setMusicOn(true);
    music->playPressButtonMusic();
    EXPECT_EQ(storedOnDisk(), "on");
    // One click in total: switching the sound on makes no sound of its own.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"a/music/btn.wav"});

    music->setMusicOn(false);
    EXPECT_EQ(storedOnDisk(), "off");
}

TEST_F(DralMusicTest, CountDownAndBackgroundCalls)
{
    auto music = makeMusic("on");
    music->playCountDownMusic();
    music->playBgMusic();
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(audioCount("playBackgroundMusic"), 0);

    music->pauseCountDownMusic();
    music->resumeCountDownMusic();
    music->stopCountDownMusic();
    music->stopBgMusic();
    // No count-down effect was started, so pause, resume and stop each pass on the id 0.
    EXPECT_EQ(audioCount("pauseEffect", "0"), 1);
    EXPECT_EQ(audioCount("resumeEffect", "0"), 1);
    EXPECT_EQ(audioCount("stopEffect", "0"), 1);
    EXPECT_EQ(audioCount("stopBackgroundMusic", "keep"), 1);
}

}  // namespace
