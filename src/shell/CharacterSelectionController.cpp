/*
 * Runs the tavern screen, where the player moves along a strip of characters, opens one's details
 * and leaves for a run or another scene. Awake builds the widgets, then Start fills them and shows
 * character 0. Swipes reach UpdateCharacterDetails through UpdateScrollPosition, buttons and arrow
 * keys through Next and Previous; it stores characterIndex and rewrites the panel. CoMove then
 * glides the strip to the slot of that index, and canMove is false meanwhile so that nothing
 * changes the choice. Choosing a figure and the scroll at the start of a run are left to
 * ScrollController, which shares the strip.
 */
#include "shell/CharacterSelectionController.h"

#include <algorithm>
#include <cmath>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/HighscoreMenuController.h"
#include "online/SaveGameMenuController.h"
#include "online/WeeklyWendlTavernUIController.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/CursedModeMenuController.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/DeveloperBuild.h"
#include "shell/GameHistoryMenuController.h"
#include "shell/LoadManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "shell/ScrollController.h"
#include "shell/TalismanWarningMenuController.h"
#include "view/AtlasManager.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
using platform::Color;
using platform::Vector2;
using platform::Vector3;
using namespace menu_widgets;

constexpr int kSceneLayer = 350;
// The scene's own widgets are drawn at orders up to 40, so the panel at 100 and its texts and
// buttons at 102 cover them.
constexpr int kPanelOrder = 100;
// The figures stand along the strip this far apart, below the strip's middle.
constexpr float kFigureHeight = -430;
// The tavern's wall behind the carousel: the column the scene is drawn in.
constexpr float kWallWidth = 1500;
// Horizontal speed of the strip at or below which it counts as coming to rest and may be pulled to
// a slot. UpdateTouch and UpdateScrollPosition both test against it.
constexpr float kSnapSpeed = 50;
// The achievement list: the height of one line of a row, and the width its texts break at.
constexpr float kAchievementLineHeight = 44;
// Row texts start at x -520, so they break at 540, short of the panel's right edge at 650.
constexpr float kAchievementTextWidth = 1060;

void LoadScene(const std::string& scene) {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene(scene, kSceneLayer);
    }
}

PersistentDataManager* Progress() {
    return PersistentDataManager::Instance();
}

}  // namespace

CharacterSelectionController::CharacterSelectionController()
    : platform::SceneObject("CharacterSelectionController") {}

// Finds the slot whose range holds the strip's distance from its start, or -1 if none does. The
// lower bound is exclusive and the upper inclusive: with the boundaries set in Awake, a contentX
// of -350 still gives 0, while -700 gives 1. The sign is dropped, so callers must rule out
// positions on the other side of the start themselves.
int CharacterSelectionController::CharacterAtScrollPosition(float contentX,
                                                            const std::vector<int>& boundaries) {
    const float b = std::abs(contentX);
    const int n = static_cast<int>(boundaries.size());
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const float low = static_cast<float>(boundaries[static_cast<std::size_t>(i)]);
        // The last two slots have a lower bound but no upper one, and the loop runs on after a
        // match, so the later slot wins. With boundaries 2450 and 3150, a distance of 2800 gives
        // 4, while 3200 passes both tests and ends as 5.
        if (i < n - 2) {
            const float high = static_cast<float>(boundaries[static_cast<std::size_t>(i + 1)]);
            if (low < b && b <= high) {
                found = i;
            }
        } else if (b > low) {
            found = i;
        }
    }
    return found;
}

// The first boundary is -1 and not 0 because the lookup wants a distance strictly above it: a
// strip resting at exactly 0 must still give character 0.
void CharacterSelectionController::Awake() {
    // The tavern is laid out for the full reference height, its buttons a little inside its top
    // and foot: the view shows that height whole on every window, squat ones included.
    localScale = Vector3::One() * (UIUtility::viewHeight / UIUtility::referenceHeight);
    // Slot boundaries halfway between the figures.
    xPositions = {-1, 350, 1050, 1750, 2450, 3150};
    BuildScene();
    BuildPanel();
}

