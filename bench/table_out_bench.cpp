// Getting the table out of the window: saving it to a file against mirtal-table
// writing the same rows to a file and syncing it to the disk as the save does
// before it puts the file in place, and copying rows against formatting their
// texts alone, and mirtal-table --both against the run alone, each in the same
// run. Offscreen, so no display is needed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/accessible/accessible_factories.h"
#include "components/app/tapplication.h"
#include "components/controls/tedit.h"
#include "components/grid/tstringgrid.h"
#include "main_window/Unit1.h"
#include "number_text/decimal_separator.h"
#include "projection/projection.h"
#include "ratio_report.h"
#include "table_command/table_command.h"

namespace {

// The flat table: every row a different year, every sum the start sum.
constexpr const char *flat_years = "9999998";  // 10,000,000 rows with the header and the base year
constexpr qint64 copied_rows = 1'000'000;

std::unique_ptr<QTemporaryDir> folder;
TForm1 *form = nullptr;

void run_in_window(const char *years, const char *rate, const char *inflation) {
    form->findChild<TEdit *>("Edit2")->setText(QString::fromLatin1(years));
    form->findChild<TEdit *>("Edit3")->setText(QString::fromLatin1(rate));
    form->findChild<TEdit *>("Edit4")->setText(QString::fromLatin1(inflation));
    form->Button1Click();
}

TStringGrid *grid() { return form->findChild<TStringGrid *>("StringGrid1"); }

void save_flat_table(benchmark::State &state) {
    run_in_window(flat_years, "7", "7");
    const QString path = folder->filePath("saved.csv");
    for (auto _ : state) benchmark::DoNotOptimize(grid()->SaveToFile(path));
}

// The same bytes as the save: CSV, with the window's decimal separator.
void command_line_flat_table(benchmark::State &state) {
    const std::string path = folder->filePath("printed.csv").toStdString();
    const std::array<std::string_view, 8> arguments{"--years", flat_years, "--rate", "7", "--inflation", "7",
                                                    "--format", "csv"};
    for (auto _ : state) {
        std::FILE *out = std::fopen(path.c_str(), "w");
        benchmark::DoNotOptimize(table_command::run(arguments, number_text::locale_decimal_separator(), out, stderr));
        // QSaveFile's commit syncs the file's data (fdatasync on Linux) before it links the file in place.
        benchmark::DoNotOptimize(fdatasync(fileno(out)));
        std::fclose(out);
    }
}

// mirtal-table --both against the run alone, both into a file: the twin's
// column beside the first ten million rows of the largest table, where both
// runs are flat, and beside a million rows whose sums both change every year
// in the fixed form, the most text a row of each can hold.
constexpr std::array<std::string_view, 8> largest_flat_table{"--years", "2147481636", "--rate", "0",
                                                             "--inflation", "0", "--rows", "0:10000000"};
constexpr std::array<std::string_view, 6> changing_table{"--years", "1000000", "--rate", "0,001", "--inflation", "0,002"};

void print_to_file(benchmark::State &state, std::span<const std::string_view> arguments, bool both) {
    std::vector<std::string_view> all(arguments.begin(), arguments.end());
    if (both) all.push_back("--both");
    const std::string path = folder->filePath("printed.tsv").toStdString();
    for (auto _ : state) {
        std::FILE *out = std::fopen(path.c_str(), "w");
        benchmark::DoNotOptimize(table_command::run(all, number_text::DecimalSeparator(','), out, stderr));
        std::fclose(out);
    }
}

void command_line_largest_flat_table(benchmark::State &state) { print_to_file(state, largest_flat_table, false); }
void command_line_largest_flat_table_both(benchmark::State &state) { print_to_file(state, largest_flat_table, true); }
void command_line_changing_table(benchmark::State &state) { print_to_file(state, changing_table, false); }
void command_line_changing_table_both(benchmark::State &state) { print_to_file(state, changing_table, true); }

// A run that shrinks by 1 % a year and keeps changing for a million years.
void copy_rows(benchmark::State &state) {
    run_in_window("1000000", "1", "2");
    grid()->setSelection({0, 1, 1, copied_rows});
    for (auto _ : state) grid()->CopyToClipboard();
}

void format_rows(benchmark::State &state) {
    const auto run = projection::Projection::compute({"10000", "1000000", "1", "2", true},
                                                     number_text::DecimalSeparator(','));
    for (auto _ : state) {
        std::size_t size = 0;
        run.for_each_row(1, copied_rows, [&size](std::string_view year, std::string_view sum) {
            size += year.size() + sum.size();
        });
        benchmark::DoNotOptimize(size);
    }
}

}  // namespace

BENCHMARK(save_flat_table)->Unit(benchmark::kMillisecond);
BENCHMARK(command_line_flat_table)->Unit(benchmark::kMillisecond);
BENCHMARK(command_line_largest_flat_table)->Unit(benchmark::kMillisecond);
BENCHMARK(command_line_largest_flat_table_both)->Unit(benchmark::kMillisecond);
BENCHMARK(command_line_changing_table)->Unit(benchmark::kMillisecond);
BENCHMARK(command_line_changing_table_both)->Unit(benchmark::kMillisecond);
BENCHMARK(copy_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(format_rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // A copy of a million rows builds a 12 MB text and its 24 MB UTF-16 form.
    // Taken from fresh pages, those are 10,000 page faults, each a trip into the
    // kernel that zeroes a page: 1.6 µs here, several times that on other
    // machines, together more than a third of formatting the rows. Whether a
    // repetition took fresh pages hung on the blocks freed before it: glibc's mmap
    // threshold moves with them, and it hands the freed top of its heap back to
    // the kernel. Both fixed, every block comes from the heap and the heap keeps
    // what is freed, so no repetition faults and the ratio measures the copy's own
    // work, not the machine's price of a page.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    install_accessible_factories();
    folder = std::make_unique<QTemporaryDir>();
    form = application.CreateForm<TForm1>();
    return bench::run_with_ratios(argc, argv,
                                  {{"save_flat_table", "command_line_flat_table", 1.2},
                                   {"command_line_largest_flat_table_both", "command_line_largest_flat_table", 2.2},
                                   {"command_line_changing_table_both", "command_line_changing_table", 2.2},
                                   {"copy_rows", "format_rows", 1.5}});
}
