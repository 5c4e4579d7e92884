/*
 * Draws the game's characters out of plain boxes and ellipses, giving each template name a
 * skeleton with slots and animations. Constant tables say how a figure looks, which parts exist
 * and which animations it answers to; Build joins one look with the part rows it wears, and Motion
 * turns each animation name into timelines by the words in it. Figures does this for the whole set
 * at its first use and keeps the result, so later lookups by name share the same read-only data.
 * Bone numbers tie bones, slots and timelines together, so their order must agree everywhere.
 */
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

// The piece of their own a figure wears.
enum class Piece { none, hood, horns, crown, flame, hat, goggles, ears, collar, pack, helmet };

// The colours of a figure: its robe (or coat, or skin of a slime), its skin and its trim.
struct Palette {
    // Paints the body and sleeves, and the whole body of a blob.
    Color robe;
    // Paints the head and hands; a blob has neither, so there this colour is not drawn.
    Color skin;
    // Paints the belt and nearly all of the pieces, a blob's shine and, made see-through, the
    // goggles' glass.
    Color trim;
};

// One figure: its template's name, colours, piece, body size and head radius (template units).
struct Look {
    // Selects the animation list and the extra events; for a portrait, Figures puts the portrait's
    // name here in a copy of the look.
    std::string_view name;
    Palette colors;
    // A figure wears one piece at most. With none, no piece row of the part table matches.
    Piece piece = Piece::none;
    // These three defaults are the measures of the playable characters and of several bosses,
    // whose rows give no numbers of their own.
    float width = 240;
    float height = 300;
    // Scales the face and most pieces too, so it matters even for a blob, which has no head part.
    float headRadius = 95;
    // A blob (the slimes, the donkey): one round body with the face on it, no arms.
    bool blob = false;
};

// Besides pupils, mouths and the goggles' strap, this is also the trim of kImp and so the colour
// of its horns.
constexpr Color kDark{0.10f, 0.08f, 0.09f, 1};
constexpr Color kEyeWhite{0.97f, 0.95f, 0.90f, 1};
constexpr Color kGold{0.95f, 0.78f, 0.25f, 1};
constexpr Color kSkin{0.93f, 0.78f, 0.64f, 1};
constexpr Color kFlameCore{1.0f, 0.92f, 0.45f, 1};
constexpr Color kLamp{0.55f, 0.95f, 1.0f, 1};

// The palettes below list robe, skin and trim in that order. The three share one type, so a
// swapped pair would still compile and simply paint the wrong parts.
constexpr Palette kRogue{{0.20f, 0.36f, 0.24f, 1}, kSkin, {0.12f, 0.20f, 0.14f, 1}};
constexpr Palette kPyromancer{{0.72f, 0.20f, 0.14f, 1}, kSkin, {1.0f, 0.60f, 0.15f, 1}};
constexpr Palette kCultist{
    {0.50f, 0.08f, 0.12f, 1}, {0.88f, 0.80f, 0.78f, 1}, {0.25f, 0.02f, 0.05f, 1}};
constexpr Palette kMechanica{{0.55f, 0.58f, 0.62f, 1}, {0.80f, 0.82f, 0.85f, 1}, kGold};
constexpr Palette kFrost{
    {0.45f, 0.66f, 0.86f, 1}, {0.86f, 0.90f, 0.96f, 1}, {0.92f, 0.97f, 1.0f, 1}};
// The trim is seen twice on this figure: solid on the belt, and at 0.6 alpha as the glass of the
// goggles.
constexpr Palette kNecro{
    {0.34f, 0.22f, 0.46f, 1}, {0.80f, 0.84f, 0.74f, 1}, {0.30f, 0.85f, 0.45f, 1}};
constexpr Palette kGnomi{{0.40f, 0.28f, 0.18f, 1}, kSkin, {0.78f, 0.16f, 0.14f, 1}};
constexpr Palette kLurchi{
    {0.45f, 0.36f, 0.22f, 1}, {0.62f, 0.72f, 0.50f, 1}, {0.60f, 0.42f, 0.22f, 1}};
