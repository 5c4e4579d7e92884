#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/Character.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class GameDataManager;
class PersistentDataManager;

// The developer entry `--dev-run CHARACTER`: once the progress and the database are loaded it
// stores a fresh normal run of that character, or goes on with the character's saved tavern,
// and loads the game scene, skipping the menus (and the tutorial) until the run setup menu
// exists.
class DevRun : public platform::SceneObject {
public:
    explicit DevRun(Character::CharacterName characterToPlay)
        : platform::SceneObject("DevRun"),
          characterName(characterToPlay),
          tavernSeed(requestedTavernSeed) {}

    void Start() override;

    // The character named on the command line; none for an unknown name.
    static std::optional<Character::CharacterName> ParseCharacter(std::string_view name);
    // Stores a new normal run: the first starting deck with the character and its cards, its
    // class item, a tavern set at level 1 drawn from tavernSeed (a random one, logged, when
    // none is given), no snapshot. False (logged) when the database lacks the character or a
    // starting deck.
    static bool PrepareNormalRun(Character::CharacterName characterName,
                                 PersistentDataManager& progress, const GameDataManager& database,
                                 std::optional<std::int32_t> tavernSeed = std::nullopt);

    // The stored normal run is of that character and stands inside a tavern.
    static bool HasSavedTavernOf(const PersistentDataManager& progress,
                                 Character::CharacterName characterName);
    // A normal run of any character is stored and was not abandoned.
    static bool HasRunInProgress(const PersistentDataManager& progress);

    // Set from the command line before the first scene loads; the main screen hands over to a
    // DevRun while it is set.
    static inline std::optional<Character::CharacterName> requestedCharacter;
    // Set as a dev run opens the game scene, which takes it (once) to go to the deal without
    // the first game's reminder: on a fresh data folder the reminder waits for a tap that a
    // headless dev run never gets. The folder's progress stays as it was.
    static inline bool skipsFirstGameInfo = false;
    // `--tavern-seed N`: the seed the run's taverns are drawn from, as the log names it.
    static inline std::optional<std::int32_t> requestedTavernSeed;

    Character::CharacterName characterName;
    std::optional<std::int32_t> tavernSeed;

private:
    platform::Routine CoStartRun();
};
