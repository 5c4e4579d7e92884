#include "view/UIController.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentMenuController.h"
#include "online/GameState.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "shell/LocManager.h"
#include "shell/PauseMenuController.h"
#include "shell/PlayerDeckMenuController.h"
#include "view/AtlasManager.h"
#include "view/GameOverOverlayController.h"
#include "view/TableMarkerAnimationController.h"
#include "view/TavernBGController.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

constexpr platform::Color kHudTextColor{0.95f, 0.92f, 0.85f, 1};
// The stat texts carry their sizes in the markup, in the display's own units; the scale
// brings those to the view.
constexpr float kStatTextBase = 6;
constexpr float kStatTextScale = 4;
constexpr float kIconSize = 30;
// The layout's moves, in the display's reference units, brought to the view.
constexpr float kToView = UIUtility::viewHeight / UIUtility::referenceHeight;
constexpr float kTallTopDrop = 115 * kToView;
constexpr float kTallMarkDrop = 100 * kToView;
constexpr float kTallDrawPileDrop = 150 * kToView;
constexpr float kButtonIconRise = 60 * kToView;
// On tall screens the counter of the first three taverns' rooms and of the seventh's sits
// lower, and the characters with it.
constexpr float kTallTableDrop = 120 * kToView;
constexpr float kTallCharactersDrop = 90 * kToView;
// The parallax: in the board view the room's layers sink, the nearest most; in the tavern view
// the display's groups sink a little below where they rest.
constexpr float kNearLayerBoardY = -75 * kToView;
constexpr float kMiddleLayerBoardY = -55 * kToView;
constexpr float kFarLayerBoardY = -25 * kToView;
constexpr float kAnimationUITavernDrop = 40 * kToView;
constexpr float kTopUITavernDrop = 30 * kToView;
constexpr float kBoardTavernDrop = 55 * kToView;
constexpr float kPlayerUITavernDrop = 35 * kToView;
constexpr float kPhoneTavernZoom = 0.8f;
constexpr float kOpeningSeconds = 2.0f;

platform::Text* MakeLabel(platform::SceneObject& parent, const char* name, platform::Vector3 at,
                          float size = 24) {
    auto* label = parent.CreateChild<platform::Text>(name);
    label->localPosition = at;
    label->fontSize = size;
    label->bold = true;
    label->SetColor(kHudTextColor);
    label->sortingOrder = 200;
    return label;
}

platform::RichText* MakeStat(platform::SceneObject& parent, const char* name,
                             platform::Vector3 at) {
    auto* stat = parent.CreateChild<platform::RichText>(name);
    stat->localPosition = at;
    stat->fontSize = kStatTextBase;
    stat->localScale = {kStatTextScale, kStatTextScale, 1};
    stat->SetColor(kHudTextColor);
    return stat;
}

platform::Sprite* MakeIcon(platform::SceneObject& parent, const char* name, platform::Vector3 at,
                           float size = kIconSize) {
    auto* icon = parent.CreateChild<platform::Sprite>(name);
    icon->size = {size, size};
    icon->localPosition = at;
    icon->sortingOrder = 200;
    return icon;
}

// The camera's anchor where the view shows the tavern. The tavern view comes from where the
// tavern and the board stand, so the anchor itself stays on the origin; phones see the tavern
// from a little further.
void PlaceZoomAnchorOverTheTavern(platform::SceneObject* zoomAnchor) {
    if (!zoomAnchor) {
        return;
    }
    zoomAnchor->localPosition = {};
    if (UIUtility::GetDeviceType() == UIUtility::DeviceType::Phone) {
        zoomAnchor->localScale = {kPhoneTavernZoom, kPhoneTavernZoom, kPhoneTavernZoom};
    }
}

std::string Count(std::size_t count) {
    return std::to_string(count);
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The tavern the run stands in, from the run's working set.
const Tavern* CurrentTavern(const PersistentDataManager& progress) {
    if (!progress.currentTaverns) {
        return nullptr;
    }
    const TavernData& taverns = *progress.currentTaverns;
    for (const Tavern& tavern : taverns.taverns) {
        if (tavern.tavernName == taverns.currentTavernName) {
            return &tavern;
        }
    }
    return nullptr;
}

// A path being chosen is taken back, to its first card, before a menu opens over the board.
platform::Routine CoTakeBackPath() {
    GameBoardState* game = GameBoardState::Instance();
    if (game && !game->selectedCards.empty() && game->interactionController) {
        game->interactionController->selectedCard = game->selectedCards.front();
        co_await game->interactionController->CoDeSelect();
    }
}

}  // namespace