void CharacterSelectionController::BuildScene() {
    // The tavern's wall, its shelves (the backdrop) and the bar the figures stand at.
    MakeSprite(*this, "wall", {0, 0, 0}, {kWallWidth, 2600}, {0.20f, 0.12f, 0.08f, 1}, 0);
    bg = CreateChild<platform::SceneObject>("bg");
    for (float y : {880.0f, 560.0f, 240.0f}) {
        MakeSprite(*bg, "shelf", {0, y, 0}, {1300, 30}, {0.40f, 0.24f, 0.12f, 1}, 1);
        // Nine bottles run from x -560 to 560 in steps of 140. Red cycles through three values and
        // blue through two, so the tints repeat after six bottles.
        for (int bottle = 0; bottle < 9; ++bottle) {
            const float x = static_cast<float>(bottle) * 140 - 560;
            const Color glass{0.25f + 0.08f * static_cast<float>(bottle % 3), 0.45f,
                              0.30f + 0.1f * static_cast<float>(bottle % 2), 0.9f};
            MakeSprite(*bg, "bottle", {x, y + 75, 0}, {50, 120}, glass, 1);
        }
    }
    auto* carousel = CreateChild<ScrollController>();
    scrollController = carousel;
    // The two controllers work on the same strip and call each other, so each holds a pointer to
    // the other. They also share the scroll view, its content and the list of figures, which are
    // handed over below.
    carousel->characterSelectionController = this;
    // The bar grows when a figure is chosen; past the wall it would stand in the dark beside
    // the tavern in a window wider than the portrait picture.
    auto* barClip = CreateChild<platform::SceneObject>("barClip");
    barClip->hitSize = {kWallWidth, 2600};
    barClip->clipsChildren = true;
    carousel->barScaler = barClip->CreateChild<platform::SceneObject>("barScaler");
    MakeSprite(*carousel->barScaler, "bar", {0, kFigureHeight - 80, 0}, {kWallWidth, 260},
               {0.34f, 0.19f, 0.09f, 1}, 3);
    scrollUI = carousel->barScaler->CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, kFigureHeight, 0};
    scrollUI->hitSize = {kWallWidth, 1000};
    scrollUI->sortingOrder = 2;
    // The figures beside the shown ones stay behind the wall's edges: a window wider than
    // the portrait picture would show them standing in the dark beside the tavern.
    scrollUI->clipsChildren = true;
    carousel->scrollUI = scrollUI;
    platform::SceneObject* content = scrollUI->CreateChild<platform::SceneObject>("content");
    carousel->content = content;
    scrollUI->content = content;
    // The strip's x falls as it moves on to later characters, so the minimum is its far end. The
    // door stands at -tavernPosition on the content, which puts it at x 0 of the view when the
    // strip reaches tavernPosition.
    scrollUI->minX = ScrollController::tavernPosition;
    scrollUI->maxX = 1704;
    // A notch of the mouse wheel moves the strip by one figure; it then settles on it.
    scrollUI->scrollSensitivity = static_cast<float>(characterIconOffset);
    scrollUI->onTouch = [this](bool touching) { UpdateTouch(touching); };
    scrollUI->onValueChanged = [this] { UpdateScrollPosition(); };
    // The tavern's door at the end of the strip, where the run start scroll leads.
    platform::Sprite* door =
        MakeSprite(*content, "tavernDoor", {-ScrollController::tavernPosition, 60, 0}, {520, 900},
                   {0.30f, 0.17f, 0.07f, 1}, 6);
    MakeSprite(*door, "light", {0, -40, 0}, {380, 760}, {1.0f, 0.78f, 0.40f, 1}, 6);

    // Without a database the strip is built with no figures. The figures made here don't know
    // their character yet; Start gives it to them, in the same database order.
    const GameDataManager* database = GameDataManager::Instance();
    const std::size_t characters = database ? database->characterDatabase.size() : 0;
    for (std::size_t i = 0; i < characters; ++i) {
        auto* item = content->CreateChild<CharacterSelectionItem>();
        item->localPosition = {static_cast<float>(characterIconOffset) * static_cast<float>(i), 0,
                               0};
        const int index = static_cast<int>(i);
        // The index is captured by value, so each figure keeps its own number after the loop has
        // moved on.
        item->SetTapAction([this, index] { scrollController->CharSelected(index); });
        characterSelectionItems.push_back(item);
    }
    // Assigned after the loop because the list is complete only then.
    carousel->characterSelectionItems = characterSelectionItems;
    for (float x : {-520.0f, 520.0f}) {
        carousel->foregroundItems.push_back(
            MakeSprite(*this, "lamp", {x, -1180, 0}, {120, 260}, {0.95f, 0.70f, 0.30f, 1}, 20));
    }

    // The pointer that shows a new player where to tap.
    charSelectionHighlight = CreateChild<platform::SceneObject>("charSelectionHighlight");
    charSelectionHighlight->localPosition = {0, 80, 0};
    MakeSprite(*charSelectionHighlight, "arrow", {0, 0, 0}, {110, 110}, {1.0f, 0.85f, 0.35f, 1}, 30)
        ->localRotation = 45;
    charSelectionHighlight->SetActive(false);

    previousButton = MakeButton(*this, "previousButton", {-560, -430, 0}, {120, 200}, "<", 90, 40,
                                [this] { Previous(); });
    nextButton = MakeButton(*this, "nextButton", {560, -430, 0}, {120, 200}, ">", 90, 40,
                            [this] { Next(); });
    backButton = MakeButton(*this, "backButton", {-480, 1040, 0}, {260, 110},
                            MenuText("button.back"), 44, 40, [this] { Back(); });
    highscoreButton =
        MakeButton(*this, "highscoreButton", {480, 1040, 0}, {260, 110},
                   MenuText("button.highscore"), 40, 40, [this] { DisplayHighscoreMenu(); });
    historyButton =
        MakeButton(*this, "historyButton", {480, 910, 0}, {260, 110}, MenuText("button.history"),
                   40, 40, [this] { DisplayHistoryMenu(); });
    weeklyButton = MakeButton(*this, "weeklyButton", {-330, -1040, 0}, {560, 120}, "", 44, 40,
                              [this] { WeeklyWendl(); });
    // The weekly and library buttons are made with empty labels; their text members are kept so
    // that Start can fill them in.
    weeklyWendlButtonText = weeklyButton->label();
    // The week's sign hangs above its button.
    weeklyButton->CreateChild<WeeklyWendlTavernUIController>()->localPosition = {0, 135, 0};
    libraryButton = MakeButton(*this, "libraryButton", {330, -1040, 0}, {560, 120}, "", 44, 40,
                               [this] { Library(); });
    libraryButtonText = libraryButton->label();
    // In other builds testButton is not made, so code that uses it must allow for that.
    if (IsDeveloperBuild()) {
        testButton = MakeButton(*this, "testButton", {0, 1040, 0}, {260, 110}, "test", 40, 40,
                                [this] { DisplayTestMenu(); });
    }
    // The icon and the switch share this parent, so one SetActive call on it shows or hides both.
    talismanUI = CreateChild<platform::SceneObject>("talismanUI");
    talismanIcon = MakeSprite(*talismanUI, "talismanIcon", {-200, 900, 0}, {90, 90},
                              {1.0f, 0.85f, 0.40f, 1}, 40);
    auto* talismanSwitch = MakeButton(*talismanUI, "talismanButton", {80, 900, 0}, {420, 100}, "",
                                      36, 40, [this] { ToggleTalisman(); });
    talismanButtonText = talismanSwitch->label();
}

