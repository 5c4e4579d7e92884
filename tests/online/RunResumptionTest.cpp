#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "online/GameSaveManager.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/ScriptedPlayer.h"
#include "run/StoredRun.h"
#include "run/TavernQuestController.h"
#include "shell/GameResultMenuController.h"
#include "support/Harness.h"
#include "support/WorldMapPlayer.h"
#include "view/StandInMenu.h"

namespace {

using testing_support::Harness;
using json = nlohmann::json;

// What a player would find again after closing the game: the board card by card, the piles,
// the player, every counter, the item registry and the next draw of each seeded stream, read
// from the live objects.
json CardFingerprint(const Card& card) {
    // The records of the effects that last beyond a path: those of auras, which a resumed run
    // writes again, and those of the turn start (a shield, a block, an immunity), which take
    // the effect back when the giver goes in the resumed turn. The records of a path's effects
    // are final by the time a run is saved.
    auto records = [](const Card::AffectedCardList& list, CardAbility::AbilityTrigger trigger) {
        json out = json::array();
        for (const auto& record : list) {
            if (record->triggerType != trigger) {
                continue;
            }
            const Card* affecting = record->affectingCard.Get();
            const Card* target = record->targetCard.Get();
            const Card* triggering = record->cardThatTriggeredThisAbility.Get();
            out.push_back({affecting ? affecting->cardID : -1, target ? target->cardID : -1,
                           platform::EnumName(record->actionType), record->abilityIndex,
                           record->damage, record->healthChange, record->energyChange,
                           triggering ? triggering->cardID : -1, record->targetHadStatus,
                           record->targetCardCanRevokeEffect});
        }
        return out;
    };
    using Trigger = CardAbility::AbilityTrigger;
    return {{"cardID", card.cardID},
            {"cell", {card.x, card.y}},
            {"name", platform::EnumName(card.cardName)},
            {"class", platform::EnumName(card.cardClass)},
            {"type", platform::EnumName(card.cardType)},
            {"values",
             {card.health, card.energy, card.score, card.currentHealth(), card.currentEnergy()}},
            {"statuses",
             {card.isPermanent, card.isFrozen, card.isShocked, card.isImmune, card.isBlocked,
              card.hasBleed, card.hasBurn, card.hasCurse, card.isEtheral}},
            {"immunities", platform::ToJson(card.immunityTypes)},
            // What the turn start shielded the card from (a Blocker's own shield) must still
            // shield it in the resumed turn.
            {"prevented", platform::ToJson(card.damagePreventedThisTurn)},
            {"abilities", platform::ToJson(card.cardAbilities)},
            {"original", platform::ToJson(card.originalCardData)},
            // The saved values as the card holds them now (an aura's energy included): the
            // next save starts from them. And which abilities have acted.
            {"current", platform::ToJson(card.currentCardData)},
            {"activated", card.activatedAbilityIDs},
            {"hex", platform::ToJson(card.hexCardData)},
            {"auraOn", records(card.affectedByCards, Trigger::Aura)},
            {"auraBy", records(card.affectedCards, Trigger::Aura)},
            {"turnStartOn", records(card.affectedByCards, Trigger::OnTurnStart)},
            {"turnStartBy", records(card.affectedCards, Trigger::OnTurnStart)}};
}

std::int32_t NextDraw(const std::unique_ptr<SubtractiveRandom>& stream) {
    if (!stream) {
        return -1;
    }
    SubtractiveRandom copy = *stream;
    return copy.Next(0, 1001);
}

json RunFingerprint(GameController& game, bool withBoard) {
    json out;
    if (withBoard) {
        std::vector<const Card*> cards(game.cards.begin(), game.cards.end());
        std::sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
            return std::tie(a->x, a->y) < std::tie(b->x, b->y);
        });
        for (const Card* card : cards) {
            out["board"].push_back(CardFingerprint(*card));
        }
    }
    out["deck"] = platform::ToJson(game.deck);
    out["discard"] = platform::ToJson(game.discard);
    if (const Card* player = game.playerCard) {
        out["player"] = {player->health, player->energy, player->currentHealth(),
                         player->currentEnergy(),
                         player->originalCardData ? player->originalCardData->maxHealth : -1};
    }
    out["counters"] = {game.cycle,
                       game.turnCounter,
                       game.tavernBossIsSpawned,
                       game.bossWasKilled,
                       game.treasureEventCompleted,
                       game.requiredTavernScore,
                       game.currentTavernScore,
                       game.playerHealthOnTurnStart,
                       game.playerHealthLost,
                       game.bonfireRewardCalledAmount,
                       game.merchantSeedCalledAmount,
                       game.tavernRewardSeedCalledAmount,
                       game.bountyRewardSeedCalledAmount,
                       game.treasureSeedCalledAmount,
                       game.monsterGenerationSeedCalledAmount};
    out["nextDraws"] = {NextDraw(game.bonfireRewardSeed), NextDraw(game.merchantSeed),
                        NextDraw(game.tavernRewardSeed),  NextDraw(game.bountyRewardSeed),
                        NextDraw(game.treasureSeed),      NextDraw(game.monsterGenerationSeed)};
    if (const BoardController* board = game.boardController) {
        out["dealer"] = {board->id,
                         board->dealCounter,
                         board->dealPerCycleCounter,
                         board->barkeeperSpawned,
                         platform::EnumName(board->currentTavernBoss),
                         board->drawPileCards.size(),
                         board->discardPileCards.size()};
        out["playerDeckCards"] = platform::ToJson(board->currentPlayerDeckCards);
        if (board->deckController) {
            out["neutralPool"] = platform::ToJson(board->deckController->neutralMonsterPool);
        }
    }
    if (game.equipmentAbilityController) {
        json effects = json::array();
        for (const ActiveEquipmentEffect& effect :
             game.equipmentAbilityController->activeEquipmentEffects) {
            effects.push_back({effect.cardID, platform::EnumName(effect.itemType),
                               effect.targetCardID, effect.damageDealt, effect.energyRestored});
        }
        out["registry"] = effects;
    }
    if (game.tavernQuestController) {
        const TavernQuestController& quest = *game.tavernQuestController;
        out["quest"] = {quest.amountOfMonstersKilled,
                        quest.amountOfDamageDealtinATurn,
                        quest.lowestHealthAmount,
                        quest.amountOfMonstersKilledThisTurn,
                        quest.bossSpawnedInDepth,
                        quest.amountOfCardsSelectedThisTurn,
                        quest.amountOf5CardsSelectedInOneTurn,
                        quest.amountOfHealthLostFromEnergyInOneTurn,
                        quest.amountOfHealthLostFromEnergy,
                        quest.amountOfHealthHealed,
                        quest.amountOfBonfireCardsSelected,
                        quest.amountOfTurnsTaken,
                        quest.notificationWasShown};
    }
    if (game.equipmentTaskController) {
        const EquipmentTaskController& tasks = *game.equipmentTaskController;
        out["tasks"] = {tasks.amountOfMonstersWithBleedThisTurn,
                        tasks.amountOfMonstersDefeatedWithBleed,
                        tasks.amountOfCardsBurned,
                        tasks.amountOfFireDamageFromBurn,
                        tasks.amountOfMonstersDefeatedByBurn,
                        tasks.amountOfShockedCards,
                        tasks.amountOfEnemiesDiscardedWithShock,
                        tasks.amountOfMonsterDefeatedThatAreFrozen,
                        tasks.notificationShown};
    }
    return out;
}

