#pragma once
// Sound effects and background music, played through SDL_mixer.
//
// The engine opens the audio device when a sound is first played (preloading only
// finds the file; the decoding waits for the first play), beside the main loop (SideWork):
// opening (or failing to open) a device can take a tenth of a second, which the frame of
// the touch that made the sound must not wait for. The sounds asked for while it opens
// are played as soon as it is open. When there is no device (a headless machine without
// the dummy driver, a busy sound card) it logs that once and carries on silently: every
// call is still recorded and handed to the observer, ids are still given out, so the
// game behaves the same with or without sound. Tests attach an observer to see each call
// as (operation, argument); the operations keep the names the recordings have always
// used (preloadSound is "preloadEffect", stopMusic "stopBackgroundMusic", and so on):
//   "preloadEffect" path, "playEffect" path, "pauseEffect" id, "resumeEffect" id,
//   "stopEffect" id, "playBackgroundMusic" path, "pauseBackgroundMusic" "",
//   "resumeBackgroundMusic" "", "stopBackgroundMusic" "release" | "keep".
// Paths are packaged file names, resolved through FileAccess.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/SideWork.h"

namespace engine {

class AudioPlayer {
public:
    using Observer = std::function<void(const std::string& op, const std::string& argument)>;

    static AudioPlayer* shared();

    void preloadSound(const std::string& path);
    // Id of the playing effect (never 0 for a file that loads); 0 when the file is
    // missing or unreadable.
    unsigned int playSound(const std::string& path);
    void pauseSound(unsigned int id);
    void resumeSound(unsigned int id);
    void stopSound(unsigned int id);

    void pauseMusic();
    void resumeMusic();
    // release: also frees the loaded music.
    void stopMusic(bool release = false);

    // True from the first play until the opener has opened the device (or failed) and
    // played what was asked for meanwhile. A sound asked for until then is queued and
    // played by the opener, without a channel its id could pause or stop.
    bool deviceOpening() const { return m_state == kOpening; }

    // One observer at a time; an empty function removes it.
    void setObserver(Observer observer);
    // Frees every loaded sound and closes the device; the next call opens it again.
    void shutdown();

private:
    AudioPlayer() = default;
    void notify(const char* op, const std::string& argument);
    // Starts opening the device on the first call; true once it is open (the opener's
    // results taken over), false while it opens or when it failed.
    bool ensureDevice();
    bool deviceOpen() const { return m_state == kOpen && !m_opener.running(); }
    // Once the opener ended: waits for it and takes over the sounds it decoded.
    void takeOverOpener();
    // The opener thread: opens the device, then plays what was asked for meanwhile.
    void openDevice();
    bool openDeviceNow();
    // While the device opens: remembers the sound to play once it is open; false when
    // it is not opening (any more).
    bool playWhenOpen(const std::string& full);
    const std::string& fileFor(const std::string& path);  // full path, "" if missing (logged once)
    void* chunkFor(const std::string& path);              // Mix_Chunk*, cached by path; null if unreadable
    int channelOf(unsigned int id) const;                 // -1 once the effect's channel moved on

    enum DeviceState { kClosed, kOpening, kOpen, kFailed };

    Observer m_observer;
    std::atomic<int> m_state{kClosed};  // written under m_openMutex
    SideWork m_opener;                  // waited for by the main thread once the state is known
    bool m_audioInitialised = false;    // SDL's audio, initialised and quit on the main thread
    std::mutex m_openMutex;
    std::vector<std::string> m_pending;                         // full paths to play once open; under m_openMutex
    std::vector<std::pair<std::string, void*>> m_openerChunks;  // full path → Mix_Chunk* the opener decoded
    std::map<std::string, std::string> m_files;                 // path → full path ("" when missing)
    std::map<std::string, void*> m_chunks;       // path → decoded Mix_Chunk* (null: failed, logged once)
    std::map<unsigned int, int> m_channels;      // effect id → mixer channel
    std::map<int, unsigned int> m_channelOwner;  // mixer channel → effect id now playing there
    unsigned int m_nextId = 1;
    void* m_music = nullptr;  // Mix_Music*
    std::string m_musicPath;
};

}  // namespace engine
