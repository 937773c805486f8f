#pragma once
// The little JSON that `rozo info --json` writes: one object per line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rozo::cli {

// `text` as a JSON string, quotes included. Bytes that are not UTF-8 (file names may hold any)
// become U+FFFD.
std::string JsonString(std::string_view text);

// The shortest decimal that reads back as `value`.
std::string JsonNumber(double value);

// [a, b, ...] of values already in JSON.
std::string JsonArray(const std::vector<std::string>& values);

// Builds one object: {"key": value, ...}.
class JsonObject {
  public:
    JsonObject& raw(std::string_view key, std::string_view json);
    JsonObject& string(std::string_view key, std::string_view text) {
        return raw(key, JsonString(text));
    }
    JsonObject& number(std::string_view key, std::uint64_t value) {
        return raw(key, std::to_string(value));
    }
    std::string done() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

} // namespace rozo::cli
