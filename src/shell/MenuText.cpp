#include "shell/MenuText.h"

std::string MenuText(std::string_view key) {
    return std::string(key);
}
