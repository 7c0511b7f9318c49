// The shown run handed to the table and the chart (show_run.h).

#include "main_window/show_run.h"

#include <algorithm>

#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"
#include "components/grid/tstringgrid.h"
#include "main_window/shown_run.h"
#include "table_file/table_writer.h"

void show_in_table(TStringGrid &table, const ShownRun &shown) {
    table.setRowCount(shown.table_rows());
    table.setFixedRows(1);
    // A further line's column is as wide as the sums' and its header, whichever is wider.
    table.setColCount(shown.table_columns());
    for (int col = 2; col < shown.table_columns(); ++col)
        table.setColWidth(col, std::max(table.ColWidths(1), table.fontMetrics().horizontalAdvance(shown.cell_text(col, 0)) +
                                                                 2 * table.fontMetrics().averageCharWidth()));
    for (const qint64 row : {0, 1})
        for (int col = 0; col < shown.table_columns(); ++col) table.setCellText(col, row, shown.cell_text(col, row));
    // A saved table's fields are separated as the table writes numbers.
    table.setCsvSeparator(table_file::csv_field_separator(shown.separator().text()));
    table.setComputedRows(
        2, shown.table_rows() - 1, [shown](int col, qint64 row) { return shown.cell(col, row); },
        [shown](qint64 first, qint64 last, table_file::TableWriter &writer) { shown.write_rows(first, last, writer); });
}

void show_in_chart(TChart &chart, const ShownRun &shown) {
    // A series for each line: the chart's own first, further ones added or removed to match.
    while (chart.SeriesCount() > shown.line_count()) chart.RemoveSeries(chart.SeriesAt(chart.SeriesCount() - 1));
    while (chart.SeriesCount() < shown.line_count()) chart.AddSeries();
    for (qsizetype line = 0; line < shown.line_count(); ++line) {
        // Named only beside another: a lone line has no legend.
        chart.SeriesAt(line)->setTitle(shown.compared() ? shown.line_title(line) : QString());
        chart.SeriesAt(line)->Show(shown.shared_points(line));
    }
    // The labels and tooltips are separated as the table writes numbers.
    chart.setDecimalSeparator(shown.separator_text());
    chart.setPointText([shown](qsizetype index) { return shown.point_text(index); });
    // An empty chart says why in its plot, and its description for screen readers says the same.
    chart.setEmptyText(shown.empty_chart_reason());
    chart.setAccessibleDescription(shown.summary());
}
