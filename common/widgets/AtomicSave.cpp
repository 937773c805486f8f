#include "AtomicSave.h"

#include "RunError.h"

#include <QSaveFile>

namespace rozo {

void SaveFileAtomically(const QString& path, const QByteArray& data) {
    const std::string file = path.toStdString();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw RunError(ErrPathFileAccess,
                       "Cannot write the file: " + out.errorString().toStdString(), file);
    // A short write can still commit on this Qt version and replace the file with a truncated
    // copy, so every byte must be accounted for before committing.
    if (out.write(data) != data.size() || !out.flush()) {
        out.cancelWriting();
        out.commit();
        throw RunError(ErrDiskFull,
                       "The file could not be written completely (is the disk full?); it was "
                       "left unchanged",
                       file);
    }
    if (!out.commit())
        throw RunError(ErrPathFileAccess,
                       "Cannot replace the file: " + out.errorString().toStdString() +
                           "; it was left unchanged",
                       file);
}

} // namespace rozo
