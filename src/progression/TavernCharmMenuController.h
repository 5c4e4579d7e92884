#pragma once

#include <optional>
#include <vector>

#include "data/TavernCharm.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class Card;
class Charm;

// A draft of tavern charms: one offer per slot, drawn by tier from the bounty stream, never a
// charm of a type the run holds or already offered here; it shows the held charms and the run
// deck, and the charm taken joins the run deck. Nothing in the game opens it yet, and the game
// has no charms to offer: the draw reads charmPool, empty unless a caller fills it.
class TavernCharmMenuController : public platform::SceneObject {
public:
    static constexpr int slotCount = 3;
    // The menu's own buttons; the opening turns off those tagged "button" below it.
    static constexpr const char* buttonTag = "charmMenuButton";

    TavernCharmMenuController();

    platform::Text* headlineText = nullptr;
    // Says that there is nothing to offer, when that is so.
    platform::Text* emptyText = nullptr;
    platform::Sprite* bg = nullptr;
    platform::Sprite* shadow = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::Button* closeButton = nullptr;
    std::vector<platform::SceneObject*> slots;
    // One over each slot's offer.
    std::vector<platform::Button*> offerButtons;
    std::vector<Card*> cards;
    std::vector<Charm*> charms;
    // The offers, in slot order; a slot without a charm to offer has none.
    std::vector<TavernCharm> draftedCharms;
    // The charms the draft draws from.
    std::vector<TavernCharm> charmPool;
    bool isDone = false;

    void Setup();
    // An offer button: takes offer index.
    void SelectCardWithIndex(int index);
    platform::Routine CoSelectCardWithIndex(int index);
    void Close();

    // The charms of the tier the draw settles on, stepping down from the drawn tier (tier 1
    // steps to 2) while the pool has none of it; none when no tier on the way has a charm.
    static std::optional<int> SettleTier(const std::vector<TavernCharm>& pool, int drawnTier);
    // The tier drawn from the bounty stream: 1 to 5, weighted 50, 20, 15, 10, 5.
    static int DrawTier();
    // One offer drawn from the pool without the held and already offered types; none when
    // nothing can be offered.
    static std::optional<TavernCharm> DrawOffer(const std::vector<TavernCharm>& pool,
                                                const std::vector<TavernCharm>& held,
                                                const std::vector<TavernCharm>& offered);

private:
    platform::Routine CoShowDeck();
    void ReturnCards();
    bool isClosing = false;
};
