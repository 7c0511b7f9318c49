#include <QClipboard>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "components/component_test.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"
#include "form_fixture.h"
#include "table_command/table_command.h"

namespace {

using Points = QList<QPointF>;

// QPointF compares coordinates with a tolerance, so a decimal written by hand, such as 115.7625,
// matches a computed double that differs in its last bits.
Points points_of(const TForm1 &form) {
    Points points;
    for (const plot::Point &point : form.Series1->Points()) points.append({point.x, point.y});
    return points;
}

// Reads every row, header included, so comparing the list also checks the row count. Unsuited to
// the two-billion-row table, where it would build a string for each row.
QStringList column(const TStringGrid &table, int col) {
    QStringList texts;
    for (qint64 row = 0; row < table.RowCount(); ++row) texts << table.CellText(col, row);
    return texts;
}

}  // namespace

// Lets one data column carry a whole set of fields. The macro must stand at global scope, ahead of
// the first QTest::addColumn<RunFields>.
Q_DECLARE_METATYPE(RunFields)

// «Расчет»: the fields and the switch become the table and the chart, or an
// error report that leaves the window usable.
class CalculationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase runs once, while init and cleanup run around
    // each test and around each data row of a test that has them.
    void initTestCase();
    void init();
    void cleanup();

    void a_run_shows_every_years_sum_in_the_table_and_each_year_after_the_first_in_the_chart_data();
    void a_run_shows_every_years_sum_in_the_table_and_each_year_after_the_first_in_the_chart();
    void a_shorter_run_shrinks_the_table_and_replaces_the_points();
    void an_empty_chart_says_why_until_a_run_draws_a_line();
    void a_years_text_out_of_range_is_reported_and_changes_nothing();
    void a_negative_year_count_is_refused_by_the_grid_which_keeps_only_the_header_row();
    void an_overflow_is_reported_after_the_rows_before_it_and_the_rows_after_it_stay_empty();
    void the_largest_table_opens_and_ctrl_end_reaches_its_last_row();
    void the_whole_table_copied_is_what_mirtal_table_prints_and_a_new_run_clears_the_selection();
    void the_chart_reads_a_years_point_as_the_table_writes_its_row();
    void the_value_axis_reaches_the_highest_sum_of_a_negative_run_rising_towards_zero();

private:
    // Null between tests: cleanup destroys the window even after a failed check, so no table or
    // chart carries over.
    std::unique_ptr<TForm1> form_;
};

void CalculationTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    // The error reports are expected to carry this title as their caption. The cast relies on the
    // test's main having created a TApplication.
    qobject_cast<TApplication *>(QCoreApplication::instance())->setTitle(QStringLiteral("Мирталь"));
}

void CalculationTest::init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void CalculationTest::cleanup() { form_.reset(); }

// With inflation on, the expected sums grow by the difference of the two percentages: 10 − 5 gives
// 5 percent a year, so 100 becomes 105, 110.25 and 115.7625. The table rounds the last to 115,76
// while the chart's point keeps all its decimals.
void CalculationTest::a_run_shows_every_years_sum_in_the_table_and_each_year_after_the_first_in_the_chart_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<QStringList>("sums");
    QTest::addColumn<Points>("points");

    // Sums by hand: 100 · 1.10 / 1.05 a year with inflation, 100 · 1.10 without.
    QTest::newRow("inflation on") << RunFields{"100", "3", "10", "5", true}
                                  << QStringList{"Год", "2011", "2012", "2013", "2014"}
                                  << QStringList{"Сумма", "100,00", "105,00", "110,25", "115,76"}
                                  << Points{{2012, 105}, {2013, 110.25}, {2014, 115.7625}};
    QTest::newRow("inflation off") << RunFields{"100", "3", "10", "5", false}
                                   << QStringList{"Год", "2011", "2012", "2013", "2014"}
                                   << QStringList{"Сумма", "100,00", "110,00", "121,00", "133,10"}
                                   << Points{{2012, 110}, {2013, 121}, {2014, 133.1}};
    // Growth is 7 − 7 = 0 percent: the table still lists all the years, but the series stays empty
    // instead of holding three equal points.
    QTest::newRow("rate equal to inflation: a flat table, no line")
        << RunFields{"100", "3", "7", "7", true} << QStringList{"Год", "2011", "2012", "2013", "2014"}
        << QStringList{"Сумма", "100,00", "100,00", "100,00", "100,00"} << Points{};
    QTest::newRow("no years: the start sum alone")
        << RunFields{"100", "0", "10", "5", true} << QStringList{"Год", "2011"} << QStringList{"Сумма", "100,00"}
        << Points{};
    QTest::newRow("one year: a lone point is not drawn")
        << RunFields{"100", "1", "10", "5", true} << QStringList{"Год", "2011", "2012"}
        << QStringList{"Сумма", "100,00", "105,00"} << Points{};
    // Shows that the comma is read as the decimal sign: 0,5 doubles to 1 and 2, where a dropped
    // comma would start from 5.
    QTest::newRow("start sum with a comma")
        << RunFields{"0,5", "2", "100", "1", false} << QStringList{"Год", "2011", "2012", "2013"}
        << QStringList{"Сумма", "0,50", "1,00", "2,00"} << Points{{2012, 1}, {2013, 2}};
}

