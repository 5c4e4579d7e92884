#pragma once

#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace platform {
class SegmentedText;
}

// A text of the progress entry, or none (null): the JSON text of another record. A save hands
// each field the segments it made the record's text of (shared with the kept text, see
// ProgressTexts), so a field is written to the store from those segments and joined into one
// string only when something reads it whole.
class StoredText {
public:
    StoredText() = default;
    StoredText(std::nullopt_t) {}
    StoredText(std::string text);
    StoredText(const char* text) : StoredText(std::string(text)) {}
    StoredText(std::optional<std::string> text);
    // The text of the segments, which must not change from here on.
    explicit StoredText(std::shared_ptr<const platform::SegmentedText> segments);

    bool has_value() const { return held != nullptr; }
    explicit operator bool() const { return has_value(); }
    // The whole text (there must be one).
    const std::string& operator*() const;
    const std::string* operator->() const { return &**this; }
    void reset() { held.reset(); }
    // The text as an optional string: a copy.
    std::optional<std::string> optional() const;

    // The segments the text is made of; none when there is no text.
    const std::shared_ptr<const platform::SegmentedText>& segments() const;

    // Texts compare by what they read; a text shared with another is the same without reading.
    friend bool operator==(const StoredText& a, const StoredText& b);
    friend bool twSameStored(const StoredText& a, const StoredText& b) { return a == b; }
    friend void PrintTo(const StoredText& text, std::ostream* out);
    // Appends the text as a JSON string, or null: what to_json makes of it, written directly.
    friend void twAppendJsonText(std::string& out, const StoredText& text);

private:
    struct Held;
    std::shared_ptr<const Held> held;
};

void to_json(nlohmann::json& json, const StoredText& text);
void from_json(const nlohmann::json& json, StoredText& text);