// A normal run of five taverns played by the scripted player, seeded so that the seed names
// the run. The player drinks back to full health before each turn: the test follows the
// saves, not the run's balance.
class RunResumption : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        // The saves are written behind the game, as the game itself writes them: each restart
        // waits for them when the App goes, as closing the game does.
        platform::PreferenceStore::Get().SetWriteBehind(true);
        progress = stored_run::StartStoredNormalRun(h, GetParam());
        ASSERT_NE(progress, nullptr);
        progress->comparesKeptTextsForTests = true;
    }
    void TearDown() override { platform::PreferenceStore::Get().SetWriteBehind(false); }

    // The open stand-in screen other than the run's result; null when none is. Most frames
    // have no screen open at all: the walk of the scene, which finds the first open one in
    // the order of the tree, is taken only when some screen is.
    static StandInMenu* OpenScreen(GameResultMenuController*& end) {
        if (GameController* game = GameController::Instance(); game && game->GameAnchor) {
            for (const auto& child : game->GameAnchor->children()) {
                if (auto* result = dynamic_cast<GameResultMenuController*>(child.get());
                    result && result->isOpen) {
                    end = result;
                }
            }
        }
        const std::vector<StandInMenu*>& screens = StandInMenu::All();
        if (std::none_of(screens.begin(), screens.end(),
                         [](const StandInMenu* menu) { return menu->isOpen; })) {
            return nullptr;
        }
        return OpenScreen(platform::SceneManager::Get().sceneRoot());
    }

    static StandInMenu* OpenScreen(platform::SceneObject& object) {
        if (auto* menu = dynamic_cast<StandInMenu*>(&object); menu && menu->isOpen) {
            return menu;
        }
        for (const auto& child : object.children()) {
            if (StandInMenu* open = OpenScreen(*child)) {
                return open;
            }
        }
        return nullptr;
    }

    // Where the player stands once the game waits for them: "board" when a full board awaits
    // a path, the name of the open screen, "result" at the end of the run; empty when the
    // game kept busy for too long.
    std::string WaitForPlayer() {
        for (int frame = 0; frame < 20000; ++frame) {
            GameController* game = GameController::Instance();
            if (StandInMenu* screen = OpenScreen(result)) {
                // A screen opened over the game scene waits for its routine's first frame.
                h.StepFrames(1);
                if (screen == OpenScreen(result)) {
                    return screen->name;
                }
                continue;
            }
            if (result) {
                return "result";
            }
            if (WorldMapController::Instance() && world_map_player::Act()) {
                // The map's move is the player's own: it leads on to the next tavern.
                h.StepFrames(1);
                continue;
            }
            if (game && game->canTap && game->playerCard && game->cards.size() == 9 &&
                game->selectedCards.empty()) {
                return "board";
            }
            h.StepFrames(1);
        }
        return {};
    }

    // The player's move at that point: the screen closed, or a path played.
    void Act(const std::string& at) {
        if (at != "board") {
            if (StandInMenu* screen = OpenScreen(result)) {
                screen->Close();
            }
            h.StepFrames(1);
            return;
        }
        GameController& game = *GameController::Instance();
        if (game.playerCard->currentCardData) {
            game.playerCard->health = game.playerCard->currentCardData->maxHealth;
        }
        ASSERT_TRUE(scripted_player::SelectAPath(h, game)) << "no path the rules accept";
        game.interactionController->OnLongPress(game.selectedCards.back());
        h.StepFrames(2);
    }

    // The snapshot as the progress entry last stored it: a new one means a save point passed
    // (other saves of the progress write the same snapshot again). Read again only when the
    // stored record changed.
    std::string StoredSnapshot() {
        const PersistentDataManager* current = PersistentDataManager::Instance();
        const StoredText& record = current->persistentData.normalGameDataData;
        if (record != lastRecord) {
            lastRecord = record;
            lastSnapshot =
                record ? nlohmann::json::parse(*record).value("gameState", json{}).dump() : "";
        }
        return lastSnapshot;
    }

    bool ModeHasActiveGame() const {
        const PersistentDataManager* current = PersistentDataManager::Instance();
        for (const ActiveSaveGame& save : current->generalSaveData.activeSaveGames) {
            if (save.activeSaveGameMode == current->currentGameMode) {
                return save.hasActiveGame;
            }
        }
        return false;
    }

    json Fingerprint(const std::string& at) {
        return RunFingerprint(*GameController::Instance(), at == "board");
    }

    // The game opens again on the same data folder and the player continues the saved run.
    std::string ContinueInFreshGame(bool killed) {
        if (killed) {
            h.Kill();
        } else {
            h.Restart();
        }
        result = nullptr;
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        progress->comparesKeptTextsForTests = true;
        h.LoadScene("GameScene");
        return WaitForPlayer();
    }

    static void ExpectSame(const json& before, const json& after, const std::string& where) {
        const json difference = json::diff(before, after);
        EXPECT_TRUE(difference.empty()) << where << ": " << difference.dump().substr(0, 2000);
    }

    platform::EngineRandom::ScopedSource engine{static_cast<std::uint32_t>(GetParam())};
    platform::CosmeticRandom::ScopedSource looks{static_cast<std::uint32_t>(GetParam())};
    Harness h;
    PersistentDataManager* progress = nullptr;
    GameResultMenuController* result = nullptr;
    StoredText lastRecord;
    std::string lastSnapshot;
};