UIController::UIController() : platform::SceneObject("UIController") {}

std::int32_t UIController::CurrentTavernNumber() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return 0;
    }
    const TavernData* taverns = nullptr;
    switch (progress->currentGameMode) {
        case GameBoardState::GameMode::normal:
        case GameBoardState::GameMode::cursed:
            taverns = progress->normalGameData.taverns.get();
            break;
        case GameBoardState::GameMode::weekly:
            taverns = progress->weeklyTavernWendlData.taverns.get();
            break;
        default:
            break;
    }
    if (!taverns) {
        return 0;
    }
    const auto number = static_cast<std::int32_t>(taverns->currentTavernName);
    return number >= 0 && number < TavernBGController::tavernCount ? number : 0;
}

void UIController::Start() {
    const std::int32_t number = CurrentTavernNumber();
    if (TavernUI && !animationUI) {
        // The characters' group, which the parallax and tall screens move.
        animationUI = TavernUI->CreateChild<platform::SceneObject>("animationUI");
    }
    if (!board) {
        if (const GameBoardState* game = GameBoardState::Instance()) {
            board = game->BoardAnchor;
        }
    }
    animationUIOrgPosition = {};
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        // Before the room, which takes its pictures from it.
        atlases->LoadAtlasByName(TavernBGController::AtlasName(number));
    }
    if (TavernUI) {
        tavernBGController = TavernUI->CreateChild<TavernBGController>(number);
        currentTavernBg = tavernBGController;
        const bool lowTable = number == 0 || number == 1 || number == 2 || number == 6;
        if (UIUtility::IsTallScreen() && lowTable) {
            if (tavernBGController->table) {
                tavernBGController->table->localPosition.y -= kTallTableDrop;
            }
            if (animationUI) {
                animationUI->localPosition.y -= kTallCharactersDrop;
            }
            animationUIOrgPosition = {0, -kTallCharactersDrop, 0};
        }
    }
    const GameBoardState* game = GameBoardState::Instance();
    if (game && game->BoardAnchor) {
        tableMarkerAnimationController =
            game->BoardAnchor->CreateChild<TableMarkerAnimationController>(number);
    }
    // The tutorial shows the display a while before its first refresh.
    LoadIconTextures();
}

void UIController::FitCamera() {
    UIUtility::FitCamera();
}

void UIController::Update() {
    FitCamera();
}