void CharacterSelectionController::BuildPanel() {
    // Parent of everything that slides with the panel: CoToggleUI moves this one object's y. The
    // panel's back button hangs outside it, on its own anchor, because it enters and leaves at a
    // different moment.
    UI = CreateChild<platform::SceneObject>("UI");
    MakePanel(*UI, "panel", {0, -560, 0}, {1300, 1120}, kPanelOrder);
    characterNameText = MakeText(*UI, "characterNameText", {0, -110, 0}, 86, kPanelOrder + 2);
    characterNameText->bold = true;
    characterDescText = MakeText(*UI, "characterDescText", {0, -250, 0}, 46, kPanelOrder + 2);
    characterDescText->wrapWidth = 1100;
    AchievementsUI = UI->CreateChild<platform::SceneObject>("AchievementsUI");
    achievementsUI = AchievementsUI;
    // The block is placed low on the panel; its rows hang from the top of its scroll area.
    achievementsText = MakeText(*AchievementsUI, "achievementsText", {0, 930, 0}, 44,
                                kPanelOrder + 2, {}, kDimTextColor);
    achievementsScrollUI = AchievementsUI->CreateChild<platform::SceneObject>("scroll");
    achievementsScrollUI->localPosition = {0, 860, 0};
    selectButton = MakeButton(*UI, "selectButton", {0, -960, 0}, {560, 140}, "", 56,
                              kPanelOrder + 2, [this] { DisplayCharacterDetail(); });
    selectButton->SetColors(kAccentButtonColor, kTextColor);
    selectButtonText = selectButton->label();
    // The back button's heights are those of a taller reference screen: its anchor brings them
    // into this view, under the scene's own back button.
    auto* backAnchor = CreateChild<platform::SceneObject>("characterBackButtonAnchor");
    // It stands where the scene's back button does, which hides while the panel is up: two
    // back buttons over each other would each do something else, and at x -550 the button
    // is cut by the left edge of a narrow view.
    backAnchor->localPosition = {70, -330, 0};
    characterBackButton = MakeButton(*backAnchor, "characterBackButton", {-550, 1400, 0},
                                     {200, 110}, MenuText("button.back"), 40, kPanelOrder + 2,
                                     [this] { CloseCharacterDetail(); });
}

