#include "components/tstringgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

#include "messages/run_messages.h"

namespace {

// Room a classic grid gives a line of text in its default font.
constexpr int classic_row_height = 24;
constexpr int text_margin = 2;

int row_height_for(const QFontMetrics &metrics) {
    return std::max(classic_row_height, metrics.height() + 2 * text_margin);
}

}  // namespace

TStringGrid::TStringGrid(QWidget *parent)
    : QAbstractScrollArea(parent),
      col_widths_(2, default_col_width),
      row_height_(row_height_for(fontMetrics())),
      row_(fixed_rows_) {
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(default_col_width / 4);
    updateScrollBars();
}

void TStringGrid::setRowCount(qint64 count) {
    count = std::clamp<qint64>(count, 1, max_row_count);
    if (count <= fixed_rows_) fixed_rows_ = static_cast<int>(count - 1);
    row_count_ = count;
    row_ = std::clamp<qint64>(row_, fixed_rows_, row_count_ - 1);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedRows(int count) {
    count = std::max(count, 0);
    if (count >= row_count_) throw EInvalidGridOperation(std::string(messages::fixed_rows_refusal));
    fixed_rows_ = count;
    row_ = std::max<qint64>(row_, fixed_rows_);
    updateScrollBars();
    scrollToCurrent();
    viewport()->update();
}

void TStringGrid::setColCount(int count) {
    col_widths_.resize(std::max(count, 1), default_col_width);
    fixed_cols_ = std::min(fixed_cols_, ColCount() - 1);
    col_ = std::clamp(col_, fixed_cols_, ColCount() - 1);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedCols(int count) {
    fixed_cols_ = std::clamp(count, 0, ColCount() - 1);
    col_ = std::max(col_, fixed_cols_);
    viewport()->update();
}

int TStringGrid::ColWidths(int col) const { return col >= 0 && col < ColCount() ? col_widths_[col] : 0; }

void TStringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    col_widths_[col] = std::max(width, 0);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setDefaultRowHeight(int height) {
    row_height_ = std::max(height, 1);
    row_height_set_ = true;
    updateScrollBars();
    viewport()->update();
}

QString TStringGrid::Cells(int col, qint64 row) const {
    const auto written = written_.constFind({col, row});
    if (written != written_.cend()) return *written;
    if (computed_ && row >= computed_first_ && row <= computed_last_ && col >= 0 && col < ColCount())
        return computed_(col, row);
    return {};
}

void TStringGrid::setCell(int col, qint64 row, const QString &text) {
    written_.insert({col, row}, text);
    viewport()->update();
}

void TStringGrid::setComputedRows(qint64 first, qint64 last, CellText text) {
    written_.removeIf([first, last](const auto &cell) {
        const qint64 row = cell.key().second;
        return row >= first && row <= last;
    });
    computed_first_ = first;
    computed_last_ = last;
    computed_ = std::move(text);
    viewport()->update();
}

void TStringGrid::clearComputedRows() {
    computed_ = nullptr;
    computed_first_ = 0;
    computed_last_ = -1;
    viewport()->update();
}

void TStringGrid::setRow(qint64 row) {
    row_ = std::clamp<qint64>(row, fixed_rows_, row_count_ - 1);
    scrollToCurrent();
    viewport()->update();
}

void TStringGrid::setCol(int col) {
    col_ = std::clamp(col, fixed_cols_, ColCount() - 1);
    const int left = colLeft(col_) + horizontalScrollBar()->value();
    const int right = left + col_widths_[col_];
    QScrollBar *bar = horizontalScrollBar();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + viewport()->width())
        bar->setValue(right - viewport()->width());
    viewport()->update();
}

qint64 TStringGrid::TopRow() const { return verticalScrollBar()->value(); }

void TStringGrid::setTopRow(qint64 row) {
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(row, 0, max_row_count)));
}

int TStringGrid::VisibleRowCount() const { return std::max(1, (viewport()->height() - headerHeight()) / rowPitch()); }

QRect TStringGrid::CellRect(int col, qint64 row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= row_count_) return {};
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

int TStringGrid::colAt(int x) const {
    int right = -horizontalScrollBar()->value();
    for (int c = 0; c < ColCount(); ++c) {
        right += col_widths_[c] + grid_line_width;
        if (x < right) return c;
    }
    return -1;
}

void TStringGrid::updateScrollBars() {
    const int visible = VisibleRowCount();
    QScrollBar *rows = verticalScrollBar();
    rows->setRange(fixed_rows_, static_cast<int>(std::max<qint64>(fixed_rows_, row_count_ - visible)));
    rows->setPageStep(visible);

    int width = 0;
    for (const int col_width : col_widths_) width += col_width + grid_line_width;
    QScrollBar *columns = horizontalScrollBar();
    columns->setRange(0, std::max(0, width - viewport()->width()));
    columns->setPageStep(viewport()->width());
}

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
        const bool header = row < fixed_rows_ || col < fixed_cols_;
        const bool current = row == row_ && col == col_;
        QPalette::ColorRole text_role = QPalette::Text;
        if (header) {
            painter.fillRect(cell, colors.button());
            text_role = QPalette::ButtonText;
        } else if (current) {
            painter.fillRect(cell, colors.highlight());
            text_role = QPalette::HighlightedText;
        }
        painter.setPen(colors.color(text_role));
        painter.drawText(cell.adjusted(text_margin, 0, -text_margin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Cells(col, row));
        if (current && hasFocus()) {
            painter.setPen(QPen(colors.color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        painter.setPen(grid_line);
        painter.drawLine(cell.right() + 1, top, cell.right() + 1, cell.bottom() + 1);
        painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
    }
}

void TStringGrid::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    scrollToCurrent();
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    const qint64 page = VisibleRowCount();
    switch (event->key()) {
    case Qt::Key_Up:
        setRow(row_ - 1);
        break;
    case Qt::Key_Down:
        setRow(row_ + 1);
        break;
    case Qt::Key_PageUp:
        setRow(row_ - page);
        break;
    case Qt::Key_PageDown:
        setRow(row_ + page);
        break;
    case Qt::Key_Home:
        setRow(fixed_rows_);
        break;
    case Qt::Key_End:
        setRow(row_count_ - 1);
        break;
    case Qt::Key_Left:
        setCol(col_ - 1);
        break;
    case Qt::Key_Right:
        setCol(col_ + 1);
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
    if (row >= fixed_rows_ && col >= fixed_cols_) {
        setRow(row);
        setCol(col);
    }
    event->accept();
}

void TStringGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TStringGrid::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange && !row_height_set_) {
        row_height_ = row_height_for(fontMetrics());
        updateScrollBars();
        viewport()->update();
    }
}
