// The table's rows laid out on a report's pages (report_layout.h).

#include "main_window/report_layout.h"

#include <algorithm>

namespace report {

namespace {

// The pages of the rows from `first` on, up to `last`, each filled column by column.
void add_pages(std::vector<TablePage> &pages, std::int64_t first, std::int64_t last, PageSize size) {
    while (first <= last) {
        TablePage page;
        for (int pair = 0; pair < size.column_pairs && first <= last; ++pair) {
            const std::int64_t column_last = std::min(last, first + size.lines - 1);
            page.columns.push_back({first, column_last});
            first = column_last + 1;
        }
        pages.push_back(std::move(page));
    }
}

}  // namespace

TableLayout lay_out_table(std::int64_t row_count, std::optional<RowRange> chosen, PageSize size) {
    size.lines = std::max(size.lines, 1);
    size.column_pairs = std::max(size.column_pairs, 1);
    const std::int64_t most_rows = std::int64_t{size.lines} * size.column_pairs * max_table_pages;
    TableLayout layout;
    layout.meant = {1, row_count - 1};
    if (chosen && layout.meant.count() > most_rows) {
        layout.meant = {std::max(chosen->first, layout.meant.first), std::min(chosen->last, layout.meant.last)};
        layout.chosen_only = layout.meant != RowRange{1, row_count - 1};
    }
    const RowRange meant = layout.meant;
    if (meant.count() <= 0) return layout;

    if (meant.count() <= most_rows) {
        add_pages(layout.pages, meant.first, meant.last, size);
        return layout;
    }
    const std::int64_t per_page = most_rows / max_table_pages;
    add_pages(layout.pages, meant.first, meant.first + per_page - 1, size);
    add_pages(layout.pages, meant.last - per_page + 1, meant.last, size);
    layout.pages.back().after_gap = true;
    layout.left_out = meant.count() - 2 * per_page;
    return layout;
}

}  // namespace report
