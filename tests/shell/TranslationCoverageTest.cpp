/*
 * Compares the translation tables with the English one, key by key and tag by tag, so that a
 * missing, mistagged or surplus text fails a test. The parameterised suite runs once per language
 * and reads the JSON files directly; the last test asks LocManager instead, naming the table. The
 * parameterised tests gather their findings in lists and check them at the end, so one run reports
 * them together.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/AssetPaths.h"
#include "platform/Json.h"
#include "shell/LocManager.h"

namespace {

// The tags a text is written with: numbers and icons ("#0", "#EnergyIcon"), keyword words
// ("#Discard") and bracketed numbers ("[1]"). A translation may move them, never lose or add
// one, or the card would show a raw tag or miss its value.
std::set<std::string> TagsOf(const std::string& text) {
    // "Draw #0, then #Discard [1]" gives {#0, #Discard, [1]}. Being a set, the result ignores
    // order and repeats.
    static const std::regex tag(R"(#[A-Za-z0-9_]+|\[[0-9]+\])");
    std::set<std::string> tags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag);
         it != std::sregex_iterator(); ++it) {
        tags.insert(it->str());
    }
    return tags;
}

// A file that cannot be read becomes an empty table: for a translation, the first test then lists
// the English keys as missing, and for English its size check fails.
nlohmann::json Table(const std::string& language) {
    return platform::ReadJsonFile(AssetDirectory() / "localisation" / (language + ".json"))
        .value_or(nlohmann::json::object());
}

class TranslationCoverage : public ::testing::TestWithParam<std::string> {};

TEST_P(TranslationCoverage, EveryEnglishKeyIsTranslatedWithTheSameTags) {
    const nlohmann::json english = Table("English");
    const nlohmann::json translated = Table(GetParam());
    // Without this floor an empty English table would let the loop below pass with nothing
    // compared.
    ASSERT_GT(english.size(), 800u);
    std::vector<std::string> missing;
    std::vector<std::string> mistagged;
    for (const auto& [key, text] : english.items()) {
        if (!translated.contains(key) || !translated[key].is_string()) {
            missing.push_back(key);
            continue;
        }
        const std::string own = translated[key].get<std::string>();
        if (TagsOf(text.get<std::string>()) != TagsOf(own)) {
            mistagged.push_back(key + ": " + own);
        }
        // The tag check alone would let an empty translation of untagged words through, since both
        // sides have no tags.
        if (own.empty() != text.get<std::string>().empty()) {
            mistagged.push_back(key + " is empty in one language only");
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_TRUE(mistagged.empty()) << ::testing::PrintToString(mistagged);
}

TEST_P(TranslationCoverage, NoKeyIsUnknownToEnglish) {
    const nlohmann::json english = Table("English");
    const nlohmann::json translated = Table(GetParam());
    std::vector<std::string> extra;
    for (const auto& [key, text] : translated.items()) {
        if (!english.contains(key)) {
            extra.push_back(key);
        }
    }
    EXPECT_TRUE(extra.empty()) << "a text English lacks is never shown: "
                               << ::testing::PrintToString(extra);
}

// The language becomes the test name's suffix, as in NoKeyIsUnknownToEnglish/German; gtest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationCoverage,
                         ::testing::Values("German", "Spanish", "Russian", "Japanese",
                                           "ChineseSimplified"),
                         [](const auto& language) { return language.param; });

// Each language's chooser entry is its own name, the same in every table.
TEST(TranslationCoverage, EachLanguageIsNamedInItsOwnWords) {
    const std::vector<std::pair<std::string, std::string>> names{
        {"English", "English"}, {"Spanish", "Español"}, {"German", "Deutsch"},
        {"Russian", "Русский"}, {"Japanese", "日本語"}, {"ChineseSimplified", "简体中文"}};
    for (const auto& [table, _] : names) {
        // Six tables by six names: "button.German" must read "Deutsch" in the Japanese table as in
        // the English one.
        for (const auto& [language, name] : names) {
            EXPECT_EQ(LocManager::GetText("button." + language, table), name) << table;
        }
    }
}

}  // namespace
