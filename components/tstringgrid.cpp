/*
 * Draws and edits the state of a scrolling text grid: sizes, a current cell, an anchor, a
 * selection and the sources of cell texts. Keys, clicks and drags go through moveCurrent(), which
 * clamps the target, rebuilds the selection and scrolls. Painting turns the scroll bars' values
 * into rows and columns and asks CellText() for what is in view, while copying and saving share
 * WriteCells(). A change of size must update the fields first, then the scroll bars' ranges, and
 * then scroll, since a scroll bar clamps its value to its range.
 */
#include "components/tstringgrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "components/save_file.h"
#include "components/tapplication.h"
#include "messages/run_messages.h"
#include "table_file/table_writer.h"

namespace {

// Room a classic grid gives a line of text in its default font.
constexpr int classic_row_height = 24;
// Used above and below the text in the row height, and left and right of it in paintRow().
constexpr int text_margin = 2;

// The larger of the classic height and what the font needs: metrics of height 16 need 20 and give
// 24, a height of 30 gives 34.
int row_height_for(const QFontMetrics &metrics) {
    return std::max(classic_row_height, metrics.height() + 2 * text_margin);
}

// Rows written between two looks at the progress: a few milliseconds' work.
constexpr qint64 rows_per_step = 65536;

// Adding the action to the owner makes it both a shortcut and, under ActionsContextMenu, a menu
// entry.
QAction *add_action(QWidget *owner, const QString &text, QKeySequence::StandardKey key,
                    const std::function<void()> &handler) {
    auto *action = new QAction(text, owner);
    action->setShortcut(key);
    // Active while the owner or a child of it has the focus, so that two grids in one window do
    // not compete for the same keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The handler is captured by value because it must outlive this call.
    QObject::connect(action, &QAction::triggered, owner, [handler] { TApplication::guard(handler); });
    owner->addAction(action);
    return action;
}

}  // namespace

// Members are initialised in the order of their declaration, so fixed_rows_ is set before row_,
// and row_ before anchor_row_ and selection_; reordering the fields would break this. The first
// current cell is the one just below the header.
TStringGrid::TStringGrid(QWidget *parent)
    : QAbstractScrollArea(parent),
      col_widths_(2, default_col_width),
      row_height_(row_height_for(fontMetrics())),
      row_(fixed_rows_),
      anchor_row_(row_),
      selection_{0, row_, 0, row_} {
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    add_action(this, QStringLiteral("Копировать"), QKeySequence::Copy, [this] { CopyToClipboard(); });
    add_action(this, QStringLiteral("Выделить всё"), QKeySequence::SelectAll, [this] { selectAll(); });
    add_action(this, QStringLiteral("Сохранить таблицу…"), QKeySequence::Save, [this] { SaveAs(); });
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(default_col_width / 4);
    updateScrollBars();
}

