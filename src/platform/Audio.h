#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A sound device as the event layer uses it: decoded samples played on voices. Music plays on
// voices of its own, so that several pieces (a theme, an ambience, a stinger) sound at once.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Decodes a file; -1 when it cannot (the reason logged). lengthMs is the length the manifest
    // gives; an output that decodes puts the sample's own length there.
    virtual int Load(const std::filesystem::path& file, int& lengthMs) = 0;
    // Starts a sample at a position in milliseconds, looping over the whole sample when loop is
    // set; the voice, or -1 when none is free.
    virtual int Play(int sample, bool music, bool loop, int fromMs, float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Stops a voice at once (fadeOutMs 0) or fading over that many milliseconds.
    virtual void Stop(int voice, int fadeOutMs) = 0;
};

// The output of headless runs, of tests and of a machine without a sound device: plays nothing
// and writes what it was asked to play into a log a test can read.
class RecordingAudioOutput : public AudioOutput {
public:
    int Load(const std::filesystem::path& file, int& lengthMs) override;
    int Play(int sample, bool music, bool loop, int fromMs, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice, int fadeOutMs) override;

    // "play Sound/ButtonClick.ogg from 0", "stop Music/TitleTheme.ogg fade 800", ...
    std::vector<std::string> log;

private:
    std::vector<std::string> files;
    std::map<int, int> voiceSamples;
    int nextVoice = 0;
};

// The game's audio events: a bank's manifest maps event paths ("event:/Sound/ButtonClick") to
// sample files; instances of events are started, stopped with their fade-out, restarted and
// moved on their timeline; three buses ("bus:/Master", "bus:/Master/Music",
// "bus:/Master/Sound") scale their volumes. The layer keeps each instance's timeline position
// on the game clock itself, so the position of a piece is known without asking the device.
class Audio {
public:
    using Instance = std::uint32_t;
    static constexpr Instance kNoInstance = 0;
    enum class PlaybackState { Playing, Sustaining, Stopped, Starting, Stopping };

    static Audio& Get();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the machine's sound device; without one the recording output stays (one log line).
    void OpenDevice();
    // Back to the recording output; closes the device before the program's SDL is shut down.
    void CloseDevice();
    // Replaces the output (tests); the loaded banks are forgotten.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // The recording output when that is the one in use, else nullptr.
    RecordingAudioOutput* recording();

    // Where the banks' manifests and sample files lie. A change forgets the loaded banks.
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return bankFolder; }

    // Reads "<folder>/<name>.manifest.json" and queues its samples, which load over the next
    // frames (Update). An event whose file is missing is an error in the log and plays nothing.
    void LoadBank(const std::string& name);
    bool IsBankLoaded(const std::string& name) const;

    // Whether the loaded banks hold the event (a valid event description).
    bool HasEvent(std::string_view path) const;
    // A new, stopped instance; kNoInstance for an unknown event.
    Instance CreateInstance(std::string_view path);
    bool IsValid(Instance instance) const;
    // The instance's event path; empty for an invalid one. Read it before the instance can go
    // (the next Update or Release).
    const std::string& EventPath(Instance instance) const;
    // Plays from the instance's start position (0 unless SetTimelinePosition was given one);
    // a playing instance starts again.
    void Start(Instance instance);
    void Stop(Instance instance, bool allowFadeOut);
    // Frees the instance once it has stopped (at once when it has).
    void Release(Instance instance);
    PlaybackState GetPlaybackState(Instance instance) const;
    float GetVolume(Instance instance) const;
    void SetVolume(Instance instance, float volume);
    // Milliseconds into the event: where it plays now, or where the next start begins.
    int GetTimelinePosition(Instance instance) const;
    void SetTimelinePosition(Instance instance, int positionMs);

    bool HasBus(std::string_view path) const;
    float GetBusVolume(std::string_view path) const;
    void SetBusVolume(std::string_view path, float volume);

    // Once a frame: loads queued samples, ends finished instances, frees released ones and
    // hands the device the volumes that changed.
    void Update();
    // Stops and frees every instance (a new run of the program, in tests).
    void StopAll();

private:
    struct Event {
        std::filesystem::path file;
        bool music = false;
        bool loop = false;
        int lengthMs = 0;
        int fadeOutMs = 0;
        int sample = -1;
        bool loaded = false;
    };
    struct InstanceState {
        std::string path;
        Event* event = nullptr;
        PlaybackState state = PlaybackState::Stopped;
        float volume = 1;
        float sentVolume = -1;
        int startMs = 0;
        int pendingStartMs = 0;
        double startedAt = 0;
        double stopsAt = 0;
        int voice = -1;
        bool released = false;
    };

    Audio();
    InstanceState* Find(Instance instance);
    const InstanceState* Find(Instance instance) const;
    int PositionOf(const InstanceState& state) const;
    // The three buses' volumes, read once for a walk over the instances.
    struct BusVolumes {
        float master = 1;
        float music = 1;
        float sound = 1;
    };
    BusVolumes CurrentBusVolumes() const;
    float EffectiveVolume(const InstanceState& state) const;
    static float EffectiveVolume(const InstanceState& state, const BusVolumes& volumes);
    void StartVoice(InstanceState& state, int fromMs);
    void Forget();

    std::unique_ptr<AudioOutput> out;
    std::filesystem::path bankFolder;
    std::map<std::string, std::unique_ptr<Event>, std::less<>> events;
    std::map<std::string, bool, std::less<>> banks;
    std::vector<Event*> loadQueue;
    std::map<std::string, float, std::less<>> buses;
    // The three buses' volumes as in buses, for the walk over the instances every frame.
    BusVolumes busVolumes;
    std::map<Instance, InstanceState> instances;
    Instance nextInstance = 1;
};

}  // namespace platform
