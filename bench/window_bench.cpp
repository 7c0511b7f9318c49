// The window's table and chart: opening them after a run, scrolling the
// largest table, reading it as a screen reader does, drawing a long line and
// saving the report, each against the window's own cheapest case measured in
// the same run. Offscreen, so no display is needed.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "components/accessible/accessible_factories.h"
#include "components/app/tapplication.h"
#include "components/chart/tchart.h"
#include "components/controls/tedit.h"
#include "components/chart/tlineseries.h"
#include "components/grid/tstringgrid.h"
#include "main_window/Unit1.h"
#include "main_window/find_year.h"
#include "number_text/extended_environment.h"
#include "plot/point.h"
#include "projection/year_stepper.h"
#include "ratio_report.h"

namespace {

TForm1 *form = nullptr;

template <typename Widget>
Widget *widget(const char *name) {
    return form->findChild<Widget *>(QString::fromLatin1(name));
}

struct Fields {
    const char *sum;
    const char *years;
    const char *rate;
    const char *inflation;
};

void set_fields(const Fields &fields) {
    widget<TEdit>("Edit1")->setText(QString::fromLatin1(fields.sum));
    widget<TEdit>("Edit2")->setText(QString::fromLatin1(fields.years));
    widget<TEdit>("Edit3")->setText(QString::fromLatin1(fields.rate));
    widget<TEdit>("Edit4")->setText(QString::fromLatin1(fields.inflation));
}

// Brings a page to the front and paints it now, after the event loop has done
// what the window defers to it (the chart's redraw, layouts).
void show_page(const char *page) {
    auto *sheet = widget<QWidget>(page);
    widget<QTabWidget>("PageControl1")->setCurrentWidget(sheet);
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    sheet->repaint();
}

// «Расчет», then the table and the chart as the user opens them. A run
// beforehand, untimed, gives the chart room for as many points: otherwise
// the first iteration, growing it, sets a single iteration per repetition.
void open_table_and_chart(benchmark::State &state, Fields fields) {
    set_fields(fields);
    form->Button1Click();
    for (auto _ : state) {
        form->Button1Click();
        show_page("TabSheet2");
        show_page("TabSheet1");
    }
    auto *chart = widget<TChart>("Chart1");
    state.counters["points"] = static_cast<double>(form->Series1->Count());
    state.counters["drawn_points"] = static_cast<double>(chart->DrawnPoints().size());
}

BENCHMARK_CAPTURE(open_table_and_chart, default_run, {"10000", "1000", "13", "8"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_table_and_chart, largest_flat, {"10000", "2147481636", "7", "7"})->Unit(benchmark::kMillisecond);
// 1.2 million years change the sum before it settles: each is computed and charted.
BENCHMARK_CAPTURE(open_table_and_chart, long_changing, {"1E300", "2147481636", "1", "2"})
    ->Unit(benchmark::kMillisecond);
// A million years shrink the sum from 17 to 0, by 1 % a year: each is a row and a point.
BENCHMARK_CAPTURE(open_table_and_chart, million_shrinking, {"17", "3000000", "99", "100"})
    ->Unit(benchmark::kMillisecond);

// The same with the comparison on: each run with its twin, the switch the
// other way, a column and a line more.
void open_table_and_chart_compared(benchmark::State &state, Fields fields) {
    form->CompareAction()->setChecked(true);
    open_table_and_chart(state, fields);
    form->CompareAction()->setChecked(false);
}

BENCHMARK_CAPTURE(open_table_and_chart_compared, default_run, {"10000", "1000", "13", "8"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_table_and_chart_compared, long_changing, {"1E300", "2147481636", "1", "2"})
    ->Unit(benchmark::kMillisecond);

// The same with a screen reader listening, as its bridge switches accessibility
// on: the window tells it of each new table.
void open_table_and_chart_read_aloud(benchmark::State &state, Fields fields) {
    QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    accessibility->setActive(true);
    open_table_and_chart(state, fields);
    accessibility->setActive(false);
}

BENCHMARK_CAPTURE(open_table_and_chart_read_aloud, largest_flat, {"10000", "2147481636", "7", "7"})
    ->Unit(benchmark::kMillisecond);

// The least any window can take for a run: its changing years compounded once, nothing kept.
void bare_compounding_loop(benchmark::State &state, long double start_sum, projection::YearlyRates rates) {
    std::int64_t years = 0;
    number_text::in_extended_environment([&] {
        for (auto _ : state) {
            long double sum = start_sum;
            long double previous = 0;
            for (years = 0; sum != previous; ++years) {
                previous = sum;
                sum = projection::next_year_sum(sum, rates);
            }
            benchmark::DoNotOptimize(sum);
        }
    });
    state.counters["years"] = static_cast<double>(years);
}

BENCHMARK_CAPTURE(bare_compounding_loop, million_shrinking, 17, {99, 100, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bare_compounding_loop, long_changing, 1E300L, {1, 2, true})->Unit(benchmark::kMillisecond);

// From the top of the largest table to a row and back, painting each view.
void scroll_to_row(benchmark::State &state, qint64 row) {
    set_fields({"10000", "2147481636", "7", "7"});
    form->Button1Click();
    auto *table = widget<TStringGrid>("StringGrid1");
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("TabSheet2"));
    QApplication::processEvents();
    for (auto _ : state) {
        table->setTopRow(row);
        table->viewport()->repaint();
        table->setTopRow(1);
        table->viewport()->repaint();
    }
    table->setTopRow(row);
    state.counters["top_row"] = static_cast<double>(table->TopRow());
}

BENCHMARK_CAPTURE(scroll_to_row, second, 2)->Unit(benchmark::kMicrosecond);
// setTopRow stops where the last row is at the bottom of the view.
BENCHMARK_CAPTURE(scroll_to_row, last_of_largest, 2147481637)->Unit(benchmark::kMicrosecond);

// The largest table's last screen: drawn, and read by a screen reader asking
// for 1,000 of its last cells.
TStringGrid *largest_table_at_its_end() {
    set_fields({"10000", "2147481636", "7", "7"});
    form->Button1Click();
    auto *table = widget<TStringGrid>("StringGrid1");
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("TabSheet2"));
    QApplication::processEvents();
    table->setTopRow(table->RowCount() - 1);
    return table;
}

void draw_last_screen(benchmark::State &state) {
    TStringGrid *table = largest_table_at_its_end();
    for (auto _ : state) table->viewport()->repaint();
}

void read_last_cells(benchmark::State &state) {
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(largest_table_at_its_end());
    QAccessibleTableInterface *cells = read->tableInterface();
    // Each time 1,000 cells the table has let go of since it last made them,
    // as a reader moving on through the table finds them.
    constexpr int rows_asked = 500, blocks = 8;
    int block = 0;
    for (auto _ : state) {
        const int first = cells->rowCount() - rows_asked * (1 + block);
        block = (block + 1) % blocks;
        for (int row = first; row < first + rows_asked; ++row)
            for (int col = 0; col < cells->columnCount(); ++col)
                benchmark::DoNotOptimize(cells->cellAt(row, col)->text(QAccessible::Name));
    }
}

BENCHMARK(draw_last_screen)->Unit(benchmark::kMicrosecond);
BENCHMARK(read_last_cells)->Unit(benchmark::kMicrosecond);

// A chart is drawn after a run, which has just filled the caches with its own
// data. So every timed draw below starts from caches holding none of the
// chart's or Qt's: otherwise a long line's refill would leave its draw cold
// and a short line's warm, and the comparison would measure the refill.
// Writing more than the caches hold (ordinary stores; memset would bypass the
// caches) leaves them in the same state whatever came before.
void evict_caches() {
    static std::vector<std::uint64_t> other_data(std::size_t{64} << 20 >> 3);
    for (std::uint64_t &word : other_data) word += 1;
    benchmark::ClobberMemory();
}

// A rising, wavering line of `count` yearly points from 2012 on, so that every
// pixel column has a real low and high: y is (i + from) * (1.5 + sin(i / 100)).
// Made once: refilling the chart, untimed, need not work the sines out again.
const std::vector<plot::Point> &wavering_line(int count, double from) {
    static std::map<std::pair<int, double>, std::vector<plot::Point>> made;
    std::vector<plot::Point> &points = made[{count, from}];
    if (points.empty())
        for (int i = 0; i < count; ++i) points.push_back({2012.0 + i, (i + from) * (1.5 + std::sin(i * 0.01))});
    return points;
}

void fill_chart(int count, double from) {
    form->Series1->Clear();
    form->Series1->AddPoints(wavering_line(count, from));
}

// The chart redrawn from scratch: its points reduced to pixel columns, handed
// to the chart and painted; with `twin`, a second line of as many points over
// the same years beside them. Refilling the series is left out of the time.
void time_chart_draws(benchmark::State &state, TLineSeries *twin) {
    const auto count = static_cast<int>(state.range(0));
    auto *chart = widget<TChart>("Chart1");
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("TabSheet1"));
    for (auto _ : state) {
        state.PauseTiming();
        fill_chart(count, 0);
        if (twin) {
            twin->Clear();
            twin->AddPoints(wavering_line(count, count / 2.0));
        }
        evict_caches();
        state.ResumeTiming();
        chart->Redraw();
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        chart->viewport()->repaint();
    }
    std::size_t drawn = 0;
    for (qsizetype line = 0; line < chart->SeriesCount(); ++line) drawn += chart->DrawnPoints(line).size();
    state.counters["drawn_points"] = static_cast<double>(drawn);
}

void draw_chart(benchmark::State &state) { time_chart_draws(state, nullptr); }

BENCHMARK(draw_chart)->Arg(2000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// The same with a run's twin beside it: each line is reduced and drawn on its
// own, dashed, so two cost about twice one.
void draw_two_line_chart(benchmark::State &state) {
    auto *chart = widget<TChart>("Chart1");
    TLineSeries *twin = chart->AddSeries();
    time_chart_draws(state, twin);
    chart->RemoveSeries(twin);
    QApplication::processEvents();
}

BENCHMARK(draw_two_line_chart)->Arg(2000000)->Unit(benchmark::kMillisecond);

// Two million points above 0 drawn anew: after a refill (the first draw), after
// the chart's size changed, after the value axis switched between linear
// and logarithmic. Each redraw reduces all points to the new pixel columns.
enum class Redraw { first, after_resize, after_log_toggle };

void redraw_chart(benchmark::State &state, Redraw kind) {
    auto *chart = widget<TChart>("Chart1");
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("TabSheet1"));
    const auto fill = [] { fill_chart(2'000'000, 1); };
    fill();
    // The chart alone is resized: the rest of the window's relayout is no cost of the chart's.
    const QSize size = chart->size();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        state.PauseTiming();
        if (kind == Redraw::first) fill();
        evict_caches();
        state.ResumeTiming();
        if (kind == Redraw::after_resize) {
            chart->resize(size + (flip ? QSize(80, 40) : QSize()));
        } else if (kind == Redraw::after_log_toggle) {
            chart->setLogarithmic(flip);
        }
        chart->Redraw();
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        chart->viewport()->repaint();
    }
    chart->resize(size);
    chart->setLogarithmic(false);
    QApplication::processEvents();
    state.counters["drawn_points"] = static_cast<double>(chart->DrawnPoints().size());
}

