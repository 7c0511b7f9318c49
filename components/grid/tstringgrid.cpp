// TStringGrid's view: its geometry, drawing, keys, mouse, and what it tells screen readers.
#include "components/grid/tstringgrid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

#include "components/app/guarded_action.h"
#include "components/grid/cell_painter.h"
#include "components/grid/copy_and_save.h"

// cells_ is declared before col_widths_ and so is built first; its column count is already valid
// when the widths are filled in.
TStringGrid::TStringGrid(QWidget *parent)
    : QAbstractScrollArea(parent),
      col_widths_(cells_.colCount(), default_col_width),
      row_height_(row_height_for(fontMetrics())) {
    setFocusPolicy(Qt::StrongFocus);
    // With this policy the widget's own actions make up the context menu, so each action below
    // gives both a menu item and a shortcut.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(guarded_action(this, QStringLiteral("Копировать"), [this] { CopyToClipboard(); }, QKeySequence::Copy));
    addAction(guarded_action(this, QStringLiteral("Выделить всё"), [this] { selectAll(); }, QKeySequence::SelectAll));
    addAction(guarded_action(this, QStringLiteral("Сохранить таблицу…"), [this] { SaveAs(); }, QKeySequence::Save));
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(default_col_width / 4);
    updateScrollBars();
}

void TStringGrid::setRowCount(qint64 count) {
    const qint64 before = RowCount();
    cells_.setRowCount(count);
    // Compared with the count that cells_ settled on, not the one asked for, so a request clamped
    // to the old count announces nothing.
    if (RowCount() != before) announceNewRows();
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedRows(int count) {
    const int before = FixedRows();
    // A refused count throws here, before the view has changed anything.
    cells_.setFixedRows(count);
    if (FixedRows() != before) announceNewRows();
    // The fixed rows are the scroll bar's minimum, so its range must be right before
    // scrollToCurrent sets its value.
    updateScrollBars();
    scrollToCurrent();
    viewport()->update();
}

void TStringGrid::setColCount(int count) {
    const int before = ColCount();
    cells_.setColCount(count);
    if (ColCount() != before) announceNewRows();
    // Remaining columns keep their widths and new ones get the default. The list must match the
    // column count before the scroll bars and painting index it.
    col_widths_.resize(cells_.colCount(), default_col_width);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedCols(int count) {
    const int before = FixedCols();
    cells_.setFixedCols(count);
    if (FixedCols() != before) announceNewRows();
    // The scroll bars need no update: fixed columns scroll with the others, so the total width is
    // the same.
    viewport()->update();
}

int TStringGrid::ColWidths(int col) const { return col >= 0 && col < ColCount() ? col_widths_[col] : 0; }

void TStringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    // A column of width 0 still takes up its grid line's pixel.
    col_widths_[col] = std::max(width, 0);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setDefaultRowHeight(int height) {
    // At least 1, so rowPitch() is at least 2 and can be divided by.
    row_height_ = std::max(height, 1);
    // From now on changeEvent no longer fits the height to the font.
    row_height_set_ = true;
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setCellText(int col, qint64 row, const QString &text) {
    cells_.setText(col, row, text);
    viewport()->update();
}

void TStringGrid::setComputedRows(qint64 first, qint64 last, ComputedText text, RowsText rows) {
    cells_.setComputedRows(first, last, std::move(text), std::move(rows));
    announceNewRows();
    // cells_ has already shrunk the selection. This call changes no cell; it brings the current
    // one into view and repaints.
    moveCurrent(Col(), Row(), false);
}

void TStringGrid::clearComputedRows() {
    cells_.clearComputedRows();
    announceNewRows();
    viewport()->update();
}

void TStringGrid::setRow(qint64 row) { moveCurrent(Col(), row, false); }

void TStringGrid::setCol(int col) { moveCurrent(col, Row(), false); }

// Callers may pass a cell outside the grid, since cells_ clamps it. The position is compared
// before and after, so pressing Up in the first row below the header is not announced as a move.
void TStringGrid::moveCurrent(int col, qint64 row, bool extend) {
    const int col_before = Col();
    const qint64 row_before = Row();
    cells_.moveCurrent(col, row, extend);
    if (Col() != col_before || Row() != row_before) announceCurrent();
    scrollToCurrent();
    // colLeft is in viewport coordinates; adding the scroll value gives the place within the whole
    // table. Ex: column 3 of 64-pixel columns runs from 195 to 259, so in a viewport 200 pixels
    // wide the bar moves from 0 to 59.
    const int left = colLeft(Col()) + horizontalScrollBar()->value();
    const int right = left + col_widths_[Col()];
    QScrollBar *bar = horizontalScrollBar();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + viewport()->width())
        bar->setValue(right - viewport()->width());
    // Needed even when nothing scrolled, because the outline and the selection may have changed.
    viewport()->update();
}

void TStringGrid::setSelection(TGridRect selection) {
    cells_.setSelection(selection);
    viewport()->update();
}

void TStringGrid::selectAll() {
    cells_.selectAll();
    viewport()->update();
}

QString TStringGrid::SelectedText() const { return copied_text(cells_, Selection()); }

void TStringGrid::CopyToClipboard() { copy_selection(cells_); }

bool TStringGrid::SaveToFile(const QString &path) { return save_cells(this, cells_, path, csv_separator_); }

void TStringGrid::SaveAs() {
    // SaveToFile's result can be dropped: false means that the person cancelled, and a failure
    // arrives as MessageError.
    if (const QString path = ask_table_file_name(this); !path.isEmpty()) SaveToFile(path);
}

int TStringGrid::rowPitch() const { return row_height_ + grid_line_width; }

qint64 TStringGrid::TopRow() const { return verticalScrollBar()->value(); }

void TStringGrid::setTopRow(qint64 row) {
    // Clamped before the cast so that the value fits an int. The scroll bar then keeps it within
    // its own range, so asking for row 0 gives the first row below the header.
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(row, 0, max_row_count)));
}

