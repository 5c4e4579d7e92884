#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/BountyReward.h"
#include "data/CardData.h"
#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/DungeonDeck.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/GameData.h"
#include "data/PlayerDeck.h"
#include "data/SynergyCards.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// The read-only game database: the text of the database file is parsed once at start-up, as
// soon as the progress store has read the stored progress, and its rows are turned into the
// runtime records below. Card look-ups hand out fresh deep copies.
//
// The shipped database is trusted to keep its rules. A file that is not JSON, a key of the
// wrong kind, an unknown enumeration name or a malformed list column is still reported, once,
// with the key, the row and the value: the faulty row is left out and everything else loads.
// A character, deck or dungeon row that names a card without a card row is kept without that
// card. Text that is not a JSON object (or nests deeper or runs longer than any outside text may)
// leaves every database empty, as does a fault that stops the building of the databases. Either
// way dataIsLoaded becomes true, so nothing waits forever on a broken file.
class GameDataManager : public platform::SceneObject,
                        public platform::SingleInstance<GameDataManager> {
public:
    GameDataManager() : platform::SceneObject("GameDataManager") {}

    void Awake() override;
    void Start() override;

    // What the game can use of the counts and amounts in the database. A value beyond one of
    // these is an error of its row (or, for the number of rows, of the rows past the limit).
    // The copies of one card that a deck row adds, and the cards of a whole starting or
    // dungeon deck or of a character's list.
    static constexpr int maxCardsInADeck = 100;
    // Dungeon ids run 1 to this at most.
    static constexpr int maxDungeonDecks = 101;
    static constexpr std::size_t maxStartingDecks = 16;
    static constexpr std::size_t maxCharacters = 32;
    static constexpr std::size_t maxAbilitiesPerCard = 8;
    static constexpr std::size_t maxTargetFiltersPerAbility = 16;

    // True once every database below is built.
    bool dataIsLoaded = false;
    // The text of the game database, assigned when the scene is built.
    std::string gameDataJson;
    // The rows as read from gameDataJson.
    GameData gameData;
    // Whether ParseGameData took the rows straight from the text. A text it cannot take that
    // way (one that is not JSON, or holds what no sound database holds: an array key that is no
    // array, a row that is no object, a column holding a list, a key given twice) is read
    // again as a whole tree, which reports what is wrong with it.
    bool readWithoutATree = false;
    // How many times a card row was converted into a card since ParseGameData began: once for
    // each row read, as the cards made while the rows are checked are kept for the database.
    std::size_t cardRowConversions = 0;

    // Index = player id.
    std::vector<PlayerDeck> playerDecks;
    // Ids 1, 2, ... in order.
    std::vector<DungeonDeck> dungeonDecks;
    std::vector<CardData> cardDatabase;
    std::vector<Equipment> equipmentDatabase;
    std::vector<EquipmentUnlockData> equipmentUnlockDatabase;
    std::vector<TavernTrait> tavernTraitDatabase;
    std::vector<TavernQuest> tavernQuestDatabase;
    std::vector<BountyReward> bountyRewardDatabase;
    std::vector<TreasureEvent> treasureEventDatabase;
    std::vector<Character> characterDatabase;
    std::vector<CharacterAchievement> characterAchievementDatabase;
    std::vector<SynergyCards> cardSynergyDatabase;

    // Whether the progress store has read the stored progress; loading waits for it. Empty
    // means PersistentDataManager's own isInit (false while there is no progress store); tests
    // put in a stand-in.
    std::function<bool()> progressStoreIsInit;

    // A deep copy of the first card of cardDatabase with that name, sharing nothing with the
    // database or with earlier copies; none when no card has that name.
    std::optional<CardData> GetCardDataFromCardDatabaseByCardName(
        CardEnumerations::CardName cardName) const;

    // Parses gameDataJson, then builds the databases, and sets dataIsLoaded one frame later.
    platform::Routine CoInit();
    // Builds every database from gameData within one frame, then waits one frame.
    platform::Routine CoCreateGameData();

    // The two steps of loading without the frames around them. ParseGameData is false when
    // the text could not be read as a database at all (gameData is then empty).
    bool ParseGameData();
    void CreateGameData();

    // Where the shipped game database lives.
    static std::filesystem::path DefaultGameDataPath();
    // The whole text of a database file; none, with an error in the log, when it cannot be
    // read.
    static std::optional<std::string> ReadGameDataFile(const std::filesystem::path& path);

private:
    // A card that ParseGameData made of a row it kept while checking the row, with a hash of
    // the row: CreateGameData takes it instead of converting the row a second time, unless the
    // row has changed since.
    struct ConvertedCard {
        std::size_t rowHash = 0;
        CardData card;
    };
    // One per row of gameData.cardDataBaseData, as ParseGameData left them.
    std::vector<ConvertedCard> convertedCards;

    platform::Routine CoStart();
    bool ProgressStoreIsReady() const;
    // Runs one step of loading; an exception that escapes it is logged and leaves every
    // database empty.
    void Guarded(std::string_view step, const std::function<void()>& run);
    void ClearDatabases();
    void CreatePlayerDecks();
    void CreateDungeonDecks();
};
