#pragma once
// Colours are kept as 32-bit values: &H00BBGGRR for a plain colour (blue, green and red bytes),
// &H800000nn for the system colour with index nn.

#include <QColor>
#include <cstdint>

namespace tavrix::ui {

using OleColor = std::uint32_t;

inline constexpr OleColor kSystemColorFlag = 0x80000000u;

// A plain colour as the colour it names; a system colour as the current palette's colour for
// that index (window, window text, button face, highlight, ...).
QColor colorFromOle(OleColor value);

// Always a plain colour; the alpha channel is dropped.
OleColor oleFromColor(const QColor& color);

}  // namespace tavrix::ui
