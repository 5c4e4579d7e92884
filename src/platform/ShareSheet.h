#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The platform's share sheet: hands a text, and a picture when there is one, to the player's
// ways of sharing. Desktops have no sheet: there the text and the picture are written to a
// folder of their own (the files the player posts) and the text is put on the clipboard.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    // image may be empty; imageExtension (".png", ".jpg") names its kind. onComplete, when
    // set, hears whether the share was handed on.
    virtual void Share(const std::string& text, const std::vector<std::uint8_t>& image,
                       std::string_view imageExtension, std::function<void(bool)> onComplete) = 0;

    // The desktop sheet writing to "Shared" in the preference folder, unless one was installed.
    static ShareSheet& Get();
    // Replaces the sheet (null puts the desktop sheet back).
    static void Install(std::unique_ptr<ShareSheet> sheet);
};

class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(std::filesystem::path folder);

    // Writes "share-<date>-<time>.txt" (and the picture beside it under the same name) and
    // copies the text to the clipboard when a window is open.
    void Share(const std::string& text, const std::vector<std::uint8_t>& image,
               std::string_view imageExtension, std::function<void(bool)> onComplete) override;

    const std::filesystem::path& folder() const { return shareFolder; }
    // The files of the last share (empty paths before one, or for a part not written).
    const std::filesystem::path& lastTextFile() const { return textFile; }
    const std::filesystem::path& lastImageFile() const { return imageFile; }
    // The text was put on the clipboard by the last share.
    bool copiedToClipboard() const { return clipboard; }

private:
    std::filesystem::path shareFolder;
    std::filesystem::path textFile;
    std::filesystem::path imageFile;
    bool clipboard = false;
};

}  // namespace platform