constexpr Palette kAssel{
    {0.50f, 0.52f, 0.56f, 1}, {0.62f, 0.64f, 0.68f, 1}, {0.36f, 0.38f, 0.42f, 1}};
constexpr Palette kGoblinQueen{{0.36f, 0.20f, 0.40f, 1}, {0.45f, 0.66f, 0.30f, 1}, kGold};
constexpr Palette kDryBones{
    {0.30f, 0.28f, 0.26f, 1}, {0.92f, 0.90f, 0.82f, 1}, {0.55f, 0.50f, 0.40f, 1}};
constexpr Palette kPastor{
    {0.12f, 0.11f, 0.13f, 1}, {0.78f, 0.80f, 0.72f, 1}, {0.96f, 0.96f, 0.96f, 1}};
constexpr Palette kSoulEater{
    {0.20f, 0.12f, 0.30f, 1}, {0.52f, 0.46f, 0.62f, 1}, {0.55f, 0.95f, 0.75f, 1}};
constexpr Palette kOger{
    {0.45f, 0.33f, 0.20f, 1}, {0.55f, 0.62f, 0.36f, 1}, {0.85f, 0.82f, 0.70f, 1}};
constexpr Palette kLadyFrost{
    {0.62f, 0.82f, 0.95f, 1}, {0.90f, 0.94f, 1.0f, 1}, {0.80f, 0.95f, 1.0f, 1}};
constexpr Palette kImp{{0.55f, 0.12f, 0.10f, 1}, {0.85f, 0.28f, 0.22f, 1}, kDark};
constexpr Palette kBat{
    {0.18f, 0.14f, 0.22f, 1}, {0.36f, 0.30f, 0.40f, 1}, {0.26f, 0.20f, 0.32f, 1}};
// Robe and skin are the same green, so the colour would not change if a part moved from one paint
// to the other.
constexpr Palette kSlime{
    {0.35f, 0.75f, 0.35f, 1}, {0.35f, 0.75f, 0.35f, 1}, {0.55f, 0.90f, 0.50f, 1}};
constexpr Palette kHoerni{
    {0.45f, 0.30f, 0.22f, 1}, {0.70f, 0.50f, 0.38f, 1}, {0.92f, 0.88f, 0.76f, 1}};

// clang-format off
constexpr Look kLooks[] = {
    // The six playable characters, at full size.
    {"CharacterAnimationScoundrel",    kRogue,       Piece::hood},
    {"CharacterAnimationFlameMage",    kPyromancer,  Piece::flame},
    {"CharacterAnimationBloodCultist", kCultist,     Piece::hood},
    {"CharacterAnimationMechanica",    kMechanica,   Piece::helmet},
    {"CharacterAnimationFrostWarden",  kFrost,       Piece::crown},
    {"CharacterAnimationNecromancer",  kNecro,       Piece::goggles},
    // The tavern's people.
    {"GnomiAnimation",                 kGnomi,       Piece::hat,   200, 230,  90},
    {"GnomiMainAnimation",             kGnomi,       Piece::hat,   200, 230,  90},
    {"LurchiAnimation",                kLurchi,      Piece::pack,  230, 280,  90},
    {"AsselAnimation",                 kAssel,       Piece::ears,  200, 120,  70, true},
    // The bosses.
    {"GoblinQueenAnimation",           kGoblinQueen, Piece::crown},
    {"DryBonesAnimation",              kDryBones,    Piece::crown},
    {"PastorAnimation",                kPastor,      Piece::collar},
    {"SoulEaterAnimation",             kSoulEater,   Piece::hood},
    {"OgerAnimation",                  kOger,        Piece::horns, 320, 330, 105},
    {"LadyFrostAnimation",             kLadyFrost,   Piece::crown},
    {"ImpAnimation",                   kImp,         Piece::horns, 190, 220,  85},
    {"BatAnimation",                   kBat,         Piece::ears,  220, 240,  90},
    {"SleepySlimeAnimation",           kSlime,       Piece::none,  380, 300,  95, true},
    {"HoerniAnimation",                kHoerni,      Piece::horns, 290, 320, 100},
};

