/*
 * Builds the library scene in code and runs its card and equipment contents through one scroll
 * view. The constructor lays out the frame, then Start() fills the contents: the cards as headers
 * only, the equipment in full. A tapped header starts CoDisplayCards(), which replaces the open
 * group's rows, while isBuildingGroup and currentActiveCardGroup turn away taps that must not
 * start another build. RelayoutCards() has to follow a change to the card rows, since it both
 * stacks them and sets how far the list scrolls. Group numbers follow the order of
 * libraryCardHeaders from 1, so 0 means that no group is open.
 */
#include "shell/LibraryController.h"

#include <algorithm>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "equipment/EquipmentLibraryMenuController.h"
#include "equipment/EquipmentLibraryMenuItemController.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/ScrollView.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/CardLibraryHolderController.h"
#include "shell/CardLibraryMenuController.h"
#include "shell/CardListExclusions.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/DeveloperBuild.h"
#include "shell/LibraryCardHeaderItem.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/CardImageManager.h"
#include "view/CardUI.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using Name = CardEnumerations::CardName;

// The library is laid out in the layouts' own units and scaled to the view.
constexpr float kScale = UIUtility::viewHeight / UIUtility::referenceHeight;
constexpr float kListWidth = 1200;
constexpr float kListHeight = 1640;
// With the height of 1640 the list reaches from y 780 down to -860, which leaves room for the tabs
// at 950 and the back button at -985.
constexpr float kListCentre = -40;
// A row of three cards: the cards are shown at this size of the board's.
constexpr float kCardScale = 0.85f / kScale;
constexpr float kCardRowHeight = 430;
constexpr float kCardPitch = 340;
constexpr int kCardLayer = 100;
constexpr int kListOrder = 60;

// The label belongs to the group before closingCard, not to the group that the card itself begins.
struct GroupEnd {
    Name closingCard;
    const char* labelKey;
};

// The cards that begin each group after the first, with the label of the group they close.
// The borders follow the order of our card database: the first group (the player, gold and
// the attack cards) ends at the first ally, the neutral utilities sit before the rogue's set,
// the necromancer's set follows the blood cultist's, and the bonfire cards come before the
// unique minions, the board's objects, the treasures and the monsters.
const std::vector<GroupEnd>& GroupEnds() {
    // A border is found by card name alone. If SteadyAim were not in the list, the allies would
    // run on to SharpDagger1 and stand with the utilities under "card.class.Utility". A name that
    // occurs twice in the list would cut a group twice.
    static const std::vector<GroupEnd> ends{
        {Name::Swordmaster, "card.class.Attack"},
        {Name::SteadyAim, "card.class.Ally"},
        {Name::SharpDagger1, "card.class.Utility"},
        {Name::FlameBolt1, "Rogue"},
        {Name::IceLance1, "FlameMage"},
        {Name::ChargedGauntlet1, "FrostWarden"},
        {Name::BloodLetting1, "Mechanica"},
        {Name::Weaken1, "BloodCultist"},
        {Name::BonfireSoup, "Necromancer"},
        {Name::BlueCrystal, "bonfiremenu.headline"},
        {Name::SpikeTrap, "card.class.Unique"},
        {Name::KeyFragment, "card.class.Obstacle"},
        {Name::DamageDealer1, "card.class.Treasure"},
        {Name::SleepySlime, "card.class.Monster"},
    };
    return ends;
}

// For these records CoDisplayCards() waits until CoSetup() has finished before it touches the
// view; the setup of other cards is started and left to run by itself.
bool WaitsForSetup(const CardData& record) {
    return record.cardGroup == CardEnumerations::CardGroup::Bonfire ||
           record.cardGroup == CardEnumerations::CardGroup::TreasureChest ||
           record.cardName == Name::Exit;
}

}  // namespace

