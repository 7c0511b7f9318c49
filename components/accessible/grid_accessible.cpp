// TStringGrid as screen readers see it: the table and its cells (grid_accessible.h).
#include "components/accessible/grid_accessible.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "components/accessible/childless_accessible.h"
#include "components/accessible/kept_cells.h"
#include "components/grid/tstringgrid.h"

namespace {

// A list of selected cells, rows or columns stops here; the counts stay whole.
// Well below what the table keeps, so that a listed cell outlives the list.
constexpr int listed_at_most = 256;
// Checked while compiling: a capacity of 256 or less stops the build instead of letting a long
// list push out its own first cells.
static_assert(std::size_t{listed_at_most} < KeptCells::capacity);

// Cell and table need each other, so the cell's functions that call into the table are defined
// below, after the table's class.
class GridTable;

// One cell, known only by its row and column. It copies nothing from the grid, so its text, place
// and state are current at each call. GridTable::cellAt makes the cells and registers them with
// Qt; forgetCells or a newer cell taking the room ends them.
class GridCell : public ChildlessAccessible, public QAccessibleTableCellInterface {
public:
    GridCell(GridTable *table, int row, int col);

    bool isValid() const override { return gridHoldingIt(); }
    QAccessible::Role role() const override {
        // Rows are tested before columns, so the corner cell of a grid with one fixed row and one
        // fixed column is a column header. Validity comes first because the grid may be gone.
        if (isValid() && row_ < grid()->FixedRows()) return QAccessible::ColumnHeader;
        if (isValid() && col_ < grid()->FixedCols()) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override {
        // An invalid cell must not ask for the selection, which would reach into a grid that may
        // no longer exist.
        const std::optional<TGridRect> selection = isValid() ? heardSelection() : std::nullopt;
        return selection && selection->contains(col_, row_);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

protected:
    // The grid takes the column first, while the accessible table interface takes the row first.
    // Mind the order in each call between the two.
    QString name() const override { return grid()->CellText(col_, row_); }
    QRect place() const override {
        const QRect drawn = grid()->CellRect(col_, row_);
        // CellRect is relative to the viewport: a cell at (40, 20) in a viewport whose corner is
        // at (100, 200) on the screen is placed at (140, 220). A cell that isn't drawn stays an
        // empty rectangle, since moving it would give it a position.
        return drawn.isEmpty() ? QRect() : drawn.translated(grid()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::State validState() const override {
        QAccessible::State state;
        // Selectable only while a range is selected: a reader says "not
        // selected" of every selectable cell of a row it reads outside the range.
        state.selectable = heardSelection().has_value();
        // Rests on the same heardSelection as selectable, so a cell is never selected without
        // being selectable.
        state.selected = isSelected();
        state.focusable = row_ >= grid()->FixedRows() && col_ >= grid()->FixedCols();
        // Must agree with GridTable::focusChild, which hands out the cell at the same Row and Col.
        state.focused = grid()->hasFocus() && row_ == grid()->Row() && col_ == grid()->Col();
        // A cell scrolled out of view still exists and can be read; it is only marked as not on
        // the screen.
        state.invisible = state.offscreen = grid()->CellRect(col_, row_).isEmpty();
        return state;
    }

private:
    GridTable *gridTable() const;
    std::optional<TGridRect> heardSelection() const;
    TStringGrid *grid() const;
    // The grid while it still has this cell, otherwise null.
    TStringGrid *gridHoldingIt() const {
        TStringGrid *holder = grid();
        // Only the upper bounds are tested, as cellAt makes no cell with a negative index. A cell
        // of row 9 turns invalid once the grid is down to 9 rows.
        return holder && row_ < holder->RowCount() && col_ < holder->ColCount() ? holder : nullptr;
    }

    // Counted from the grid's first row and column, the fixed ones included.
    int row_;
    int col_;
};

// The table makes a cell when it is first asked for and keeps a limited number in kept_, so a
// large grid doesn't need an interface for every cell, and a reader asking again for a kept cell
// gets the same one.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(TStringGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Cells hold a plain pointer to the table as their parent, so they have to go before it does.
    ~GridTable() override { forgetCells(); }
    // A copy would hold the same ids and delete the same cells a second time.
    GridTable(const GridTable &) = delete;
    GridTable &operator=(const GridTable &) = delete;

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override {
        // Multiplied in 64 bits, then capped: 500,000,000 rows of 5 columns make 2,500,000,000
        // cells, more than an int holds.
        return static_cast<int>(std::min<qint64>(qint64{rowCount()} * columnCount(), INT_MAX));
    }
    QAccessibleInterface *child(int index) const override {
        // This also guards the division below: a grid without columns has no children, so every
        // index is turned away here.
        if (index < 0 || index >= childCount()) return nullptr;
        // Children run row by row: with 4 columns, child 9 is row 2, column 1.
        return cellAt(index / columnCount(), index % columnCount());
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        // tableCellInterface() is not const, though it changes nothing.
        auto *asked = const_cast<QAccessibleInterface *>(child);
        const QAccessibleTableCellInterface *cell = asked ? asked->tableCellInterface() : nullptr;
        // Anything that isn't a table cell, or is a cell of another table, is no child of this
        // one.
        if (!cell || asked->parent() != this) return -1;
        // The reverse of child(): row 2, column 1 of 4 columns gives 2 * 4 + 1 = 9. A cell of a
        // row since removed falls at or past childCount() and gives -1.
        const qint64 index = qint64{cell->rowIndex()} * columnCount() + cell->columnIndex();
        return index < childCount() ? static_cast<int>(index) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const auto cell_here = [this, at](qint64 row) -> QAccessibleInterface * {
            for (int col = 0; col < columnCount(); ++col)
                if (grid()->CellRect(col, row).contains(at)) return cellAt(static_cast<int>(row), col);
            return nullptr;
        };
        // The fixed rows are looked through on their own, because the scrolled range below starts
        // at TopRow.
        for (qint64 row = 0; row < grid()->FixedRows(); ++row)
            if (QAccessibleInterface *cell = cell_here(row)) return cell;
        // Only rows near the view are searched, not the whole grid. The range takes in one row
        // more than VisibleRowCount and stops at the grid's last: from TopRow 10 with 20 visible,
        // a grid of 25 rows ends at min(24, 30) = 24.
        const qint64 last = std::min(grid()->RowCount() - 1, grid()->TopRow() + grid()->VisibleRowCount());
        for (qint64 row = grid()->TopRow(); row <= last; ++row)
            if (QAccessibleInterface *cell = cell_here(row)) return cell;
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        if (!grid()->hasFocus()) return nullptr;
        // Going through cellAt gives the reader the same interface it gets from child() while the
        // cell is kept.
        return cellAt(static_cast<int>(grid()->Row()), grid()->Col());
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    int rowCount() const override { return static_cast<int>(grid()->RowCount()); }
    int columnCount() const override { return grid()->ColCount(); }
    QString columnDescription(int column) const override {
        // With several fixed rows only the topmost describes the column; columnHeaderCells lists
        // them all.
        return grid()->FixedRows() > 0 ? grid()->CellText(column, 0) : QString();
    }
    // Unlike a column, a row is described even without fixed cells, by the text in column 0.
    QString rowDescription(int row) const override { return grid()->CellText(rowHeaderCols().first, row); }

    QAccessibleInterface *cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        // The kept id may no longer lead to an interface; then a fresh cell is made as if none had
        // been kept.
        if (const QAccessible::Id kept = kept_.find(row, column))
            if (QAccessibleInterface *cell = QAccessible::accessibleInterface(kept)) return cell;
        auto *cell = new GridCell(const_cast<GridTable *>(this), row, column);
        // Registering hands the cell to Qt, which gives back the id to keep. If keep returns the
        // id of a cell that had to make room, nobody else here remembers it, so it is deleted at
        // once.
        const QAccessible::Id dropped = kept_.keep(row, column, QAccessible::registerAccessibleInterface(cell));
        if (dropped) QAccessible::deleteAccessibleInterface(dropped);
        return cell;
    }

    // The selection a reader is told of: none while it is the current cell
    // alone, which the grid keeps as its cursor and a reader hears as the focus.
    std::optional<TGridRect> heardSelection() const {
        const TGridRect selection = grid()->Selection();
        // The fields run Left, Top, Right, Bottom. With the cursor at column 2, row 5, the range
        // {2, 5, 2, 5} is not reported, while {2, 5, 3, 5} is.
        if (selection == TGridRect{grid()->Col(), grid()->Row(), grid()->Col(), grid()->Row()}) return std::nullopt;
        return selection;
    }

    int selectedCellCount() const override {
        const std::optional<TGridRect> selection = heardSelection();
        if (!selection) return 0;
        // Both edges belong to the range, hence the + 1: four rows of columns 1 to 3 are 4 * 3 =
        // 12 cells.
        return static_cast<int>(
            std::min<qint64>(selection->rowCount() * (selection->Right - selection->Left + 1), INT_MAX));
    }
    QList<QAccessibleInterface *> selectedCells() const override {
        const std::optional<TGridRect> selection = heardSelection();
        QList<QAccessibleInterface *> cells;
        if (!selection) return cells;
        // Both loops watch the limit, so the list can stop in the middle of a row: with 100
        // columns selected it ends after 56 cells of the third row.
        for (qint64 row = selection->Top; row <= selection->Bottom && cells.size() < listed_at_most; ++row)
            for (int col = selection->Left; col <= selection->Right && cells.size() < listed_at_most; ++col)
                cells.append(cellAt(static_cast<int>(row), col));
        return cells;
    }
    int selectedColumnCount() const override {
        const std::optional<TGridRect> selection = heardSelection();
        // wholeColumns is false for an empty selection, which is what makes reading its edges here
        // allowed. The row and column functions below lean on the same order.
        return wholeColumns(selection) ? selection->Right - selection->Left + 1 : 0;
    }
    int selectedRowCount() const override {
        const std::optional<TGridRect> selection = heardSelection();
        return wholeRows(selection) ? static_cast<int>(selection->rowCount()) : 0;
    }
    QList<int> selectedColumns() const override {
        const std::optional<TGridRect> selection = heardSelection();
        return wholeColumns(selection) ? listed(selection->Left, selection->Right) : QList<int>();
    }
    QList<int> selectedRows() const override {
        const std::optional<TGridRect> selection = heardSelection();
        return wholeRows(selection) ? listed(selection->Top, selection->Bottom) : QList<int>();
    }
    bool isColumnSelected(int column) const override {
        const std::optional<TGridRect> selection = heardSelection();
        return wholeColumns(selection) && column >= selection->Left && column <= selection->Right;
    }
    bool isRowSelected(int row) const override {
        const std::optional<TGridRect> selection = heardSelection();
        return wholeRows(selection) && row >= selection->Top && row <= selection->Bottom;
    }
    // The grid holds one range of cells: selecting replaces it.
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount()) return false;
        // Spans the first to the last column, the shape wholeRows looks for: row 3 of 5 columns is
        // {0, 3, 4, 3}.
        grid()->setSelection({0, row, columnCount() - 1, row});
        return true;
    }
    bool selectColumn(int column) override {
        if (column < 0 || column >= columnCount()) return false;
        grid()->setSelection({column, 0, column, rowCount() - 1});
        return true;
    }
    // One range cannot leave a row or a column out of its middle.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Whatever changed, the kept cells may now speak of rows that are gone.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

    // The columns that name each row, first..last.
    std::pair<int, int> rowHeaderCols() const { return {0, std::max(grid()->FixedCols(), 1) - 1}; }

    // Null once the grid is gone.
    TStringGrid *grid() const { return static_cast<TStringGrid *>(object()); }

private:
    // Rows count as selected only when the range reaches from the first column to the last. A
    // range over the whole grid passes both this test and wholeColumns.
    bool wholeRows(const std::optional<TGridRect> &selection) const {
        return selection && selection->Left == 0 && selection->Right == columnCount() - 1;
    }
    bool wholeColumns(const std::optional<TGridRect> &selection) const {
        return selection && selection->Top == 0 && selection->Bottom == grid()->RowCount() - 1;
    }
    // Both ends are included: 10 to 12 gives 10, 11, 12. A range of 1000 rows lists its first 256,
    // though selectedRowCount still says 1000.
    static QList<int> listed(qint64 first, qint64 last) {
        QList<int> numbers;
        for (qint64 n = first; n <= last && numbers.size() < listed_at_most; ++n) numbers.append(static_cast<int>(n));
        return numbers;
    }
    void forgetCells() {
        // Deleting comes before clearing, since the ids are the only hold on the cells. Afterwards
        // cellAt makes new ones on demand.
        kept_.forEachId(QAccessible::deleteAccessibleInterface);
        kept_.clear();
    }

    // Mutable because the const cellAt fills it as cells are asked for.
    mutable KeptCells kept_;
};

GridCell::GridCell(GridTable *table, int row, int col) : ChildlessAccessible(table), row_(row), col_(col) {}

// The cast holds because the constructor accepts only a GridTable as parent.
GridTable *GridCell::gridTable() const { return static_cast<GridTable *>(parent()); }

TStringGrid *GridCell::grid() const { return gridTable()->grid(); }

std::optional<TGridRect> GridCell::heardSelection() const { return gridTable()->heardSelection(); }

QList<QAccessibleInterface *> GridCell::columnHeaderCells() const {
    QList<QAccessibleInterface *> headers;
    if (!isValid()) return headers;
    // From the top down: with two fixed rows, a cell in column 2 gets (0, 2) and (1, 2). Without
    // fixed rows the list is empty.
    for (int row = 0; row < grid()->FixedRows(); ++row) headers.append(gridTable()->cellAt(row, col_));
    return headers;
}

QList<QAccessibleInterface *> GridCell::rowHeaderCells() const {
    QList<QAccessibleInterface *> headers;
    if (!isValid()) return headers;
    // Never empty for a valid cell: two fixed columns give 0 to 1, and none gives 0 to 0, so
    // column 0 names the row even where its cells have the plain cell role.
    const auto [first, last] = gridTable()->rowHeaderCols();
    for (int col = first; col <= last; ++col) headers.append(gridTable()->cellAt(row_, col));
    return headers;
}

}  // namespace

// As with the other factories the class name is not looked at, so classes derived from TStringGrid
// get a table as well.
QAccessibleInterface *grid_accessible(const QString &, QObject *object) {
    auto *grid = qobject_cast<TStringGrid *>(object);
    return grid ? new GridTable(grid) : nullptr;
}
