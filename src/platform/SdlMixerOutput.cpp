/*
 * Plays fully decoded samples through SDL_mixer channels and hands the channel number back as the
 * voice. Open sets up the device and reads its real format, which Load and Play need to turn bytes
 * into time and back. Load returns an index into the sample list, and Play takes that index. Music
 * started part-way gets its own rearranged copy, kept per channel until that channel is used again
 * or the output is destroyed.
 */
#include "platform/SdlMixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace platform {
namespace {

// Channels 0 to kMusicChannels - 1 are kept for music; sounds take any of the others.
constexpr int kMusicChannels = 12;
// Leaves 36 channels for sounds.
constexpr int kChannels = 48;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::Open(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlMixerOutput> output(new SdlMixerOutput());
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&output->frequency, &format, &channels);
    // Two channels of 16 bits make 4 bytes a frame. The floor of 1 keeps Load from dividing by
    // zero.
    output->frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    // The channels must exist before they can be reserved. Reserving keeps a play on channel -1
    // off the music channels.
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    output->turned.resize(kMusicChannels);
    Log::Message("sound device open: {} Hz, {} channels", output->frequency, channels);
    return output;
}

SdlMixerOutput::~SdlMixerOutput() {
    // Playback stops first because the mixer reads the chunks freed below.
    Mix_HaltChannel(-1);
    for (int channel = 0; channel < kMusicChannels; ++channel) {
        FreeTurned(channel);
    }
    for (Mix_Chunk* chunk : samples) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerOutput::FreeTurned(int channel) {
    Turned& piece = turned[static_cast<size_t>(channel)];
    // The chunk only points into bytes, so it goes before them. A minute at 44100 Hz and 4 bytes a
    // frame is about 10 MB, hence the shrink.
    if (piece.chunk) {
        Mix_FreeChunk(piece.chunk);
        piece.chunk = nullptr;
    }
    piece.bytes.clear();
    piece.bytes.shrink_to_fit();
}

int SdlMixerOutput::Load(const std::filesystem::path& file, int& lengthMs) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        Log::Error("sound file {}: {}", file.string(), Mix_GetError());
        return -1;
    }
    // Loading converts samples to the device format, so the device's frame size applies: 352800
    // bytes at 4 bytes and 44100 Hz give 2000 ms. The wide type keeps the product from
    // overflowing.
    lengthMs = static_cast<int>(static_cast<long long>(chunk->alen) * 1000 /
                                (static_cast<long long>(frameBytes) * frequency));
    samples.push_back(chunk);
    return static_cast<int>(samples.size()) - 1;
}

int SdlMixerOutput::Play(int sample, bool music, bool loop, int fromMs, float volume) {
    if (sample < 0 || sample >= static_cast<int>(samples.size())) {
        return -1;
    }
    Mix_Chunk* chunk = samples[static_cast<size_t>(sample)];
    if (!music) {
        // Picks a free unreserved channel, or returns -1 when there is none. Sounds ignore fromMs.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel >= 0) {
            Mix_Volume(channel, MixVolume(volume));
        }
        return channel;
    }
    int channel = -1;
    for (int candidate = 0; candidate < kMusicChannels; ++candidate) {
        // A channel still fading out counts as playing, so its copy is not freed under it.
        if (!Mix_Playing(candidate)) {
            channel = candidate;
            break;
        }
    }
    if (channel < 0) {
        Log::Warning("every music channel is busy; a piece stays silent");
        return -1;
    }
    FreeTurned(channel);
    Mix_Chunk* playing = chunk;
    // Rounding to whole frames before multiplying by the frame size keeps the cut on a frame
    // boundary: 1500 ms gives 66150 frames, or 264600 bytes. An offset past the end plays from the
    // start.
    const long long offset = static_cast<long long>(fromMs) * frequency / 1000 * frameBytes;
    if (offset > 0 && offset < chunk->alen) {
        Turned& piece = turned[static_cast<size_t>(channel)];
        const auto at = static_cast<size_t>(offset);
        if (loop) {
            // The tail comes first, then the head, so the copy's end runs straight into its
            // beginning when it loops.
            piece.bytes.assign(chunk->abuf + at, chunk->abuf + chunk->alen);
            piece.bytes.insert(piece.bytes.end(), chunk->abuf, chunk->abuf + at);
        } else {
            piece.bytes.assign(chunk->abuf + at, chunk->abuf + chunk->alen);
        }
        // The chunk borrows these bytes, which must stay unchanged while it plays. If it cannot be
        // made, the whole piece plays from its start.
        piece.chunk =
            Mix_QuickLoad_RAW(piece.bytes.data(), static_cast<Uint32>(piece.bytes.size()));
        if (piece.chunk) {
            playing = piece.chunk;
        }
    }
    // Set before playing, so the piece does not begin at the channel's previous volume.
    Mix_Volume(channel, MixVolume(volume));
    return Mix_PlayChannel(channel, playing, loop ? -1 : 0);
}

void SdlMixerOutput::SetVolume(int voice, float volume) {
    // SDL_mixer takes -1 as every channel, so the voice of a failed Play must not reach it; Stop
    // has the same guard.
    if (voice >= 0) {
        Mix_Volume(voice, MixVolume(volume));
    }
}

void SdlMixerOutput::Stop(int voice, int fadeOutMs) {
    if (voice < 0) {
        return;
    }
    if (fadeOutMs > 0) {
        Mix_FadeOutChannel(voice, fadeOutMs);
    } else {
        Mix_HaltChannel(voice);
    }
}

}  // namespace platform
