#include "platform/Localisation.h"

#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {

Localisation& Localisation::Get() {
    static Localisation localisation;
    return localisation;
}

void Localisation::SetFolder(std::filesystem::path folder) {
    tableFolder = std::move(folder);
    tables.clear();
    reportedMisses.clear();
}

void Localisation::SetLanguage(std::string_view language) {
    currentLanguage = language;
}

const Localisation::Table& Localisation::TableOf(std::string_view language) {
    if (auto found = tables.find(language); found != tables.end()) {
        return found->second;
    }
    Table table;
    const std::filesystem::path path = tableFolder / (std::string(language) + ".json");
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::Warning("no text table for the language {} ({})", language, path.string());
    } else if (auto json = ReadJsonFile(path)) {
        if (!json->is_object()) {
            Log::Error("{}: the text table is not an object of key to text", path.string());
        } else {
            for (const auto& [key, value] : json->items()) {
                if (value.is_string()) {
                    table.emplace(key, value.get<std::string>());
                } else {
                    Log::Warning("{}: the text of \"{}\" is not a text; left out", path.string(),
                                 key);
                }
            }
        }
    }
    return tables.emplace(std::string(language), std::move(table)).first->second;
}

bool Localisation::Has(std::string_view key, std::string_view language) {
    const Table& table = TableOf(language);
    return table.find(key) != table.end();
}

std::string Localisation::Text(std::string_view key) {
    return Text(key, currentLanguage);
}

std::string Localisation::Text(std::string_view key, std::string_view language) {
    const Table& table = TableOf(language);
    if (auto found = table.find(key); found != table.end()) {
        return found->second;
    }
    std::string miss = std::string(language) + '\n' + std::string(key);
    if (reportedMisses.insert(std::move(miss)).second) {
        Log::Warning("no {} text for the key \"{}\"", language, key);
    }
    if (language != fallbackLanguage) {
        const Table& english = TableOf(fallbackLanguage);
        if (auto found = english.find(key); found != english.end()) {
            return found->second;
        }
    }
    return std::string(key);
}

}  // namespace platform
