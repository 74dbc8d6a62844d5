#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <mutex>

#include "platform/SdlLibrary.h"
#include "platform/SdlPlatform.h"

namespace plat {

namespace {

// The one channel sounds play on: a new sound replaces the one playing.
constexpr int kChannel = 0;

// SDL2_mixer is opened with the first sound, not linked: it brings a few
// dozen libraries (decoders, synthesizers, sound servers) that the first
// frame has no use for. These are the functions the game calls.
struct Mixer {
    int (*openAudio)(int, Uint16, int, int);
    void (*closeAudio)();
    int (*querySpec)(int*, Uint16*, int*);
    Mix_Chunk* (*loadWavRw)(SDL_RWops*, int);
    void (*freeChunk)(Mix_Chunk*);
    int (*playChannelTimed)(int, Mix_Chunk*, int, int);
    int (*haltChannel)(int);
    int (*playing)(int);
};

constexpr char kMixerLibrary[] = "libSDL2_mixer-2.0.so.0";

// The mixer's functions, bound on first use; nullptr (after one line on
// standard error) when the library cannot be opened: the game stays silent.
const Mixer* LoadMixer() {
    static std::once_flag once;
    static Mixer mixer{};
    static bool loaded = false;
    return sdl::LoadOnce(once, mixer, loaded, kMixerLibrary, "sound", [](void* library) {
        using sdl::Bind;
        return Bind(library, "Mix_OpenAudio", mixer.openAudio) &&
               Bind(library, "Mix_CloseAudio", mixer.closeAudio) &&
               Bind(library, "Mix_QuerySpec", mixer.querySpec) &&
               Bind(library, "Mix_LoadWAV_RW", mixer.loadWavRw) &&
               Bind(library, "Mix_FreeChunk", mixer.freeChunk) &&
               Bind(library, "Mix_PlayChannelTimed", mixer.playChannelTimed) &&
               Bind(library, "Mix_HaltChannel", mixer.haltChannel) &&
               Bind(library, "Mix_Playing", mixer.playing);
    });
}

// alsa-lib, which SDL's ALSA driver opens, prints its own errors on standard
// error: on a machine without a sound card, eight lines of its search for the
// default device at the first sound, none of them for a player to act on.
// Its handler for them is set to one that says nothing (the library stays
// loaded, so that the setting holds); the game says in one line that it plays
// no sound. The declarations are alsa-lib's documented interface.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
constexpr char kAlsaLibrary[] = "libasound.so.2";

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    void* alsa = SDL_LoadObject(kAlsaLibrary);
    if (!alsa)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set =
            reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler")))
        set(SayNothing);
}

}  // namespace

bool SdlPlatform::OpenAudio() {
    if (audioTried_)
        return audioOpen_;
    audioTried_ = true;
    QuietenAlsa();
    // Without a sound device or the mixer the game stays silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "vortle: no sound: %s\n", SDL_GetError());
        return false;
    }
    const Mixer* mixer = LoadMixer();
    if (!mixer)
        return false;  // LoadMixer has said why
    if (mixer->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "vortle: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen_ = true;
    return true;
}

void SdlPlatform::CloseAudio() {
    if (!audioOpen_)
        return;
    const Mixer* mixer = LoadMixer();
    mixer->haltChannel(-1);
    mixer->closeAudio();
    if (chunk_)
        mixer->freeChunk(chunk_);
    chunk_ = nullptr;
    audioOpen_ = false;
}

void SdlPlatform::PlaySound(std::string_view fileName, bool wait) {
    if (!OpenAudio())
        return;
    const Mixer* mixer = LoadMixer();
    mixer->haltChannel(kChannel);
    if (chunk_) {
        mixer->freeChunk(chunk_);
        chunk_ = nullptr;
    }
    const std::filesystem::path file = resourceDir_ / std::string(fileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    chunk_ = mixer->loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!chunk_)
        return;
    if (mixer->playChannelTimed(kChannel, chunk_, 0, -1) < 0 || !wait)
        return;

    // Wait for the end; the length of the sound (and a little) bounds the
    // wait should the device stop reporting progress.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    int64_t lengthMs = 0;
    if (mixer->querySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        const int64_t bytesPerSecond =
            static_cast<int64_t>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        if (bytesPerSecond > 0)
            lengthMs = int64_t{chunk_->alen} * 1000 / bytesPerSecond;
    }
    const Uint64 giveUp = SDL_GetTicks64() + static_cast<Uint64>(lengthMs) + 1000;
    while (mixer->playing(kChannel) && SDL_GetTicks64() < giveUp)
        SDL_Delay(5);
}

}  // namespace plat
