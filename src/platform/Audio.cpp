/*
 * Plays sound events by path on a replaceable output, while keeping each instance's timeline on
 * the game clock, independent of the output. LoadBank turns a manifest into events and queues
 * their files; Update decodes a few per frame, ends what has run out, and passes on changed
 * volumes. CreateInstance gives an id, Start asks the output for a voice, and Stop and Release end
 * the instance's life. Instances and the load queue point into the event map, so they are dropped
 * together with it whenever the folder or the output changes.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/SdlMixerOutput.h"
#include "platform/Time.h"

namespace platform {
namespace {

constexpr std::string_view kMasterBus = "bus:/Master";
constexpr std::string_view kMusicBus = "bus:/Master/Music";
constexpr std::string_view kSoundBus = "bus:/Master/Sound";
constexpr std::string_view kMusicPrefix = "event:/Music/";
// Samples decoded per frame while a bank loads, so that start-up does not stall on decoding.
constexpr int kSamplesPerFrame = 8;

std::string Describe(float volume) {
    return fmt::format("{:.2f}", volume);
}

}  // namespace

// The sample number is the index into files. Only the last folder and the file name are kept, so
// the log reads the same wherever the bank lies. lengthMs stays as the manifest gave it.
int RecordingAudioOutput::Load(const std::filesystem::path& file, int& lengthMs) {
    (void)lengthMs;
    files.push_back(file.parent_path().filename().string() + "/" + file.filename().string());
    return static_cast<int>(files.size()) - 1;
}

int RecordingAudioOutput::Play(int sample, bool music, bool loop, int fromMs, float volume) {
    (void)music;
    const int voice = nextVoice++;
    voiceSamples[voice] = sample;
    log.push_back(fmt::format("play {} from {}{} volume {}", files.at(static_cast<size_t>(sample)),
                              fromMs, loop ? " looped" : "", Describe(volume)));
    return voice;
}

void RecordingAudioOutput::SetVolume(int voice, float volume) {
    const auto found = voiceSamples.find(voice);
    if (found != voiceSamples.end()) {
        log.push_back(fmt::format("volume {} {}", files.at(static_cast<size_t>(found->second)),
                                  Describe(volume)));
    }
}

void RecordingAudioOutput::Stop(int voice, int fadeOutMs) {
    const auto found = voiceSamples.find(voice);
    if (found != voiceSamples.end()) {
        log.push_back(fmt::format("stop {} fade {}", files.at(static_cast<size_t>(found->second)),
                                  fadeOutMs));
        // With the voice forgotten, a later SetVolume or Stop for it writes nothing to the log.
        voiceSamples.erase(found);
    }
}

Audio& Audio::Get() {
    static Audio audio;
    return audio;
}

// Starting on the recording output lets every call work before OpenDevice. The three buses are
// entered here, and SetBusVolume changes only buses that exist.
Audio::Audio() : out(std::make_unique<RecordingAudioOutput>()) {
    buses.emplace(kMasterBus, 1.0f);
    buses.emplace(kMusicBus, 1.0f);
    buses.emplace(kSoundBus, 1.0f);
}

Audio::~Audio() = default;

// A successful open goes through SetOutput, which forgets the banks, so the device has to be
// opened before LoadBank.
void Audio::OpenDevice() {
    std::string problem;
    if (auto device = SdlMixerOutput::Open(problem)) {
        SetOutput(std::move(device));
        return;
    }
    Log::Message("no sound device ({}): the game plays silently", problem);
}

// When the recording output is already in use it is kept, along with its log and the loaded banks.
void Audio::CloseDevice() {
    if (!recording()) {
        SetOutput(std::make_unique<RecordingAudioOutput>());
    }
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    // The voices belong to the old output, so they are stopped before it is replaced. The sample
    // numbers in the events are the old output's as well, which is why everything is forgotten
    // afterwards.
    StopAll();
    out = std::move(output);
    Forget();
}

RecordingAudioOutput* Audio::recording() {
    return dynamic_cast<RecordingAudioOutput*>(out.get());
}

void Audio::SetFolder(std::filesystem::path folder) {
    if (folder == bankFolder) {
        return;
    }
    StopAll();
    bankFolder = std::move(folder);
    Forget();
}

// Instances and the load queue hold plain pointers to events that the map owns, so none of these
// may be cleared without the others.
void Audio::Forget() {
    instances.clear();
    events.clear();
    banks.clear();
    loadQueue.clear();
}

void Audio::LoadBank(const std::string& name) {
    if (banks.contains(name)) {
        return;
    }
    // Entered before the manifest is read, so a bank that fails is reported once and not read
    // again until Forget.
    banks[name] = false;
    const std::filesystem::path manifest = bankFolder / (name + ".manifest.json");
    const std::optional<nlohmann::json> json = ReadJsonFile(manifest);
    if (!json || !json->is_object() || !json->contains("events") ||
        !(*json)["events"].is_object()) {
        Log::Error("sound bank {}: no manifest of events at {}; the game plays silently", name,
                   manifest.string());
        return;
    }
    int missing = 0;
    for (const auto& [path, entry] : (*json)["events"].items()) {
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            Log::Error("sound bank {}: event {} names no file", name, path);
            continue;
        }
        auto event = std::make_unique<Event>();
        event->file = bankFolder / entry["file"].get<std::string>();
        // The path alone decides whether an event is music, and with that its bus and the kind of
        // voice it asks for.
        event->music = std::string_view(path).starts_with(kMusicPrefix);
        event->loop = entry.value("loop", false);
        event->lengthMs = std::max(0, entry.value("lengthMs", 0));
        event->fadeOutMs = std::max(0, entry.value("fadeOutMs", 0));
        std::error_code error;
        if (!std::filesystem::is_regular_file(event->file, error)) {
            Log::Error("sound bank {}: the file of {} is missing: {}", name, path,
                       event->file.string());
            ++missing;
            continue;
        }
        // The queue takes the raw pointer before ownership moves into the map; the move leaves the
        // event at the same address.
        loadQueue.push_back(event.get());
        events[path] = std::move(event);
    }
    Log::Message("sound bank {}: {} events{}", name, events.size(),
                 missing ? fmt::format(", {} missing", missing) : std::string{});
}

// The load queue is shared, so this waits for the samples of all banks. A bank whose manifest
// could not be read also counts once the queue is empty, so waiting on it ends.
bool Audio::IsBankLoaded(const std::string& name) const {
    const auto found = banks.find(name);
    return found != banks.end() && loadQueue.empty();
}

bool Audio::HasEvent(std::string_view path) const {
    return events.find(path) != events.end();
}

Audio::Instance Audio::CreateInstance(std::string_view path) {
    const auto found = events.find(path);
    if (found == events.end()) {
        return kNoInstance;
    }
    // Ids count up from 1, which leaves 0 for kNoInstance.
    const Instance id = nextInstance++;
    InstanceState& state = instances[id];
    state.path = std::string(path);
    state.event = found->second.get();
    return id;
}

Audio::InstanceState* Audio::Find(Instance instance) {
    const auto found = instances.find(instance);
    return found == instances.end() ? nullptr : &found->second;
}

const Audio::InstanceState* Audio::Find(Instance instance) const {
    const auto found = instances.find(instance);
    return found == instances.end() ? nullptr : &found->second;
}

bool Audio::IsValid(Instance instance) const {
    return Find(instance) != nullptr;
}

const std::string& Audio::EventPath(Instance instance) const {
    static const std::string none;
    const InstanceState* state = Find(instance);
    return state ? state->path : none;
}

Audio::BusVolumes Audio::CurrentBusVolumes() const {
    return busVolumes;
}

float Audio::EffectiveVolume(const InstanceState& state) const {
    return EffectiveVolume(state, CurrentBusVolumes());
}

// The instance's volume, its bus and the master multiply: 0.5 on a music bus of 0.8 under a master
// of 0.5 gives 0.2. An instance may be set above 1, so the product is clamped.
float Audio::EffectiveVolume(const InstanceState& state, const BusVolumes& volumes) {
    const float bus = state.event->music ? volumes.music : volumes.sound;
    return std::clamp(state.volume * bus * volumes.master, 0.0f, 1.0f);
}

// Leaves the voice at -1 when the sample is not decoded yet or could not be read; the instance's
// timeline runs on all the same. sentVolume remembers what the output was told, so Update sends
// only differences.
void Audio::StartVoice(InstanceState& state, int fromMs) {
    state.voice = -1;
    if (!state.event->loaded || state.event->sample < 0) {
        return;
    }
    state.sentVolume = EffectiveVolume(state);
    state.voice = out->Play(state.event->sample, state.event->music, state.event->loop, fromMs,
                            state.sentVolume);
}

void Audio::Start(Instance instance) {
    InstanceState* state = Find(instance);
    if (!state) {
        return;
    }
    // A fading instance still holds its voice, so a restart during the fade cuts the old sound
    // first.
    if (state->voice >= 0) {
        out->Stop(state->voice, 0);
        state->voice = -1;
    }
    state->startMs = state->pendingStartMs;
    // Brings the start into the event: with a length of 4000, a start at 9000 becomes 1000 for a
    // loop and 4000, the very end, for a one-shot.
    if (state->event->lengthMs > 0) {
        state->startMs = state->event->loop ? state->startMs % state->event->lengthMs
                                            : std::min(state->startMs, state->event->lengthMs);
    }
    // The requested position serves one start; the next begins at 0 unless it is set again.
    state->pendingStartMs = 0;
    state->startedAt = Time::time();
    state->state = PlaybackState::Playing;
    StartVoice(*state, state->startMs);
}

void Audio::Stop(Instance instance, bool allowFadeOut) {
    InstanceState* state = Find(instance);
    if (!state || state->state == PlaybackState::Stopped) {
        return;
    }
    const int fade = allowFadeOut ? state->event->fadeOutMs : 0;
    // A second fading stop must not push stopsAt further out. A stop without a fade passes this
    // check and ends the fade at once, which is why the voice is kept while stopping.
    if (state->state == PlaybackState::Stopping && fade > 0) {
        return;
    }
    if (state->voice >= 0) {
        out->Stop(state->voice, fade);
    }
    if (fade > 0) {
        state->state = PlaybackState::Stopping;
        state->stopsAt = Time::time() + fade / 1000.0;
    } else {
        state->state = PlaybackState::Stopped;
        state->voice = -1;
    }
}

void Audio::Release(Instance instance) {
    InstanceState* state = Find(instance);
    if (!state) {
        return;
    }
    // A sounding instance plays on and keeps a valid id until Update finds it stopped and erases
    // it.
    state->released = true;
    if (state->state == PlaybackState::Stopped) {
        instances.erase(instance);
    }
}

Audio::PlaybackState Audio::GetPlaybackState(Instance instance) const {
    const InstanceState* state = Find(instance);
    if (!state) {
        return PlaybackState::Stopped;
    }
    // A one-shot that has played to its end counts as stopped before the next Update.
    if (state->state == PlaybackState::Playing && !state->event->loop &&
        PositionOf(*state) >= state->event->lengthMs) {
        return PlaybackState::Stopped;
    }
    return state->state;
}

float Audio::GetVolume(Instance instance) const {
    const InstanceState* state = Find(instance);
    return state ? state->volume : 0.0f;
}

// Only stores the value; the next Update hands it to the output.
void Audio::SetVolume(Instance instance, float volume) {
    if (InstanceState* state = Find(instance)) {
        state->volume = std::max(0.0f, volume);
    }
}

int Audio::PositionOf(const InstanceState& state) const {
    if (state.state == PlaybackState::Stopped) {
        return state.pendingStartMs;
    }
    const double elapsed = std::max(0.0, Time::time() - state.startedAt) * 1000.0;
    long long position = state.startMs + std::llround(elapsed);
    const int length = state.event->lengthMs;
    if (length > 0) {
        position = state.event->loop ? position % length : std::min<long long>(position, length);
    }
    return static_cast<int>(position);
}

int Audio::GetTimelinePosition(Instance instance) const {
    const InstanceState* state = Find(instance);
    return state ? PositionOf(*state) : 0;
}

void Audio::SetTimelinePosition(Instance instance, int positionMs) {
    InstanceState* state = Find(instance);
    if (!state) {
        return;
    }
    // Stored first because Start reads it. An instance that is stopped or fading keeps it for its
    // next start.
    state->pendingStartMs = std::max(0, positionMs);
    if (state->state == PlaybackState::Playing) {
        Start(instance);
    }
}

bool Audio::HasBus(std::string_view path) const {
    return buses.find(path) != buses.end();
}

float Audio::GetBusVolume(std::string_view path) const {
    const auto found = buses.find(path);
    return found == buses.end() ? 0.0f : found->second;
}

void Audio::SetBusVolume(std::string_view path, float volume) {
    const auto found = buses.find(path);
    if (found != buses.end()) {
        found->second = std::clamp(volume, 0.0f, 1.0f);
        // busVolumes mirrors the map for the mixing code, so any change to a bus has to refresh it
        // here.
        busVolumes = {GetBusVolume(kMasterBus), GetBusVolume(kMusicBus), GetBusVolume(kSoundBus)};
    }
}

void Audio::Update() {
    // Loading comes before the walk over the instances, so a waiting loop can start in the same
    // frame its sample is decoded. Twenty queued samples take three calls.
    for (int loaded = 0; loaded < kSamplesPerFrame && !loadQueue.empty(); ++loaded) {
        Event* event = loadQueue.front();
        loadQueue.erase(loadQueue.begin());
        // The manifest's length goes in, and the output may replace it with the sample's own,
        // which the timeline then follows.
        int length = event->lengthMs;
        event->sample = out->Load(event->file, length);
        event->lengthMs = length;
        // Set on failure too; the negative sample number then keeps StartVoice from playing it.
        event->loaded = true;
        if (event->sample < 0) {
            Log::Error("sound file {} could not be read", event->file.string());
        }
    }
    const double now = Time::time();
    const BusVolumes volumes = CurrentBusVolumes();
    for (auto it = instances.begin(); it != instances.end();) {
        InstanceState& state = it->second;
        if (state.state == PlaybackState::Playing && !state.event->loop &&
            PositionOf(state) >= state.event->lengthMs) {
            state.state = PlaybackState::Stopped;
            // The output needs no stop here: the piece has reached its length, or, in the branch
            // below, Stop has already handed over the fade.
            state.voice = -1;
        } else if (state.state == PlaybackState::Stopping &&
                   now + Time::tolerance >= state.stopsAt) {
            state.state = PlaybackState::Stopped;
            state.voice = -1;
        }
        if (state.state == PlaybackState::Stopped && state.released) {
            // The state reference dies with the entry, so the rest of the loop body is skipped.
            it = instances.erase(it);
            continue;
        }
        // A looping piece asked for before its sample was decoded joins in where it stands.
        if (state.state == PlaybackState::Playing && state.voice < 0 && state.event->loop &&
            state.event->loaded) {
            // A loop decoded half a second after its start at 0 enters at 500 ms. One that found
            // no free voice is tried again each frame, whereas a one-shot that missed its start
            // stays silent.
            StartVoice(state, PositionOf(state));
        }
        if (state.voice >= 0 && state.state == PlaybackState::Playing) {
            const float volume = EffectiveVolume(state, volumes);
            // Measured against the last value sent, not the last frame's, so slow changes add up:
            // with steps of 0.0004 the third one is sent.
            if (std::abs(volume - state.sentVolume) > 0.001f) {
                state.sentVolume = volume;
                out->SetVolume(state.voice, volume);
            }
        }
        ++it;
    }
}

// Cuts every voice without its fade and makes all ids invalid. The events stay loaded, and the id
// counter is not reset, so an old id does not match the next instance created.
void Audio::StopAll() {
    for (auto& [id, state] : instances) {
        if (state.voice >= 0) {
            out->Stop(state.voice, 0);
        }
    }
    instances.clear();
}

}  // namespace platform
