#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardAbility.h"

// Which picture and type icon a card's face shows, chosen from its name, type, class, group,
// ability amounts and stored picture name alone: a fixed, ordered rule in which the last match
// wins.
class CardFaceImage {
public:
    struct Input {
        std::string_view cardName;
        CardEnumerations::CardType cardType = CardEnumerations::CardType::Player;
        CardEnumerations::CardClass cardClass = CardEnumerations::CardClass::Monster;
        CardEnumerations::CardGroup cardGroup = CardEnumerations::CardGroup::Character;
        const std::vector<CardAbility>* abilities = nullptr;
        // The picture name kept in the card's data (neutral monsters, map and key fragments).
        std::string_view storedImage;
    };

    struct Choice {
        // A card-picture path ("Attack/daggerImage"), or a sprite of imageAtlas; empty: none.
        std::string image;
        std::string imageAtlas;
        // A sprite of "GameUIAtlas"; empty: the type icon stays hidden.
        std::string typeIcon;
        // The symbol shown on a hidden-symbol chest; empty: none.
        std::string hiddenSymbol;
        // The neutral picture name to write into the card's data, when it had none.
        std::optional<std::string> storeImage;
    };

    // The neutral monster pictures a nameless neutral monster draws from.
    static constexpr std::string_view neutralMonsterImages[] = {"monsterImage"};

    static Choice Choose(const Input& input);
    // The picture of a card whose chosen picture does not exist, or that no rule names: an
    // obstacle's or a weapon's stock picture, else the card's own picture in its class's folder
    // (none for the bonfire, the exit and the player); a path, possibly empty.
    static std::string Fallback(const Input& input);

    // Whether a picture is raised above a three- or four-line text (not for the listed names).
    static bool IsRaisedPicture(std::string_view spriteName);
};