// The portraits of the game board: the same people from the waist up, raised in their
// templates by what their placement lowers them.
constexpr struct {
    // The template name the portrait is found by; its animation list is looked up under this name,
    // not the person's.
    std::string_view portrait;
    // Must equal a name in kLooks exactly, since a portrait without a match is left out and no
    // figure is made for it.
    std::string_view person;
    // Goes into the height of the root bone, so it lifts the whole figure without changing its
    // proportions.
    float raise;
} kPortraits[] = {
    {"CharacterPortraitAnimationScoundrel",    "CharacterAnimationScoundrel",      0},
    {"CharacterPortraitAnimationPyromancer",   "CharacterAnimationFlameMage",      3},
    {"CharacterPortraitAnimationBloodCultist", "CharacterAnimationBloodCultist", 240},
    {"CharacterPortraitAnimationMechanica",    "CharacterAnimationMechanica",     29},
    {"CharacterPortraitAnimationFrostWarden",  "CharacterAnimationFrostWarden",  110},
    {"CharacterPortraitAnimationNecromancer",  "CharacterAnimationNecromancer",  638},
};
// clang-format on

// Where the feet of the playable characters at full size are in their templates.
constexpr float kFullSizeFeet = -260;

// What a part's measure is a share of: the body's width or height, or the head's radius.
enum class Of { width, height, head };

// Keeping measures as shares lets one part table serve every body. W(0.2f) is 48 on a body 240
// wide and 64 on one 320 wide.
struct Measure {
    float share = 0;
    Of of = Of::head;
};

// Which of the figure's colours a part takes.
enum class Paint { robe, skin, trim, dark, eyeWhite, glass, flameCore, lamp };

// What a part belongs to: the standing body, the blob's body, the face, or a piece.
enum class Kind { standing, blob, face, piece };

// One drawn part. Mirrored parts come as a left one (as given) and a right one (x and rotation
// turned round), named with "L" and "R".
struct PartRow {
    // Decides together with piece whether a figure gets the row; see Wears.
    Kind kind;
    // Read just for rows of Kind::piece; the others carry kAny as a filler.
    Piece piece;
    std::string_view name;
    // The offset is counted from this bone and the part follows its motion, so a hand on an arm
    // bone swings with the arm.
    Bone bone;
    SlotData::Shape shape;
    // x and y give the centre of the part, not a corner: the body's box lies at half its height
    // and so reaches from the feet to the shoulders.
    Measure x, y, width, height;
    Paint paint;
    float rotation = 0;
    // The row describes the left part, hence the negative x in the mirrored rows.
    bool mirrored = false;
};

// W, H and R are short so that the table below stays readable; each names the measure its share is
// taken of.
constexpr Measure W(float share) {
    return {share, Of::width};
}
constexpr Measure H(float share) {
    return {share, Of::height};
}
constexpr Measure R(float share) {
    return {share, Of::head};
}

constexpr auto kBox = SlotData::Shape::box;
constexpr auto kRound = SlotData::Shape::ellipse;
// Not a wildcard that is matched anywhere, just the value for rows whose kind alone decides.
constexpr auto kAny = Piece::none;