void UIController::Awake() {
    FitCamera();
    // The top band: the tavern's name with its two marks, the deck and cycle counts, the gold.
    uiBG = CreateChild<platform::Sprite>("uiBG");
    uiBG->size = {viewSize.x, 76};
    uiBG->localPosition = {0, 440, 0};
    uiBG->SetColor({0.16f, 0.10f, 0.07f, 0.7f});
    uiBG->sortingOrder = 19;
    dungeonText = MakeLabel(*this, "dungeonText", {0, 452, 0}, 20);
    bossCompleteIcon = MakeIcon(*this, "bossCompleteIcon", {-196, 392, 0}, 24);
    questCompleteIcon = MakeIcon(*this, "questCompleteIcon", {-168, 392, 0}, 24);
    deckIconAndTextAnchor = CreateChild<platform::SceneObject>("deckIconAndTextAnchor");
    deckIconAndTextAnchor->localPosition = {-234, 440, 0};
    drawIcon = MakeIcon(*deckIconAndTextAnchor, "drawIcon", {-16, 0, 0});
    deckText = MakeLabel(*deckIconAndTextAnchor, "deckText", {16, 0, 0});
    levelIcon = MakeIcon(*this, "levelIcon", {-170, 440, 0});
    levelText = MakeLabel(*this, "levelText", {-132, 440, 0});
    playerGoldText = MakeStat(*this, "playerGoldText", {205, 440, 0});
    // Beside the boss, who stands in the middle above the board.
    bossIcon = MakeIcon(*this, "bossIcon", {70, 400, 0});
    bossText = MakeLabel(*this, "bossText", {116, 400, 0});
    // The foot of the table: the player's health and energy, and the discard pile.
    playerHealthText = MakeStat(*this, "playerHealthText", {-200, -400, 0});
    playerEnergyText = MakeStat(*this, "playerEnergyText", {-200, -436, 0});
    discardIcon = MakeIcon(*this, "discardIcon", {164, -400, 0});
    discardText = MakeLabel(*this, "discardText", {196, -400, 0});
    equipmentButton = CreateChild<platform::Button>("equipmentButton");
    equipmentButton->SetSize({120, 44});
    equipmentButton->SetCaption(LocManager::GetText("button.equipment"), 18);
    equipmentButton->SetColors({0.30f, 0.24f, 0.20f, 1}, kHudTextColor);
    equipmentButton->localPosition = {205, -446, 0};
    // Below the menus it opens.
    equipmentButton->SetOrder(190);
    equipmentButton->onClick = [this] { DisplayPlayerEquipment(); };
    // The pause button in the top corner, the tavern's quest and trait on the other side, the
    // deck beside the equipment.
    const auto makeButton = [this](const char* buttonName, platform::Vector3 at, const char* icon,
                                   std::function<void()> press) {
        auto* button = CreateChild<platform::Button>(buttonName);
        button->SetSize({48, 40});
        button->SetColors({0.30f, 0.24f, 0.20f, 1}, kHudTextColor);
        button->localPosition = at;
        button->SetOrder(190);
        button->onClick = std::move(press);
        auto* picture = button->CreateChild<platform::Sprite>("buttonIcon");
        picture->texture = AtlasManager::Sprite(icon, "GameUIAtlas");
        picture->size = {30, 30};
        // Made low by the rise the layout gives button pictures on most screens.
        picture->localPosition = {0, -kButtonIconRise, 0};
        picture->sortingOrder = 191;
        buttonIcons.push_back(picture);
        return button;
    };
    pauseButton = makeButton("pauseButton", {240, 392, 0}, "moveArrow", [this] { Pause(); });
    pauseButton->SetCaption("II", 20);
    buttonIcons.back()->SetActive(false);
    tavernButton = makeButton("tavernButton", {-240, 392, 0}, "QuestItemIcon",
                              [this] { DisplayTavernTrait(); });
    playerdeckButton =
        makeButton("playerdeckButton", {240, -400, 0}, "ItemIcon", [this] { DisplayPlayerDeck(); });
    // The display takes the screen's shape from the start; the game start plays the opening.
    StartRoutine(CoUpdateLayout(false), "CoUpdateLayout");
}

platform::Routine UIController::CoDeselectThen(std::function<void()> open) {
    co_await CoTakeBackPath();
    open();
}

void UIController::Pause() {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || (!game->isTutorial && !game->canTap) ||
        (game->isTutorial && !game->selectedCards.empty())) {
        return;
    }
    StartRoutine(CoDeselectThen([] { PauseMenuController::Show(); }));
}

void UIController::DisplayPlayerDeck() {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || !game->canTap) {
        return;
    }
    StartRoutine(CoDeselectThen([] { PlayerDeckMenuController::Open(); }));
}

void UIController::DisplayTavernTrait() {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || !game->canTap) {
        return;
    }
    StartRoutine(CoDeselectThen([] {
        GameBoardState* now = GameBoardState::Instance();
        if (now && now->tavernQuestMenu) {
            now->tavernQuestMenu->Setup(false, false);
        } else {
            platform::Log::Warning("the board has no tavern quest popup to show");
        }
    }));
}

void UIController::ShowPlayerEquipment() {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || !game->canTap) {
        return;
    }
    // At once, so that a second press before the view is up opens nothing.
    game->canTap = false;
    StartRoutine(CoShowPlayerEquipment(), "CoShowPlayerEquipment");
}

platform::Routine UIController::CoShowPlayerEquipment() {
    co_await CoTakeBackPath();
    // Taking the path back hands the board its taps again; the view is still to come.
    GameBoardState* opener = GameBoardState::Instance();
    if (opener) {
        opener->canTap = false;
    }
    co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate,
                                             opener ? opener->GameAnchor : nullptr, false, false,
                                             false, true);
    if (GameBoardState* after = GameBoardState::Instance()) {
        after->canTap = true;
    }
}