BENCHMARK_CAPTURE(redraw_chart, first, Redraw::first)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, after_resize, Redraw::after_resize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_chart, after_log_toggle, Redraw::after_log_toggle)->Unit(benchmark::kMillisecond);

// The report saved as PDF after a run, as «Сохранить отчёт…» writes it: the
// largest table's is cut to its ends, so it costs no more than the default
// run's. Written to memory where there is a tmpfs: the disk's sync is no cost
// of the report's.
void save_report(benchmark::State &state, Fields fields) {
    set_fields(fields);
    form->Button1Click();
    show_page("TabSheet2");
    const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                   ? QStringLiteral("/dev/shm/mirtal-bench-XXXXXX")
                                   : QDir::tempPath() + QStringLiteral("/mirtal-bench-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) form->SaveReport(path);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

BENCHMARK_CAPTURE(save_report, default_run, {"10000", "1000", "13", "8"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(save_report, largest_flat, {"10000", "2147481636", "7", "7"})->Unit(benchmark::kMillisecond);

// One draw of the whole window after the default run, the table page in front.
void draw_window(benchmark::State &state) {
    set_fields({"10000", "1000", "13", "8"});
    form->Button1Click();
    show_page("TabSheet2");
    for (auto _ : state) form->repaint();
}

BENCHMARK(draw_window)->Unit(benchmark::kMillisecond);

// «Найти сумму…» on the longest changing run, 1.2 million shrinking years in
// a table of two billion rows: a sum reached near their end, found, made the
// current row and drawn, then back to the top; against scroll_to_row's going
// to the last row of the largest table and back.
void find_sum_near_the_end(benchmark::State &state) {
    set_fields({"1E300", "2147481636", "1", "2"});
    form->Button1Click();
    auto *table = widget<TStringGrid>("StringGrid1");
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("TabSheet2"));
    QApplication::processEvents();
    FindYear &find = *table->findChild<FindYear *>();
    for (auto _ : state) {
        if (!find.findSum(QStringLiteral("1E-4940")).went) state.SkipWithError("no year reaches the sum");
        table->viewport()->repaint();
        table->setTopRow(1);
        table->viewport()->repaint();
    }
    state.counters["row"] = static_cast<double>(table->Row());
}

BENCHMARK(find_sum_near_the_end)->Unit(benchmark::kMicrosecond);

// The default run's chart stepped from its first year to its last by Right,
// a thousand presses, each moving the mark and its readout; with a screen
// reader listening, each marked point is also told as the chart's focused child.
void step_chart_mark(benchmark::State &state, bool read_aloud) {
    QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    set_fields({"10000", "1000", "13", "8"});
    form->Button1Click();
    show_page("TabSheet1");
    auto *chart = widget<TChart>("Chart1");
    chart->setFocus();
    accessibility->setActive(read_aloud);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(chart, &home);
        for (int press = 0; press < 1000; ++press) QApplication::sendEvent(chart, &right);
    }
    accessibility->setActive(false);
    state.counters["focused"] = chart->hasFocus() ? 1 : 0;
    state.counters["marked"] = static_cast<double>(chart->MarkedPoint());
}

BENCHMARK_CAPTURE(step_chart_mark, alone, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(step_chart_mark, read_aloud, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    install_accessible_factories();
    application.setTitle(QStringLiteral("Мирталь"));
    form = application.CreateForm<TForm1>();
    form->show();
    QApplication::processEvents();
    return bench::run_with_ratios(argc, argv,
                                  {
                                      {"open_table_and_chart/largest_flat", "open_table_and_chart/default_run", 2.0},
                                      {"scroll_to_row/last_of_largest", "scroll_to_row/second", 1.5},
                                      {"open_table_and_chart_read_aloud/largest_flat",
                                       "open_table_and_chart/largest_flat", 1.2},
                                      {"read_last_cells", "draw_last_screen", 2.0},
                                      // Two runs cost at most a little more than twice one.
                                      {"open_table_and_chart_compared/default_run", "open_table_and_chart/default_run", 2.2},
                                      {"open_table_and_chart_compared/long_changing", "open_table_and_chart/long_changing", 2.2},
                                      // A changing run's every year is computed: no window opens it faster than
                                      // its bare loop compounds them, which alone takes several default runs.
                                      // Beyond the loop it is mostly painting both pages.
                                      {"open_table_and_chart/million_shrinking", "bare_compounding_loop/million_shrinking", 1.5},
                                      {"open_table_and_chart/long_changing", "bare_compounding_loop/long_changing", 1.5},
                                      {"draw_chart/2000000", "draw_chart/2000", 1.5},
                                      // A second line is reduced and drawn as the first is.
                                      {"draw_two_line_chart/2000000", "draw_chart/2000000", 2.0},
                                      {"redraw_chart/after_resize", "redraw_chart/first", 1.5},
                                      {"redraw_chart/after_log_toggle", "redraw_chart/first", 1.5},
                                      {"save_report/largest_flat", "save_report/default_run", 2.0},
                                      // What a report costs beside what a person waits for on screen.
                                      {"save_report/default_run", "draw_window", bench::no_ceiling},
                                      // Finding costs no more than scrolling to where it finds.
                                      {"find_sum_near_the_end", "scroll_to_row/last_of_largest", 2.0},
                                      {"step_chart_mark/read_aloud", "step_chart_mark/alone", 1.2},
                                  });
}