// Every part of every figure, in drawing order: what is behind the body first, the face, then
// the pieces in front of it. An arm is 0.78 of the body's height long and 0.2 of its width wide.
// clang-format off
constexpr PartRow kParts[] = {
    {Kind::piece,    Piece::hood,    "hood",         head,   kRound, R(0),     R(0.1f),   R(2.5f),  R(2.5f),   Paint::trim},
    {Kind::piece,    Piece::pack,    "pack",         body,   kBox,   W(0.3f),  H(0.75f),  W(0.9f),  H(0.9f),   Paint::trim, -6},
    {Kind::standing, kAny,           "armL",         armL,   kBox,   R(0),     H(-0.39f), W(0.2f),  H(0.78f),  Paint::robe},
    {Kind::standing, kAny,           "handL",        armL,   kRound, R(0),     H(-0.78f), W(0.2f),  W(0.2f),   Paint::skin},
    {Kind::standing, kAny,           "body",         body,   kBox,   R(0),     H(0.5f),   W(1),     H(1),      Paint::robe},
    {Kind::standing, kAny,           "belt",         body,   kBox,   R(0),     H(0.35f),  W(1),     H(0.08f),  Paint::trim},
    {Kind::standing, kAny,           "armR",         armR,   kBox,   R(0),     H(-0.39f), W(0.2f),  H(0.78f),  Paint::robe},
    {Kind::standing, kAny,           "handR",        armR,   kRound, R(0),     H(-0.78f), W(0.2f),  W(0.2f),   Paint::skin},
    {Kind::standing, kAny,           "head",         head,   kRound, R(0),     R(0),      R(2),     R(2.1f),   Paint::skin},
    {Kind::blob,     kAny,           "body",         body,   kRound, R(0),     H(0.5f),   W(1),     H(1),      Paint::robe},
    {Kind::blob,     kAny,           "shine",        body,   kRound, W(-0.22f), H(0.72f), W(0.2f),  H(0.14f),  Paint::trim},
    {Kind::face,     kAny,           "eye",          eyes,   kRound, R(-0.38f), R(0),     R(0.42f), R(0.52f),  Paint::eyeWhite, 0, true},
    {Kind::face,     kAny,           "pupil",        pupils, kRound, R(-0.38f), R(-0.04f), R(0.2f), R(0.26f),  Paint::dark, 0, true},
    {Kind::face,     kAny,           "mouth",        mouth,  kBox,   R(0),     R(0),      R(0.55f), R(0.13f),  Paint::dark},
    {Kind::piece,    Piece::horns,   "horn",         piece,  kBox,   R(-0.62f), R(0),     R(0.24f), R(0.85f),  Paint::trim, 28, true},
    {Kind::piece,    Piece::crown,   "crown",        piece,  kBox,   R(0),     R(0.05f),  R(1.2f),  R(0.42f),  Paint::trim},
    {Kind::piece,    Piece::crown,   "crownTip",     piece,  kBox,   R(-0.45f), R(0.3f),  R(0.22f), R(0.22f),  Paint::trim, 45},
    {Kind::piece,    Piece::crown,   "crownTip",     piece,  kBox,   R(0),     R(0.3f),   R(0.22f), R(0.22f),  Paint::trim, 45},
    {Kind::piece,    Piece::crown,   "crownTip",     piece,  kBox,   R(0.45f), R(0.3f),   R(0.22f), R(0.22f),  Paint::trim, 45},
    {Kind::piece,    Piece::flame,   "flame",        piece,  kRound, R(0),     R(0.45f),  R(0.9f),  R(1.5f),   Paint::trim},
    {Kind::piece,    Piece::flame,   "flameCore",    piece,  kRound, R(0),     R(0.3f),   R(0.45f), R(0.8f),   Paint::flameCore},
    {Kind::piece,    Piece::hat,     "hat",          piece,  kBox,   R(0),     R(0.45f),  R(1.25f), R(1.5f),   Paint::trim, 8},
    {Kind::piece,    Piece::hat,     "hatBrim",      piece,  kBox,   R(0),     R(-0.2f),  R(2.1f),  R(0.25f),  Paint::trim},
    {Kind::piece,    Piece::goggles, "googlesStrap", eyes,   kBox,   R(0),     R(0),      R(2),     R(0.18f),  Paint::dark},
    {Kind::piece,    Piece::goggles, "googles",      eyes,   kRound, R(-0.38f), R(0),     R(0.62f), R(0.62f),  Paint::glass, 0, true},
    {Kind::piece,    Piece::ears,    "ear",          piece,  kRound, R(-0.95f), R(-0.35f), R(0.55f), R(1.1f),  Paint::trim, -20, true},
    {Kind::piece,    Piece::collar,  "collar",       body,   kBox,   R(0),     H(0.96f),  W(0.3f),  H(0.1f),   Paint::trim},
    {Kind::piece,    Piece::helmet,  "helmet",       piece,  kBox,   R(0),     R(-0.05f), R(1.9f),  R(0.5f),   Paint::trim},
    {Kind::piece,    Piece::helmet,  "helmetLight",  piece,  kRound, R(0),     R(0.32f),  R(0.35f), R(0.35f),  Paint::lamp},
};
// clang-format on