// At every save point of a whole run the game is closed and opened again; what the player
// finds must be what they left.
TEST_P(RunResumption, EverySavePointResumesAsTheRunStood) {
    constexpr int kMaxSteps = 800;
    int savePoints = 0;
    std::string seen = StoredSnapshot();
    for (int step = 0; step < kMaxSteps && !result; ++step) {
        const std::string at = WaitForPlayer();
        ASSERT_FALSE(at.empty()) << "the run stopped at step " << step;
        if (at == "result") {
            break;
        }
        if (StoredSnapshot() != seen && ModeHasActiveGame()) {
            // Every save so far wrote the entry that its records make afresh.
            ASSERT_EQ(PersistentDataManager::Instance()->keptTextMismatches, 0)
                << "save point " << savePoints;
            const json before = Fingerprint(at);
            const std::string resumedAt = ContinueInFreshGame(false);
            ASSERT_EQ(resumedAt, at) << "save point " << savePoints;
            ExpectSame(before, Fingerprint(resumedAt), at + " #" + std::to_string(savePoints));
            if (HasFailure()) {
                return;
            }
            ++savePoints;
        }
        seen = StoredSnapshot();
        Act(at);
        if (HasFatalFailure()) {
            return;
        }
    }
    ASSERT_NE(result, nullptr) << "the run did not end within " << kMaxSteps << " steps";
    EXPECT_TRUE(result->gameWasWon);
    // Every tavern has its first deal, its turns and four screens after the exit.
    EXPECT_GT(savePoints, 5 * 5);
    RecordProperty("savePoints", savePoints);
}

// Engine seeds whose whole run the scripted player wins. The outcome hangs on every draw the
// rules take from the engine's generator (the looks draw from a stream of their own), so a
// change to what the rules draw can turn a seed's run into a loss; such a seed is replaced.
std::string SeedName(const ::testing::TestParamInfo<std::int32_t>& param) {
    return "Seed" + std::to_string(param.param);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunResumption,
                         ::testing::Values(7, 100, 2024, 4242, 4244, 90004, 90006), SeedName);

}  // namespace