const std::vector<CardEnumerations::CardName>& LibraryController::ExcludedCards() {
    static const std::vector<Name> excluded{Name::Key,
                                            Name::BonfireCursedBread,
                                            Name::BonfireCursedWater,
                                            Name::BonfireFlame,
                                            Name::BonfireMushroom,
                                            Name::BonfireMonsterMeat,
                                            Name::BonfireMonsterBlood,
                                            Name::BonfireSparkingWater,
                                            Name::BonfireTee,
                                            Name::Frog,
                                            Name::Hex,
                                            Name::HiddenGoblinStash,
                                            Name::LockedFountain,
                                            Name::SmallVase,
                                            Name::TimeWarp,
                                            Name::TavernGhost,
                                            Name::CursedApple,
                                            Name::RustyDagger,
                                            Name::HeavyGoldCoin};
    return excluded;
}

// Walks the list once and collects cards in current until a border or the end of the list. For the
// cards A, B, Swordmaster, C, the group "card.class.Attack" gets A and B, then Swordmaster and C
// end up together as "card.type.Boss" because C is the last. An empty list gives no groups.
std::vector<LibraryController::CardGroup> LibraryController::BuildCardGroups(
    const std::vector<CardData>& cardDatabase) {
    // The exclusions are applied before the borders are looked for, so a closing card must not be
    // put into ExcludedCards(): its border would be lost and two groups would merge.
    const std::vector<CardData> list = card_lists::Without(cardDatabase, ExcludedCards());
    std::vector<CardGroup> groups;
    CardGroup current;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CardData& card = list[i];
        const auto& ends = GroupEnds();
        const auto end = std::find_if(ends.begin(), ends.end(), [&](const GroupEnd& e) {
            return e.closingCard == card.cardName;
        });
        // The border test comes before the test for the last card, so a closing card begins a new
        // group even at the very end of the list. A closing card in first place would push a group
        // without cards.
        if (end != ends.end()) {
            current.labelKey = end->labelKey;
            groups.push_back(std::move(current));
            // The moved-from group is given a fresh value before it is used again.
            current = {};
            current.cards.push_back(card);
        } else if (i + 1 == list.size()) {
            current.cards.push_back(card);
            current.labelKey = "card.type.Boss";
            groups.push_back(std::move(current));
            current = {};
        } else {
            current.cards.push_back(card);
        }
    }
    // A list that ends on a closing card leaves that card's group open without a header.
    if (!current.cards.empty()) {
        platform::Log::Warning("the card library's last group has no closing card");
    }
    return groups;
}

