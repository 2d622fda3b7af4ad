// SDL_mixer linked in (the browser build): the table holds its functions directly.
#include "MixerLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::lib()
{
    static const MixerLibrary library = {
        Mix_Init,        Mix_OpenAudio, Mix_AllocateChannels, Mix_LoadWAV,     Mix_PlayChannel,
        Mix_FreeChunk,   Mix_Pause,     Mix_Resume,           Mix_HaltChannel, Mix_PauseMusic,
        Mix_ResumeMusic, Mix_HaltMusic, Mix_FreeMusic,        Mix_CloseAudio};
    return &library;
}

}  // namespace engine
