/*
 * Names the running application, its version and its desktop entry to Qt, and sets the default
 * window icon: the theme's icon under the app id, else the built-in resource.
 */
#include "DesktopIdentity.h"

#include "Version.h"

#include <QApplication>

namespace rozo {

const char* const kAppId = ROZO_APP_ID;

void SetDesktopIdentity() {
    QApplication::setApplicationName(QStringLiteral("rozodivova"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    QApplication::setWindowIcon(AppIcon());
}

QIcon AppIcon() {
    return QIcon::fromTheme(QString::fromLatin1(kAppId),
                            QIcon(QStringLiteral(":/icons/rozodivova.svg")));
}

} // namespace rozo
