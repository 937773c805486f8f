#pragma once
// How the desktop knows the program: its application id (the name of its desktop entry, its
// metainfo and its icon) and the icon its windows show.

#include <QIcon>

namespace rozo {

// "org.example.rozodivova", set by the build from the one place that names it.
extern const char* const kAppId;

// Names the running application for the desktop and gives every window the tool's icon.
void SetDesktopIdentity();

// The tool's icon: the installed one from the icon theme, else the copy built into the program.
QIcon AppIcon();

} // namespace rozo
