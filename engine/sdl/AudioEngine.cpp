// SDL_mixer behind the engine's audio interface. Effects are decoded on first play,
// cached as Mix_Chunks by path and played on any free channel; an effect id stays tied to its channel only
// while that channel still plays it, so pausing an old id never touches a newer sound.
#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

AudioEngine* AudioEngine::getInstance()
{
    static AudioEngine* s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::setObserver(Observer observer)
{
    m_observer = std::move(observer);
}

void AudioEngine::notify(const char* op, const std::string& argument)
{
    if (m_observer)
        m_observer(op, argument);
}

bool AudioEngine::ensureDevice()
{
    if (m_triedOpen)
        return m_deviceOpen;
    m_triedOpen = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no audio (%s); the game goes on silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: cannot open the audio device (%s); the game goes on silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    m_deviceOpen = true;
    return true;
}

const std::string& AudioEngine::fileFor(const std::string& path)
{
    auto found = m_files.find(path);
    if (found != m_files.end())
        return found->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty())
        log("AudioEngine: sound file not found: %s", path.c_str());
    return m_files[path] = full;
}

void* AudioEngine::chunkFor(const std::string& path)
{
    auto found = m_chunks.find(path);
    if (found != m_chunks.end())
        return found->second;
    const std::string& full = fileFor(path);
    if (full.empty())
        return nullptr;
    // Without a device a found file counts as loaded, so ids keep coming.
    if (!m_deviceOpen)
        return this;  // marker: present, not decoded
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk)
        log("AudioEngine: cannot read sound %s (%s)", full.c_str(), Mix_GetError());
    m_chunks[path] = chunk;
    return chunk;
}

// Only finds the file: the device is opened and the sound decoded when it is first
// played, so a start that plays nothing pays for neither (nor for closing the device).
void AudioEngine::preloadEffect(const std::string& path)
{
    notify("preloadEffect", path);
    fileFor(path);
}

unsigned int AudioEngine::playEffect(const std::string& path)
{
    notify("playEffect", path);
    ensureDevice();
    void* entry = chunkFor(path);
    if (!entry)
        return 0;
    unsigned int id = m_nextId++;
    if (!m_deviceOpen)
        return id;
    int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(entry), 0);
    if (channel < 0)
        return id;  // every channel busy: the effect is dropped, as on a phone
    m_channels[id] = channel;
    m_channelOwner[channel] = id;
    return id;
}

int AudioEngine::channelOf(unsigned int id) const
{
    auto found = m_channels.find(id);
    if (found == m_channels.end())
        return -1;
    auto owner = m_channelOwner.find(found->second);
    if (owner == m_channelOwner.end() || owner->second != id)
        return -1;
    return found->second;
}

void AudioEngine::pauseEffect(unsigned int id)
{
    notify("pauseEffect", std::to_string(id));
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Pause(channel);
}

void AudioEngine::resumeEffect(unsigned int id)
{
    notify("resumeEffect", std::to_string(id));
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Resume(channel);
}

void AudioEngine::stopEffect(unsigned int id)
{
    notify("stopEffect", std::to_string(id));
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
    m_channels.erase(id);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    notify("playBackgroundMusic", path);
    if (!ensureDevice())
        return;
    if (m_music && m_musicPath != path) {
        Mix_HaltMusic();
        Mix_FreeMusic(static_cast<Mix_Music*>(m_music));
        m_music = nullptr;
    }
    if (!m_music) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        m_music = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
        if (!m_music) {
            log("AudioEngine: cannot play music %s", path.c_str());
            return;
        }
        m_musicPath = path;
    }
    Mix_PlayMusic(static_cast<Mix_Music*>(m_music), loop ? -1 : 1);
}

void AudioEngine::pauseBackgroundMusic()
{
    notify("pauseBackgroundMusic", "");
    if (m_deviceOpen)
        Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    notify("resumeBackgroundMusic", "");
    if (m_deviceOpen)
        Mix_ResumeMusic();
}

void AudioEngine::stopBackgroundMusic(bool release)
{
    notify("stopBackgroundMusic", release ? "release" : "keep");
    if (!m_deviceOpen)
        return;
    Mix_HaltMusic();
    if (release && m_music) {
        Mix_FreeMusic(static_cast<Mix_Music*>(m_music));
        m_music = nullptr;
        m_musicPath.clear();
    }
}

void AudioEngine::shutdown()
{
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& entry : m_chunks)
            if (entry.second)
                Mix_FreeChunk(static_cast<Mix_Chunk*>(entry.second));
        if (m_music)
            Mix_FreeMusic(static_cast<Mix_Music*>(m_music));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_chunks.clear();
    m_files.clear();
    m_channels.clear();
    m_channelOwner.clear();
    m_music = nullptr;
    m_musicPath.clear();
    m_deviceOpen = false;
    m_triedOpen = false;
}

}  // namespace engine
