#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// The game's texts by key, one table a language ("<folder>/<Language>.json", an object of key
// to text). Tables are read on first use. A key the language lacks shows the English text, or
// the key itself when English lacks it too; each such key is logged once per language.
class Localisation {
public:
    static constexpr std::string_view fallbackLanguage = "English";

    static Localisation& Get();

    // Where the tables are; forgets the tables read so far.
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return tableFolder; }

    void SetLanguage(std::string_view language);
    const std::string& language() const { return currentLanguage; }

    // The text of the key in the current language.
    std::string Text(std::string_view key);
    // The text of the key in the given language.
    std::string Text(std::string_view key, std::string_view language);
    // Whether the language's own table holds the key (no fallback).
    bool Has(std::string_view key, std::string_view language);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& TableOf(std::string_view language);

    std::filesystem::path tableFolder;
    std::string currentLanguage{fallbackLanguage};
    std::map<std::string, Table, std::less<>> tables;
    // Language + '\n' + key of every miss already logged.
    std::set<std::string, std::less<>> reportedMisses;
};

}  // namespace platform
