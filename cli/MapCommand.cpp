/*
 * Turns one level file into its sector map as PNG bytes and only then writes them, to standard
 * output or through AtomicFile, so a failure while reading or drawing touches no output.
 */
#include "Commands.h"

#include "AtomicFile.h"
#include "FileKind.h"
#include "LevelFacts.h"
#include "MapLegendPicture.h"
#include "MapPicture.h"
#include "Output.h"

#include <QBuffer>
#include <QByteArray>
#include <stdexcept>

namespace rozo::cli {
namespace {

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("The map could not be made a PNG");
    return bytes;
}

} // namespace

int RunMap(const CommandLine& line) {
    const std::string& level = line.files[0];
    const std::string& out = line.files[1];
    QByteArray png;
    try {
        if (KindByName(level) != FileKind::Level)
            throw std::runtime_error("Not a level file: the names of level files end in \"vlx\"");
        const LevelFacts facts = ReadLevelFacts(level);
        QImage picture = MapPicture(facts, line.scale);
        if (line.legend) picture = WithLegend(picture);
        png = PngBytes(picture);
    } catch (const std::exception& error) {
        // Failures up to here are reported under the level's name; those while writing, under the
        // output's name.
        PrintFailure(level, DescribeFailure(error));
        return 1;
    }
    const std::string_view bytes(png.constData(), std::size_t(png.size()));
    if (out == "-") {
        PrintOut(bytes);
        // The status reflects whether standard output could be flushed without error.
        return FinishOutput() ? 0 : 1;
    }
    try {
        AtomicFile file(out);
        file.Write(bytes);
        // Commit is reached only after Write returned, so a throwing Write never commits.
        file.Commit();
    } catch (const std::exception& error) {
        PrintFailure(out, DescribeFailure(error));
        return 1;
    }
    return 0;
}

} // namespace rozo::cli
