#pragma once
// Window layouts are given in twips; the screen has 15 twips to the pixel.

#include <QRect>

namespace rozo {

constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) {
    return twips / kTwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The title every message box of the tool carries.
inline constexpr const char* kAppTitle = "RozodiVova";

} // namespace rozo
