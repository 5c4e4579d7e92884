#include "shell/LocManager.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

void LocManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

bool LocManager::IsSupported(std::string_view languageName) {
    return std::find(supportedLanguages.begin(), supportedLanguages.end(), languageName) !=
           supportedLanguages.end();
}

namespace {

platform::Localisation& Texts() {
    platform::Localisation& texts = platform::Localisation::Get();
    if (texts.folder().empty()) {
        texts.SetFolder(AssetDirectory() / "localisation");
    }
    return texts;
}

}  // namespace

std::string LocManager::GetText(std::string_view key) {
    return Texts().Text(key);
}

std::string LocManager::GetText(std::string_view key, std::string_view languageName) {
    return Texts().Text(key, languageName);
}

void LocManager::SetCurrentLanguage(std::string_view languageName) {
    if (!IsSupported(languageName)) {
        platform::Log::Warning("unknown language \"{}\"; keeping {}", languageName, language);
        return;
    }
    language = languageName;
    platform::Localisation::Get().SetLanguage(language);
}

void LocManager::CheckFontLoad() {
    fontLanguage = language;
}