void CharacterSelectionController::Start() {
    characterBackButton->SetActive(false);
    // The same height CoToggleUI slides the panel back to when it closes, so the first opening
    // starts from the same place as later ones.
    UI->localPosition.y = hiddenPanelHeight;
    if (AudioManager* audio = AudioManager::Instance()) {
        using Music = AudioManager::MusicEvent;
        audio->PlayMusicEvent(Music::TorchLoop, true);
        audio->PlayMusicEvent(Music::TavernAmbience, true);
        audio->PlayMusicEvent(Music::BarAmbience, true);
        audio->StopMusicEvent(Music::MainScreenDay);
        audio->StopMusicEvent(Music::MainScreenNight);
        audio->StartRoutine(audio->CoToggleTheme(false), "CoToggleTheme");
    }
    canMove = true;
    // A value that matches no real character. UpdateCharacterDetails returns early when the index
    // is unchanged, so a field already holding 0 would leave the panel empty after the call for
    // character 0 below.
    characterIndex = 999;
    weeklyWendlButtonText->text = MenuText("button.weeklywendl");
    libraryButtonText->text = MenuText("button.library");
    achievementsText->text = MenuText("achievement");
    const GameDataManager* database = GameDataManager::Instance();
    if (database) {
        // Bounded by both lists, so a database that differs in size from the figures made in Awake
        // can't lead to an index past either end.
        for (std::size_t i = 0;
             i < database->characterDatabase.size() && i < characterSelectionItems.size(); ++i) {
            characterSelectionItems[i]->Setup(database->characterDatabase[i].characterName);
        }
    }
    UpdateCharacterDetails(0, false);
    const PersistentDataManager* progress = Progress();
    // Before the first game the player is left with the figures and the back button. Turning off
    // the scroll view stops swipes, and hiding the two step buttons also turns off the arrow keys,
    // because Update checks that they are active.
    if (progress && !progress->generalSaveData.hasStartedFirstGame) {
        previousButton->SetActive(false);
        nextButton->SetActive(false);
        AchievementsUI->SetActive(false);
        talismanUI->SetActive(false);
        bg->SetActive(false);
        scrollUI->enabled = false;
        weeklyButton->SetActive(false);
        highscoreButton->SetActive(false);
        historyButton->SetActive(false);
        libraryButton->SetActive(false);
    }
    // The history button needs at least one stored highscore, so it is also hidden for a player
    // who has started a game but has no entry in the list yet.
    if (!progress || progress->highscores.highscoreList.empty()) {
        historyButton->SetActive(false);
    }
}

