#pragma once

#include <vector>

#include "data/StoredRecord.h"
#include "data/Tavern.h"

// The links of one world-map node. The member (and so the saved key) is "Tavern" with a capital
// letter; the generator always fills it, so it is a plain value.
struct TavernMapData {
    ::Tavern Tavern;
    std::vector<::Tavern> connectedToTavern;

    bool operator==(const TavernMapData&) const = default;
    TW_RECORD_JSON_DECLARE(TavernMapData, Tavern, connectedToTavern)
};
