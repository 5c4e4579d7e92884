/*
 * Builds a bold, dimmed heading whose text stays empty until the menu that creates it fills in
 * headerText.
 */
#include "progression/CursedMenuItemHeader.h"

#include "shell/MenuWidgets.h"

namespace {
constexpr int kOrder = 204;
}  // namespace

CursedMenuItemHeader::CursedMenuItemHeader() : platform::SceneObject("CursedMenuItemHeader") {
    headerText = menu_widgets::MakeText(*this, "headerText", {0, 0, 0}, 46, kOrder, {},
                                        menu_widgets::kDimTextColor);
    headerText->bold = true;
}