LibraryController::LibraryController() : platform::SceneObject("LibraryController") {
    auto* frame = CreateChild<platform::SceneObject>("frame");
    // Everything under the frame is placed in layout units. Children that need view units have to
    // undo this scale, as contentEquipment does.
    frame->localScale = {kScale, kScale, 1};
    menu_widgets::MakeSprite(*frame, "background", {}, {4000, 4000}, {0.10f, 0.07f, 0.06f, 1}, 0);
    menu_widgets::MakePanel(*frame, "listPanel", {0, kListCentre, 0},
                            {kListWidth + 50, kListHeight + 50}, 1);
    // The tabs and the back button sort at 80, above the list at 60, the equipment rows at 62 and
    // the card headers at 64.
    cardTabButton = menu_widgets::MakeButton(*frame, "cardTab", {-310, 950, 0}, {580, 130}, {}, 56,
                                             kListOrder + 20, [this] { CardLibrary(); });
    cardLibraryText = cardTabButton->label();
    equipmentTabButton =
        menu_widgets::MakeButton(*frame, "equipmentTab", {310, 950, 0}, {580, 130}, {}, 56,
                                 kListOrder + 20, [this] { EquipmentLibrary(); });
    equipmentLibraryText = equipmentTabButton->label();
    backButton = menu_widgets::MakeButton(*frame, "backButton", {0, -985, 0}, {480, 120}, {}, 56,
                                          kListOrder + 20, [this] { Back(); });
    backButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    if (IsDeveloperBuild()) {
        // The popup library has no way in for players; developers open it here to see it.
        developerCardLibraryButton = menu_widgets::MakeButton(
            *frame, "developerCardLibraryButton", {470, -985, 0}, {260, 120}, "cards", 44,
            kListOrder + 20, [this] { CardLibraryMenuController::Open(*this); });
    }
    scrollUI = frame->CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->localPosition = {0, kListCentre, 0};
    scrollUI->hitSize = {kListWidth, kListHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->scrollSensitivity = headerPitch;
    scrollUI->sortingOrder = kListOrder;
    // The contents hang from the top edge of the list: their local y is the scroll position.
    auto* top = scrollUI->CreateChild<platform::SceneObject>("top");
    // Half the list height above the centre, 820, is the top edge. At scroll position 0 the first
    // row therefore begins exactly there, and further rows go down into negative y.
    top->localPosition = {0, kListHeight / 2, 0};
    contentCards = top->CreateChild<platform::SceneObject>("contentCards");
    contentEquipment = top->CreateChild<platform::SceneObject>("contentEquipment");
    // The inverse scale cancels the frame's, so equipment entries keep their own size and
    // equipmentHeight is counted in view units. RelayoutEquipment() converts it back for the
    // scroll view.
    contentEquipment->localScale = {1 / kScale, 1 / kScale, 1};
    scrollUI->content = contentCards;
    lurchAnchor = frame->CreateChild<platform::SceneObject>("lurchAnchor");
    // Beside the back button, below the list.
    lurchAnchor->localPosition = {-470, -1090, 0};
}

void LibraryController::Start() {
    UIController::FitCamera();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::TitleTheme);
        audio->PlayMusicEvent(AudioManager::MusicEvent::TraderMusic);
    }
    cardLibraryText->text = LocManager::GetText("button.cardlibrary");
    equipmentLibraryText->text = LocManager::GetText("button.equipmentlibrary");
    backButton->label()->text = LocManager::GetText("button.back");
    currentActiveCardGroup = 0;
    // The templates must be in the "Game" pool before DisplayEquipment() spawns from it.
    EquipmentLibraryMenuController::RegisterTemplates(platform::ObjectPool::Get("Game"));
    StartRoutine(CoSetupCardLibrary(), "CoSetupCardLibrary");
    DisplayEquipment();
    // Hidden once it is filled, since the card tab is the one shown first. EquipmentLibrary()
    // later needs only to switch it on and set the scroll limits.
    contentEquipment->SetActive(false);
    if (CharacterAnimationManager* figures = CharacterAnimationManager::Instance()) {
        // The figure comes from the animation manager and is only hung under this scene's anchor,
        // so its position, scale, order and speed are all set again here. Without a manager or a
        // figure the library works without the merchant.
        if (platform::SkeletonAnimation* merchant = figures->GetMerchantAnimation()) {
            merchant->SetParent(lurchAnchor);
            merchant->localPosition = {};
            merchant->localScale = {0.6f, 0.6f, 0.6f};
            // Below the list's order of 60, so the figure stays behind the list where the two
            // overlap.
            merchant->sortingOrder = 48;
            merchant->state().timeScale = 1;
            int track = 0;
            for (const char* animation :
                 {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "handsIdle"}) {
                // Each animation gets its own track, 0 to 4, so that all of them loop at the same
                // time; on a shared track each one would replace the one before.
                merchant->state().SetAnimation(track++, animation, true);
            }
        }
    }
}

void LibraryController::Update() {
    UIController::FitCamera();
}

void LibraryController::CardLibrary() {
    contentEquipment->SetActive(false);
    contentCards->SetActive(true);
    // The content has to be switched before the relayout, because RelayoutCards() leaves the
    // scroll limits alone unless its own content is the one in the scroll view.
    scrollUI->content = contentCards;
    RelayoutCards();
}

void LibraryController::EquipmentLibrary() {
    contentCards->SetActive(false);
    contentEquipment->SetActive(true);
    scrollUI->content = contentEquipment;
    RelayoutEquipment();
}

