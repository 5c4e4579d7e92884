#include "data/StoredText.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "platform/Json.h"
#include "platform/SegmentedText.h"

struct StoredText::Held {
    std::shared_ptr<const platform::SegmentedText> segments;
    // A text of several segments is joined at its first read, and only on the game's thread.
    mutable std::optional<std::string> joined;
};

namespace {

std::shared_ptr<const platform::SegmentedText> OneSegment(std::string text) {
    auto segments = std::make_shared<platform::SegmentedText>();
    segments->Append(std::make_shared<const platform::TextSegment>(std::move(text)), 0);
    return segments;
}

}  // namespace

StoredText::StoredText(std::string text) : StoredText(OneSegment(std::move(text))) {}

StoredText::StoredText(std::optional<std::string> text) {
    if (text) {
        *this = StoredText(std::move(*text));
    }
}

StoredText::StoredText(std::shared_ptr<const platform::SegmentedText> segments) {
    if (segments) {
        held = std::make_shared<const Held>(Held{std::move(segments), std::nullopt});
    }
}

const std::string& StoredText::operator*() const {
    if (!held) {
        throw std::bad_optional_access();
    }
    if (const std::string* single = held->segments->SingleText()) {
        return *single;
    }
    if (!held->joined) {
        held->joined = held->segments->Text();
    }
    return *held->joined;
}

std::optional<std::string> StoredText::optional() const {
    if (!held) {
        return std::nullopt;
    }
    return **this;
}

const std::shared_ptr<const platform::SegmentedText>& StoredText::segments() const {
    static const std::shared_ptr<const platform::SegmentedText> none;
    return held ? held->segments : none;
}

bool operator==(const StoredText& a, const StoredText& b) {
    if (!a.held || !b.held) {
        return !a.held && !b.held;
    }
    return a.held->segments == b.held->segments || *a == *b;
}

void PrintTo(const StoredText& text, std::ostream* out) {
    if (text) {
        *out << '"' << *text << '"';
    } else {
        *out << "none";
    }
}

void twAppendJsonText(std::string& out, const StoredText& text) {
    if (text) {
        platform::AppendJsonString(out, *text);
    } else {
        out += "null";
    }
}

void to_json(nlohmann::json& json, const StoredText& text) {
    if (text) {
        json = *text;
    } else {
        json = nullptr;
    }
}

void from_json(const nlohmann::json& json, StoredText& text) {
    if (json.is_null()) {
        text.reset();
        return;
    }
    text = StoredText(json.get<std::string>());
}
