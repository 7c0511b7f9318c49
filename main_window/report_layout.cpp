// The table's rows laid out on a report's pages (report_layout.h).

#include "main_window/report_layout.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Rows from `first` on, up to `last`, on a page of `lines` a column, filled
// column by column; the row after them.
std::int64_t add_page(std::vector<TablePage> &pages, std::int64_t first, std::int64_t last, int lines,
                      int column_groups) {
    TablePage page;
    for (int group = 0; group < column_groups && first <= last; ++group) {
        const std::int64_t column_last = std::min(last, first + lines - 1);
        page.columns.push_back({first, column_last});
        first = column_last + 1;
    }
    pages.push_back(std::move(page));
    return first;
}

// The pages of the rows from `first` on, up to `last`: the first one of
// `first_lines` a column when that is more than none, the rest full.
void add_pages(std::vector<TablePage> &pages, std::int64_t first, std::int64_t last, PageSize size,
               int first_lines) {
    if (first_lines > 0 && first <= last) first = add_page(pages, first, last, first_lines, size.column_groups);
    while (first <= last) first = add_page(pages, first, last, size.lines, size.column_groups);
}

}  // namespace

int groups_across(double page_width, std::span<const double> column_widths, double gap) {
    const double group_width = std::accumulate(column_widths.begin(), column_widths.end(), 0.0);
    // n groups take n widths and n - 1 gaps.
    return std::max(1, static_cast<int>((page_width + gap) / (group_width + gap)));
}

TableLayout lay_out_table(std::int64_t row_count, std::optional<RowRange> chosen, PageSize size, int under_chart) {
    size.lines = std::max(size.lines, 1);
    size.column_groups = std::max(size.column_groups, 1);
    under_chart = std::max(under_chart, 0);
    const std::int64_t first_rows = std::int64_t{under_chart} * size.column_groups;
    const std::int64_t per_page = std::int64_t{size.lines} * size.column_groups;
    const std::int64_t most_rows = first_rows + per_page * max_table_pages;
    TableLayout layout;
    const RowRange every_row{1, row_count - 1};
    layout.meant = every_row;
    if (chosen && every_row.count() > most_rows) {
        const RowRange kept{std::max(chosen->first, every_row.first), std::min(chosen->last, every_row.last)};
        // A choice of none of these rows (the empty ones after a stop) is no choice.
        if (kept.count() > 0) {
            layout.meant = kept;
            layout.chosen_only = kept != every_row;
        }
    }
    const RowRange meant = layout.meant;
    if (meant.count() <= 0) return layout;
    layout.starts_under_chart = under_chart > 0;

    if (meant.count() <= most_rows) {
        add_pages(layout.pages, meant.first, meant.last, size, under_chart);
        return layout;
    }
    add_pages(layout.pages, meant.first, meant.first + first_rows + per_page - 1, size, under_chart);
    add_pages(layout.pages, meant.last - per_page + 1, meant.last, size, 0);
    layout.pages.back().after_gap = true;
    layout.left_out = meant.count() - first_rows - 2 * per_page;
    return layout;
}

}  // namespace report