void TStringGrid::setRowCount(qint64 count) {
    count = std::clamp<qint64>(count, 1, max_row_count);
    // Lowered before row_ is clamped, since std::clamp needs its lower bound not above the upper
    // one. With one fixed row and a count of 1, no row stays fixed and row 0 becomes current.
    if (count <= fixed_rows_) fixed_rows_ = static_cast<int>(count - 1);
    row_count_ = count;
    row_ = std::clamp<qint64>(row_, fixed_rows_, row_count_ - 1);
    anchor_row_ = std::min(anchor_row_, row_count_ - 1);
    selection_.Top = std::min(selection_.Top, row_count_ - 1);
    selection_.Bottom = std::min(selection_.Bottom, row_count_ - 1);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedRows(int count) {
    count = std::max(count, 0);
    // Checked before anything is assigned, so that a refusal leaves the grid unchanged. At least
    // one row must stay below the header for the current cell.
    if (count >= row_count_) throw EInvalidGridOperation(std::string(messages::fixed_rows_refusal));
    fixed_rows_ = count;
    row_ = std::max<qint64>(row_, fixed_rows_);
    updateScrollBars();
    scrollToCurrent();
    viewport()->update();
}

void TStringGrid::setColCount(int count) {
    // ColCount() is the size of this list, so the resize comes first and the clamps below already
    // see the new count. Keeping at least one column keeps ColCount() - 1 from going negative.
    col_widths_.resize(std::max(count, 1), default_col_width);
    fixed_cols_ = std::min(fixed_cols_, ColCount() - 1);
    col_ = std::clamp(col_, fixed_cols_, ColCount() - 1);
    anchor_col_ = std::min(anchor_col_, ColCount() - 1);
    selection_.Left = std::min(selection_.Left, ColCount() - 1);
    selection_.Right = std::min(selection_.Right, ColCount() - 1);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedCols(int count) {
    fixed_cols_ = std::clamp(count, 0, ColCount() - 1);
    col_ = std::max(col_, fixed_cols_);
    viewport()->update();
}

// A column that does not exist has width 0.
int TStringGrid::ColWidths(int col) const { return col >= 0 && col < ColCount() ? col_widths_[col] : 0; }

void TStringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    // A column of width 0 still takes the one pixel of its grid line.
    col_widths_[col] = std::max(width, 0);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setDefaultRowHeight(int height) {
    row_height_ = std::max(height, 1);
    // From now on a change of font leaves the height alone, see changeEvent().
    row_height_set_ = true;
    updateScrollBars();
    viewport()->update();
}

QString TStringGrid::CellText(int col, qint64 row) const {
    // A written text wins even when it is empty: it hides the computed one.
    const auto written = written_.constFind({col, row});
    if (written != written_.cend()) return *written;
    if (computed_ && row >= computed_first_ && row <= computed_last_ && col >= 0 && col < ColCount())
        return QString::fromStdString(computed_(col, row));
    return {};
}

void TStringGrid::WriteCells(TGridRect cells, table_file::TableWriter &writer) const {
    // Rows holding a written text go cell by cell; whole computed rows between them in bulk.
    std::vector<qint64> written_rows;
    for (auto cell = written_.keyBegin(); cell != written_.keyEnd(); ++cell)
        if (cell->second >= cells.Top && cell->second <= cells.Bottom) written_rows.push_back(cell->second);
    // The hash has no order, and the loop below moves through these rows in one pass. A row with
    // several written cells appears several times, which the pass skips over.
    std::sort(written_rows.begin(), written_rows.end());
    auto next_written = written_rows.cbegin();
    // The bulk function takes rows and no columns, so it serves only a range as wide as the grid.
    const bool whole_rows = cells.Left == 0 && cells.Right == ColCount() - 1 && computed_rows_;

    // Sized once and reused for each row, so the strings keep their buffers and the views below
    // stay on elements that do not move.
    std::vector<std::string> texts(static_cast<std::size_t>(cells.Right - cells.Left + 1));
    std::vector<std::string_view> row_texts(texts.size());
    for (qint64 row = cells.Top; row <= cells.Bottom && !writer.failed();) {
        while (next_written != written_rows.cend() && *next_written < row) ++next_written;
        const bool computed = computed_ && row >= computed_first_ && row <= computed_last_;
        const bool written = next_written != written_rows.cend() && *next_written == row;
        if (computed && !written && whole_rows) {
            qint64 last = std::min(cells.Bottom, computed_last_);
            // The next written row lies beyond this one here, so the stretch holds at least one
            // row.
            if (next_written != written_rows.cend()) last = std::min(last, *next_written - 1);
            computed_rows_(row, last, writer);
            row = last + 1;
            continue;
        }
        for (int col = cells.Left; col <= cells.Right; ++col) {
            std::string &text = texts[static_cast<std::size_t>(col - cells.Left)];
            const auto cell = written_.constFind({col, row});
            if (cell != written_.cend())
                text = cell->toStdString();
            else if (computed)
                text = computed_(col, row);
            else
                text.clear();
            // Taken after the text is assigned, since assigning may move the string's buffer and
            // leave an earlier view dangling.
            row_texts[static_cast<std::size_t>(col - cells.Left)] = text;
        }
        writer.write_row(row_texts);
        ++row;
    }
}

// The position is not checked against the grid's size: a text outside it is stored and shows once
// the grid grows to include it.
void TStringGrid::setCellText(int col, qint64 row, const QString &text) {
    written_.insert({col, row}, text);
    viewport()->update();
}

void TStringGrid::setComputedRows(qint64 first, qint64 last, ComputedText text, RowsText rows) {
    written_.removeIf([first, last](const auto &cell) {
        const qint64 row = cell.key().second;
        return row >= first && row <= last;
    });
    computed_first_ = first;
    computed_last_ = last;
    computed_ = std::move(text);
    computed_rows_ = std::move(rows);
    // Moving to the same cell without extending shrinks the selection, brings the cell into view
    // and repaints.
    moveCurrent(col_, row_, false);
}

void TStringGrid::clearComputedRows() {
    computed_ = nullptr;
    computed_rows_ = nullptr;
    computed_first_ = 0;
    // A last row below the first one makes the range empty. Written texts and the selection stay
    // as they are.
    computed_last_ = -1;
    viewport()->update();
}

void TStringGrid::setRow(qint64 row) { moveCurrent(col_, row, false); }

void TStringGrid::setCol(int col) { moveCurrent(col, row_, false); }

// Callers may pass a target outside the grid, such as row_ - 1 on the first row: it is clamped to
// the cells beyond the fixed rows and columns. The anchor stays put when extending, so the
// selection can grow to either side of it.
void TStringGrid::moveCurrent(int col, qint64 row, bool extend) {
    row_ = std::clamp<qint64>(row, fixed_rows_, row_count_ - 1);
    col_ = std::clamp(col, fixed_cols_, ColCount() - 1);
    if (!extend) {
        anchor_col_ = col_;
        anchor_row_ = row_;
    }
    selection_ = {std::min(anchor_col_, col_), std::min(anchor_row_, row_), std::max(anchor_col_, col_),
                  std::max(anchor_row_, row_)};
    scrollToCurrent();
    // colLeft() has the scroll offset taken off, so adding it back gives a position in the whole
    // content. With columns of 64 pixels, column 3 runs from 195 to 259; in a view 200 wide
    // scrolled to 0, the bar moves to 59.
    const int left = colLeft(col_) + horizontalScrollBar()->value();
    const int right = left + col_widths_[col_];
    QScrollBar *bar = horizontalScrollBar();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + viewport()->width())
        bar->setValue(right - viewport()->width());
    viewport()->update();
}

// Accepts corners in any order and, unlike moveCurrent(), lets the range include fixed cells. The
// anchor is not moved, so the next extending move starts again from the old anchor and replaces
// this range.
void TStringGrid::setSelection(TGridRect selection) {
    const auto clamp_col = [this](int col) { return std::clamp(col, 0, ColCount() - 1); };
    const auto clamp_row = [this](qint64 row) { return std::clamp<qint64>(row, 0, row_count_ - 1); };
    selection_ = {clamp_col(std::min(selection.Left, selection.Right)),
                  clamp_row(std::min(selection.Top, selection.Bottom)),
                  clamp_col(std::max(selection.Left, selection.Right)),
                  clamp_row(std::max(selection.Top, selection.Bottom))};
    viewport()->update();
}

void TStringGrid::selectAll() { setSelection({0, 0, ColCount() - 1, row_count_ - 1}); }

bool TStringGrid::selected(int col, qint64 row) const {
    return col >= selection_.Left && col <= selection_.Right && row >= selection_.Top && row <= selection_.Bottom;
}

QString TStringGrid::SelectedText() const {
    std::string text;
    // The sink appends to a string and so reports success each time. The text is read after
    // finish(), so that anything the writer sends at its end is included.
    table_file::TableWriter writer(table_file::Format::tab_separated, csv_separator_, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    WriteCells(selection_, writer);
    writer.finish();
    return QString::fromStdString(text);
}

void TStringGrid::CopyToClipboard() {
    // Checked before any text is built, since the selection may span two billion rows. The limit
    // counts rows alone, and exactly max_copied_rows still passes.
    if (selection_.rowCount() > max_copied_rows)
        throw MessageError(QStringLiteral("Выделено строк: %1. В буфер обмена помещается не больше %2 строк; "
                                          "сохраните таблицу в файл: «Сохранить таблицу…» (Ctrl+S)")
                               .arg(selection_.rowCount())
                               .arg(max_copied_rows)
                               .toStdString());
    QGuiApplication::clipboard()->setText(SelectedText());
}

bool TStringGrid::SaveToFile(const QString &path) {
    const SaveWords words{QStringLiteral("Сохранение таблицы…"), QStringLiteral("Не удалось сохранить таблицу в «%1»: %2")};
    return save_file(this, path, words, [this, &path](QIODevice &file, const SaveProgress &progress) {
        // One writer serves all the steps, so the table continues from one block of rows to the
        // next. A write that takes fewer bytes than given counts as failed.
        table_file::TableWriter writer(table_file::format_for_file_name(path.toStdString()), csv_separator_,
                                       [&file](std::string_view piece) {
                                           const auto size = static_cast<qint64>(piece.size());
                                           return file.write(piece.data(), size) == size;
                                       });
        // Rounded up, so that a partial last block gets a step: 65537 rows make two, rows 0..65535
        // and then row 65536 alone.
        const qint64 steps = (row_count_ + rows_per_step - 1) / rows_per_step;
        for (qint64 step = 0; step < steps; ++step) {
            const qint64 first = step * rows_per_step;
            WriteCells({0, first, ColCount() - 1, std::min(first + rows_per_step, row_count_) - 1}, writer);
            if (writer.failed()) return Written::failed;
            // Asked after each block, so a cancel takes effect within rows_per_step rows.
            if (!progress(step + 1, steps)) return Written::cancelled;
        }
        return writer.finish() ? Written::whole : Written::failed;
    });
}

void TStringGrid::SaveAs() {
    const QString path = ask_save_name(this, QStringLiteral("Сохранить таблицу"), QStringLiteral("таблица.csv"),
                                       {{QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv")},
                                        {QStringLiteral("Текст с табуляцией (*.tsv *.txt)"), QStringLiteral(".tsv")}});
    // An empty path means that no name was chosen, and nothing is saved.
    if (!path.isEmpty()) SaveToFile(path);
}

qint64 TStringGrid::TopRow() const { return verticalScrollBar()->value(); }

void TStringGrid::setTopRow(qint64 row) {
    // The clamp keeps the cast to int in range; the scroll bar then limits the value to its own
    // range, which begins at the first row below the header.
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(row, 0, max_row_count)));
}

// Counts whole rows: a view 300 high with a header of 25 and a pitch of 25 holds 11. The minimum
// of 1 keeps paging and scrolling moving in a view too small for a row.
int TStringGrid::VisibleRowCount() const { return std::max(1, (viewport()->height() - headerHeight()) / rowPitch()); }

QRect TStringGrid::CellRect(int col, qint64 row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= row_count_) return {};
    // The distance in rows is tested before rowTop() is called, because for a far row its product
    // of distance and pitch would overflow an int.
    if (row >= fixed_rows_ &&
        (row < TopRow() || row - TopRow() > viewport()->height() / rowPitch() || rowTop(row) >= viewport()->height()))
        return {};
    return QRect(colLeft(col), rowTop(row), col_widths_[col], row_height_);
}

