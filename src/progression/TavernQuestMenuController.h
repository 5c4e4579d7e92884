#pragma once

#include "view/StandInMenu.h"

// The tavern info popup shown before the first deal (name, trait, boss, quest). Its close
// button sets isDone and opens input again.
class TavernQuestMenuController : public StandInMenu {
public:
    TavernQuestMenuController() : StandInMenu("TavernQuestMenu") {}

    void Setup(bool isSetup, bool iFG);
    // The close button.
    void Close() override;

protected:
    std::string ActionLine() const override {
        return "Click or press Return to close it and start the tavern.";
    }
};
