#include "Rozodivova.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rozodivova"));
    QApplication::setDesktopFileName(QStringLiteral("rozodivova"));

    QCommandLineParser arguments;
    arguments.setApplicationDescription(
        QStringLiteral("Edits savegames (names beginning with \"savegame\") and shows level files "
                       "(names ending in \"vlx\")."));
    arguments.addHelpOption();
    arguments.addPositionalArgument(QStringLiteral("files"),
                                    QStringLiteral("Files to open, one after another."),
                                    QStringLiteral("[FILE...]"));
    arguments.process(app);

    rozo::Rozodivova window;
    window.show();
    // Opened from the running event loop, in the window the user already sees.
    const QStringList files = arguments.positionalArguments();
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.openFiles(files); });
    return app.exec();
}
