/*
 * Holds the one replaceable factory for downloaders and looks up the addresses the panel uses,
 * each a stored preference with a built-in fallback.
 */
#include "shell/CrossPromoDownloader.h"

#include "platform/PreferenceStore.h"

namespace {

// The factory lives inside the function, so it is built on first use and SetFactory works even
// during static initialization.
std::function<std::unique_ptr<CrossPromoDownloader>()>& Factory() {
    static std::function<std::unique_ptr<CrossPromoDownloader>()> factory;
    return factory;
}

std::string Setting(const char* key, const char* fallback) {
    auto& store = platform::PreferenceStore::Get();
    const std::string value = store.GetString(key);
    // A stored empty text counts as not set.
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace

std::unique_ptr<CrossPromoDownloader> CrossPromoDownloader::Make() {
    // Calling an empty std::function would throw, so it is tested first.
    return Factory() ? Factory()() : nullptr;
}

void CrossPromoDownloader::SetFactory(
    std::function<std::unique_ptr<CrossPromoDownloader>()> factory) {
    Factory() = std::move(factory);
}

std::string CrossPromoDownloader::ServerAddress() {
    return Setting("gameServerAddress", "https://games.tarnwick.example");
}

std::string CrossPromoDownloader::NewsletterAddress() {
    return Setting("newsletterAddress", "https://tarnwick.example/newsletter");
}

std::string CrossPromoDownloader::CommunityAddress() {
    return Setting("communityAddress", "https://tarnwick.example/community");
}
