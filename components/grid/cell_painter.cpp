// How one cell of the table is drawn (cell_painter.h).
#include "components/grid/cell_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// Room a classic grid gives a line of text in its default font.
constexpr int classic_row_height = 24;
constexpr int text_margin = 2;

}  // namespace

// The larger of the classic height and the font's with a margin above and below: a font 16 high
// gives 24, one 30 high gives 34.
int row_height_for(const QFontMetrics &metrics) {
    return std::max(classic_row_height, metrics.height() + 2 * text_margin);
}

void paint_cell(QPainter &painter, const QPalette &colors, const QRect &cell, CellKind kind, bool outlined,
                const QString &text) {
    // Other kinds of cell get no fill, so what the caller painted beneath stays visible.
    QPalette::ColorRole text_role = QPalette::Text;
    if (kind == CellKind::header) {
        painter.fillRect(cell, colors.button());
        text_role = QPalette::ButtonText;
    } else if (kind == CellKind::selected) {
        painter.fillRect(cell, colors.highlight());
        text_role = QPalette::HighlightedText;
    }
    painter.setPen(colors.color(text_role));
    painter.drawText(cell.adjusted(text_margin, 0, -text_margin, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (outlined) {
        painter.setPen(QPen(colors.color(QPalette::HighlightedText), 1, Qt::DotLine));
        // A one-pixel pen draws a rectangle one pixel larger than its size, so the outline is
        // shrunk to stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter.setPen(QPen(colors.color(QPalette::Mid), grid_line_width));
    // QRect::right() is the last pixel inside: a cell at 0, 100 wide, has its line at x = 100. The
    // lines lie outside the cell, so cells need that gap between them.
    painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
    painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
}
