/*
 * Finds the system's sans-serif font file through fontconfig, opens it once with FreeType at a
 * fixed pixel size, and then measures and draws single-byte text with it. Face owns the FreeType
 * handles, so they are freed however construction or use ends. draw blends each glyph's coverage
 * over the pixels already in the image, clipped to its bounds.
 */
#include "LegendFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rozo::cli {

struct LegendFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face is freed before the library it was opened from.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// The file and face index of the system's sans-serif font.
std::pair<std::string, int> SansSerifFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) throw std::runtime_error("Cannot read the font configuration for the legend");
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // Substitution fills in the configured and default properties before matching, as fontconfig
    // expects.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::pair<std::string, int> found;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file name is copied into a std::string here because it points into match, which is
        // destroyed next; an absent index leaves 0.
        found = {reinterpret_cast<const char*>(file), index};
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (found.first.empty()) throw std::runtime_error("No font found for the map's legend");
    return found;
}

} // namespace

// If loading the face fails after the library started, face_ is already constructed, so its
// destructor still releases the library.
LegendFont::LegendFont(int pixelSize) : face_(std::make_unique<Face>()) {
    const auto [file, index] = SansSerifFile();
    if (FT_Init_FreeType(&face_->library) != 0)
        throw std::runtime_error("Cannot start the font engine for the map's legend");
    if (FT_New_Face(face_->library, file.c_str(), index, &face_->face) != 0 ||
        FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize)) != 0)
        throw std::runtime_error("Cannot load the font " + file + " for the map's legend");
}

// Defined here, where Face is complete, as std::unique_ptr needs for its deleter.
LegendFont::~LegendFont() = default;

int LegendFont::height() const {
    const FT_Size_Metrics& m = face_->face->size->metrics;
    // Metrics are in 1/64 pixel units and the sum is rounded up: ascender 700 and descender -190
    // give (890 + 63) >> 6 = 14 pixels.
    return int((m.ascender - m.descender + 63) >> 6);
}

// Each byte is loaded as its own character code; a byte whose glyph cannot be loaded adds no
// width, as in draw.
int LegendFont::width(std::string_view text) {
    int pen = 0;
    for (const char c : text)
        if (FT_Load_Char(face_->face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
            pen += int(face_->face->glyph->advance.x >> 6);
    return pen;
}

void LegendFont::draw(QImage& image, int x, int top, std::string_view text, QRgb colour) {
    const int baseline = top + int(face_->face->size->metrics.ascender >> 6);
    int pen = x;
    for (const char c : text) {
        if (FT_Load_Char(face_->face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = face_->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = baseline - glyph->bitmap_top + int(row);
            // Rows and columns outside the image are skipped, so only the part of the text inside
            // it is drawn.
            if (y < 0 || y >= image.height()) continue;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = pen + glyph->bitmap_left + int(column);
                if (px < 0 || px >= image.width()) continue;
                const int a = bitmap.buffer[row * bitmap.pitch + int(column)];
                if (a == 0) continue;
                const QRgb under = line[px];
                // Weights the two colours by the coverage a: over 192 on base 0 at a = 128 gives
                // 24576 / 255 = 96.
                const auto mix = [a](int over, int base) {
                    return (over * a + base * (255 - a)) / 255;
                };
                line[px] = qRgb(mix(qRed(colour), qRed(under)), mix(qGreen(colour), qGreen(under)),
                                mix(qBlue(colour), qBlue(under)));
            }
        }
        pen += int(glyph->advance.x >> 6);
    }
}

} // namespace rozo::cli