int TStringGrid::rowTop(qint64 row) const {
    if (row < fixed_rows_) return static_cast<int>(row) * rowPitch();
    // Only rows in view get here, so the distance from the top row is small.
    return headerHeight() + static_cast<int>(row - TopRow()) * rowPitch();
}

// A row's grid line counts as part of the row. With a pitch of 25, one fixed row and top row 10, y
// = 60 gives 10 + 35 / 25 = 11.
qint64 TStringGrid::rowAt(int y) const {
    if (y < 0) return -1;
    const qint64 row = y < headerHeight() ? y / rowPitch() : TopRow() + (y - headerHeight()) / rowPitch();
    return row < row_count_ ? row : -1;
}

int TStringGrid::colLeft(int col) const {
    int left = -horizontalScrollBar()->value();
    for (int c = 0; c < col; ++c) left += col_widths_[c] + grid_line_width;
    return left;
}

// Finds the first column whose right edge, grid line included, lies beyond x. With widths of 64
// and a scroll of 16, column 0 ends at 49, so x = 49 falls in column 1.
int TStringGrid::colAt(int x) const {
    int right = -horizontalScrollBar()->value();
    for (int c = 0; c < ColCount(); ++c) {
        right += col_widths_[c] + grid_line_width;
        if (x < right) return c;
    }
    return -1;
}

