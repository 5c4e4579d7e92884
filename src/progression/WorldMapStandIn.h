#pragma once

#include <optional>
#include <string>

#include "data/TavernData.h"
#include "shell/StandInScenes.h"

// The world map until its own screen exists: it names the tavern the run goes on to and, when
// closed, starts it as the map's play button would. The next tavern is the first one in node
// order next to the last played node that is not completed yet (any such tavern when none is
// next to it); it becomes discovered.
class WorldMapStandIn : public StandInSceneScreen {
public:
    WorldMapStandIn()
        : StandInSceneScreen("WorldMap", "GameScene",
                             "Click or press Return to enter the next tavern.") {}

    void Close() override;

    // Numbers the nodes and picks the next tavern of the set without changing anything else;
    // none when every tavern is completed.
    static std::optional<std::size_t> ChooseNextTavern(TavernData& set);

protected:
    std::string Body() const override;
};
