/*
 * Writes the small JSON pieces that info builds its output from: escaped strings with invalid
 * UTF-8 replaced, numbers, arrays of already-written values, and objects assembled key by key
 * through JsonObject.
 */
#include "Json.h"

#include <charconv>
#include <cstdio>

namespace rozo::cli {
namespace {

// The length of the UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // A continuation byte has the form 10xxxxxx; a position past the end counts as no
    // continuation, so a cut-off sequence is rejected.
    const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so the accepted range
    // begins at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0; // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        // These two checks reject overlong four-byte forms and anything above U+10FFFF; leads
        // above 0xF4 fall to the final return.
        if (c == 0xF0 && b(1) < 0x90) return 0;
        if (c == 0xF4 && b(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    while (!text.empty()) {
        const std::size_t n = Utf8Length(text);
        // An invalid byte is replaced and only that one byte skipped, so the next byte is tried
        // again as the start of a sequence.
        if (n == 0) {
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        const char c = text[0];
        if (n > 1) {
            out.append(text.substr(0, n));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
        text.remove_prefix(n);
    }
    out += '"';
    return out;
}

std::string JsonNumber(double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string JsonArray(const std::vector<std::string>& values) {
    std::string text = "[";
    for (const std::string& value : values) {
        if (text.size() > 1) text += ", ";
        text += value;
    }
    text += ']';
    return text;
}

JsonObject& JsonObject::raw(std::string_view key, std::string_view json) {
    // The first key opens the brace and each later one is preceded by a comma; done() adds the
    // closing brace.
    text_ += text_.empty() ? "{" : ", ";
    text_ += JsonString(key);
    text_ += ": ";
    text_ += json;
    return *this;
}

} // namespace rozo::cli
