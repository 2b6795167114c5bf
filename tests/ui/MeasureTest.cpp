// The measuring label against the grid's drawing, twips and colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QPushButton>

#include "ui/Grid.h"
#include "ui/GridDelegate.h"
#include "ui/MeasureLabel.h"
#include "ui/OleColor.h"
#include "ui/TextMeasure.h"
#include "ui/Twips.h"

namespace tavrix::ui {
namespace {

// The texts every measuring test runs through. The list is built once, on first call, and returned
// by reference. It covers the empty string, right-to-left scripts, combining marks, characters
// outside the basic plane, CR LF and tab, and a 300-character run of one wide letter.
const QStringList& variedTexts() {
    static const QStringList texts = {
        "",
        "#",
        "Query Name",
        "AV To Wa Yo",  // kerning pairs: must not be kerned
        "fi ffl ffi",   // ligatures: must not be joined
        "  leading and trailing  ",
        "12/31/1999 11:59:00 PM",
        "-1234567.8901",
        "{null}",
        "éàü ÆØÅ ß ñ ç",
        "Привет мир",
        "Γειά σου",
        "שלום עולם",
        "مرحبا بالعالم",
        "中文字符 日本語",
        "a\u0301e\u0300o\u0308",  // combining marks
        "😀 x 🚀",                  // outside the basic plane
        "line one\r\nline two\ttabbed",
        QString(300, 'W'),
    };
    return texts;
}

// Four fonts that differ in family, size and style flags. The first has a fractional point size of
// 8.25. The last sets both underline and strikeout, so those flags must survive any copy of the
// font.
std::vector<QFont> variedFonts() {
    QFont design("MS Sans Serif");
    design.setPointSizeF(8.25);
    design.setBold(true);
    QFont serif("DejaVu Serif", 12);
    serif.setItalic(true);
    QFont fixed("Fixedsys", 9);
    QFont large("Liberation Sans", 20);
    large.setUnderline(true);
    large.setStrikeOut(true);
    return {design, serif, fixed, large};
}

// The label never receives the QFont itself, only the grid's separate name, bold, italic, size,
// underline and strikethrough values. Its width can only match if those six members rebuild the
// font the delegate draws with.
TEST(MeasureLabel, WidthIsTheWidthTheGridDrawsWith) {
    Grid grid;
    MeasureLabel label;
    for (const QFont& font : variedFonts()) {
        grid.setFont(font);
        // What CopyGridFont does: the grid's font members onto the label, one by one.
        label.setFontName(grid.FontName());
        label.setFontBold(grid.FontBold());
        label.setFontItalic(grid.FontItalic());
        label.setFontSize(grid.FontSize());
        label.setFontUnderline(grid.FontUnderline());
        label.setFontStrikethru(grid.FontStrikethru());
        for (const QString& text : variedTexts()) {
            SCOPED_TRACE(font.toString().toStdString() + " / " + text.toStdString());
            label.setCaption(text);
            const qreal drawn = GridDelegate::drawnTextWidth(grid.font(), text);
            // Exact equality, with no tolerance: Width() must be the drawn pixel width passed
            // through pixelsToTwipsX, rounded in the same way.
            EXPECT_EQ(label.Width(), pixelsToTwipsX(drawn));
        }
    }
}

// One TextMeasure per font is asked for every text twice. Both passes must equal the delegate's
// laid-out width, so the cached advances must sum to the same value that a fresh layout gives.
TEST(TextMeasure, CachedAdvancesSumToTheLaidOutWidth) {
    for (const QFont& font : variedFonts()) {
        const TextMeasure measure(font);
        for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the cache only
            for (const QString& text : variedTexts()) {
                SCOPED_TRACE(font.toString().toStdString() + " / " + text.toStdString());
                EXPECT_EQ(measure.widthPixels(text), GridDelegate::drawnTextWidth(font, text));
            }
        }
    }
}

TEST(TextMeasure, WidthFollowsTheFont) {
    QFont normal("DejaVu Sans", 10);
    QFont bigger("DejaVu Sans", 14);
    TextMeasure measure(normal);
    const qreal small = measure.widthPixels(u"Query Name");
    // setFont on an existing measure must affect the next measurement; a width left cached from
    // the 10-point font would fail the first check.
    measure.setFont(bigger);
    EXPECT_GT(measure.widthPixels(u"Query Name"), small);
    // Three characters against three characters in the same font, so the width depends on the
    // glyphs and not on the character count.
    EXPECT_GT(measure.widthPixels(u"WWW"), measure.widthPixels(u"iii"));
}

// After show(), each setCaption must resize the widget to its new sizeHint; the second check holds
// the width to exactly that hint.
TEST(MeasureLabel, ShownLabelSizesItselfToItsCaption) {
    MeasureLabel label;
    label.setCaption("Some caption");
    label.show();
    const int narrow = label.width();
    label.setCaption("Some much longer caption");
    EXPECT_GT(label.width(), narrow);
    EXPECT_EQ(label.width(), label.sizeHint().width());
}

// 1440 twips are one logical inch. At 96 dpi, twipsToPixelsX(1440) is 96, twipsToPixelsY(720) is
// 48, and pixelsToTwipsX(96.0) is 1440.0.
TEST(Twips, ConvertWithTheLogicalDpi) {
    EXPECT_EQ(twipsToPixelsX(1440), qRound(logicalDpiX()));
    EXPECT_EQ(twipsToPixelsY(720), qRound(logicalDpiY() / 2));
    EXPECT_DOUBLE_EQ(pixelsToTwipsX(logicalDpiX()), 1440.0);

    QPushButton button;
    placeTwips(button, 1440, 720, 2880, 360);
    // placeTwips converts left, top, width and height separately, so the geometry must equal the
    // four separate conversions.
    EXPECT_EQ(button.geometry(), QRect(twipsToPixelsX(1440), twipsToPixelsY(720),
                                       twipsToPixelsX(2880), twipsToPixelsY(360)));
}

// In the case table the low byte is red, the next byte green and the third blue: 0x00123456 pairs
// with red 0x56, green 0x34 and blue 0x12. Each case is checked in both directions.
TEST(OleColor, PlainColoursRoundTrip) {
    const struct {
        OleColor ole;
        QColor color;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},        {0x0000FFFF, QColor(255, 255, 0)},
        {0x00123456, QColor(0x56, 0x34, 0x12)}, {0x00000000, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorFromOle(c.ole), c.color) << std::hex << c.ole;
        EXPECT_EQ(oleFromColor(c.color), c.ole) << std::hex << c.ole;
    }
}

// These values are not read as RGB; each is checked against the application palette role paired
// with it here.
TEST(OleColor, SystemColoursComeFromThePalette) {
    EXPECT_EQ(colorFromOle(0x80000005), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(colorFromOle(0x80000008), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(colorFromOle(0x8000000F), QApplication::palette().color(QPalette::Button));
}

}  // namespace
}  // namespace tavrix::ui
