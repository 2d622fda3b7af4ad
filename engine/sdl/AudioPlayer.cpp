// SDL_mixer behind the engine's audio interface (opened with the device, see
// MixerLibrary.h). Effects are decoded on first play,
// cached as Mix_Chunks by path and played on any free channel; an effect id stays tied to its channel only
// while that channel still plays it, so pausing an old id never touches a newer sound.
#include "engine/AudioPlayer.h"

#include <SDL.h>

#include "MixerLibrary.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Only called once the device is open, which needs the library.
const MixerLibrary& mixer()
{
    return *MixerLibrary::lib();
}

}  // namespace

AudioPlayer* AudioPlayer::shared()
{
    static AudioPlayer* s_instance = new AudioPlayer();
    return s_instance;
}

void AudioPlayer::setObserver(Observer observer)
{
    m_observer = std::move(observer);
}

void AudioPlayer::notify(const char* op, const std::string& argument)
{
    if (m_observer)
        m_observer(op, argument);
}

// On the opener thread, once SDL's audio is initialised.
bool AudioPlayer::openDeviceNow()
{
    const MixerLibrary* mix = MixerLibrary::lib();  // logs why when it cannot be opened
    if (!mix)
        return false;
    mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioPlayer: cannot open the audio device (%s); the game goes on silently", Mix_GetError());
        return false;
    }
    mix->allocateChannels(16);
    return true;
}

void AudioPlayer::openDevice()
{
    if (!openDeviceNow()) {
        std::lock_guard<std::mutex> lock(m_openMutex);
        m_pending.clear();
        m_state = kFailed;
        return;
    }
    // The main thread calls no mixer function before the state says open, so until
    // then this thread has the mixer to itself.
    for (;;) {
        std::vector<std::string> batch;
        {
            std::lock_guard<std::mutex> lock(m_openMutex);
            if (m_pending.empty()) {
                m_state = kOpen;
                return;
            }
            batch.swap(m_pending);
        }
        for (const std::string& full : batch) {
            Mix_Chunk* chunk = mixer().loadWav(full.c_str());
            if (chunk)
                mixer().playChannel(-1, chunk, 0);
            m_openerChunks.emplace_back(full, chunk);
        }
    }
}

bool AudioPlayer::playWhenOpen(const std::string& full)
{
    std::lock_guard<std::mutex> lock(m_openMutex);
    if (m_state != kOpening)
        return false;
    m_pending.push_back(full);
    return true;
}

bool AudioPlayer::ensureDevice()
{
    if (m_state == kClosed) {
        // SDL's audio is initialised here, on the main thread: the initialisation also
        // starts SDL's event queue when nothing had, and adds to SDL's hints, which the
        // main thread reads and writes with no lock. Only opening the device, the slow
        // part, is left to the opener.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioPlayer: no audio (%s); the game goes on silently", SDL_GetError());
            m_state = kFailed;
            return false;
        }
        m_audioInitialised = true;
        m_state = kOpening;
        // Where there are no threads (the browser build) this opens the device before it
        // returns; opening its audio context is quick there.
        m_opener.run([this] { openDevice(); });
    }
    if (m_state == kOpening)
        return false;
    takeOverOpener();
    return m_state == kOpen;
}

void AudioPlayer::takeOverOpener()
{
    if (!m_opener.running())
        return;
    m_opener.wait();
    // The sounds it decoded join the cache by their packaged names; a second copy of one
    // (asked for twice while opening) is freed.
    for (auto& [full, chunk] : m_openerChunks) {
        bool kept = false;
        for (const auto& file : m_files) {
            if (file.second == full && !m_chunks.count(file.first)) {
                m_chunks[file.first] = chunk;
                kept = true;
                break;
            }
        }
        if (!kept && chunk)
            mixer().freeChunk(static_cast<Mix_Chunk*>(chunk));
    }
    m_openerChunks.clear();
}

const std::string& AudioPlayer::fileFor(const std::string& path)
{
    auto found = m_files.find(path);
    if (found != m_files.end())
        return found->second;
    std::string full = FileAccess::shared()->fullPathOf(path);
    if (full.empty())
        log("AudioPlayer: sound file not found: %s", path.c_str());
    return m_files[path] = full;
}