void CalculationTest::a_run_shows_every_years_sum_in_the_table_and_each_year_after_the_first_in_the_chart() {
    QFETCH(RunFields, fields);
    QFETCH(QStringList, years);
    QFETCH(QStringList, sums);
    QFETCH(Points, points);
    ReportReader reader;

    run(*form_, fields);

    QCOMPARE(reader.reports.size(), 0);
    const TStringGrid *table = grid(*form_);
    QCOMPARE(table->FixedRows(), 1);
    QCOMPARE(column(*table, 0), years);
    QCOMPARE(column(*table, 1), sums);
    QCOMPARE(points_of(*form_), points);
}

void CalculationTest::a_shorter_run_shrinks_the_table_and_replaces_the_points() {
    // The window opens with the default run: 1000 years, 1000 points.
    QCOMPARE(grid(*form_)->RowCount(), 1002);
    QCOMPARE(form_->Series1->Count(), 1000);

    run(*form_, {"100", "3", "10", "5", true});

    QCOMPARE(grid(*form_)->RowCount(), 5);
    QCOMPARE(column(*grid(*form_), 1), (QStringList{"Сумма", "100,00", "105,00", "110,25", "115,76"}));
    QCOMPARE(points_of(*form_), (Points{{2012, 105}, {2013, 110.25}, {2014, 115.7625}}));
}

void CalculationTest::an_empty_chart_says_why_until_a_run_draws_a_line() {
    auto *chart = widget<TChart>(*form_, "Chart1");
    QCOMPARE(chart->emptyText(), QString());
    run(*form_, {"10000", "1000", "7", "7", true});
    QCOMPARE(form_->Series1->Count(), 0);
    const QString why = QStringLiteral("Сумма на счету не меняется: 10000,00 в каждом году.");
    QCOMPARE(chart->emptyText(), why);
    QVERIFY2(chart->accessibleDescription().endsWith(why.chopped(1)), qPrintable(chart->accessibleDescription()));
    run(*form_, {"10000", "1000", "5", "4", true});
    QCOMPARE(chart->emptyText(), QString());
}

void CalculationTest::a_years_text_out_of_range_is_reported_and_changes_nothing() {
    const TStringGrid *table = grid(*form_);
    // Copied out before the run, because the table pointer refers to the live grid and would show
    // whatever the run left there.
    const QStringList years_before = column(*table, 0);
    const QStringList sums_before = column(*table, 1);
    const Points points_before = points_of(*form_);
    ReportReader reader;

    // 99999999999 is past 2147483647, the largest 32-bit integer, so the run has to stop at
    // reading the field, before it touches the table or the chart.
    run(*form_, {"10000", "99999999999", "13", "8", true});

    QCOMPARE(reader.reports.size(), 1);
    const ReportReader::Report report = reader.reports.first();
    QCOMPARE(report.caption, "Мирталь");
    QCOMPARE(report.text, "'99999999999' is not a valid integer value.");
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(column(*table, 0), years_before);
    QCOMPARE(column(*table, 1), sums_before);
    QCOMPARE(points_of(*form_), points_before);
}