// Must run after a change to the rows, columns, their sizes or the viewport, as both ranges derive
// from these.
void TStringGrid::updateScrollBars() {
    const int visible = VisibleRowCount();
    QScrollBar *rows = verticalScrollBar();
    // The largest top row puts the last row at the bottom: 1000 rows with 11 visible scroll to
    // 989. When all rows fit, both ends equal fixed_rows_ and there is nothing to scroll.
    rows->setRange(fixed_rows_, static_cast<int>(std::max<qint64>(fixed_rows_, row_count_ - visible)));
    rows->setPageStep(visible);

    int width = 0;
    for (const int col_width : col_widths_) width += col_width + grid_line_width;
    QScrollBar *columns = horizontalScrollBar();
    columns->setRange(0, std::max(0, width - viewport()->width()));
    columns->setPageStep(viewport()->width());
}

// Scrolls no further than needed. With top row 10 and 11 visible, moving to row 25 makes 15 the
// top row, so that 25 is the last whole row in view.
void TStringGrid::scrollToCurrent() {
    const qint64 top = TopRow();
    const int visible = VisibleRowCount();
    if (row_ < top)
        setTopRow(row_);
    else if (row_ >= top + visible)
        setTopRow(row_ - visible + 1);
}

void TStringGrid::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    const int height = viewport()->height();
    for (int row = 0; row < fixed_rows_ && rowTop(row) < height; ++row) paintRow(painter, row, rowTop(row));
    // Stops at the first row that starts below the view, so the cost follows the view's height and
    // not the row count. A row cut off by the bottom edge is still painted.
    for (qint64 row = TopRow(); row < row_count_; ++row) {
        const int top = rowTop(row);
        if (top >= height) break;
        paintRow(painter, row, top);
    }
}