void CharacterSelectionController::UpdateCharacterDetails(int charIndex, bool canUpdatePosition) {
    // Scrolling calls this again and again for the same character; stopping here avoids destroying
    // and rebuilding the achievement rows each time.
    if (charIndex == characterIndex) {
        return;
    }
    const GameDataManager* database = GameDataManager::Instance();
    if (!database || charIndex < 0 ||
        static_cast<std::size_t>(charIndex) >= database->characterDatabase.size()) {
        return;
    }
    platform::Log::Message("Update Character Info: {}", charIndex);
    // Has to be stored before CoMove starts, since that routine works out its target slot from
    // characterIndex.
    characterIndex = charIndex;
    if (canUpdatePosition) {
        StartRoutine(CoMove(), "CoMove");
    }
    const Character& character = database->characterDatabase[static_cast<std::size_t>(charIndex)];
    const std::string nameKey(platform::EnumName(character.characterName));
    characterDescText->text = MenuText(nameKey + ".desc");
    characterNameText->text = MenuText(nameKey);
    talismanUI->SetActive(false);
    // Inside the panel this puts the heading at y -380 (930 - 1310) and the first row at -450 (860
    // - 1310), below the description at -250.
    AchievementsUI->localPosition = {0, -1310, 0};
    achievementsText->SetActive(true);
    selectButtonText->text = MenuText("button.select");
    // The rows are rebuilt from nothing for the new character. Clearing the list after the loop
    // keeps it from holding pointers to destroyed rows.
    for (platform::SceneObject* row : characterAchievementItems) {
        platform::Destroy(row);
    }
    characterAchievementItems.clear();
    const PersistentDataManager* progress = Progress();
    float y = 0;
    for (const CharacterAchievement& entry : database->characterAchievementDatabase) {
        // Completion is the achievement's presence in the stored list; its flag stays false.
        bool completed = false;
        if (progress) {
            for (const CharacterAchievement& done : progress->unlocks.characterAchievements) {
                completed =
                    completed || done.characterAchievementType == entry.characterAchievementType;
            }
        }
        // A row of the list: a mark and the achievement's text.
        auto* row = achievementsScrollUI->CreateChild<platform::SceneObject>("achievementRow");
        row->localPosition = {0, y, 0};
        // Done: the completed quest's icon and the text struck through; open: a dim mark.
        platform::Sprite* mark =
            MakeSprite(*row, "mark", {-560, 0, 0}, completed ? Vector2{46, 46} : Vector2{34, 34},
                       completed ? Color::White() : Color{0.35f, 0.28f, 0.22f, 1}, kPanelOrder + 2);
        if (completed) {
            mark->texture = AtlasManager::Sprite("questIconComplete", "GameUIAtlas");
        } else {
            mark->localRotation = 45;
        }
        // The texts name bosses and gold by their icons, and a long one breaks into lines
        // within the panel rather than running off it.
        auto* text = row->CreateChild<platform::RichText>("text");
        // The pivot is the text's top left corner, so starting 22 units above the row's y centres
        // the first line on the mark. Further lines run down from there.
        text->localPosition = {-520, kAchievementLineHeight / 2, 0};
        text->fontSize = 34;
        text->sortingOrder = kPanelOrder + 2;
        text->pivot = {0, 1};
        text->alignment = platform::RichText::Alignment::Left;
        text->wrapWidth = kAchievementTextWidth;
        text->text = TextUtility::GetTextWithIcons(
            MenuText("achievement." +
                     std::string(platform::EnumName(entry.characterAchievementType))),
            false);
        if (completed) {
            text->text = "<s>" + text->text + "</s>";
        }
        text->SetColor(completed ? kTextColor : kDimTextColor);
        characterAchievementItems.push_back(row);
        // Moves the next row down by the number of lines this one takes, counting at least one:
        // rows of one, two and one lines stand at 0, -44 and -132. The count depends on the font
        // size, wrap width and final text, so it is read after they are set.
        y -= kAchievementLineHeight * static_cast<float>(std::max(1, text->lineCount()));
    }
}

