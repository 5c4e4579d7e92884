/*
 * Turns the game's text tags into rich-text markup and gives the text layer what it needs to draw
 * it. GetTextWithIcons keeps its answers and leaves the work to TagText, which rewrites the text
 * in a fixed order: brackets, braces, keyword links, icons, words and last colours. Later steps
 * work on what the earlier ones left in the text, so the order matters. InstallTextLayer registers
 * the two fonts and the sprite resolver that this markup refers to, so it has to run before such
 * text is drawn.
 */
#include "view/TextUtility.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "data/AssetPaths.h"
#include "platform/App.h"
#include "platform/Font.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/RichText.h"
#include "platform/Texture.h"
#include "shell/LocManager.h"

namespace {

// spriteIndex is the cell of the icon sheet, counted from 0. TagText looks color up when it begins
// with "#Color" and uses it as it stands otherwise.
struct IconTag {
    std::string_view tag;
    int spriteIndex;
    // A colour tag or a hex text.
    std::string_view color;
};

// In the order they are replaced: "#WhiteHealthIcon" must come after "#HealthIcon" has been
// replaced, which its own name (not a substring of it) allows.
constexpr std::array<IconTag, 29> kIconTags{{
    {"#PhysicalDamageIcon", 2, "#ColorPhysicalDamage"},
    {"#FireDamageIcon", 3, "#ColorFireDamage"},
    {"#IceDamageIcon", 4, "#ColorIceDamage"},
    {"#LightningDamageIcon", 5, "#ColorLightningDamage"},
    {"#EnergyIcon", 23, "#FFFFFF"},
    {"#HealthIcon", 0, "#ColorHealth"},
    {"#WhiteHealthIcon", 0, "#ColorWhite"},
    {"#MonsterIcon", 6, "#FFFFFF"},
    {"#ObstacleIcon", 7, "#FFFFFF"},
    {"#MonsterOrObstacleIcon", 28, "#FFFFFF"},
    {"#BossIcon", 8, "#FFFFFF"},
    {"#TreasureIcon", 9, "#FFFFFF"},
    {"#SpellIcon", 10, "#FFFFFF"},
    {"#ItemIcon", 11, "#FFFFFF"},
    {"#CardIcon", 12, "#FFFFFF"},
    {"#BleedIcon", 20, "#ColorBleed"},
    {"#CurseIcon", 19, "#ColorCurse"},
    {"#BurnIcon", 17, "#ColorFireDamage"},
    {"#FreezeIcon", 18, "#ColorIceDamage"},
    {"#ShockIcon", 21, "#ColorLightningDamage"},
    {"#GoldIcon", 22, "#ColorGold"},
    {"#Top", 13, "#FFFFFF"},
    {"#Bottom", 16, "#FFFFFF"},
    {"#Left", 15, "#FFFFFF"},
    {"#Right", 14, "#FFFFFF"},
    {"#XPIcon", 29, "#ColorXP"},
    {"#EyeIcon", 30, "#FFFFFF"},
    {"#AllyIcon", 31, "#FFFFFF"},
    {"#AllDamageIcon", 32, "#FFFFFF"},
}};

struct WordTag {
    std::string_view tag;
    std::string_view key;
};

// Every tag here except "#Purged" is also in TextUtility::keywords, so that word is the only one
// shown without a link and a tooltip.
constexpr std::array<WordTag, 17> kWordTags{{
    {"#Consume", "keyword.consume"},
    {"#Strike", "keyword.strike"},
    {"#Destroy", "keyword.destroy"},
    {"#Drawn", "keyword.drawn"},
    {"#Discard", "keyword.discard"},
    {"#Purged", "keyword.purged"},
    {"#Start", "keyword.start"},
    {"#End", "keyword.end"},
    {"#Hit", "keyword.hit"},
    {"#Rest", "keyword.rest"},
    {"#Aura", "keyword.aura"},
    {"#Block", "keyword.block"},
    {"#Immune", "keyword.immune"},
    {"#Last", "keyword.last"},
    {"#First", "keyword.first"},
    {"#Unlock", "keyword.unlock"},
    {"#Etheral", "keyword.etheral"},
}};

struct ColorTag {
    std::string_view tag;
    std::string_view hex;
};

// The first eight are replaced in free text, in this order; the last two only colour icons.
constexpr std::array<ColorTag, 10> kColorTags{{
    {"#ColorHealth", "#c14045"},
    {"#ColorPhysicalDamage", "#969696"},
    {"#ColorFireDamage", "#F38129"},
    {"#ColorIceDamage", "#91a1e1"},
    {"#ColorLightningDamage", "#f5ca20"},
    {"#ColorGold", "#e8c780"},
    {"#ColorXP", "#79FFF7"},
    {"#ColorWhite", "#FFFFFF"},
    {"#ColorBleed", "#921b1b"},
    {"#ColorCurse", "#654885"},
}};
// A colour added among the first eight must raise this count, or "#ColorWhite" drops out of the
// free-text replacement.
constexpr std::size_t kColorTagsInFreeText = 8;

bool UsesLoweredNumbers(const std::string& language) {
    return language == "Russian" || language == "Japanese" || language == "ChineseSimplified";
}

}  // namespace