// A row cut off at the bottom does not count. Ex: a viewport of 310 pixels, a header of 25 and a
// pitch of 25 give 11 rows.
int TStringGrid::VisibleRowCount() const { return std::max(1, (viewport()->height() - headerHeight()) / rowPitch()); }

QRect TStringGrid::CellRect(int col, qint64 row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    // The distance in rows is tested before rowTop is called, which multiplies it as an int: for a
    // row two billion below the view the product would overflow. Header rows skip the test, as
    // they do not scroll.
    if (row >= FixedRows() &&
        (row < TopRow() || row - TopRow() > viewport()->height() / rowPitch() || rowTop(row) >= viewport()->height()))
        return {};
    return QRect(colLeft(col), rowTop(row), col_widths_[col], row_height_);
}

int TStringGrid::rowTop(qint64 row) const {
    if (row < FixedRows()) return static_cast<int>(row) * rowPitch();
    // Only rows in view get here, so the distance from the top row is small.
    return headerHeight() + static_cast<int>(row - TopRow()) * rowPitch();
}

qint64 TStringGrid::rowAt(int y) const {
    if (y < 0) return -1;
    // Within the header, y counts from row 0 whatever the scroll position; below it, from the top
    // row. Ex: with one fixed row, a pitch of 25 and top row 10, y = 60 gives 10 + 35 / 25 = row
    // 11. A grid line belongs to the row above it.
    const qint64 row = y < headerHeight() ? y / rowPitch() : TopRow() + (y - headerHeight()) / rowPitch();
    return row < RowCount() ? row : -1;
}

int TStringGrid::colLeft(int col) const {
    // Starts left of the viewport by the amount scrolled, then adds each earlier column with its
    // grid line. Ex: unscrolled, with 64-pixel columns, column 2 starts at 130.
    int left = -horizontalScrollBar()->value();
    for (int c = 0; c < col; ++c) left += col_widths_[c] + grid_line_width;
    return left;
}

int TStringGrid::colAt(int x) const {
    int right = -horizontalScrollBar()->value();
    for (int c = 0; c < ColCount(); ++c) {
        right += col_widths_[c] + grid_line_width;
        // right already includes the grid line, so a click on the line counts for the column to
        // its left.
        if (x < right) return c;
    }
    return -1;
}

void TStringGrid::updateScrollBars() {
    const int visible = VisibleRowCount();
    QScrollBar *rows = verticalScrollBar();
    // The bar's value is the top row, so it starts after the header and ends where the last row is
    // just wholly in view. Ex: 100 rows, 1 fixed and 10 visible give 1..90, and at 90 rows 90..99
    // show. The max keeps the range valid when all rows fit.
    rows->setRange(FixedRows(), static_cast<int>(std::max<qint64>(FixedRows(), RowCount() - visible)));
    rows->setPageStep(visible);

    int width = 0;
    for (const int col_width : col_widths_) width += col_width + grid_line_width;
    QScrollBar *columns = horizontalScrollBar();
    columns->setRange(0, std::max(0, width - viewport()->width()));
    columns->setPageStep(viewport()->width());
}

// Scrolls no further than needed. Ex: with rows 10..14 in view, moving to row 16 makes 12 the top
// row, and moving to row 8 makes it 8.
void TStringGrid::scrollToCurrent() {
    const qint64 top = TopRow();
    const int visible = VisibleRowCount();
    if (Row() < top)
        setTopRow(Row());
    else if (Row() >= top + visible)
        setTopRow(Row() - visible + 1);
}

