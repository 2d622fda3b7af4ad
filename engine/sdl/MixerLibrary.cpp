/*
 * Fills one table of SDL_mixer functions and hands it out through MixerLibrary::lib(). The browser
 * build takes the linked functions; other builds open the shared library and look up each name.
 * The outcome, table or null, is settled by the first call and kept.
 */
#include "MixerLibrary.h"

#include <mutex>

#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
#include "RuntimeLibrary.h"
#endif

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__

const MixerLibrary* open()
{
    // The values follow the order of the struct's fields. Several share a type, so swapping two,
    // such as pause and resume, would still compile.
    static const MixerLibrary library = {
        Mix_Init,        Mix_OpenAudio, Mix_AllocateChannels, Mix_LoadWAV,     Mix_PlayChannel,
        Mix_FreeChunk,   Mix_Pause,     Mix_Resume,           Mix_HaltChannel, Mix_PauseMusic,
        Mix_ResumeMusic, Mix_HaltMusic, Mix_FreeMusic,        Mix_CloseAudio};
    return &library;
}

#else

// Debian's runtime package of SDL_mixer (libsdl2-mixer-2.0-0) installs this name.
const char* const kLibraryName = "libSDL2_mixer-2.0.so.0";

template <class F>
bool find(void* handle, const char* symbol, F& out)
{
    return findSymbol(handle, "AudioPlayer", kLibraryName, symbol, out);
}

// Stops at the first missing symbol and may leave the table half filled; open() then returns null,
// so callers do not see it.
bool load(void* handle, MixerLibrary& m)
{
    return find(handle, "Mix_Init", m.init) && find(handle, "Mix_OpenAudio", m.openAudio) &&
           find(handle, "Mix_AllocateChannels", m.allocateChannels) && find(handle, "Mix_LoadWAV", m.loadWav) &&
           find(handle, "Mix_PlayChannel", m.playChannel) && find(handle, "Mix_FreeChunk", m.freeChunk) &&
           find(handle, "Mix_Pause", m.pause) && find(handle, "Mix_Resume", m.resume) &&
           find(handle, "Mix_HaltChannel", m.haltChannel) && find(handle, "Mix_PauseMusic", m.pauseMusic) &&
           find(handle, "Mix_ResumeMusic", m.resumeMusic) && find(handle, "Mix_HaltMusic", m.haltMusic) &&
           find(handle, "Mix_FreeMusic", m.freeMusic) && find(handle, "Mix_CloseAudio", m.closeAudio);
}

const MixerLibrary* open()
{
    void* handle = openRuntimeLibrary("AudioPlayer", kLibraryName, "the game goes on silently");
    if (!handle)
        return nullptr;
    static MixerLibrary library;
    if (!load(handle, library)) {
        log("AudioPlayer: %s cannot be used; the game goes on silently", kLibraryName);
        return nullptr;  // the handle stays open: nothing else would use it
    }
    return &library;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::lib()
{
    static std::once_flag once;
    static const MixerLibrary* library = nullptr;
    // Threads arriving during the first call wait for it to finish. A failed open is not tried
    // again.
    std::call_once(once, [] { library = open(); });
    return library;
}

}  // namespace engine
