#pragma once

#include <QWidget>
#include <cstdint>

#include "core/character_cell.h"

class QMouseEvent;
class QPaintEvent;

namespace mikropic {

// The machine's character set as the screen's font draws it, sixteen codes a row from 0x00 to 0x7F; a click
// chooses a code, which the selection's fill puts and the text tool may type.
class CharacterPicker : public QWidget {
    Q_OBJECT

  public:
    // Each glyph's dot drawn this many pixels a side, and the pixels between glyphs.
    static constexpr int kDotPixels = 2;
    static constexpr int kGap = 2;
    static constexpr int kCodesARow = 16;

    explicit CharacterPicker(QWidget* parent = nullptr);

    void setGlyphs(const FontGlyphs& glyphs);
    void setCode(std::uint8_t code);
    std::uint8_t code() const { return m_code; }
    const FontGlyphs& glyphs() const { return *m_glyphs; }
    // Where the code's glyph lies, for a click on it.
    QRect glyphRect(std::uint8_t code) const;

    QSize sizeHint() const override;

  signals:
    void chosen(std::uint8_t code);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int codeAt(QPoint point) const;

    const FontGlyphs* m_glyphs;
    std::uint8_t m_code = 0x17;
};

}  // namespace mikropic