// What each figure plays: the names inside their animation data, as the game asks for them.
// The carousel's figures carry their idle sets and their selection and deselection.
const std::map<std::string_view, std::vector<std::string_view>>& AnimationNames() {
    // The lists hold views of string literals, which last as long as the program, so the names can
    // be passed on without copying. Spelling and case must stay as the game asks for them; only
    // Motion ignores case.
    static const std::vector<std::string_view> gnomi = {
        "Idle",           "Blink",          "HeadIdle",       "MouthIdle",       "EyesIdleDefault",
        "Anger",          "AngerFistShake", "AngerHeadShake", "AngerEyesTwitch", "Happy",
        "HappyFaceLaugh", "HappyHandsClap", "Smug",           "SmugRub",         "RopeIdle",
        "CheckPhone",     "ArmIdle",        "EyesIdleDown",   "EyesIdleUp",      "EyesIdleLeft",
        "EyesIdleRight"};
    static const std::vector<std::string_view> rogue = {"idle", "eyesBlink", "eyesIdle",
                                                        "mouthIdle"};
    static const std::vector<std::string_view> pyromancer = {"idle",      "armLIdle", "armRIdle",
                                                             "eyesBlink", "eyesIdle", "FlameIdle",
                                                             "mouthIdle", "snakeIdle"};
    static const std::vector<std::string_view> mechanica = {"idle", "armLIdle", "headInnerIdle"};
    static const std::vector<std::string_view> cultist = {
        "idle", "armLidle", "armRidle", "eyeBlink", "eyesIdle", "idleFloat", "mouthIdle"};
    static const std::vector<std::string_view> necromancer = {
        "idle", "fingerLeftIdle", "fingerRightIdle", "mouthIdle", "GooglesIdle"};
    // Takes the list by value, so the additions go into a copy and the shared base list stays as
    // it is for the portraits, which use it plain.
    auto with = [](std::vector<std::string_view> names,
                   std::initializer_list<std::string_view> more) {
        names.insert(names.end(), more);
        return names;
    };
    // Built once, after the base lists above, because its entries copy them.
    static const std::map<std::string_view, std::vector<std::string_view>> names = {
        {"CharacterAnimationScoundrel", with(rogue, {"knifeUp", "knifeDown"})},
        {"CharacterAnimationFlameMage", with(pyromancer, {"active"})},
        {"CharacterAnimationFrostWarden", with(rogue, {"active"})},
        {"CharacterAnimationMechanica", with(mechanica, {"active"})},
        {"CharacterAnimationBloodCultist", with(cultist, {"active"})},
        {"CharacterAnimationNecromancer", with(necromancer, {"active", "inactive"})},
        {"CharacterPortraitAnimationScoundrel", rogue},
        {"CharacterPortraitAnimationPyromancer", pyromancer},
        {"CharacterPortraitAnimationFrostWarden", rogue},
        {"CharacterPortraitAnimationMechanica", mechanica},
        {"CharacterPortraitAnimationBloodCultist", cultist},
        {"CharacterPortraitAnimationNecromancer", necromancer},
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
        {"GnomiAnimation", gnomi},
        {"GnomiMainAnimation", with(gnomi, {"browsIdle", "eyeBlink", "eyesIdle", "mouthIdle",
                                            "idle", "cleanMug", "scratch"})},
        {"LurchiAnimation",
         {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "armLIdle", "handsIdle"}},
        {"AsselAnimation", {"idle", "eyesBlink", "EyesIdle", "mouthIdle", "FeatherIdle", "walk"}},
    };
    return names;
}