// By the usual rule the row count would be −5 + 2 = −3. The number itself is readable, so the run
// stops only at the grid, when the table has already changed.
void CalculationTest::a_negative_year_count_is_refused_by_the_grid_which_keeps_only_the_header_row() {
    const Points points_before = points_of(*form_);
    ReportReader reader;

    run(*form_, {"10000", "-5", "13", "8", true});

    QCOMPARE(reader.reports.size(), 1);
    QCOMPARE(reader.reports.first().caption, "Мирталь");
    QCOMPARE(reader.reports.first().text, "Fixed row count must be less than row count.");
    QCOMPARE(reader.reports.first().icon, QMessageBox::Critical);
    // The table shrank to its first row before the grid refused the header;
    // that row keeps its texts as a plain row, and the chart is not reached.
    const TStringGrid *table = grid(*form_);
    QCOMPARE(table->RowCount(), 1);
    QCOMPARE(table->FixedRows(), 0);
    QCOMPARE(table->CellText(0, 0), "Год");
    QCOMPARE(table->CellText(1, 0), "Сумма");
    QCOMPARE(points_of(*form_), points_before);

    // The next run brings the header back.
    run(*form_, {"100", "3", "10", "5", true});
    QCOMPARE(reader.reports.size(), 1);
    QCOMPARE(table->FixedRows(), 1);
    QCOMPARE(column(*table, 1), (QStringList{"Сумма", "100,00", "105,00", "110,25", "115,76"}));
}

void CalculationTest::an_overflow_is_reported_after_the_rows_before_it_and_the_rows_after_it_stay_empty() {
    // A longer flat table first, so that rows past the overflow had texts before.
    run(*form_, {"10000", "5000", "7", "7", true});
    const TStringGrid *table = grid(*form_);
    // Row 2001 will be the last row of the next run. Its text here proves that the empty cells
    // found later were cleared, not merely never filled.
    QCOMPARE(table->CellText(1, 2001), "10000,00");
    ReportReader reader;

    // Doubling 1 every year: 2^1024 in the year 3035 is the last sum a double
    // can nearly hold; the year after overflows (mirtal-table gives the same rows).
    run(*form_, {"1", "2000", "100", "1", false});

    QCOMPARE(reader.reports.size(), 1);
    QCOMPARE(reader.reports.first().caption, "Мирталь");
    QCOMPARE(reader.reports.first().text, "Floating point overflow.");
    QCOMPARE(table->RowCount(), 2002);
    QCOMPARE(table->CellText(0, 2), "2012");
    QCOMPARE(table->CellText(1, 2), "2,00");
    // Row r holds 2^(r − 1), so row 1025 is 2^1024, in the year 2010 + 1025 = 3035.
    QCOMPARE(table->CellText(0, 1025), "3035");
    QCOMPARE(table->CellText(1, 1025), "1,79769313486232E308");
    for (const qint64 row : {1026, 1500, 2001}) {
        QCOMPARE(table->CellText(0, row), "");
        QCOMPARE(table->CellText(1, row), "");
    }
    // The chart holds the years whose sums are doubles: up to 2^1023 in 3034.
    QCOMPARE(form_->Series1->Count(), 1023);
    // The years 2012 to 3034 make 1023 points. 2^1024 still has its table row but is one doubling
    // too large for a double, so it gets no point.
    QCOMPARE(points_of(*form_).back(), QPointF(3034, std::ldexp(1.0, 1023)));
    // A screen reader hears the run in words, the stop included.
    QCOMPARE(widget<TChart>(*form_, "Chart1")->accessibleDescription(),
             "2011–3035: сумма на счету от 1,00 до 1,79769313486232E308. "
             "Расчёт остановлен: Floating point overflow.");

    run(*form_, {"100", "3", "10", "5", true});
    QCOMPARE(reader.reports.size(), 1);
    QCOMPARE(table->RowCount(), 5);
    QCOMPARE(column(*table, 1), (QStringList{"Сумма", "100,00", "105,00", "110,25", "115,76"}));
    QCOMPARE(form_->Series1->Count(), 3);
}

// 2011 + 2147481636 = 2147483647, the largest 32-bit integer. Equal percentages keep the series
// empty, so no two billion points are built, and the test reads single cells instead of whole
// columns.
void CalculationTest::the_largest_table_opens_and_ctrl_end_reaches_its_last_row() {
    ReportReader reader;
    // The most years whose last one, 2011 + years, still fits the year column's integer.
    run(*form_, {"10000", "2147481636", "7", "7", true});

    QCOMPARE(reader.reports.size(), 0);
    TStringGrid *table = grid(*form_);
    constexpr qint64 last_row = 2147481637;
    QCOMPARE(table->RowCount(), last_row + 1);
    QCOMPARE(table->CellText(0, last_row), "2147483647");
    QCOMPARE(table->CellText(1, last_row), "10000,00");
    QCOMPARE(form_->Series1->Count(), 0);

    table->setFocus();
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(table->Row(), last_row);
    // A non-empty rectangle means the last row was scrolled into view. Even at two pixels a row
    // the table's full height no longer fits in 32 bits, so this also exercises the scrolling
    // arithmetic.
    QVERIFY(!table->CellRect(1, last_row).isEmpty());
}

