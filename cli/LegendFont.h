#pragma once
// Text for the map's legend without a window system: the system's sans-serif font, found with
// fontconfig and drawn with FreeType straight into the picture's pixels.

#include <QImage>
#include <memory>
#include <string_view>

namespace rozo::cli {

class LegendFont {
  public:
    // Throws std::runtime_error when no font can be found or loaded.
    explicit LegendFont(int pixelSize);
    ~LegendFont();
    LegendFont(const LegendFont&) = delete;
    LegendFont& operator=(const LegendFont&) = delete;

    int height() const;
    int width(std::string_view text);
    // Draws `text` in `colour` over what `image` holds, its top-left corner at (x, top).
    void draw(QImage& image, int x, int top, std::string_view text, QRgb colour);

  private:
    struct Face;
    std::unique_ptr<Face> face_;
};

} // namespace rozo::cli