std::string TextUtility::ReplaceFirst(std::string_view text, std::string_view search,
                                      std::string_view replace) {
    // find would report an empty search at 0, so it is treated as not found and the text comes
    // back unchanged.
    const std::size_t at = search.empty() ? std::string_view::npos : text.find(search);
    if (at == std::string_view::npos) {
        return std::string(text);
    }
    std::string result(text.substr(0, at));
    result += replace;
    result += text.substr(at + search.size());
    return result;
}

std::string TextUtility::ReplaceAll(std::string_view text, std::string_view search,
                                    std::string_view replace) {
    // An empty search matches without moving from forward, so the loop below would not end.
    if (search.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(search); at != std::string_view::npos;
         at = text.find(search, from)) {
        // The search goes on behind the match in the source, not in the result: replacing "aa" by
        // "b" in "aaa" gives "ba".
        result += text.substr(from, at - from);
        result += replace;
        from = at + search.size();
    }
    result += text.substr(from);
    return result;
}

// The whole tag must match, '#' and case included: "#Hit" gives 2, "Hit" gives -1.
int TextUtility::KeywordId(std::string_view tag) {
    const auto found = std::find(keywords.begin(), keywords.end(), tag);
    return found == keywords.end() ? -1 : static_cast<int>(found - keywords.begin());
}

std::string TextUtility::GetColorByTag(std::string_view colorTag) {
    for (const ColorTag& entry : kColorTags) {
        if (entry.tag == colorTag) {
            return std::string(entry.hex);
        }
    }
    return {};
}

