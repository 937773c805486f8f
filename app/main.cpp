/*
 * Parses the command line first. Help and version print to stdout and exit 0; a misuse prints the
 * problem and the usage to stderr and exits 2. Only for Run is QApplication built from the
 * forwarded arguments, the main window shown and the named files handed to it from the event loop.
 */
#include "CommandLine.h"
#include "DesktopIdentity.h"
#include "Rozodivova.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    // Read before the window system starts: help and version need no display.
    const rozo::CommandLine line = rozo::ParseCommandLine(argc, argv);
    switch (line.action) {
    case rozo::CommandLine::Action::Help:
        std::fputs(rozo::UsageText().c_str(), stdout);
        return 0;
    case rozo::CommandLine::Action::Version:
        std::fputs(rozo::VersionText().c_str(), stdout);
        return 0;
    case rozo::CommandLine::Action::Misuse:
        std::fprintf(stderr, "rozodivova: %s\n\n%s", line.problem.c_str(),
                     rozo::UsageText().c_str());
        return 2;
    case rozo::CommandLine::Action::Run:
        break;
    }

    // The pointers point into line.qtArgs, which outlives app; the list ends in a null like argv,
    // and qtArgc leaves that null out.
    std::vector<char*> qtArgv;
    for (const std::string& arg : line.qtArgs)
        qtArgv.push_back(const_cast<char*>(arg.c_str()));
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;
    QApplication app(qtArgc, qtArgv.data());
    rozo::SetDesktopIdentity();

    rozo::Rozodivova window;
    window.show();
    // Opened from the running event loop, in the window the user already sees.
    QStringList files;
    for (const std::string& file : line.files)
        files << QString::fromLocal8Bit(file.c_str());
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.openFilesWhenShown(files); });
    return app.exec();
}
