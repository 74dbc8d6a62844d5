#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/SdlPlatform.h"

namespace plat {

namespace {
// The one channel sounds play on: a new sound replaces the one playing.
constexpr int kChannel = 0;
}  // namespace

bool SdlPlatform::OpenAudio() {
    if (audioTried_)
        return audioOpen_;
    audioTried_ = true;
    // Without a sound device the game stays silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen_ = true;
    return true;
}

void SdlPlatform::PlaySound(std::string_view fileName, bool wait) {
    if (!OpenAudio())
        return;
    Mix_HaltChannel(kChannel);
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    const std::filesystem::path file = resourceDir_ / std::string(fileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    chunk_ = Mix_LoadWAV(file.c_str());
    if (!chunk_)
        return;
    if (Mix_PlayChannel(kChannel, chunk_, 0) < 0 || !wait)
        return;

    // Wait for the end; the length of the sound (and a little) bounds the
    // wait should the device stop reporting progress.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    int64_t lengthMs = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        const int64_t bytesPerSecond =
            static_cast<int64_t>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        if (bytesPerSecond > 0)
            lengthMs = int64_t{chunk_->alen} * 1000 / bytesPerSecond;
    }
    const Uint64 giveUp = SDL_GetTicks64() + static_cast<Uint64>(lengthMs) + 1000;
    while (Mix_Playing(kChannel) && SDL_GetTicks64() < giveUp)
        SDL_Delay(5);
}

}  // namespace plat