void TStringGrid::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    // Fills the whole viewport first, as the rows and columns may not reach its edges.
    painter.fillRect(viewport()->rect(), palette().base());
    const int height = viewport()->height();
    for (int row = 0; row < FixedRows() && rowTop(row) < height; ++row) paintRow(painter, row, rowTop(row));
    for (qint64 row = TopRow(); row < RowCount(); ++row) {
        const int top = rowTop(row);
        // Stopping at the first row below the viewport keeps the cost to what is in view, however
        // many rows the grid holds.
        if (top >= height) break;
        paintRow(painter, row, top);
    }
}

void TStringGrid::paintRow(QPainter &painter, qint64 row, int top) const {
    for (int col = 0; col < ColCount(); ++col) {
        const QRect cell(colLeft(col), top, col_widths_[col], row_height_);
        // Skipped before CellText is called, so no text is computed for a column out of sight.
        if (cell.right() < 0 || cell.left() >= viewport()->width()) continue;
        // The header is tested first, so its cells keep their colour even when selectAll selects
        // them.
        const CellKind kind = row < FixedRows() || col < FixedCols() ? CellKind::header
                              : cells_.selected(col, row)            ? CellKind::selected
                                                                     : CellKind::plain;
        paint_cell(painter, palette(), cell, kind, row == Row() && col == Col() && hasFocus(), CellText(col, row));
    }
}

void TStringGrid::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's height decides how many rows are visible, so the ranges are renewed before
    // the current row is brought back into view.
    updateScrollBars();
    scrollToCurrent();
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    // Where each key takes the current cell: {column, row}.
    const qint64 page = VisibleRowCount();
    // Targets may lie outside the grid, as Up does in the first row; moveCurrent clamps them. Only
    // Shift is looked at below, so Ctrl makes no difference here.
    const std::pair<int, std::pair<int, qint64>> moves[] = {
        {Qt::Key_Up, {Col(), Row() - 1}},        {Qt::Key_Down, {Col(), Row() + 1}},
        {Qt::Key_PageUp, {Col(), Row() - page}}, {Qt::Key_PageDown, {Col(), Row() + page}},
        {Qt::Key_Home, {Col(), FixedRows()}},    {Qt::Key_End, {Col(), RowCount() - 1}},
        {Qt::Key_Left, {Col() - 1, Row()}},      {Qt::Key_Right, {Col() + 1, Row()}},
    };
    for (const auto &[key, to] : moves) {
        if (event->key() != key) continue;
        moveCurrent(to.first, to.second, event->modifiers().testFlag(Qt::ShiftModifier));
        // Accepted even if the cell could not move, so the key goes no further than the grid.
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const qint64 row = rowAt(at.y());
    const int col = colAt(at.x());
    // rowAt and colAt give -1 outside the cells, which is below any fixed count, so one test
    // rejects both empty space and the header.
    if (row >= FixedRows() && col >= FixedCols()) moveCurrent(col, row, event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragged past an edge, the selection takes the row beyond it, and the view follows.
    const QPoint at = event->position().toPoint();
    // y is held at or below the header's edge so that rowAt does not return a header row; the two
    // tests below then deal with the edges.
    qint64 row = rowAt(std::max(at.y(), headerHeight()));
    // One row past the visible ones, so each further mouse move scrolls by a row: with top row 10
    // and 5 visible, it is row 15 and the top becomes 11. Below the table's last row, moveCurrent
    // clamps it.
    if (at.y() >= viewport()->height() || row < 0) row = TopRow() + VisibleRowCount();
    if (at.y() < headerHeight()) row = TopRow() - 1;
    int col = colAt(std::max(at.x(), 0));
    if (col < 0) col = ColCount() - 1;
    // Always extends: the press before the drag has set the anchor, or kept it if Shift was held.
    moveCurrent(col, row, true);
    event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    // After the grid itself is announced as focused, which follows this event.
    QMetaObject::invokeMethod(this, &TStringGrid::announceCurrent, Qt::QueuedConnection);
}

void TStringGrid::announceCurrent() {
    // Building accessible objects is pointless when nothing listens, and a grid without focus must
    // not claim it for its cell.
    if (!QAccessible::isActive() || !hasFocus()) return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface *cell =
        table && table->tableInterface() ? table->tableInterface()->cellAt(static_cast<int>(Row()), Col()) : nullptr;
    if (!cell) return;
    // The event is raised on the cell's interface, not on the table's, so that the cell is what
    // gets reported as focused.
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void TStringGrid::announceNewRows() {
    if (!QAccessible::isActive()) return;
    // A full reset, since the callers change counts, headers or whole ranges of texts at once.
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

// Runs when a scroll bar's value changes. Positions are worked out from the bars at each painting,
// so a repaint is all that scrolling takes.
void TStringGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TStringGrid::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    // A height set through setDefaultRowHeight outlives font changes. Otherwise the new height
    // alters the number of visible rows, and so the scroll range.
    if (event->type() == QEvent::FontChange && !row_height_set_) {
        row_height_ = row_height_for(fontMetrics());
        updateScrollBars();
        viewport()->update();
    }
}