// Slides the panel in or out together with its select and back buttons. The waits put the steps in
// order and add up to 3 seconds for opening and 2.4 for closing; canToogleUI is set back to true
// only after the last of them.
platform::Routine CharacterSelectionController::CoToggleUI(bool isVisible) {
    using platform::Ease;
    using platform::Tween;
    const bool tall = UIUtility::IsTallScreen();
    platform::Button* back = characterBackButton;
    if (isVisible) {
        // Starts at nothing so that it can pop up once the panel is nearly in place. Update reads
        // this scale too, to tell whether the button is showing yet.
        selectButton->localScale = Vector3::One() * 0;
        AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
        Tween::LocalMoveY(UI, tall ? -265.0f : -100.0f, 1).SetEase(Ease::InOutSine);
        co_await platform::WaitForSeconds{0.8f};
        AudioManager::Play(AudioManager::SoundEvent::InventoryItemPickup);
        Tween::Scale(selectButton, 1.0f, 0.5f).SetEase(Ease::OutBack);
        co_await platform::WaitForSeconds{0.2f};
        backButton->SetActive(false);
        back->SetActive(true);
        // Placed above its resting height first, then dropped into view: from 1560 to 1371 on a
        // tall screen, from 1400 to 1200 otherwise.
        back->localPosition = {-550, tall ? 1560.0f : 1400.0f, 0};
        Tween::LocalMove(back, Vector3{-550, tall ? 1371.0f : 1200.0f, 0}, 0.2f)
            .SetEase(Ease::InOutSine);
        back->interactable = true;
        co_await platform::WaitForSeconds{2};
    } else {
        // Closing can begin while the button is still dropping in. Ending that tween first keeps
        // two of them from pulling its position in different directions.
        Tween::Kill(back);
        back->interactable = false;
        Tween::LocalMove(back, Vector3{-550, tall ? 1560.0f : 1400.0f, 0}, 0.2f)
            .SetEase(Ease::InOutSine);
        // As long as the tween above, so the button is hidden once it has left, and the scene's
        // back button, which stands in the same place, returns after that.
        co_await platform::WaitForSeconds{0.2f};
        back->SetActive(false);
        backButton->SetActive(true);
        AudioManager::Play(AudioManager::SoundEvent::MenuClose);
        Tween::Scale(selectButton, 0.0f, 0.2f).SetEase(Ease::InBack);
        co_await platform::WaitForSeconds{0.2f};
        Tween::LocalMoveY(UI, hiddenPanelHeight, 1).SetEase(Ease::InOutSine);
        co_await platform::WaitForSeconds{2};
    }
    canToogleUI = true;
}

void CharacterSelectionController::DisplayCharacterDetail() {
    auto* menu = CreateChild<CharacterSelectionMenuController>();
    // MenuIsOpen looks at this reference, which keeps the keys in Update from acting while the
    // menu is open.
    characterSelectionMenu = menu;
    menu->characterSelectionController = this;
    menu->Setup(characterIndex);
}

void CharacterSelectionController::CloseCharacterDetail() {
    // Goes through the same call as a tap on the figure instead of moving the panel directly, so
    // the carousel takes part in closing.
    scrollController->CharSelected(currentSelectedCharacterIndex);
}

// Plays the departure and then loads the game scene: the panel closes, the bar returns to its
// normal size and the strip scrolls on from the chosen character. The character comes from the
// deck passed in, not from characterIndex.
platform::Routine CharacterSelectionController::CoPlay(GameBoardState::GameMode,
                                                       PlayerDeck playerDeck) {
    const GameDataManager* database = GameDataManager::Instance();
    int index = 0;
    if (database) {
        const auto& characters = database->characterDatabase;
        const auto found = std::find_if(characters.begin(), characters.end(), [&](auto& c) {
            return c.characterName == playerDeck.character.characterName;
        });
        // A character that isn't in the database counts as index 0, as does a missing database.
        index = found == characters.end() ? 0 : static_cast<int>(found - characters.begin());
    }
    platform::Log::Message("{}", index);
    platform::Analytics::DesignEvent(
        "CharacterSelection:" +
        std::string(platform::EnumName(playerDeck.character.characterName)));
    AudioManager::Play(AudioManager::SoundEvent::AdventureStart);
    scrollController->GameStarted();
    // Started but not awaited: closing the panel takes 2.4 seconds and runs alongside the bar and
    // the scroll below.
    StartRoutine(CoToggleUI(false), "CoToggleUI");
    platform::SceneObject* bar = scrollController->barScaler;
    platform::Tween::Scale(bar, 1.0f, 0.6f).SetEase(platform::Ease::InOutQuad);
    platform::Tween::LocalMoveY(bar, 0, 0.6f).SetEase(platform::Ease::InOutQuad);
    // Slightly longer than the 0.6 second tweens, so the bar is back at scale 1 and y 0 before the
    // strip starts to travel. The scene is loaded after that scroll has finished.
    co_await platform::WaitForSeconds{0.8f};
    co_await scrollController->CoGameStartScroll(index);
    LoadScene("GameScene");
}

