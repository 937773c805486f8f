/*
 * Classifies a path as savegame, level or unknown by its last component alone, comparing letters
 * regardless of case.
 */
#include "FileKind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rozo {
namespace {

bool SameLetters(std::string_view text, std::string_view lower) {
    // Equal only at the same length, so a title shorter than 8 characters never matches
    // "savegame"; `lower` must already be lower case.
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace

FileKind KindByName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view title = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (SameLetters(title.substr(0, 8), "savegame")) return FileKind::Savegame;
    // min keeps the start at zero for short titles: "a.VLX" compares "VLX" and matches, while "lx"
    // compares whole and fails.
    if (SameLetters(title.substr(title.size() - std::min<std::size_t>(3, title.size())), "vlx"))
        return FileKind::Level;
    return FileKind::Unknown;
}

const char* UnknownKindText() {
    return "Not a savegame or a level file: names beginning with \"savegame\" are savegames, "
           "names ending in \"vlx\" level files";
}

} // namespace rozo