// The command is given no percentages, so the two texts agree only while its default rate is the
// 13 typed into the form. The 8 plays no part with inflation off.
void CalculationTest::the_whole_table_copied_is_what_mirtal_table_prints_and_a_new_run_clears_the_selection() {
    run(*form_, {"100,5", "40", "13", "8", false});
    TStringGrid *table = grid(*form_);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->CellRect(1, 2).center());
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);

    char *printed = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&printed, &size);
    const std::string_view arguments[] = {"--sum", "100,5", "--years", "40", "--inflation-off"};
    QCOMPARE(table_command::run(arguments, number_text::DecimalSeparator(','), out, stderr), 0);
    // open_memstream settles the buffer and its size only on a flush or close, so the stream is
    // closed before the text is read. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    const QString expected = QString::fromUtf8(printed, static_cast<qsizetype>(size));
    std::free(printed);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    run(*form_, {"100", "3", "13", "8"});
    QCOMPARE(table->Selection().rowCount(), 1);
}

// The pointer over the chart shows a year's sum exactly as its table row, not
// the rounded double the line is drawn from; the axes write the table's comma.
void CalculationTest::the_chart_reads_a_years_point_as_the_table_writes_its_row() {
    run(*form_, {"10000", "1000", "13", "8"});
    auto *chart = widget<TChart>(*form_, "Chart1");
    const TStringGrid &table = *grid(*form_);
    for (const qint64 row : {qint64{2}, qint64{500}, qint64{1001}}) {
        const QString expected = QStringLiteral("Год: %1\nСумма: %2").arg(table.CellText(0, row), table.CellText(1, row));
        QCOMPARE(chart->PointText(row - 2), expected);
    }
    // 2510 has 15 digits before the comma: more than its double holds.
    QCOMPARE(chart->PointText(498), QStringLiteral("Год: 2510\nСумма: %1").arg(table.CellText(1, 500)));
    QVERIFY(table.CellText(1, 500).size() > 17);
    QCOMPARE(chart->accessibleDescription(),
             QStringLiteral("2011–3011: сумма на счету от 10000,00 до %1").arg(table.CellText(1, 1001)));

    widget<QTabWidget>(*form_, "PageControl1")->setCurrentWidget(widget<QWidget>(*form_, "TabSheet1"));
    chart->Redraw();
    QApplication::processEvents();
    QVERIFY(chart->YLabels().join(' ').contains(QLatin1Char(',')));
    QChart *plot = chart->chart();
    const QPointF at = plot->mapToPosition(QPointF(2510, 0.5), plot->series().constFirst());
    QTest::mouseMove(chart->viewport(), chart->mapFromScene(plot->mapToScene(at)));
    // A pixel holds about two years here: the mark is on one of them, the tooltip its row.
    WAIT_VERIFY(std::abs(chart->MarkedPoint() - 498) <= 1);
    const qint64 row = chart->MarkedPoint() + 2;
    WAIT_COMPARE(QToolTip::text(), QStringLiteral("Год: %1\nСумма: %2").arg(table.CellText(0, row), table.CellText(1, row)));
}

// Every sum below 0, the highest the last year's: the line keeps it as its
// highest, not the last stretch's first sum (2108's -69,05), as a highest
// sought from 0 would, and the value axis spans the line to it.
void CalculationTest::the_value_axis_reaches_the_highest_sum_of_a_negative_run_rising_towards_zero() {
    run(*form_, {"-10000", "100", "5", "10", true});
    const TStringGrid &table = *grid(*form_);
    QCOMPARE(table.CellText(1, 101), QStringLiteral("-59,21"));
    auto *chart = widget<TChart>(*form_, "Chart1");
    chart->Redraw();
    const double last = form_->Series1->Points().back().y;
    QVERIFY(last > -59.215 && last < -59.205);
    // The line's highest as the run found it and the chart keeps it.
    QCOMPARE(form_->Series1->Line().max_y(), last);
    // The axis spans the line, from the first year's sum to the last's.
    QCOMPARE(chart->YRange().low, form_->Series1->Points().front().y);
    QCOMPARE(chart->YRange().high, last);
    double highest_drawn = -std::numeric_limits<double>::infinity();
    for (const plot::Point &point : chart->DrawnPoints()) highest_drawn = std::max(highest_drawn, point.y);
    QCOMPARE(highest_drawn, last);
    QCOMPARE(chart->PlottedPoints().back().y, 1.0);
}

COMPONENT_TEST_MAIN(CalculationTest)
#include "calculation_test.moc"
