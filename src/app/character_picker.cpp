/*
 * Draws a font's glyphs as a grid of cells and turns a point in it into a character code.
 * Painting, hit testing and the fixed size rest on the same cell constants, so glyphRect and
 * codeAt agree on where each code lies. A press goes through codeAt to setCode and then emits
 * chosen, whereas setCode called by itself only moves the mark.
 */
#include "app/character_picker.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/screen_editor.h"
#include "glyphs/drawn_font.h"

namespace mikropic {

namespace {

constexpr int kGlyphWidth = kCellDots * CharacterPicker::kDotPixels;
constexpr int kGlyphHeight = kGlyphLines * CharacterPicker::kDotPixels;
constexpr int kCellWidth = kGlyphWidth + 2 * CharacterPicker::kGap;
constexpr int kCellHeight = kGlyphHeight + 2 * CharacterPicker::kGap;
constexpr int kRows = kGlyphCodes / CharacterPicker::kCodesARow;

// Pads to two digits: 7 becomes 07 and 10 becomes 0A.
QString codeText(int code) {
    return QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

}  // namespace

CharacterPicker::CharacterPicker(QWidget* parent) : QWidget(parent), m_glyphs(&DrawnFontGlyphs()) {
    setObjectName(QStringLiteral("CharacterPicker"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// Only the address is kept, so the table must stay alive until another replaces it or the picker
// is gone.
void CharacterPicker::setGlyphs(const FontGlyphs& glyphs) {
    m_glyphs = &glyphs;
    update();
}

void CharacterPicker::setCode(std::uint8_t code) {
    m_code = code;
    update();
}

// Code 0x17 is 23, so it lies in column 7 of row 1, both counted from 0.
QRect CharacterPicker::glyphRect(std::uint8_t code) const {
    return {(code % kCodesARow) * kCellWidth, (code / kCodesARow) * kCellHeight, kCellWidth, kCellHeight};
}

QSize CharacterPicker::sizeHint() const {
    return {kCodesARow * kCellWidth, kRows * kCellHeight};
}

int CharacterPicker::codeAt(QPoint point) const {
    const int column = point.x() / kCellWidth;
    const int row = point.y() / kCellHeight;
    // The point itself is tested for negatives, because integer division rounds towards zero: x =
    // -1 would give column 0.
    if (point.x() < 0 || point.y() < 0 || column >= kCodesARow || row >= kRows) {
        return -1;
    }
    return row * kCodesARow + column;
}

void CharacterPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (int code = 0; code < kGlyphCodes; ++code) {
        const QRect cell = glyphRect(static_cast<std::uint8_t>(code));
        const GlyphLines& glyph = (*m_glyphs)[static_cast<std::size_t>(code)];
        for (int line = 0; line < kGlyphLines; ++line) {
            for (int dot = 0; dot < kCellDots; ++dot) {
                if (IsDotLit(glyph[static_cast<std::size_t>(line)], dot)) {
                    painter.fillRect(cell.left() + kGap + dot * kDotPixels, cell.top() + kGap + line * kDotPixels,
                                     kDotPixels, kDotPixels, Qt::white);
                }
            }
        }
    }
    // The mark is drawn last, over the glyphs. A one-pixel outline reaches one pixel past the
    // rectangle's width and height, so the -1 keeps it inside the cell, within the gap.
    painter.setPen(QColor(kEditMarkColour));
    painter.drawRect(glyphRect(m_code).adjusted(0, 0, -1, -1));
}

void CharacterPicker::mousePressEvent(QMouseEvent* event) {
    const int code = codeAt(event->position().toPoint());
    if (code >= 0) {
        setCode(static_cast<std::uint8_t>(code));
        emit chosen(m_code);
    }
}

bool CharacterPicker::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const int code = codeAt(static_cast<QHelpEvent*>(event)->pos());
        if (code >= 0) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               QStringLiteral("Код %1").arg(codeText(code)), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace mikropic
