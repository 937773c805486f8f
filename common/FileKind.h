#pragma once
// What a file is, told by its name alone, for File > Open and the command line alike: a title
// (the name without its folder) whose first 8 characters are "savegame" in any case is a
// savegame; otherwise one whose last 3 characters are "vlx" in any case is a level file;
// anything else is neither. Only the title decides, never the folder or the contents.

#include <string_view>

namespace rozo {

enum class FileKind { Savegame, Level, Unknown };

FileKind KindByName(std::string_view path);

// Why a file of unknown kind is not read.
const char* UnknownKindText();

} // namespace rozo