void UIController::LoadIconTextures() {
    const std::pair<platform::Sprite*, const char*> icons[] = {
        {bossIcon, "BossIcon"},          {drawIcon, "ItemIcon"},
        {discardIcon, "discardIcon"},    {levelIcon, "moveArrow"},
        {bossCompleteIcon, "medalIcon"}, {questCompleteIcon, "questIconComplete"}};
    for (const auto& [icon, sprite] : icons) {
        if (icon && !icon->texture) {
            icon->texture = AtlasManager::Sprite(sprite, "GameUIAtlas");
        }
    }
}

void UIController::MoveTextToLayer(platform::SceneObject& text, int layer) {
    text.sortingOrder = layer + 1;
    for (const auto& child : text.children()) {
        child->sortingOrder = layer + 1;
    }
}

std::string UIController::SplitTavernName(std::string_view enumName) {
    std::string words;
    for (std::size_t n = 0; n < enumName.size(); ++n) {
        const char c = enumName[n];
        const bool followsLower = n > 0 && IsLower(enumName[n - 1]);
        const bool startsWord = n > 0 && n + 1 < enumName.size() && IsLower(enumName[n + 1]);
        if (IsUpper(c) && (followsLower || startsWord)) {
            words += ' ';
        }
        words += c;
    }
    return words;
}

void UIController::UpdateUI() {
    GameBoardState* game = GameBoardState::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress || !progress->currentPlayerDeck) {
        return;
    }
    LoadIconTextures();
    const PlayerDeck& deck = *progress->currentPlayerDeck;
    const bool isEndless = progress->currentGameMode == GameBoardState::GameMode::endless;
    if (game->playerCard) {
        const int health = std::max(0, game->playerCard->currentHealth());
        const int maximum =
            deck.playerHealth + EquipmentAbilityController::GetPlayerMaxHealthOffset();
        playerHealthText->text = "<size=5.5><sprite=\"cardTextIcons\" index=0 color=" +
                                 TextUtility::GetColorByTag("#ColorHealth") + "></size> " +
                                 std::to_string(health) + "<size=6>/" + std::to_string(maximum) +
                                 "</size>";
        playerEnergyText->text =
            "<size=5.2><sprite=\"cardTextIcons\" index=23 color=#FFFFFF></size> " +
            std::to_string(game->playerCard->currentEnergy()) + "<size=6>/" +
            std::to_string(deck.playerEnergy) + "</size>";
        if (isEndless) {
            const std::int32_t level =
                progress->currentTaverns ? progress->currentTaverns->currentTavernLevel : 0;
            playerGoldText->text =
                "<size=5><sprite=\"cardTextIcons\" index=6></size> " + std::to_string(level);
            playerGoldText->SetColor(platform::Color::White());
        } else {
            playerGoldText->text = "<size=5><sprite=\"cardTextIcons\" index=22 color=" +
                                   TextUtility::GetColorByTag("#ColorGold") + "></size> " +
                                   std::to_string(deck.gold);
        }
        for (platform::RichText* stat : {playerHealthText, playerEnergyText, playerGoldText}) {
            MoveTextToLayer(*stat, statTextLayer);
        }
        // Only a change of state fades: refreshes at the same health start nothing.
        GameOverOverlayController* overlay = game->gameOverOverlayController;
        if (overlay && health == 0 && !overlay->overlayIsActive) {
            overlay->StartRoutine(overlay->CoToggleOverlay(true));
        } else if (overlay && health > 0 && overlay->overlayIsActive) {
            overlay->StartRoutine(overlay->CoToggleOverlay(false));
        }
    }

    // In the last cycle the barkeeper and the exit are still to come while they are not out.
    std::size_t toDeal = game->deck.size();
    if (game->cycle == 4) {
        if (!game->boardController || !game->boardController->barkeeperSpawned) {
            ++toDeal;
        }
        const bool exitOnBoard =
            std::any_of(game->cards.begin(), game->cards.end(), [](const Card* card) {
                return card && card->cardName == CardEnumerations::CardName::Exit;
            });
        if (!exitOnBoard) {
            ++toDeal;
        }
    }
    if (!game->isTutorial) {
        deckText->text = Count(toDeal);
        levelText->text = std::to_string(game->cycle - 1) + "/3";
    }

    if (game->requiredTavernScore - game->currentTavernScore <= 0) {
        bossText->text.clear();
        bossIcon->SetActive(false);
    } else {
        if (!game->isTutorial) {
            bossIcon->SetActive(true);
        }
        bossText->text = std::to_string(game->currentTavernScore) + "/" +
                         std::to_string(game->requiredTavernScore);
    }
    discardText->text = Count(game->discard.size());

    const Tavern::TavernName tavernName = progress->currentTaverns
                                              ? progress->currentTaverns->currentTavernName
                                              : Tavern::TavernName::TheDrinkingOx;
    dungeonText->text = SplitTavernName(platform::EnumNameString(tavernName));
    const platform::Color earned = TextUtility::HexToColor("#FFFFFF");
    const platform::Color notEarned = TextUtility::HexToColor(markNotEarnedHex);
    bossCompleteIcon->SetColor(game->bossWasKilled ? earned : notEarned);
    const Tavern* tavern = CurrentTavern(*progress);
    questCompleteIcon->SetColor(tavern && tavern->tavernQuestCompleted ? earned : notEarned);
}