void CharacterSelectionController::Back() {
    LoadScene("MainScene");
}

// Callers run this before LoadScene, while the strip still exists and its position can be read.
void CharacterSelectionController::StoreScrollPosition() {
    auto& store = platform::PreferenceStore::Get();
    store.SetBool("canIntroScroll", false);
    store.SetFloat("lastMainScrollPos", scrollController->content->localPosition.x);
}

void CharacterSelectionController::Library() {
    StoreScrollPosition();
    LoadScene("LibraryScene");
}

void CharacterSelectionController::WeeklyWendl() {
    PersistentDataManager* progress = Progress();
    if (!progress) {
        return;
    }
    // Set before the search because the loop compares the saves with it. If a weekly save exists,
    // the prompt opens and the method ends there, with no scene loaded and no scroll position
    // stored.
    progress->currentGameMode = GameMode::weekly;
    for (const ActiveSaveGame& save : progress->generalSaveData.activeSaveGames) {
        if (save.activeSaveGameMode == progress->currentGameMode) {
            auto* prompt = CreateChild<SaveGameMenuController>();
            saveGameMenu = prompt;
            prompt->Setup();
            return;
        }
    }
    StoreScrollPosition();
    platform::Log::Message("{}", scrollController->content->localPosition.x);
    LoadScene("WeeklyWendlScene");
}

void CharacterSelectionController::DisplayHighscoreMenu() {
    // A second tap while the menu is up does nothing, so there are no two of them over each other.
    if (highscoreMenu) {
        return;
    }
    // Created beside this controller, not under it, so the menu doesn't take on the scale set in
    // Awake. The history menu is made the same way.
    auto* popup = parent()->CreateChild<HighscoreMenuController>();
    highscoreMenu = platform::ObjectRef<HighscoreMenuController>(popup);
    popup->Display();
}

void CharacterSelectionController::DisplayHistoryMenu() {
    if (historyMenu) {
        return;
    }
    // A fresh menu every time: closing destroys it.
    historyMenu = parent()->CreateChild<GameHistoryMenuController>();
    historyMenu->Setup();
}

void CharacterSelectionController::DisplayTestMenu() {
    if (IsDeveloperBuild()) {
        LoadScene("CharacterTestScene");
    }
}

void CharacterSelectionController::ToggleTalisman() {
    PersistentDataManager* progress = Progress();
    if (!progress) {
        return;
    }
    Unlocks& unlocks = progress->unlocks;
    // The label names what the next tap will do, not the present state: while the talisman is
    // equipped it reads as unequip. Equipping also opens the warning; unequipping just dims the
    // icon.
    if (unlocks.talismanIsActive) {
        talismanButtonText->text = MenuText("character.selection.talisman.button.equip");
        talismanIcon->SetAlpha(0.5f);
        unlocks.talismanIsActive = false;
    } else {
        talismanIcon->SetColor(Color::White());
        talismanButtonText->text = MenuText("character.selection.talisman.button.unequip");
        unlocks.talismanIsActive = true;
        ShowTalismanWarning();
    }
    // Comes after the flag has changed in either branch, so the new state is the one saved.
    progress->Save(false, false);
}

void CharacterSelectionController::ShowTalismanWarning() {
    // A warning that was closed is replaced by a new one, while one still open is left alone.
    if (!talismanWarningMenu || !talismanWarningMenu->isOpen) {
        auto* warning = CreateChild<TalismanWarningMenuController>();
        talismanWarningMenu = warning;
        warning->Setup();
    }
}

void CharacterSelectionController::Next() {
    const GameDataManager* database = GameDataManager::Instance();
    const int characters = database ? static_cast<int>(database->characterDatabase.size()) : 0;
    // Stops at the last character: with six of them, index 5 goes no further. canMove also drops
    // taps made during the half-second glide, so steps don't pile up.
    if (characterIndex + 1 != characters && canMove) {
        UpdateCharacterDetails(characterIndex + 1, true);
    }
}

void CharacterSelectionController::Previous() {
    // The same guard at the other end: index 0 is the first character and the strip doesn't wrap
    // round.
    if (characterIndex != 0 && canMove) {
        UpdateCharacterDetails(characterIndex - 1, true);
    }
}

