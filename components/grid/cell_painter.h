// How one cell of the table is drawn, wherever the grid places it: its colours,
// its text's margins, the current cell's outline and the grid lines.
#pragma once

class QFontMetrics;
class QPainter;
class QPalette;
class QRect;
class QString;

// Right of and below every cell, in pixels.
constexpr int grid_line_width = 1;

// The height of a row, without its grid line, for a line of text in the font
// `metrics` measures: what a classic grid gives, or more for a larger font.
int row_height_for(const QFontMetrics &metrics);

// A header cell is drawn in the button colour, a selected one highlighted,
// a plain one on the grid's base.
enum class CellKind { plain, header, selected };

// Paints `text` in the cell at `cell`, the dotted outline of the current cell
// when `outlined`, and the grid lines right of and below it.
void paint_cell(QPainter &painter, const QPalette &colors, const QRect &cell, CellKind kind, bool outlined,
                const QString &text);