void UIController::ApplyLayoutMoves() {
    struct Move {
        platform::SceneObject* object;
        // Down on tall screens, up on the others.
        float tallDrop;
        float otherRise;
        // Rides with the top edge of a tall screen before its drop.
        bool followsTop = false;
    };
    std::vector<Move> moves;
    for (platform::SceneObject* top : std::initializer_list<platform::SceneObject*>{
             dungeonText, bossIcon, bossText, levelIcon, levelText, uiBG}) {
        moves.push_back({top, kTallTopDrop, 0, true});
    }
    // The gold shares the top band and keeps in line with it.
    moves.push_back({playerGoldText, kTallTopDrop, 0, true});
    for (platform::SceneObject* mark : std::initializer_list<platform::SceneObject*>{
             bossCompleteIcon, questCompleteIcon, deckIconAndTextAnchor, pauseButton,
             tavernButton}) {
        moves.push_back({mark, kTallMarkDrop, 0, true});
    }
    // The deck button stands at the foot of the table, beside the equipment button: the drop
    // that clears the top of a tall screen would put it onto that button, so it stays.
    if (const GameBoardState* game = GameBoardState::Instance()) {
        moves.push_back({game->DrawPileAnchor, kTallDrawPileDrop, 0});
    }
    // The pictures are children of their buttons, which make the drops of tall screens
    // themselves: the pictures rise on every screen, onto their buttons.
    for (platform::Sprite* icon : buttonIcons) {
        moves.push_back({icon, -kButtonIconRise, kButtonIconRise});
    }
    const bool isTall = UIUtility::IsTallScreen();
    // A tall screen shows more above the board than the least view: the top of the display
    // keeps to the screen's top edge instead of sinking onto the board's first row.
    float topEdgeRise = 0;
    if (platform::App* app = platform::App::Instance(); app && isTall) {
        topEdgeRise = std::max(0.0f, app->camera().orthographicSize - viewSize.y / 2);
    }
    for (const Move& move : moves) {
        if (!move.object) {
            continue;
        }
        auto base = std::find_if(layoutBases.begin(), layoutBases.end(),
                                 [&](const LayoutBase& b) { return b.object == move.object; });
        if (base == layoutBases.end()) {
            layoutBases.push_back({move.object, move.object->localPosition});
            base = std::prev(layoutBases.end());
        }
        platform::Vector3 at = base->localPosition;
        if (isTall) {
            at.y += (move.followsTop ? topEdgeRise : 0) - move.tallDrop;
        } else {
            at.y += move.otherRise;
        }
        move.object->localPosition = at;
    }
    layoutBasesRecorded = true;
}

