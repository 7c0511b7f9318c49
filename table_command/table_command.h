#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "number_text/decimal_separator.h"

namespace table_command {

// mirtal-table [--sum TEXT] [--years TEXT] [--rate TEXT] [--inflation TEXT]
//              [--inflation-off] [--points] [--rows A:B] [--first-year-reaching SUM]
//              [--format tab|csv] [--both] [--decimal-separator C]
//
// Prints the window's table, one row a line with a tab between the cells (or,
// with --points, the chart's points), streaming: nothing is held per row.
// With --first-year-reaching, the header and the row of the first year whose
// sum reaches SUM (projection/first_year_reaching.h). With --both, the twin
// run too, the inflation switch the other way: its sums in a third column, or
// its own row of the first year reaching SUM.
// Returns the exit status: 0 done, 1 the run stopped with an error (the rows
// written before it are printed, the error report's text goes to err), no
// year reaches the sum sought (no row printed, the last year's on err, and the
// stop's error where the run stopped first) or none of the --rows asked is in
// the table (its last row on err), 2 bad arguments (usage to err),
// output_failed when out could not take it all (write_failure's line to err;
// the run ends at the first failed write). With --both the status is the named
// run's alone, and each run's message on err begins with its name. The texts
// are read without their invisible format characters (number_text/visible_text.h),
// and a message quotes at most the first 40 bytes of one.
// Ex: {"--years", "1", "--rate", "10", "--inflation", "5", "--sum", "100"} ->
//     "Год\tСумма\n2011\t100,00\n2012\t105,00\n" (comma locale)
//     the same and "--both" ->
//     "Год\tСумма\tБез учета инфляции\n2011\t100,00\t100,00\n2012\t105,00\t110,00\n"
int run(std::span<const std::string_view> arguments, number_text::DecimalSeparator locale_separator, std::FILE *out,
        std::FILE *err);

constexpr int output_failed = 3;

// Reports on err that standard output failed for error_number's reason, unless
// it is a reader that stopped reading (EPIPE); returns output_failed.
// Ex: ENOSPC -> "mirtal-table: cannot write to standard output: No space left on device\n"
int write_failure(int error_number, std::FILE *err);

}  // namespace table_command