void* AudioPlayer::chunkFor(const std::string& path)
{
    auto found = m_chunks.find(path);
    if (found != m_chunks.end())
        return found->second;
    const std::string& full = fileFor(path);
    if (full.empty())
        return nullptr;
    // Without a device a found file counts as loaded, so ids keep coming.
    if (!deviceOpen())
        return this;  // marker: present, not decoded
    Mix_Chunk* chunk = mixer().loadWav(full.c_str());
    if (!chunk)
        log("AudioPlayer: cannot read sound %s (%s)", full.c_str(), Mix_GetError());
    m_chunks[path] = chunk;
    return chunk;
}

// Only finds the file: the device is opened and the sound decoded when it is first
// played, so a start that plays nothing pays for neither (nor for closing the device).
void AudioPlayer::preloadSound(const std::string& path)
{
    notify("preloadEffect", path);
    fileFor(path);
}

unsigned int AudioPlayer::playSound(const std::string& path)
{
    notify("playEffect", path);
    ensureDevice();
    void* entry = chunkFor(path);
    if (!entry)
        return 0;
    unsigned int id = m_nextId++;
    if (!deviceOpen()) {
        playWhenOpen(fileFor(path));
        return id;
    }
    int channel = mixer().playChannel(-1, static_cast<Mix_Chunk*>(entry), 0);
    if (channel < 0)
        return id;  // every channel busy: the effect is dropped, as on a phone
    m_channels[id] = channel;
    m_channelOwner[channel] = id;
    return id;
}

int AudioPlayer::channelOf(unsigned int id) const
{
    auto found = m_channels.find(id);
    if (found == m_channels.end())
        return -1;
    auto owner = m_channelOwner.find(found->second);
    if (owner == m_channelOwner.end() || owner->second != id)
        return -1;
    return found->second;
}

void AudioPlayer::pauseSound(unsigned int id)
{
    notify("pauseEffect", std::to_string(id));
    int channel = channelOf(id);
    if (channel >= 0)
        mixer().pause(channel);
}

void AudioPlayer::resumeSound(unsigned int id)
{
    notify("resumeEffect", std::to_string(id));
    int channel = channelOf(id);
    if (channel >= 0)
        mixer().resume(channel);
}

void AudioPlayer::stopSound(unsigned int id)
{
    notify("stopEffect", std::to_string(id));
    int channel = channelOf(id);
    if (channel >= 0)
        mixer().haltChannel(channel);
    m_channels.erase(id);
}

void AudioPlayer::pauseMusic()
{
    notify("pauseBackgroundMusic", "");
    if (deviceOpen())
        mixer().pauseMusic();
}

void AudioPlayer::resumeMusic()
{
    notify("resumeBackgroundMusic", "");
    if (deviceOpen())
        mixer().resumeMusic();
}

void AudioPlayer::stopMusic(bool release)
{
    notify("stopBackgroundMusic", release ? "release" : "keep");
    if (!deviceOpen())
        return;
    mixer().haltMusic();
    if (release && m_music) {
        mixer().freeMusic(static_cast<Mix_Music*>(m_music));
        m_music = nullptr;
        m_musicPath.clear();
    }
}

void AudioPlayer::shutdown()
{
    takeOverOpener();  // waits for an opening to end; its sounds are freed below
    if (deviceOpen()) {
        mixer().haltChannel(-1);
        mixer().haltMusic();
        for (auto& entry : m_chunks)
            if (entry.second)
                mixer().freeChunk(static_cast<Mix_Chunk*>(entry.second));
        if (m_music)
            mixer().freeMusic(static_cast<Mix_Music*>(m_music));
        mixer().closeAudio();
    }
    if (m_audioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_audioInitialised = false;
    m_chunks.clear();
    m_files.clear();
    m_channels.clear();
    m_channelOwner.clear();
    m_music = nullptr;
    m_musicPath.clear();
    m_state = kClosed;
}

}  // namespace engine