void CharacterSelectionController::UpdateTouch(bool isTouching) {
    // Stored before the call below, because UpdateScrollPosition won't pull the strip to a slot
    // while a touch is on.
    isTouchingScroll = isTouching;
    // A strip let go at rest may report no further change of value, so the pull to its slot has to
    // be started here. A faster one keeps moving and is handled through onValueChanged as it slows
    // down.
    if (!isTouching && std::abs(scrollUI->velocity.x) <= kSnapSpeed) {
        UpdateScrollPosition();
    }
}

void CharacterSelectionController::UpdateScrollPosition() {
    platform::SceneObject* content = scrollController->content;
    // While CoMove glides the strip, its position must not change the choice. Positions right of
    // the start are skipped because the lookup drops the sign: 700 would be read as character 1.
    if (!canMove || content->localPosition.x > 0) {
        return;
    }
    const int found = CharacterAtScrollPosition(content->localPosition.x, xPositions);
    if (found >= 0) {
        UpdateCharacterDetails(found, false);
    }
    // Worked out after the update above, so it is the slot of the character just found; if none
    // was found, the earlier choice stands.
    const Vector3 slot{
        -static_cast<float>(characterIconOffset) * static_cast<float>(characterIndex), 0, 0};
    // The strip is pulled in when it is slow, untouched and not yet in its slot. The last test
    // ends the cycle: without it a strip already in place would start another glide with each
    // report.
    if (std::abs(scrollUI->velocity.x) <= kSnapSpeed && !isTouchingScroll &&
        content->localPosition != slot) {
        StartRoutine(CoMove(), "CoMove");
    }
}

// Glides the strip to the slot of characterIndex. The scroll view is switched off and its
// remaining speed removed first, since both it and the tween move the same content.
platform::Routine CharacterSelectionController::CoMove() {
    canMove = false;
    scrollUI->enabled = false;
    scrollUI->StopMovement();
    const Vector3 slot{
        -static_cast<float>(characterIconOffset) * static_cast<float>(characterIndex), 0, 0};
    platform::Tween::LocalMove(scrollController->content, slot, 0.5f)
        .SetEase(platform::Ease::OutBack);
    // Matches the tween's length, so stepping and swiping come back when the strip has arrived.
    co_await platform::WaitForSeconds{0.5f};
    canMove = true;
    scrollUI->enabled = true;
}

bool CharacterSelectionController::MenuIsOpen() const {
    // The highscore and history menus count as open for as long as their reference is set; the
    // others also carry a flag of their own. The save prompt opened by the carousel is included,
    // so keys stay quiet under that one too.
    return (characterSelectionMenu && characterSelectionMenu->isOpen) ||
           (cursedModeMenu && cursedModeMenu->isOpen) || (saveGameMenu && !saveGameMenu->isDone) ||
           (scrollController->saveGameMenu && !scrollController->saveGameMenu->isDone) ||
           static_cast<bool>(highscoreMenu) || static_cast<bool>(historyMenu) ||
           (talismanWarningMenu && talismanWarningMenu->isOpen);
}

void CharacterSelectionController::Update() {
    const platform::Input& input = platform::Input::Get();
    // Keys don't pass through the widgets, so a menu drawn on top wouldn't hold them back; this
    // test does.
    if (scrollController->gameStarted || MenuIsOpen()) {
        return;
    }
    // Keys: the arrows step along the strip, Return zooms in on the character shown and then
    // opens its run setup.
    if (input.GetKeyDown(platform::Input::Key::Left) && previousButton->activeInHierarchy()) {
        Previous();
    }
    if (input.GetKeyDown(platform::Input::Key::Right) && nextButton->activeInHierarchy()) {
        Next();
    }
    if (input.GetKeyDown(platform::Input::Key::Return)) {
        if (scrollController->isSelected) {
            // The select button grows from scale 0 about 0.8 seconds after the panel starts to
            // open. Requiring more than half size keeps a quick second Return from opening the run
            // setup before the button can be seen.
            if (selectButton->activeInHierarchy() && selectButton->localScale.x > 0.5f) {
                DisplayCharacterDetail();
            }
        } else {
            scrollController->CharSelected(characterIndex);
        }
    }
}
