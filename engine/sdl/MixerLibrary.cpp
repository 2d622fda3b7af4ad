// SDL_mixer opened at run time (the desktop); the browser build links it in
// (MixerLibraryLinked.cpp).
#include "MixerLibrary.h"

#include "RuntimeLibrary.h"

namespace engine {
namespace {

// Debian's runtime package of SDL_mixer (libsdl2-mixer-2.0-0) installs this name.
const char* const kLibraryName = "libSDL2_mixer-2.0.so.0";

bool fill(const SymbolFinder& find, MixerLibrary& m)
{
    return find("Mix_Init", m.init) && find("Mix_OpenAudio", m.openAudio) &&
           find("Mix_AllocateChannels", m.allocateChannels) && find("Mix_LoadWAV", m.loadWav) &&
           find("Mix_PlayChannel", m.playChannel) && find("Mix_FreeChunk", m.freeChunk) && find("Mix_Pause", m.pause) &&
           find("Mix_Resume", m.resume) && find("Mix_HaltChannel", m.haltChannel) &&
           find("Mix_PauseMusic", m.pauseMusic) && find("Mix_ResumeMusic", m.resumeMusic) &&
           find("Mix_HaltMusic", m.haltMusic) && find("Mix_FreeMusic", m.freeMusic) &&
           find("Mix_CloseAudio", m.closeAudio);
}

}  // namespace

const MixerLibrary* MixerLibrary::lib()
{
    // A static's first initialisation is made once, whichever threads ask at once.
    static const MixerLibrary* const library =
        openRuntimeTable<MixerLibrary>("AudioPlayer", kLibraryName, "the game goes on silently", fill);
    return library;
}

}  // namespace engine
