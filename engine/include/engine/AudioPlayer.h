#pragma once
// Sound effects and background music, played through SDL_mixer.
//
// The engine opens the audio device when a sound is first played (preloading only
// finds the file; the decoding waits for the first play). When there is no device (a
// headless machine without the dummy driver, a busy sound card) it logs that once
// and carries on silently: every call is still recorded and handed to the
// observer, ids are still given out, so the game behaves the same with or without
// sound. Tests attach an observer to see each call as (operation, argument):
//   "preloadEffect" path, "playEffect" path, "pauseEffect" id, "resumeEffect" id,
//   "stopEffect" id, "playBackgroundMusic" path, "pauseBackgroundMusic" "",
//   "resumeBackgroundMusic" "", "stopBackgroundMusic" "release" | "keep".
// Paths are packaged file names, resolved through FileAccess.
#include <functional>
#include <map>
#include <string>

namespace engine {

class AudioPlayer {
public:
    using Observer = std::function<void(const std::string& op, const std::string& argument)>;

    static AudioPlayer* shared();

    void preloadEffect(const std::string& path);
    // Id of the playing effect (never 0 for a file that loads); 0 when the file is
    // missing or unreadable.
    unsigned int playEffect(const std::string& path);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);

    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // release: also frees the loaded music.
    void stopBackgroundMusic(bool release = false);

    // One observer at a time; an empty function removes it.
    void setObserver(Observer observer);
    // Frees every loaded sound and closes the device; the next call opens it again.
    void shutdown();

private:
    AudioPlayer() = default;
    void notify(const char* op, const std::string& argument);
    bool ensureDevice();
    const std::string& fileFor(const std::string& path);  // full path, "" if missing (logged once)
    void* chunkFor(const std::string& path);              // Mix_Chunk*, cached by path; null if unreadable
    int channelOf(unsigned int id) const;                 // -1 once the effect's channel moved on

    Observer m_observer;
    bool m_triedOpen = false;
    bool m_deviceOpen = false;
    std::map<std::string, std::string> m_files;  // path → full path ("" when missing)
    std::map<std::string, void*> m_chunks;       // path → decoded Mix_Chunk* (null: failed, logged once)
    std::map<unsigned int, int> m_channels;      // effect id → mixer channel
    std::map<int, unsigned int> m_channelOwner;  // mixer channel → effect id now playing there
    unsigned int m_nextId = 1;
    void* m_music = nullptr;  // Mix_Music*
    std::string m_musicPath;
};

}  // namespace engine
