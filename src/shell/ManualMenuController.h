#pragma once

#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

// The manual: a scrolling list of section headers and items whose titles and bodies are
// localised texts; the lists of card types, keywords, status effects and damage types are
// made of the glossary texts of their icons and keywords, so the manual explains what the
// card texts show. Opened from the settings and the pause menu; inside a run its close hands
// the board back.
class ManualMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "ManualMenu";

    // One row of the manual as the table of contents lists it.
    struct Row {
        bool isHeader = false;
        std::string titleKey;
        // The body's own key; empty for a header and for a list body.
        std::string bodyKey;
        // A list body: its intro key and the glossary keys that follow it.
        std::string listIntroKey;
        std::vector<std::string> listKeys;
        // The body's inline tags become icons and styled words.
        bool expandTags = false;
    };
    // The rows in the order the manual shows them.
    static const std::vector<Row>& Rows();
    // The body text of an item row as it reads before tags are expanded.
    static std::string BodyText(const Row& row);

    // An item's height and its divider's height for the body's laid-out height (all in the
    // manual's layout units).
    struct ItemLayout {
        float height = 0;
        float dividerY = 0;
    };
    static ItemLayout LayoutForBody(float bodyHeight);

    // One row as built.
    struct BuiltRow {
        bool isHeader = false;
        platform::SceneObject* object = nullptr;
        platform::Text* headerText = nullptr;
        platform::RichText* descText = nullptr;
        platform::Sprite* divider = nullptr;
        float height = 0;
    };

    ManualMenuController();

    platform::Text* headerText = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::Button* closeButton = nullptr;
    std::vector<BuiltRow> rows;
    bool isOpen = false;

    void Display();
    void AddHeader(const std::string& text);
    void AddItem(const std::string& header, const std::string& desc);
    void Close();
    void MoveToLayer(int layer);

private:
    void Append(BuiltRow row);
    platform::SceneObject* content = nullptr;
    platform::Sprite* panel = nullptr;
    float listHeight = 0;
    int layerOrder = 321;
};
