#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Math.h"

class Card;

// The game's text tags ("#HealthIcon", "#Consume", "[3]", "{word}", "#ColorGold") turned into
// the rich-text markup of the text layer: number and keyword fonts, keyword links, inline icons
// of the sheet "cardTextIcons", translated keyword words and hex colours.
class TextUtility {
public:
    // The keyword tags; a tag's position is the id of its link and picks its tooltip text
    // ("keyword." + tag + ".desc").
    static constexpr std::array<std::string_view, 38> keywords{"#Consume",
                                                               "#Discard",
                                                               "#Hit",
                                                               "#Start",
                                                               "#End",
                                                               "#Drawn",
                                                               "#Aura",
                                                               "#Rest",
                                                               "#Destroy",
                                                               "#Block",
                                                               "#Etheral",
                                                               "#Immune",
                                                               "#Last",
                                                               "#First",
                                                               "#Unlock",
                                                               "#Strike",
                                                               "#BurnIcon",
                                                               "#ShockIcon",
                                                               "#FreezeIcon",
                                                               "#CurseIcon",
                                                               "#BleedIcon",
                                                               "#MonsterIcon",
                                                               "#ObstacleIcon",
                                                               "#MonsterOrObstacleIcon",
                                                               "#BossIcon",
                                                               "#PhysicalDamageIcon",
                                                               "#FireDamageIcon",
                                                               "#IceDamageIcon",
                                                               "#LightningDamageIcon",
                                                               "#EnergyIcon",
                                                               "#HealthIcon",
                                                               "#TreasureIcon",
                                                               "#SpellIcon",
                                                               "#ItemIcon",
                                                               "#CardIcon",
                                                               "#AllyIcon",
                                                               "#GoldIcon",
                                                               "#AllDamageIcon"};

    static constexpr std::string_view numberFont = "FakirProItalic SDF";
    static constexpr std::string_view keywordFont = "Canela-LightItalic SDF";
    static constexpr std::string_view iconSheet = "cardTextIcons";

    // The expanded text; empty (with the warning "Text is empty") for an empty text. Card
    // ability texts (isCardText) show "[n]" in the large number font; other texts drop the
    // brackets. card and isTooltip do not change the result.
    static std::string GetTextWithIcons(std::string_view descText, bool isCardText,
                                        const Card* card = nullptr, bool isTooltip = false);

    // The hex text of a colour tag ("#ColorGold" gives "#e8c780"); empty for any other text.
    static std::string GetColorByTag(std::string_view colorTag);
    // "#rrggbb" or "#rrggbbaa" (a leading "0x" is allowed) as a colour; alpha 255 without the
    // last pair. Too few digits give opaque black, with a warning.
    static platform::Color HexToColor(std::string_view hex);
    // The text with the first occurrence of search replaced.
    static std::string ReplaceFirst(std::string_view text, std::string_view search,
                                    std::string_view replace);
    // Every occurrence replaced, left to right, never inside a replacement.
    static std::string ReplaceAll(std::string_view text, std::string_view search,
                                  std::string_view replace);
    // The id of a keyword tag; -1 for any other text.
    static int KeywordId(std::string_view tag);

    // Gives the text layer the game's faces (the number and keyword fonts, stood in for by
    // DejaVu Serif) and the icon sheet of the generated art. Safe to call more than once.
    static void InstallTextLayer();
};
