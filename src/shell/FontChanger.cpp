/*
 * Hands the parent rich text to the LocManager on Awake; does nothing if either is missing.
 */
#include "shell/FontChanger.h"

#include "platform/RichText.h"
#include "shell/LocManager.h"

void FontChanger::Awake() {
    auto* text = dynamic_cast<platform::RichText*>(parent());
    LocManager* localisation = LocManager::Instance();
    if (text && localisation) {
        localisation->CheckFontForText(text, false);
    }
}
