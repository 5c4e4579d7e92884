/*
 * Forwards the key to LocManager and returns its text unchanged.
 */
#include "shell/MenuText.h"

#include "shell/LocManager.h"

std::string MenuText(std::string_view key) {
    return LocManager::GetText(key);
}