// Reverses the change of music made in Start(). A second tap during the load repeats the music
// calls, but LoadManager drops the second request.
void LibraryController::Back() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::TraderMusic);
        audio->PlayMusicEvent(AudioManager::MusicEvent::TitleTheme);
    }
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("CharacterSelectionScene", 350);
    }
}

// Turns only the cards built so far. Nothing is recorded as discovered here, and a group opened
// again asks IsDiscovered() afresh for its new cards.
void LibraryController::ShowCards() {
    for (Card* card : cards) {
        if (card && card->cardUI) {
            card->cardUI->ToggleCardSide(true);
        }
    }
}

void LibraryController::SetScrollLimits(float contentHeight) {
    scrollUI->minY = 0;
    // The scroll range is the part of the content that does not fit: fifteen headers are 2850
    // high, which leaves 2850 - 1640 = 1210. Content shorter than the list gives 0 and does not
    // scroll, where a negative maximum would lie below minY.
    scrollUI->maxY = std::max(0.0f, contentHeight - kListHeight);
}

// Stacks the children in their order under contentCards, so that order is what the player sees.
// Rows are placed by their centres: two headers lie at -95 and -285, and a card row after them at
// -380 - 215 = -595.
void LibraryController::RelayoutCards() {
    float y = 0;
    for (const auto& child : contentCards->children()) {
        // Destroyed rows can still be among the children for a while; counting them would leave a
        // gap in the list.
        if (child->isBeingDestroyed()) {
            continue;
        }
        // Any child that is not a known header row is taken for a row of cards and given that
        // height. A new kind of row would need its own case here.
        const bool isHeader = std::find(libraryCardHeaders.begin(), libraryCardHeaders.end(),
                                        child.get()) != libraryCardHeaders.end();
        const float height = isHeader ? headerPitch : kCardRowHeight;
        child->localPosition = {0, -y - height / 2, child->localPosition.z};
        y += height;
    }
    if (scrollUI->content == contentCards) {
        SetScrollLimits(y);
    }
}

void LibraryController::RelayoutEquipment() {
    if (scrollUI->content == contentEquipment) {
        // Dividing by the scale turns view units into the layout units in which the scroll
        // position and kListHeight are measured.
        SetScrollLimits(equipmentHeight / kScale);
    }
}

void LibraryController::AddCardHeader(const std::string& headerText,
                                      const std::vector<CardData>& cardGroup, int groupIndex) {
    // The header sits inside a row of its own, and it is the row that goes into
    // libraryCardHeaders, since RelayoutCards() compares the direct children of contentCards with
    // that list.
    auto* row = contentCards->CreateChild<platform::SceneObject>("cardHeadlineContainer");
    row->localPosition.z = 6;
    auto* header = row->CreateChild<LibraryCardHeaderItem>();
    header->libraryController = this;
    header->Setup(groupIndex, headerText, cardGroup);
    header->SetOrder(kListOrder + 4);
    libraryCardHeaders.push_back(row);
    headerItems.push_back(header);
}

platform::Routine LibraryController::CoSetupCardLibrary() {
    const GameDataManager* database = GameDataManager::Instance();
    if (database) {
        // Numbers must start at 1 and follow the order in which headers are added:
        // CoDisplayCards() takes the header at index n for group n + 1, and 0 is kept for no open
        // group.
        int groupIndex = 1;
        for (const CardGroup& group : BuildCardGroups(database->cardDatabase)) {
            AddCardHeader(LocManager::GetText(group.labelKey), group.cards, groupIndex++);
        }
    }
    RelayoutCards();
    co_await platform::NextFrame{};
}

