#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace platform {

// The sound device through SDL_mixer. SDL_mixer has a single music stream, so music pieces are
// decoded chunks too, played on reserved channels, and a piece that must begin part-way (a
// theme resuming) plays a copy of its samples turned round to begin there, which loops as
// cleanly as the whole.
class SdlMixerOutput : public AudioOutput {
public:
    // Nothing, with the reason in problem, when no device can be opened.
    static std::unique_ptr<SdlMixerOutput> Open(std::string& problem);
    ~SdlMixerOutput() override;

    int Load(const std::filesystem::path& file, int& lengthMs) override;
    int Play(int sample, bool music, bool loop, int fromMs, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice, int fadeOutMs) override;

private:
    SdlMixerOutput() = default;
    // A chunk made for one playing of a music channel, with the samples it points into.
    struct Turned {
        Mix_Chunk* chunk = nullptr;
        std::vector<unsigned char> bytes;
    };
    void FreeTurned(int channel);

    std::vector<Mix_Chunk*> samples;
    std::vector<Turned> turned;
    int frameBytes = 4;
    int frequency = 44100;
};

}  // namespace platform
