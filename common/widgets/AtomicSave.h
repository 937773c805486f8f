#pragma once
// The one place the tool writes a user's file: all or nothing.

#include <QByteArray>
#include <QString>

namespace rozo {

// Replaces the file at `path` by `data` through a temporary file beside it that is renamed
// over the old one only when completely written and flushed. On any failure the old file is
// left exactly as it was and RunError is thrown naming the file.
void SaveFileAtomically(const QString& path, const QByteArray& data);

} // namespace rozo