// The cards are taken by value because the routine pauses many times and must not depend on the
// caller's list staying alive or unchanged.
platform::Routine LibraryController::CoDisplayCards(int groupIndex,
                                                    std::vector<CardData> cardGroup) {
    // A tap on the header of the open group does nothing, so it does not close the group. Taps
    // during a build are dropped, not queued.
    if (currentActiveCardGroup == groupIndex || isBuildingGroup) {
        co_return;
    }
    // Set before the first pause, so that a second tap cannot start another build over the same
    // rows and lists.
    isBuildingGroup = true;
    scrollUI->StopMovement();
    // Scrolling is off while rows come and go, as the limits do not match the content again until
    // RelayoutCards() has run.
    scrollUI->enabled = false;
    currentActiveCardGroup = groupIndex;
    for (platform::SceneObject* row : cardContainers) {
        platform::Destroy(row);
    }
    // The pointers are dropped in the same step as their rows are destroyed, so that ShowCards()
    // cannot reach a card that is gone.
    cardContainers.clear();
    cards.clear();
    holder.clear();
    // The old rows get until the end of the frame to go away before the sprites they showed are
    // unloaded.
    co_await platform::WaitForEndOfFrame{};
    if (CardImageManager* images = CardImageManager::Instance()) {
        // Runs on the image manager and is not awaited; this routine goes on after one more frame
        // end.
        images->StartRoutine(images->CoUnloadAllSprites(0), "CoUnloadAllSprites");
    }
    co_await platform::WaitForEndOfFrame{};
    // The headers after the opened one go aside while its rows are made, then come back after
    // them.
    std::vector<platform::SceneObject*> later;
    for (std::size_t n = 0; n < libraryCardHeaders.size(); ++n) {
        // The index is from 0 and the group from 1: opening group 2 of 5 puts aside the indices 2,
        // 3 and 4, which are groups 3 to 5. The opened header and those before it stay in place.
        if (static_cast<int>(n) + 1 > groupIndex) {
            libraryCardHeaders[n]->SetParent(this);
            libraryCardHeaders[n]->SetActive(false);
            later.push_back(libraryCardHeaders[n]);
        }
    }
    // Setup can take several frames, in which the scene may close. The reference tells after a
    // pause whether this object still exists; a plain pointer could not.
    const platform::ObjectRef<LibraryController> self(this);
    platform::SceneObject* row = nullptr;
    int counter = 0;
    for (const CardData& record : cardGroup) {
        // The counter runs 0, 1, 2 and back to 0, where a new row begins. Seven cards give rows of
        // three, three and one, the last filled from the left.
        if (counter == 0) {
            row = contentCards->CreateChild<platform::SceneObject>("cardContainer");
            row->localPosition.z = 6;
            cardContainers.push_back(row);
        }
        auto* cell = row->CreateChild<CardLibraryHolderController>();
        // Puts the three cells of a row at x -340, 0 and 340.
        cell->localPosition = {(static_cast<float>(counter) - 1) * kCardPitch, 0, 6};
        cell->menuTooltipAnchor = this;
        cell->cardAnchor->localScale = {kCardScale, kCardScale, 1};
        cell->button->localScale = {kCardScale, kCardScale, 1};
        // The cell's button sorts at 120, over the card at 100.
        cell->button->SetOrder(kCardLayer + 20);
        Card* card = cell->cardAnchor->CreateChild<Card>();
        const platform::ObjectRef<Card> cardRef(card);
        if (WaitsForSetup(record)) {
            co_await card->CoSetup(record, false, false);
        } else {
            card->StartRoutine(card->CoSetup(record, false, false), "CoSetup");
        }
        // Checked before any member or card is used again, because either may have been destroyed
        // during the setup above.
        if (!self || !cardRef) {
            co_return;
        }
        card->localPosition = {};
        card->localScale = platform::Vector3::One();
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            // The card's own collider is switched off here, which leaves the tap to the cell's
            // button.
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            // The card is first turned face up and then down again if it is undiscovered, so both
            // cases start from the same side.
            if (!CardLibraryHolderController::IsDiscovered(*card)) {
                view->ToggleCardSide(false);
            }
            view->MoveToLayer(kCardLayer);
        }
        cell->card = card;
        holder.push_back(cell);
        cards.push_back(card);
        counter = (counter + 1) % 3;
    }
    // Added back in their old order, which keeps the group numbers in step with the positions on
    // screen.
    for (platform::SceneObject* header : later) {
        header->SetParent(contentCards);
        header->SetActive(true);
    }
    RelayoutCards();
    co_await platform::WaitForEndOfFrame{};
    if (!self) {
        co_return;
    }
    // Only the headers above the opened one count, as its rows come after it: group 3 scrolls to 2
    // * 190 = 380, which brings its header to the top edge. Near the end the limit takes over.
    // With fifteen headers and one card row, group 15 asks for 2660 but gets 3280 - 1640 = 1640.
    // That limit comes from RelayoutCards(), which must run first.
    const float target = static_cast<float>(groupIndex - 1) * headerPitch;
    platform::Tween::LocalMove(contentCards, {0, std::min(target, scrollUI->maxY), 0}, 0.3f)
        .SetEase(platform::Ease::InOutSine);
    scrollUI->enabled = true;
    isBuildingGroup = false;
}