void TStringGrid::paintRow(QPainter &painter, qint64 row, int top) const {
    const QPalette &colors = palette();
    const QPen grid_line(colors.color(QPalette::Mid), grid_line_width);
    for (int col = 0; col < ColCount(); ++col) {
        const QRect cell(colLeft(col), top, col_widths_[col], row_height_);
        if (cell.right() < 0 || cell.left() >= viewport()->width()) continue;
        // Tested before the selection, so fixed cells keep the button colour even when they are
        // selected.
        const bool header = row < fixed_rows_ || col < fixed_cols_;
        const bool current = row == row_ && col == col_;
        QPalette::ColorRole text_role = QPalette::Text;
        if (header) {
            painter.fillRect(cell, colors.button());
            text_role = QPalette::ButtonText;
        } else if (selected(col, row)) {
            painter.fillRect(cell, colors.highlight());
            text_role = QPalette::HighlightedText;
        }
        painter.setPen(colors.color(text_role));
        painter.drawText(cell.adjusted(text_margin, 0, -text_margin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, CellText(col, row));
        if (current && hasFocus()) {
            painter.setPen(QPen(colors.color(QPalette::HighlightedText), 1, Qt::DotLine));
            // One pixel smaller each way, since drawRect() with a pen one pixel wide reaches a
            // pixel beyond the rectangle's width and height.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        painter.setPen(grid_line);
        // QRect::right() is the last pixel inside the cell, so the line falls in the one-pixel gap
        // that colLeft() and rowPitch() leave after it.
        painter.drawLine(cell.right() + 1, top, cell.right() + 1, cell.bottom() + 1);
        painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
    }
}

void TStringGrid::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // Needs the new ranges. A view that had been scrolled away from the current row returns to it
    // on a resize.
    scrollToCurrent();
}

// Targets may run past the grid's edges, as moveCurrent() clamps them. Ctrl is not looked at, and
// keys not listed go to the base class.
void TStringGrid::keyPressEvent(QKeyEvent *event) {
    const qint64 page = VisibleRowCount();
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(col_, row_ - 1, extend);
        break;
    case Qt::Key_Down:
        moveCurrent(col_, row_ + 1, extend);
        break;
    case Qt::Key_PageUp:
        moveCurrent(col_, row_ - page, extend);
        break;
    case Qt::Key_PageDown:
        moveCurrent(col_, row_ + page, extend);
        break;
    case Qt::Key_Home:
        moveCurrent(col_, fixed_rows_, extend);
        break;
    case Qt::Key_End:
        moveCurrent(col_, row_count_ - 1, extend);
        break;
    case Qt::Key_Left:
        moveCurrent(col_ - 1, row_, extend);
        break;
    case Qt::Key_Right:
        moveCurrent(col_ + 1, row_, extend);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const qint64 row = rowAt(at.y());
    const int col = colAt(at.x());
    // Rejects the fixed cells and also the -1 that rowAt() and colAt() give outside the table,
    // since neither fixed count is negative.
    if (row >= fixed_rows_ && col >= fixed_cols_) moveCurrent(col, row, event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragged past an edge, the selection takes the row beyond it, and the view follows.
    const QPoint at = event->position().toPoint();
    // Lifted to the header's lower edge, so that a drag over the header is not read as a fixed
    // row.
    qint64 row = rowAt(std::max(at.y(), headerHeight()));
    // The first row not wholly in view: with top row 10 and 11 visible this is row 21, and
    // moveCurrent() scrolls the top to 11. Below the table's end it is clamped to the last row.
    if (at.y() >= viewport()->height() || row < 0) row = TopRow() + VisibleRowCount();
    if (at.y() < headerHeight()) row = TopRow() - 1;
    int col = colAt(std::max(at.x(), 0));
    // Right of the last column the drag takes that column.
    if (col < 0) col = ColCount() - 1;
    moveCurrent(col, row, true);
    event->accept();
}

// The header stays in place while the rows move, so the whole viewport is repainted instead of
// having its pixels shifted.
void TStringGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TStringGrid::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    // A height set by setDefaultRowHeight() is kept; otherwise the rows follow the new font, and
    // the number of visible rows with them.
    if (event->type() == QEvent::FontChange && !row_height_set_) {
        row_height_ = row_height_for(fontMetrics());
        updateScrollBars();
        viewport()->update();
    }
}
