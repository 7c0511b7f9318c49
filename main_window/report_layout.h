#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where the table's rows land on a report's pages, worked out without a
// printer: from the grid's row count, the rows chosen and how many rows a page
// holds. Rows are the grid's, the header being row 0 (drawn atop every column
// group, not laid out here); only the rows printed are ever named, so a table
// of two billion rows costs what its printed pages cost.
namespace report {

// An inclusive range of the grid's rows; empty when first > last.
struct RowRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int64_t count() const { return last - first + 1; }
    friend bool operator==(const RowRange &, const RowRange &) = default;
};

// How many rows a page's column holds under its header, and how many column
// groups (a year and its sum, or a sum for each line compared) stand side by side.
struct PageSize {
    int lines = 1;
    int column_groups = 1;
};

// How many groups of columns `column_widths` wide stand side by side on a page
// `page_width` wide, `gap` between groups; one at least, cut by the page's edge.
// Ex: page 100, gap 5: columns {10, 20} -> 3 (30 + 5 + 30 + 5 + 30); {10, 15, 15} -> 2; {70, 40} -> 1
int groups_across(double page_width, std::span<const double> column_widths, double gap);

struct TablePage {
    // Top to bottom, then left to right: a column group's rows each.
    std::vector<RowRange> columns;
    // Rows were left out before this page's first: the page says how many.
    bool after_gap = false;
};

struct TableLayout {
    // The first one stands under the chart on the report's first page when
    // `starts_under_chart`; the others each on a page of their own.
    std::vector<TablePage> pages;
    bool starts_under_chart = false;
    // The rows meant for print: every row below the header, or the chosen ones.
    RowRange meant;
    bool chosen_only = false;
    // How many of them are not printed: the middle of rows too many to print whole.
    std::int64_t left_out = 0;
};

// A table longer than this many pages, besides the rows under the chart, is not printed whole.
inline constexpr int max_table_pages = 100;

// The pages of rows 1 .. row_count - 1, the first `under_chart` lines of each
// column group under the chart on the first page (none when 0). A table too
// long for max_table_pages prints the `chosen` rows instead (kept within
// those), when the person chose some of them; rows still too many are cut to
// their first page (after those under the chart) and their last, the gap
// between them told.
// Ex: row_count 1002, pages of 60 lines × 2 groups -> 9 pages, the last one rows 961..1001
//     the same, 20 lines under the chart -> rows 1..40 under it, then 9 pages, the last one row 1001 alone
TableLayout lay_out_table(std::int64_t row_count, std::optional<RowRange> chosen, PageSize size, int under_chart = 0);

}  // namespace report
