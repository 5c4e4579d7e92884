#include "shell/CharacterFigures.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace character_figures {

namespace {

using platform::Color;
using platform::SkeletonAnimationData;
using platform::SkeletonData;
using platform::SlotData;
using platform::Timeline;
using platform::Vector2;
using Property = Timeline::Property;

// The bones every figure has, in this order.
enum Bone { root, body, head, eyes, pupils, mouth, armL, armR, piece };

enum class Piece { none, hood, horns, crown, flame, hat, goggles, ears, collar, pack, helmet };

struct Look {
    Look(std::string_view lookName, Color robeColor, Color skinColor, Color trimColor,
         Piece lookPiece = Piece::none, float bodyWidth = 240, float bodyHeight = 300,
         float head = 95, bool isBlob = false)
        : name(lookName),
          robe(robeColor),
          skin(skinColor),
          trim(trimColor),
          piece(lookPiece),
          width(bodyWidth),
          height(bodyHeight),
          headRadius(head),
          blob(isBlob) {}

    std::string_view name;
    Color robe;
    Color skin;
    Color trim;
    Piece piece = Piece::none;
    // Body width and height and head radius, in template units.
    float width = 240;
    float height = 300;
    float headRadius = 95;
    // A blob (the slimes): one round body with the face on it, no arms.
    bool blob = false;
    // Raises the figure in its template so that placements that lower it still show it.
    float raise = 0;
    std::vector<std::string_view> animations;
};

constexpr Color kDark{0.10f, 0.08f, 0.09f, 1};
constexpr Color kEyeWhite{0.97f, 0.95f, 0.90f, 1};
constexpr Color kGold{0.95f, 0.78f, 0.25f, 1};
constexpr Color kSkin{0.93f, 0.78f, 0.64f, 1};

const std::vector<std::string_view> kGnomiAnimations = {
    "Idle",           "Blink",          "HeadIdle",       "MouthIdle",       "EyesIdleDefault",
    "Anger",          "AngerFistShake", "AngerHeadShake", "AngerEyesTwitch", "Happy",
    "HappyFaceLaugh", "HappyHandsClap", "Smug",           "SmugRub",         "RopeIdle"};
const std::vector<std::string_view> kCarouselAnimations = {
    "idle", "eyesBlink", "eyesIdle", "mouthIdle", "active", "inactive", "selected"};

std::vector<Look> Looks() {
    const Color rogue{0.20f, 0.36f, 0.24f, 1};
    const Color pyro{0.72f, 0.20f, 0.14f, 1};
    const Color cultist{0.50f, 0.08f, 0.12f, 1};
    const Color mechanica{0.55f, 0.58f, 0.62f, 1};
    const Color frost{0.45f, 0.66f, 0.86f, 1};
    const Color necro{0.34f, 0.22f, 0.46f, 1};
    std::vector<Look> looks = {
        // The six playable characters, at full size.
        {"CharacterAnimationScoundrel", rogue, kSkin, {0.12f, 0.20f, 0.14f, 1}, Piece::hood},
        {"CharacterAnimationFlameMage", pyro, kSkin, {1.0f, 0.60f, 0.15f, 1}, Piece::flame},
        {"CharacterAnimationBloodCultist",
         cultist,
         {0.88f, 0.80f, 0.78f, 1},
         {0.25f, 0.02f, 0.05f, 1},
         Piece::hood},
        {"CharacterAnimationMechanica", mechanica, {0.80f, 0.82f, 0.85f, 1}, kGold, Piece::helmet},
        {"CharacterAnimationFrostWarden",
         frost,
         {0.86f, 0.90f, 0.96f, 1},
         {0.92f, 0.97f, 1.0f, 1},
         Piece::crown},
        {"CharacterAnimationNecromancer",
         necro,
         {0.80f, 0.84f, 0.74f, 1},
         {0.30f, 0.85f, 0.45f, 1},
         Piece::goggles},
        // The tavern's people.
        {"GnomiAnimation",
         {0.40f, 0.28f, 0.18f, 1},
         kSkin,
         {0.78f, 0.16f, 0.14f, 1},
         Piece::hat,
         200,
         230,
         90},
        {"GnomiMainAnimation",
         {0.40f, 0.28f, 0.18f, 1},
         kSkin,
         {0.78f, 0.16f, 0.14f, 1},
         Piece::hat,
         200,
         230,
         90},
        {"LurchiAnimation",
         {0.45f, 0.36f, 0.22f, 1},
         {0.62f, 0.72f, 0.50f, 1},
         {0.60f, 0.42f, 0.22f, 1},
         Piece::pack,
         230,
         280,
         90},
        {"AsselAnimation",
         {0.50f, 0.52f, 0.56f, 1},
         {0.62f, 0.64f, 0.68f, 1},
         {0.36f, 0.38f, 0.42f, 1},
         Piece::ears,
         200,
         120,
         70,
         true},
        // The bosses.
        {"GoblinQueenAnimation",
         {0.36f, 0.20f, 0.40f, 1},
         {0.45f, 0.66f, 0.30f, 1},
         kGold,
         Piece::crown},
        {"DryBonesAnimation",
         {0.30f, 0.28f, 0.26f, 1},
         {0.92f, 0.90f, 0.82f, 1},
         {0.55f, 0.50f, 0.40f, 1},
         Piece::crown},
        {"PastorAnimation",
         {0.12f, 0.11f, 0.13f, 1},
         {0.78f, 0.80f, 0.72f, 1},
         {0.96f, 0.96f, 0.96f, 1},
         Piece::collar},
        {"SoulEaterAnimation",
         {0.20f, 0.12f, 0.30f, 1},
         {0.52f, 0.46f, 0.62f, 1},
         {0.55f, 0.95f, 0.75f, 1},
         Piece::hood},
        {"OgerAnimation",
         {0.45f, 0.33f, 0.20f, 1},
         {0.55f, 0.62f, 0.36f, 1},
         {0.85f, 0.82f, 0.70f, 1},
         Piece::horns,
         320,
         330,
         105},
        {"LadyFrostAnimation",
         {0.62f, 0.82f, 0.95f, 1},
         {0.90f, 0.94f, 1.0f, 1},
         {0.80f, 0.95f, 1.0f, 1},
         Piece::crown},
        {"ImpAnimation",
         {0.55f, 0.12f, 0.10f, 1},
         {0.85f, 0.28f, 0.22f, 1},
         kDark,
         Piece::horns,
         190,
         220,
         85},
        {"BatAnimation",
         {0.18f, 0.14f, 0.22f, 1},
         {0.36f, 0.30f, 0.40f, 1},
         {0.26f, 0.20f, 0.32f, 1},
         Piece::ears,
         220,
         240,
         90},
        {"SleepySlimeAnimation",
         {0.35f, 0.75f, 0.35f, 1},
         {0.35f, 0.75f, 0.35f, 1},
         {0.55f, 0.90f, 0.50f, 1},
         Piece::none,
         380,
         300,
         95,
         true},
        {"HoerniAnimation",
         {0.45f, 0.30f, 0.22f, 1},
         {0.70f, 0.50f, 0.38f, 1},
         {0.92f, 0.88f, 0.76f, 1},
         Piece::horns,
         290,
         320,
         100},
    };
    // The portraits of the game board: the same people from the waist up, raised in their
    // templates by what their placement lowers them.
    const std::pair<std::string_view, std::pair<std::string_view, float>> portraits[] = {
        {"CharacterPortraitAnimationScoundrel", {"CharacterAnimationScoundrel", 0}},
        {"CharacterPortraitAnimationPyromancer", {"CharacterAnimationFlameMage", 3}},
        {"CharacterPortraitAnimationBloodCultist", {"CharacterAnimationBloodCultist", 240}},
        {"CharacterPortraitAnimationMechanica", {"CharacterAnimationMechanica", 29}},
        {"CharacterPortraitAnimationFrostWarden", {"CharacterAnimationFrostWarden", 110}},
        {"CharacterPortraitAnimationNecromancer", {"CharacterAnimationNecromancer", 638}},
    };
    for (const auto& [portrait, source] : portraits) {
        for (const Look& look : looks) {
            if (look.name == source.first) {
                Look bust = look;
                bust.name = portrait;
                bust.raise = source.second;
                looks.push_back(bust);
                break;
            }
        }
    }
    // What each plays: the names inside their animation data, as the game asks for them.
    const std::map<std::string_view, std::vector<std::string_view>> animations = {
        {"CharacterPortraitAnimationScoundrel", {"idle", "eyesBlink", "eyesIdle", "mouthIdle"}},
        {"CharacterPortraitAnimationPyromancer",
         {"idle", "armLIdle", "armRIdle", "eyesBlink", "eyesIdle", "FlameIdle", "mouthIdle",
          "snakeIdle"}},
        {"CharacterPortraitAnimationFrostWarden", {"idle", "eyesBlink", "eyesIdle", "mouthIdle"}},
        {"CharacterPortraitAnimationMechanica", {"idle", "armLIdle", "headInnerIdle"}},
        {"CharacterPortraitAnimationBloodCultist",
         {"idle", "armLidle", "armRidle", "eyeBlink", "eyesIdle", "idleFloat", "mouthIdle"}},
        {"CharacterPortraitAnimationNecromancer",
         {"idle", "fingerLeftIdle", "fingerRightIdle", "mouthIdle", "GooglesIdle"}},
        {"HoerniAnimation",
         {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "headIdle", "browIdle", "angry",
          "spawnCard"}},
        {"GoblinQueenAnimation", {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "shudder"}},
        {"DryBonesAnimation", {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "asselIdle"}},
        {"PastorAnimation", {"idle", "eyeBlink", "eyeIdle", "jawIdle"}},
        {"SoulEaterAnimation", {"idle", "eyeBlink", "eyesIdle", "mouthIdle", "spawnCard"}},
        {"OgerAnimation", {"Idle", "eyeBlink", "eyeIdle", "mouthIdle", "handLIdle"}},
        {"LadyFrostAnimation", {"Idle", "eyesBlink", "mouthIdle"}},
        {"ImpAnimation", {"Idle", "eyesBlink", "eyesIdle", "mouthIdle", "daggerThrow"}},
        {"BatAnimation", {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "earsIdle", "spitIdle"}},
        {"SleepySlimeAnimation",
         {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "pathDrop", "slimeDrop",
          "slimeDropLT"}},
        {"GnomiAnimation", kGnomiAnimations},
        {"GnomiMainAnimation", kGnomiAnimations},
        {"LurchiAnimation", {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "armLIdle"}},
        {"AsselAnimation", {"idle", "eyesBlink", "walk"}},
    };
    for (Look& look : looks) {
        auto found = animations.find(look.name);
        look.animations = found != animations.end() ? found->second : kCarouselAnimations;
    }
    return looks;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

Timeline Keys(Property property, int target, std::vector<Timeline::Key> keys) {
    return Timeline{property, target, std::move(keys)};
}

// A gentle back and forth of a property: 0, +amount, 0, -amount, 0 over the period.
Timeline Sway(Property property, int target, float amount, float period) {
    return Keys(
        property, target,
        {{0, 0}, {period / 4, amount}, {period / 2, 0}, {period * 3 / 4, -amount}, {period, 0}});
}

// The motion an animation name stands for, read from the words in it.
SkeletonAnimationData Motion(std::string_view name, const Look& look) {
    const std::string word = Lower(name);
    SkeletonAnimationData animation;
    animation.name = std::string(name);
    auto set = [&](float duration, std::vector<Timeline> timelines) {
        animation.duration = duration;
        animation.timelines = std::move(timelines);
    };
    if (Has(word, "blink")) {
        set(3.4f, {Keys(Property::scaleY, eyes,
                        {{0, 1}, {3.0f, 1}, {3.1f, 0.08f}, {3.2f, 1}, {3.4f, 1}})});
    } else if (Has(word, "twitch")) {
        set(0.6f, {Sway(Property::x, pupils, 5, 0.3f), Sway(Property::scaleY, eyes, 0.15f, 0.6f)});
        for (auto& key : animation.timelines[1].keys) {
            key.value += 1;
        }
    } else if (Has(word, "eye")) {
        set(4.0f, {Sway(Property::x, pupils, look.headRadius * 0.08f, 4.0f)});
    } else if (Has(word, "laugh")) {
        set(0.5f, {Keys(Property::scaleY, mouth, {{0, 1}, {0.25f, 2.4f}, {0.5f, 1}}),
                   Sway(Property::rotate, head, 4, 0.5f)});
    } else if (Has(word, "mouth") || Has(word, "jaw")) {
        set(2.2f, {Keys(Property::scaleY, mouth, {{0, 1}, {1.1f, 1.6f}, {2.2f, 1}})});
    } else if (Has(word, "angerfist") || Has(word, "clap") || Has(word, "rub")) {
        set(0.5f,
            {Sway(Property::rotate, armL, -25, 0.5f), Sway(Property::rotate, armR, 25, 0.5f)});
    } else if (Has(word, "angerhead") || Has(word, "shudder")) {
        set(0.4f, {Sway(Property::rotate, head, 6, 0.4f), Sway(Property::x, body, 3, 0.2f)});
    } else if (word == "angry" || word == "anger") {
        // Rises, then brings the fist down on the table at 0.9 s.
        set(1.6f, {Keys(Property::rotate, armR, {{0, 0}, {0.6f, 150}, {0.9f, 20}, {1.6f, 0}}),
                   Keys(Property::y, body, {{0, 0}, {0.6f, 25}, {0.9f, -10}, {1.6f, 0}}),
                   Sway(Property::rotate, head, 8, 0.8f)});
        if (word == "angry") {
            animation.events.push_back({0.9f, "fistTable"});
        }
    } else if (Has(word, "spawn") || Has(word, "dagger")) {
        set(1.2f, {Keys(Property::rotate, armR, {{0, 0}, {0.5f, 130}, {0.8f, 60}, {1.2f, 0}}),
                   Keys(Property::scaleY, body, {{0, 1}, {0.5f, 1.06f}, {1.2f, 1}})});
    } else if (word == "happy" || word == "smug" || word == "active" || word == "selected") {
        set(1.0f, {Keys(Property::y, root, {{0, 0}, {0.3f, 40}, {0.6f, 0}, {1.0f, 0}}),
                   Keys(Property::scaleY, mouth, {{0, 1}, {0.3f, 1.8f}, {1.0f, 1}})});
    } else if (word == "inactive") {
        set(1.0f, {Keys(Property::rotate, head, {{0, 0}, {1.0f, -8}}),
                   Keys(Property::scaleY, eyes, {{0, 1}, {1.0f, 0.5f}})});
    } else if (Has(word, "arml") || Has(word, "handl") || Has(word, "fingerleft")) {
        set(2.6f, {Sway(Property::rotate, armL, -9, 2.6f)});
    } else if (Has(word, "armr") || Has(word, "fingerright") || Has(word, "snake")) {
        set(2.8f, {Sway(Property::rotate, armR, 9, 2.8f)});
    } else if (Has(word, "head") || Has(word, "brow") || Has(word, "googles") ||
               Has(word, "ears")) {
        set(3.2f, {Sway(Property::rotate, head, 3, 3.2f)});
    } else if (Has(word, "flame") || Has(word, "rope") || Has(word, "assel")) {
        set(0.8f, {Keys(Property::scaleY, piece, {{0, 1}, {0.4f, 1.18f}, {0.8f, 1}}),
                   Sway(Property::rotate, piece, 5, 0.8f)});
    } else if (Has(word, "drop") || Has(word, "spit") || Has(word, "float") || Has(word, "walk")) {
        set(2.0f, {Sway(Property::y, root, 10, 2.0f)});
    } else {
        // The breathing idle.
        set(2.4f, {Keys(Property::scaleY, body, {{0, 1}, {1.2f, 1.035f}, {2.4f, 1}}),
                   Keys(Property::y, head, {{0, 0}, {1.2f, 8}, {2.4f, 0}}),
                   Sway(Property::rotate, armL, -3, 2.4f), Sway(Property::rotate, armR, 3, 2.4f)});
    }
    return animation;
}

SlotData Part(std::string name, int bone, SlotData::Shape shape, Vector2 offset, Vector2 size,
              Color color, float rotation = 0) {
    SlotData slot;
    slot.name = std::move(name);
    slot.bone = bone;
    slot.shape = shape;
    slot.offset = offset;
    slot.size = size;
    slot.color = color;
    slot.rotation = rotation;
    return slot;
}

std::shared_ptr<SkeletonData> Build(const Look& look) {
    using Shape = SlotData::Shape;
    auto figure = std::make_shared<SkeletonData>();
    figure->name = std::string(look.name);
    const float w = look.width;
    const float h = look.height;
    const float r = look.headRadius;
    const float headHeight = look.blob ? h * 0.55f : h + r * 0.8f;
    figure->bones = {
        {"root", -1, {0, look.raise}, 0, {1, 1}},
        {"body", root, {0, 0}, 0, {1, 1}},
        {"head", body, {0, headHeight}, 0, {1, 1}},
        {"eyes", head, {0, r * 0.12f}, 0, {1, 1}},
        {"pupils", eyes, {0, 0}, 0, {1, 1}},
        {"mouth", head, {0, -r * 0.45f}, 0, {1, 1}},
        {"armL", body, {-w * 0.5f, h * 0.88f}, 0, {1, 1}},
        {"armR", body, {w * 0.5f, h * 0.88f}, 0, {1, 1}},
        {"piece", head, {0, r * 0.75f}, 0, {1, 1}},
    };
    std::vector<SlotData>& slots = figure->slots;
    // Behind the body.
    if (look.piece == Piece::hood) {
        slots.push_back(
            Part("hood", head, Shape::ellipse, {0, r * 0.1f}, {r * 2.5f, r * 2.5f}, look.trim));
    }
    if (look.piece == Piece::pack) {
        slots.push_back(Part("pack", body, Shape::box, {w * 0.3f, h * 0.75f}, {w * 0.9f, h * 0.9f},
                             look.trim, -6));
    }
    const float armLength = h * 0.78f;
    const float armWidth = w * 0.2f;
    if (!look.blob) {
        slots.push_back(
            Part("armL", armL, Shape::box, {0, -armLength / 2}, {armWidth, armLength}, look.robe));
        slots.push_back(
            Part("handL", armL, Shape::ellipse, {0, -armLength}, {armWidth, armWidth}, look.skin));
        slots.push_back(Part("body", body, Shape::box, {0, h / 2}, {w, h}, look.robe));
        slots.push_back(Part("belt", body, Shape::box, {0, h * 0.35f}, {w, h * 0.08f}, look.trim));
        slots.push_back(
            Part("armR", armR, Shape::box, {0, -armLength / 2}, {armWidth, armLength}, look.robe));
        slots.push_back(
            Part("handR", armR, Shape::ellipse, {0, -armLength}, {armWidth, armWidth}, look.skin));
        slots.push_back(Part("head", head, Shape::ellipse, {0, 0}, {r * 2, r * 2.1f}, look.skin));
    } else {
        slots.push_back(Part("body", body, Shape::ellipse, {0, h / 2}, {w, h}, look.robe));
        slots.push_back(Part("shine", body, Shape::ellipse, {-w * 0.22f, h * 0.72f},
                             {w * 0.2f, h * 0.14f}, look.trim));
    }
    // The face.
    const float eyeGap = r * 0.38f;
    for (const float side : {-1.0f, 1.0f}) {
        slots.push_back(Part(side < 0 ? "eyeL" : "eyeR", eyes, Shape::ellipse, {side * eyeGap, 0},
                             {r * 0.42f, r * 0.52f}, kEyeWhite));
    }
    for (const float side : {-1.0f, 1.0f}) {
        slots.push_back(Part(side < 0 ? "pupilL" : "pupilR", pupils, Shape::ellipse,
                             {side * eyeGap, -r * 0.04f}, {r * 0.2f, r * 0.26f}, kDark));
    }
    slots.push_back(Part("mouth", mouth, Shape::box, {0, 0}, {r * 0.55f, r * 0.13f}, kDark));
    // In front of the face.
    switch (look.piece) {
        case Piece::horns:
            for (const float side : {-1.0f, 1.0f}) {
                slots.push_back(Part(side < 0 ? "hornL" : "hornR", piece, Shape::box,
                                     {side * r * 0.62f, 0}, {r * 0.24f, r * 0.85f}, look.trim,
                                     -side * 28));
            }
            break;
        case Piece::crown:
            slots.push_back(
                Part("crown", piece, Shape::box, {0, r * 0.05f}, {r * 1.2f, r * 0.42f}, look.trim));
            for (const float x : {-0.45f, 0.0f, 0.45f}) {
                slots.push_back(Part("crownTip", piece, Shape::box, {x * r, r * 0.3f},
                                     {r * 0.22f, r * 0.22f}, look.trim, 45));
            }
            break;
        case Piece::flame:
            slots.push_back(Part("flame", piece, Shape::ellipse, {0, r * 0.45f},
                                 {r * 0.9f, r * 1.5f}, look.trim));
            slots.push_back(Part("flameCore", piece, Shape::ellipse, {0, r * 0.3f},
                                 {r * 0.45f, r * 0.8f}, {1.0f, 0.92f, 0.45f, 1}));
            break;
        case Piece::hat:
            slots.push_back(Part("hat", piece, Shape::box, {0, r * 0.45f}, {r * 1.25f, r * 1.5f},
                                 look.trim, 8));
            slots.push_back(Part("hatBrim", piece, Shape::box, {0, -r * 0.2f},
                                 {r * 2.1f, r * 0.25f}, look.trim));
            break;
        case Piece::goggles:
            slots.push_back(
                Part("googlesStrap", eyes, Shape::box, {0, 0}, {r * 2.0f, r * 0.18f}, kDark));
            for (const float side : {-1.0f, 1.0f}) {
                Color glass = look.trim;
                glass.a = 0.6f;
                slots.push_back(Part("googles", eyes, Shape::ellipse, {side * eyeGap, 0},
                                     {r * 0.62f, r * 0.62f}, glass));
            }
            break;
        case Piece::ears:
            for (const float side : {-1.0f, 1.0f}) {
                slots.push_back(Part(side < 0 ? "earL" : "earR", piece, Shape::ellipse,
                                     {side * r * 0.95f, -r * 0.35f}, {r * 0.55f, r * 1.1f},
                                     look.trim, side * 20));
            }
            break;
        case Piece::collar:
            slots.push_back(
                Part("collar", body, Shape::box, {0, h * 0.96f}, {w * 0.3f, h * 0.1f}, look.trim));
            break;
        case Piece::helmet:
            slots.push_back(Part("helmet", piece, Shape::box, {0, -r * 0.05f}, {r * 1.9f, r * 0.5f},
                                 look.trim));
            slots.push_back(Part("helmetLight", piece, Shape::ellipse, {0, r * 0.32f},
                                 {r * 0.35f, r * 0.35f}, {0.55f, 0.95f, 1.0f, 1}));
            break;
        case Piece::hood:
        case Piece::pack:
        case Piece::none:
            break;
    }
    for (std::string_view name : look.animations) {
        figure->animations[std::string(name)] = Motion(name, look);
    }
    return figure;
}

const std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Figures() {
    static const auto figures = [] {
        std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> made;
        for (const Look& look : Looks()) {
            made[std::string(look.name)] = Build(look);
        }
        return made;
    }();
    return figures;
}

}  // namespace

std::shared_ptr<const platform::SkeletonData> Figure(std::string_view templateName) {
    const auto& figures = Figures();
    auto found = figures.find(templateName);
    return found == figures.end() ? nullptr : found->second;
}

std::vector<std::string_view> TemplateNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, figure] : Figures()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace character_figures