// Named events of some animations, beyond the horned boss's fist on the table: the frost
// warden's staff and the necromancer's book come down with a "hit", the necromancer's hand
// closes with a "fist".
constexpr struct {
    // Compared with the name of the finished figure, so an event given for a full-size character
    // does not reach its portrait.
    std::string_view figure;
    std::string_view animation;
    // Seconds from the start of the animation, chosen by hand to fit the motion: 0.6 is when the
    // hop of "active" lands, and 1.2 is the top of the 2.4 second breath. Changing a duration or
    // key in Motion means checking these as well.
    float time;
    std::string_view event;
} kEvents[] = {
    {"CharacterAnimationFrostWarden", "active", 0.6f, "hit"},
    {"CharacterAnimationNecromancer", "active", 0.6f, "hit"},
    {"CharacterAnimationNecromancer", "inactive", 0.5f, "fist"},
    {"HoerniAnimation", "bodyIdle", 1.2f, "breath"},
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Case counts here, so the part must be given in lower case to match a word that went through
// Lower.
bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The target is a bone's number; Bone is an unscoped enum so that its values convert to int here
// and in the bone table.
Timeline Keys(Property property, int target, std::vector<Timeline::Key> keys) {
    return Timeline{property, target, std::move(keys)};
}

// A gentle back and forth of a property: 0, +amount, 0, -amount, 0 over the period.
Timeline Sway(Property property, int target, float amount, float period) {
    // With amount 9 and period 2.8 the keys are 0 at 0, 9 at 0.7, 0 at 1.4, -9 at 2.1 and 0 at
    // 2.8. Ending on the starting value lets the motion repeat without a jump. It swings round 0,
    // which suits rotations and offsets but not scales, whose rest value is 1.
    return Keys(
        property, target,
        {{0, 0}, {period / 4, amount}, {period / 2, 0}, {period * 3 / 4, -amount}, {period, 0}});
}

// The motion an animation name stands for, read from the words in it.
SkeletonAnimationData Motion(std::string_view name, const Look& look) {
    // The tests below run from special to general and the first match wins, so their order
    // matters. "AngerEyesTwitch" has to meet "twitch" before "eye", "eyesBlink" has to meet
    // "blink" before "eye", and "AngerHeadShake" has to meet "angerhead" before "head". A name
    // without a known word, such as "CheckPhone", ends at the breathing idle, so no name is left
    // without motion.
    const std::string word = Lower(name);
    SkeletonAnimationData animation;
    animation.name = std::string(name);
    // Replaces duration and timelines together but leaves name and events alone. Whatever adjusts
    // a timeline or adds an event therefore comes after this call.
    auto set = [&](float duration, std::vector<Timeline> timelines) {
        animation.duration = duration;
        animation.timelines = std::move(timelines);
    };
    // Both are compared whole. The first ends with the arm at 140 and the second starts there, so
    // the two join without a jump when played one after the other.
    if (word == "knifeup" || word == "knifedown") {
        // The knife comes up to the chest, and goes back down.
        const float up = 140;
        set(0.4f, {Keys(Property::rotate, armR,
                        word == "knifeup" ? std::vector<Timeline::Key>{{0, 0}, {0.4f, up}}
                                          : std::vector<Timeline::Key>{{0, up}, {0.4f, 0}})});
    } else if (Has(word, "blink")) {
        set(3.4f, {Keys(Property::scaleY, eyes,
                        {{0, 1}, {3.0f, 1}, {3.1f, 0.08f}, {3.2f, 1}, {3.4f, 1}})});
    } else if (Has(word, "twitch")) {
        set(0.6f, {Sway(Property::x, pupils, 5, 0.3f), Sway(Property::scaleY, eyes, 0.15f, 0.6f)});
        // Index 1 is the eyes' scale, the second timeline in the call above. Sway gave it 0, 0.15,
        // 0, -0.15, 0; adding 1 makes that 1, 1.15, 1, 0.85, 1, so the eyes flicker round their
        // full height instead of collapsing to nothing.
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
    } else if (Has(word, "angerfist") || Has(word, "clap") || Has(word, "rub") ||
               Has(word, "clean") || Has(word, "scratch")) {
        set(0.5f,
            {Sway(Property::rotate, armL, -25, 0.5f), Sway(Property::rotate, armR, 25, 0.5f)});
    } else if (Has(word, "angerhead") || Has(word, "shudder")) {
        set(0.4f, {Sway(Property::rotate, head, 6, 0.4f), Sway(Property::x, body, 3, 0.2f)});
    } else if (word == "angry" || word == "anger") {
        // Rises, then brings the fist down on the table at 0.9 s.
        set(1.6f, {Keys(Property::rotate, armR, {{0, 0}, {0.6f, 150}, {0.9f, 20}, {1.6f, 0}}),
                   Keys(Property::y, body, {{0, 0}, {0.6f, 25}, {0.9f, -10}, {1.6f, 0}}),
                   Sway(Property::rotate, head, 8, 0.8f)});
        // "anger" shares the movement but sends no event, so only "angry" can tell the game about
        // the blow.
        if (word == "angry") {
            // The time must stay equal to the key above where the arm is at 20 and the body at its
            // lowest, or the blow would be reported apart from what is seen.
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

// Three paints come from the figure's palette and the fixed ones look the same on everyone; glass
// is the mix of both.
Color PaintColor(Paint paint, const Palette& colors) {
    switch (paint) {
        case Paint::robe:
            return colors.robe;
        case Paint::skin:
            return colors.skin;
        case Paint::trim:
            return colors.trim;
        case Paint::dark:
            return kDark;
        case Paint::eyeWhite:
            return kEyeWhite;
        case Paint::glass:
            // Keeps the trim's hue but replaces its alpha, so the eyes drawn earlier still show
            // through.
            return {colors.trim.r, colors.trim.g, colors.trim.b, 0.6f};
        case Paint::flameCore:
            return kFlameCore;
        case Paint::lamp:
            return kLamp;
    }
    // Reached just by a value outside the enum, and there so that every path returns a colour.
    return colors.robe;
}

// Standing and blob rows exclude each other, which is why both kinds can have a part named "body"
// without a figure getting two.
bool Wears(const Look& look, const PartRow& row) {
    switch (row.kind) {
        case Kind::standing:
            return !look.blob;
        case Kind::blob:
            return look.blob;
        case Kind::face:
            // Standing figures and blobs share the face, since its bones hang on the head bone,
            // which Build also places for a blob.
            return true;
        case Kind::piece:
            // Pieces do not ask for a standing body: the donkey is a blob and still gets its ears.
            return row.piece == look.piece;
    }
    return false;
}

// Expects the look to carry its final name already, because that name is stored in the result and
// compared with the event table.
std::shared_ptr<SkeletonData> Build(const Look& look, float raise,
                                    const std::vector<std::string_view>& animationNames) {
    auto figure = std::make_shared<SkeletonData>();
    figure->name = std::string(look.name);
    const float w = look.width;
    const float h = look.height;
    const float r = look.headRadius;
    // A standing head sits on top of the body and overlaps it slightly: height 300 and radius 95
    // give 300 + 76 = 376, while the radius is 95. A blob has its face inside the body instead, at
    // 165 for a height of 300.
    const float headHeight = look.blob ? h * 0.55f : h + r * 0.8f;
    // The position in this list is the bone's number, so the entries must follow the Bone enum
    // exactly, and each parent stands before its children. Places are relative to the parent: at
    // the default measures the arms hang from x -120 and 120 at height 264, and the piece sits
    // 71.25 above the centre of the head. The body bone lies at the feet, so the breathing scale
    // stretches the body upwards.
    figure->bones = {
        {"root", -1, {0, raise}, 0, {1, 1}},
        {"body", root, {0, 0}, 0, {1, 1}},
        {"head", body, {0, headHeight}, 0, {1, 1}},
        {"eyes", head, {0, r * 0.12f}, 0, {1, 1}},
        {"pupils", eyes, {0, 0}, 0, {1, 1}},
        {"mouth", head, {0, -r * 0.45f}, 0, {1, 1}},
        {"armL", body, {-w * 0.5f, h * 0.88f}, 0, {1, 1}},
        {"armR", body, {w * 0.5f, h * 0.88f}, 0, {1, 1}},
        {"piece", head, {0, r * 0.75f}, 0, {1, 1}},
    };
    // Turns a share into template units with this figure's own measures: R(-0.38f) at radius 95 is
    // -36.1.
    auto measure = [&](Measure m) {
        switch (m.of) {
            case Of::width:
                return m.share * w;
            case Of::height:
                return m.share * h;
            case Of::head:
                return m.share * r;
        }
        // Follows a switch that covers the whole enum, so it serves just to give every path a
        // value.
        return 0.0f;
    };
    // Slots are added in the order of the table and that is the drawing order, so moving a row
    // changes what covers what.
    for (const PartRow& row : kParts) {
        if (!Wears(look, row)) {
            continue;
        }
        // A fresh slot for each row, so nothing from the row before carries over.
        SlotData slot;
        slot.bone = row.bone;
        slot.shape = row.shape;
        slot.offset = {measure(row.x), measure(row.y)};
        slot.size = {measure(row.width), measure(row.height)};
        slot.color = PaintColor(row.paint, look.colors);
        slot.rotation = row.rotation;
        if (!row.mirrored) {
            slot.name = std::string(row.name);
            figure->slots.push_back(slot);
            continue;
        }
        // The left part is stored as a copy before the same slot is turned into the right one,
        // which thus keeps its bone, shape, size and colour.
        slot.name = std::string(row.name) + "L";
        figure->slots.push_back(slot);
        slot.name = std::string(row.name) + "R";
        // An offset of -36.1 becomes 36.1, and a horn leaning by 28 leans by -28. The height
        // stays, so the pair is level.
        slot.offset.x = -slot.offset.x;
        slot.rotation = -slot.rotation;
        figure->slots.push_back(slot);
    }
    for (std::string_view name : animationNames) {
        // The reference points at the entry stored in the figure, so the events added below land
        // there and not in a copy.
        SkeletonAnimationData& animation = figure->animations[std::string(name)];
        // Assigns the whole animation, so it must come before the table's events are added or it
        // would wipe them.
        animation = Motion(name, look);
        for (const auto& event : kEvents) {
            // Both names must match with their exact case. The event is added after any that
            // Motion set itself.
            if (event.figure == look.name && event.animation == name) {
                animation.events.push_back({event.time, std::string(event.event)});
            }
        }
    }
    return figure;
}

// The set is made in full at the first call and not changed afterwards, which is what lets others
// hold on to its keys and figures. The transparent std::less<> allows a search with a string_view
// without making a string first.
const std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Figures() {
    static const auto figures = [] {
        std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> made;
        const auto& animationNames = AnimationNames();
        // The look comes by value because its name is overwritten; the constant tables cannot be
        // changed and one look may serve both a person and a portrait.
        auto add = [&](Look look, std::string_view name, float raise) {
            look.name = name;
            auto found = animationNames.find(name);
            // A figure added without an entry in AnimationNames still gets a plain "idle", so it
            // breathes instead of having no animation.
            made[std::string(name)] =
                Build(look, raise,
                      found != animationNames.end() ? found->second
                                                    : std::vector<std::string_view>{"idle"});
        };
        for (const Look& look : kLooks) {
            // The playable characters at full size stand centred on their origin.
            const bool fullSize = look.name.starts_with("CharacterAnimation");
            // With the feet at -260, a figure of the default size has the centre of its head at
            // 116 and the crown of it near 216, so the origin falls about the middle. The tavern's
            // people and the bosses stand with their feet on the origin.
            add(look, look.name, fullSize ? kFullSizeFeet : 0);
        }
        for (const auto& portrait : kPortraits) {
            for (const Look& look : kLooks) {
                // The portrait takes colours, piece and measures from the person's look, so a
                // change to a playable character shows in its portrait too.
                // CharacterPortraitAnimationPyromancer, for one, is drawn from
                // CharacterAnimationFlameMage.
                if (look.name == portrait.person) {
                    add(look, portrait.portrait, portrait.raise);
                }
            }
        }
        return made;
    }();
    return figures;
}

}  // namespace

// The name must match a template exactly; an unknown one gives nullptr, which the caller has to
// check. The data is shared by everyone who asks for the same name and is const for that reason.
std::shared_ptr<const platform::SkeletonData> Figure(std::string_view templateName) {
    const auto& figures = Figures();
    auto found = figures.find(templateName);
    return found == figures.end() ? nullptr : found->second;
}

// The views point at the keys of the lasting map and stay valid after the return. They come in the
// map's sorted order, not in that of the tables.
std::vector<std::string_view> TemplateNames() {
    std::vector<std::string_view> names;
    // The binding must stay a reference: with a copy of each entry, the views would point into a
    // string that is gone after the loop step.
    for (const auto& [name, figure] : Figures()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace character_figures
