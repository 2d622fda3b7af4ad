#pragma once
// SDL_mixer, opened when the first sound is played instead of linked into the program:
// a start that plays nothing loads none of it, nor the libraries it pulls in (MIDI
// synthesis, tracker modules, Opus, Vorbis, JACK, PulseAudio, GLib), which cost the
// start more time than every other library of the game. The types are SDL_mixer's own,
// from its header; the functions come from the library by name. When it cannot be
// opened, lib() is null and the reason is logged once. The browser build links SDL_mixer
// in, and lib() hands out its functions directly.
#include <SDL_mixer.h>

namespace engine {

struct MixerLibrary {
    int (*init)(int flags);
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    int (*allocateChannels)(int channels);
    Mix_Chunk* (*loadWav)(const char* file);
    int (*playChannel)(int channel, Mix_Chunk* chunk, int loops);
    void (*freeChunk)(Mix_Chunk* chunk);
    void (*pause)(int channel);
    void (*resume)(int channel);
    int (*haltChannel)(int channel);
    void (*pauseMusic)();
    void (*resumeMusic)();
    int (*haltMusic)();
    void (*freeMusic)(Mix_Music* music);
    void (*closeAudio)();

    // The library, opened on the first call (from any thread); null when it cannot be,
    // for the life of the process.
    static const MixerLibrary* lib();
};

}  // namespace engine