platform::Color TextUtility::HexToColor(std::string_view hex) {
    std::string digits = ReplaceAll(ReplaceAll(hex, "0x", ""), "#", "");
    if (digits.size() < 6) {
        platform::Log::Warning("\"{}\" is not a hex colour", hex);
        return platform::Color::Black();
    }
    auto pair = [&](std::size_t at) {
        // Two hex digits become a value from 0 to 1: in "#e8c780" the pairs are 232, 199 and 128,
        // giving about 0.91, 0.78 and 0.50.
        return static_cast<float>(std::strtol(digits.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // Only exactly eight digits carry an alpha; with any other length from six up, the digits
    // after the sixth are ignored.
    const float alpha = digits.size() == 8 ? pair(6) : 1.0f;
    return {pair(0), pair(2), pair(4), alpha};
}

namespace {

// The expansion of GetTextWithIcons itself.
std::string TagText(std::string_view descText, bool isCardText) {
    std::string text(descText);

    if (isCardText) {
        const bool lowered = UsesLoweredNumbers(platform::Localisation::Get().language());
        const std::string open = "<font=\"" + std::string(TextUtility::numberFont) +
                                 "\"><size=180%>" + (lowered ? "<voffset=-10em>" : "");
        // The tags close in the reverse order of opening: voffset first when it was opened, then
        // size, then font.
        const std::string close = std::string(lowered ? "</voffset>" : "") + "</size></font>";
        text = TextUtility::ReplaceAll(TextUtility::ReplaceAll(text, "[", open), "]", close);
    } else {
        text = TextUtility::ReplaceAll(TextUtility::ReplaceAll(text, "[", ""), "]", "");
    }

    const std::string italic = "<font=\"" + std::string(TextUtility::keywordFont) + "\">";
    text = TextUtility::ReplaceAll(TextUtility::ReplaceAll(text, "{", italic), "}", "</font>");

    for (std::size_t id = 0; id < TextUtility::keywords.size(); ++id) {
        const std::string_view tag = TextUtility::keywords[id];
        // The tag itself stays inside the link so that the icon and word steps below still find
        // it: "#HealthIcon" first becomes link 30 around the tag, then link 30 around cell 0 in
        // the colour #c14045.
        text = TextUtility::ReplaceAll(
            text, tag, "<link=\"" + std::to_string(id) + "\">" + std::string(tag) + "</link>");
    }

    for (const IconTag& icon : kIconTags) {
        // Resolved here because the colour step at the end covers only the first eight colours:
        // "#BleedIcon" needs "#921b1b", which that step would leave as a tag.
        const std::string hex = icon.color.starts_with("#Color")
                                    ? TextUtility::GetColorByTag(icon.color)
                                    : std::string(icon.color);
        text = TextUtility::ReplaceAll(text, icon.tag,
                                       "<sprite=\"" + std::string(TextUtility::iconSheet) +
                                           "\" index=" + std::to_string(icon.spriteIndex) +
                                           " color=" + hex + ">");
    }

    for (const WordTag& word : kWordTags) {
        // The icon step is already past, so an icon tag inside a translated word stays as it is,
        // while a free-text colour tag is still replaced below.
        text = TextUtility::ReplaceAll(text, word.tag,
                                       italic + LocManager::GetText(word.key) + "</font>");
    }

    for (std::size_t index = 0; index < kColorTagsInFreeText; ++index) {
        text = TextUtility::ReplaceAll(text, kColorTags[index].tag, kColorTags[index].hex);
    }
    return text;
}

// The cell of the icon sheet that stands for an icon of the damage-kind sheet or of the unit
// sheet; -1 for any other sheet or index.
int AliasedIconCell(std::string_view sheet, int index) {
    // Damage kinds: 1 poison, 2 fire, 3 lightning.
    constexpr std::array<int, 4> kDamageKinds{-1, 2, 3, 5};
    // Units: 0 damage, 1 gold, 3 health, 4 charge and energy, 5 durability.
    constexpr std::array<int, 6> kUnits{2, 22, -1, 0, 23, 11};
    // Index 2 of this sheet gives cell 3; index 0 is within the table but gives -1, as an index
    // outside it does.
    if (sheet == "dmgTypeIcons" && index >= 0 && index < static_cast<int>(kDamageKinds.size())) {
        return kDamageKinds[static_cast<std::size_t>(index)];
    }
    if (sheet == "unitUIFontIcons" && index >= 0 && index < static_cast<int>(kUnits.size())) {
        return kUnits[static_cast<std::size_t>(index)];
    }
    return -1;
}

}  // namespace

std::string TextUtility::GetTextWithIcons(std::string_view descText, bool isCardText, const Card*,
                                          bool) {
    if (descText.empty()) {
        platform::Log::Warning("Text is empty");
        return {};
    }
    // The tagged text depends on the text, its use and the language only, and every redraw of
    // a card asks for it again: the answers are kept per language.
    static std::string cachedLanguage;
    static std::unordered_map<std::string, std::string> cached[2];
    const std::string& language = platform::Localisation::Get().language();
    // The keys hold no language, so a change must drop both maps, or texts in the old language
    // would come back.
    if (language != cachedLanguage) {
        cached[0].clear();
        cached[1].clear();
        cachedLanguage = language;
    }
    // Card texts and other texts are kept apart because the same brackets expand differently in
    // each.
    auto& answers = cached[isCardText ? 1 : 0];
    if (const auto found = answers.find(std::string(descText)); found != answers.end()) {
        return found->second;
    }
    constexpr std::size_t kMostKept = 1024;
    // The whole map is emptied once it holds 1024 texts, which bounds its size at the price of
    // expanding the texts still in use again.
    if (answers.size() >= kMostKept) {
        answers.clear();
    }
    return answers.emplace(std::string(descText), TagText(descText, isCardText)).first->second;
}

void TextUtility::InstallTextLayer() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    platform::Font& fonts = platform::Font::Get();
    // The italic cuts where fonts-dejavu-extra is installed, else the upright ones slanted.
    auto face = [&](const char* italicFile, const char* uprightFile) {
        if (!fonts.PathOf(italicFile).empty()) {
            return platform::Font::Face{italicFile, false, false};
        }
        return platform::Font::Face{uprightFile, false, true};
    };
    platform::RichText::RegisterFace(std::string(numberFont),
                                     face("DejaVuSerif-BoldItalic.ttf", "DejaVuSerif-Bold.ttf"));
    platform::RichText::RegisterFace(std::string(keywordFont),
                                     face("DejaVuSerif-Italic.ttf", "DejaVuSerif.ttf"));
    platform::RichText::SetSpriteResolver([](std::string_view sheet, int index,
                                             const platform::Texture*& texture,
                                             platform::Rect& uv) {
        // Cells run from 0 to 32, and "#AllDamageIcon" already uses 32, so a further icon needs
        // both a wider sheet and a higher count.
        constexpr int kCells = 33;
        platform::App* app = platform::App::Instance();
        platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
        // The charm texts name two more sheets; their icons are drawn from ours.
        if (const int cell = AliasedIconCell(sheet, index); cell >= 0) {
            index = cell;
            sheet = iconSheet;
        }
        if (!renderer || sheet != iconSheet || index < 0 || index >= kCells) {
            return false;
        }
        texture = renderer->LoadTexture((ArtDirectory() / "Sheets" / "cardTextIcons.png").string());
        // The cells lie side by side in one row: cell 23 starts at 23/33, about 0.70, and is 1/33
        // wide over the full height.
        uv = {static_cast<float>(index) / kCells, 0, 1.0f / kCells, 1};
        // A placeholder counts as no icon, so the resolver reports failure although texture and uv
        // have been set.
        return texture && !texture->isPlaceholder();
    });
}