void LibraryController::AddHeader(const Equipment& e, const std::optional<Character>& c) {
    auto* header = platform::ObjectPool::Get("Game").Spawn<EquipmentLibraryMenuItemController>(
        "EquipmentLibraryHeaderItem", contentEquipment);
    if (!header) {
        return;
    }
    header->SetupHeader(e, c);
    // Entries are placed by their centres below everything stacked so far: heights of 100 and 60
    // give y -50 and -130, and equipmentHeight becomes 160.
    header->localPosition = {0, -equipmentHeight - header->height() / 2, 0};
    equipmentHeight += header->height();
    header->MoveToLayer(kListOrder + 2);
    items.push_back(header);
}

// Makes the whole tab in one pass and relies on the database order, since a header appears
// wherever the type or owner differs from the item before. Run it once: equipmentHeight is not set
// back, so a second pass would be stacked below the first.
void LibraryController::DisplayEquipment() {
    const GameDataManager* data = GameDataManager::Instance();
    if (!data) {
        return;
    }
    std::vector<Equipment> list;
    for (const Equipment& row : data->equipmentDatabase) {
        if (row.equipmentItem != Equipment::EquipmentItem::Talisman) {
            list.push_back(row);
        }
    }
    using Type = Equipment::EquipmentType;
    // These starting values stand for an item before the first, of class equipment owned by the
    // first character. The first header is made for that owner, and the loop adds no second one if
    // the first item really is theirs.
    Type previousType = Type::ClassEquipment;
    std::optional<Character> previousOwner;
    if (!data->characterDatabase.empty()) {
        previousOwner = data->characterDatabase.front();
    }
    const auto sameOwner = [](const std::optional<Character>& a,
                              const std::optional<Character>& b) {
        // Two missing owners count as the same, a missing and a present one as different;
        // otherwise the character's name decides.
        return a.has_value() == b.has_value() && (!a || a->characterName == b->characterName);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Equipment& item = list[i];
        const std::optional<Character> owner =
            EquipmentLibraryMenuController::GetCharacterFromEquipment(item);
        if (i == 0) {
            AddHeader(item, previousOwner);
        }
        // The type is compared first, so an item that changes both type and owner gets a single
        // header from this test, the one without an owner. For class items of A, A and B, then one
        // of another type, the headers come before the first, third and fourth items.
        if (item.equipmentType != previousType) {
            AddHeader(item, std::nullopt);
        } else if (item.equipmentType == Type::ClassEquipment && owner &&
                   !sameOwner(owner, previousOwner)) {
            AddHeader(item, owner);
        }
        if (auto* entry =
                platform::ObjectPool::Get("Game").Spawn<EquipmentLibraryMenuItemController>(
                    "EquipmentLibraryItem", contentEquipment)) {
            entry->Setup(item, owner);
            entry->localPosition = {0, -equipmentHeight - entry->height() / 2, 0};
            equipmentHeight += entry->height();
            entry->MoveToLayer(kListOrder + 2);
            items.push_back(entry);
        }
        previousType = item.equipmentType;
        previousOwner = owner;
    }
}