platform::Routine UIController::CoUpdateLayout(bool canMoveGameBoard) {
    // The layout settles over a couple of frames before the positions are worth keeping.
    co_await platform::NextFrame{};
    FitCamera();
    co_await platform::NextFrame{};
    // The groups' resting places are those of the first layout: a resize while the view shows
    // the tavern must not take the sunk groups for their rest.
    const bool firstLayout = !layoutBasesRecorded;
    ApplyLayoutMoves();
    if (board && firstLayout) {
        boardOrgPosition = board->localPosition;
    }
    if (playerUI && firstLayout) {
        playerUIOrgPosition = playerUI->localPosition;
    }
    if (topUI && firstLayout) {
        topUIOrgPosition = topUI->localPosition;
    }
    if (TavernUI) {
        tavernUIRestingPosition = TavernUI->localPosition;
    }
    if (GameUI) {
        gameUIRestingPosition = GameUI->localPosition;
    }
    const GameBoardState* game = GameBoardState::Instance();
    const bool isTutorial = game && game->isTutorial;
    if (canMoveGameBoard && !isTutorial) {
        // A run resumed at a screen after the tavern is already past the table's opening.
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        const GameState* state = progress ? progress->currentGameState.get() : nullptr;
        if (!state || state->currentResultState == GameState::ResultState::None) {
            co_await CoMoveGameBoard();
        }
    }
    if (isTutorial) {
        PlaceZoomAnchorOverTheTavern(zoomAnchor);
    }
    co_await platform::NextFrame{};
}

platform::Routine UIController::CoMoveGameBoard() {
    PlaceZoomAnchorOverTheTavern(zoomAnchor);
    co_await platform::WaitForSeconds{1.0f};
    // The camera closes in on the table while the board comes up from below and the tavern
    // settles above it.
    StartRoutine(CoCameraZoom(true, kOpeningSeconds));
    StartRoutine(CoParallax(true, kOpeningSeconds));
    for (platform::SceneObject* view : {TavernUI, GameUI}) {
        if (view) {
            platform::Tween::LocalMove(view, {}, kOpeningSeconds)
                .SetEase(platform::Ease::InOutSine);
        }
    }
    co_await platform::WaitForSeconds{kOpeningSeconds};
    co_await platform::NextFrame{};
}

platform::Routine UIController::CoParallax(bool toGameBoard, float time) {
    if (tavernBGController) {
        vg = tavernBGController->vg;
        mg = tavernBGController->mg;
        bg = tavernBGController->bg;
    }
    const auto move = [time](platform::SceneObject* object, platform::Vector3 to) {
        if (object) {
            platform::Tween::LocalMove(object, to, time).SetEase(platform::Ease::InOutSine);
        }
    };
    if (toGameBoard) {
        move(vg, {0, kNearLayerBoardY, 0});
        move(mg, {0, kMiddleLayerBoardY, 0});
        move(bg, {0, kFarLayerBoardY, 0});
        move(topUI, topUIOrgPosition);
        move(board, boardOrgPosition);
        move(playerUI, playerUIOrgPosition);
        move(animationUI, animationUIOrgPosition);
    } else {
        move(vg, {});
        move(mg, {});
        move(bg, {});
        // From where each group rests, so that a second pan to the tavern sinks nothing further.
        move(animationUI, {0, animationUIOrgPosition.y - kAnimationUITavernDrop, 0});
        move(topUI, {0, topUIOrgPosition.y - kTopUITavernDrop, 0});
        move(board, {0, boardOrgPosition.y - kBoardTavernDrop, 0});
        move(playerUI, {0, playerUIOrgPosition.y - kPlayerUITavernDrop, 0});
    }
    co_await platform::NextFrame{};
}

platform::Routine UIController::CoCameraZoom(bool toGameBoard, float time) {
    if (zoomAnchor) {
        if (toGameBoard) {
            platform::Tween::LocalMove(zoomAnchor, {}, time).SetEase(platform::Ease::InOutSine);
            platform::Tween::Scale(zoomAnchor, platform::Vector3::One(), time)
                .SetEase(platform::Ease::InOutSine);
        } else if (UIUtility::GetDeviceType() == UIUtility::DeviceType::Phone) {
            platform::Tween::LocalMove(zoomAnchor, {}, time).SetEase(platform::Ease::InOutSine);
            platform::Tween::Scale(zoomAnchor, {kPhoneTavernZoom, kPhoneTavernZoom, 1}, time)
                .SetEase(platform::Ease::InOutSine);
        }
    }
    co_await platform::NextFrame{};
}
