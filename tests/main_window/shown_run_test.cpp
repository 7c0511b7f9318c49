// The shown run as a value, without a window: its points, written where runs
// before it wrote theirs, are its run's own and stay so while anyone holds it.

#include <QtTest>

#include <deque>
#include <vector>

#include "components/app/message_error.h"
#include "main_window/shown_run.h"
#include "number_text/decimal_separator.h"
#include "plot/line_points.h"
#include "projection/projection.h"
#include "table_file/table_writer.h"

Q_DECLARE_METATYPE(RunFields)

namespace {

const number_text::DecimalSeparator comma(',');

// A run's points as a second pass over its years computes them, apart from the points written as it ran.
std::vector<plot::Point> points_computed_again(const ShownRun &shown) {
    std::vector<plot::Point> points;
    if (shown.run().point_count() > 0) shown.run().for_each_point([&](plot::Point point) { points.push_back(point); });
    return points;
}

std::vector<plot::Point> points_of(const ShownRun &shown, qsizetype line = 0) {
    const auto points = shown.points(line).points();
    return {points.begin(), points.end()};
}

// Rows first..last as a copy writes them: tab-separated lines.
QStringList written_rows(const ShownRun &shown, qint64 first, qint64 last) {
    std::string text;
    table_file::TableWriter writer(table_file::Format::tab_separated, ';', [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    shown.write_rows(first, last, writer);
    writer.finish();
    return QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The rows a test looks at: the first ones, the last ones, and those about a line's stop.
std::vector<qint64> rows_to_look_at(const ShownRun &shown) {
    std::vector<qint64> rows;
    const auto add_about = [&](qint64 middle) {
        for (qint64 row = middle - 3; row <= middle + 3; ++row)
            if (row >= 0 && row < shown.table_rows()) rows.push_back(row);
    };
    add_about(3);
    add_about(shown.table_rows() - 4);
    for (qsizetype line = 0; line < shown.line_count(); ++line) add_about(shown.run(line).written_rows());
    return rows;
}

}  // namespace

class ShownRunTest : public QObject {
    Q_OBJECT

private slots:
    void every_shown_runs_points_stay_as_its_run_wrote_them_while_it_is_held();
    void an_empty_chart_says_why_and_so_does_its_description_data();
    void an_empty_chart_says_why_and_so_does_its_description();
    void a_twin_is_the_run_with_the_switch_flipped_data();
    void a_twin_is_the_run_with_the_switch_flipped();
};

void ShownRunTest::an_empty_chart_says_why_and_so_does_its_description_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QString>("why");  // empty: the chart has its line
    QTest::newRow("a growing run") << RunFields{"10000", "1000", "5", "4", false} << QString();
    QTest::newRow("a flat run") << RunFields{"10000", "1000", "7", "7", true}
                                << QStringLiteral("Сумма на счету не меняется: 10000,00 в каждом году.");
    QTest::newRow("a zero start sum") << RunFields{"0", "1000", "5", "4", true}
                                      << QStringLiteral("Начальная сумма равна нулю и остаётся нулём: линии нет.");
    QTest::newRow("an unreadable start sum, read as 0") << RunFields{"abc", "10", "5", "4", false}
                                                        << QStringLiteral("Начальная сумма равна нулю и остаётся нулём: линии нет.");
    QTest::newRow("one year") << RunFields{"10000", "1", "5", "4", true}
                              << QStringLiteral("Расчёт на один год: на графике одна точка, линии нет.");
    QTest::newRow("no year") << RunFields{"10000", "0", "5", "4", true}
                             << QStringLiteral("Расчёт на 0 лет: на графике нет ни одной точки.");
}

void ShownRunTest::an_empty_chart_says_why_and_so_does_its_description() {
    QFETCH(RunFields, fields);
    QFETCH(QString, why);
    PointSpace space;
    const ShownRun shown = ShownRun::compute(fields, comma, ShownRun(), space);
    QCOMPARE(shown.points().empty(), !why.isEmpty());
    QCOMPARE(shown.empty_chart_reason(), why);
    // Screen readers hear it after the first and last rows, without its full stop, as the rest of the summary.
    const QString summary = shown.summary();
    QVERIFY2(summary.startsWith(QStringLiteral("2011–")), qPrintable(summary));
    if (!why.isEmpty()) QVERIFY2(summary.endsWith(QStringLiteral(". ") + why.chopped(1)), qPrintable(summary));
    else QVERIFY2(!summary.contains(QStringLiteral("линии нет")), qPrintable(summary));
}

// Runs one after another, as «Расчет» makes them, each held a while as the
// views and a report hold the run on screen: none may write into the space of
// points one still holds, and each holds the points of its own run.
void ShownRunTest::every_shown_runs_points_stay_as_its_run_wrote_them_while_it_is_held() {
    const std::vector<RunFields> runs = {
        {"10000", "1000", "13", "8", true},      // 1000 points
        {"100", "3", "10", "5", true},           // 3
        {"1", "2000", "100", "1", false},        // stopped by an overflow: 1023
        {"100", "1", "10", "5", true},           // a lone point, shown as none
        {"100", "12 ", "13", "8", true},         // no run: MessageError
        {"17", "3000", "99", "100", true},       // shrinking: 3000
        {"10000", "-5", "13", "8", true},        // a table refused: the run before stays
        {"10000", "2147481636", "7", "7", true}, // settled at once: none
        {"100", "3", "10", "5", false},
    };
    PointSpace space;
    ShownRun on_screen;
    // The runs held besides the one on screen, each with its points as first seen.
    std::deque<std::pair<ShownRun, std::vector<plot::Point>>> held;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunFields &fields = runs[i];
        try {
            on_screen = ShownRun::compute(fields, comma, on_screen, space);
        } catch (const MessageError &) {
            QCOMPARE(fields.years, QStringLiteral("12 "));
        }
        const std::vector<plot::Point> points = points_of(on_screen);
        QCOMPARE(points, points_computed_again(on_screen));
        // Every other run is held on, two at most, as a report in progress would hold it.
        if (i % 2 == 0) held.emplace_back(on_screen, points);
        if (held.size() > 2) held.pop_front();
        for (const auto &[run, seen] : held) QCOMPARE(points_of(run), seen);
    }
    QCOMPARE(on_screen.fields(), runs.back());
    QCOMPARE(on_screen.points().size(), std::size_t{3});
}

void ShownRunTest::a_twin_is_the_run_with_the_switch_flipped_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QString>("further_stops");
    const QString no_stop;
    const QString stop_7744 =
        QStringLiteral("Без учета инфляции: расчёт остановлен после 7744 года. Floating point overflow.");
    QTest::newRow("growing") << RunFields{"10000", "1000", "13", "8", true} << no_stop;
    QTest::newRow("shrinking") << RunFields{"17", "3000", "99", "100", false} << no_stop;
    QTest::newRow("flat beside growing") << RunFields{"10000", "1000", "7", "7", true} << no_stop;
    QTest::newRow("zero start") << RunFields{"0", "100", "7", "3", true} << no_stop;
    QTest::newRow("negative start") << RunFields{"-100", "100", "13", "8", false} << no_stop;
    QTest::newRow("the twin stops") << RunFields{"10000", "8000", "13", "8", true} << stop_7744;
    QTest::newRow("the shown run stops, the twin goes on") << RunFields{"10000", "8000", "13", "8", false} << no_stop;
    QTest::newRow("both stop") << RunFields{"1E307", "5", "100", "1", true}
                               << QStringLiteral("Без учета инфляции: расчёт остановлен после 2016 года. "
                                                 "Floating point overflow.");
    QTest::newRow("the largest, flat beside a stop") << RunFields{"10000", "2147481636", "7", "7", true}
                                                     << QStringLiteral("Без учета инфляции: расчёт остановлен после "
                                                                       "12366 года. Floating point overflow.");
}

// Every cell, point and readout of the twin is the window's own for the same
// fields with the switch flipped, and the shown run's are as it shows alone.
void ShownRunTest::a_twin_is_the_run_with_the_switch_flipped() {
    QFETCH(RunFields, fields);
    QFETCH(QString, further_stops);
    PointSpace space;
    RunFields flipped_fields = fields;
    flipped_fields.inflation_on = !fields.inflation_on;
    const ShownRun compared = ShownRun::compute(fields, comma, ShownRun(), space, Comparison::with_twin);
    const ShownRun alone = ShownRun::compute(fields, comma, ShownRun(), space);
    const ShownRun flipped = ShownRun::compute(flipped_fields, comma, ShownRun(), space);
    QCOMPARE(compared.line_count(), 2);
    QCOMPARE(compared.table_columns(), 3);
    QCOMPARE(compared.cell_text(2, 0), fields.inflation_on ? QStringLiteral("Без учета инфляции")
                                                           : QStringLiteral("С учетом инфляции"));
    QCOMPARE(compared.table_rows(), alone.table_rows());
    QCOMPARE(points_of(compared, 0), points_of(alone));
    QCOMPARE(points_of(compared, 1), points_of(flipped));
    for (const qint64 row : rows_to_look_at(compared)) {
        const QString year = alone.run().written_rows() > row ? alone.cell_text(0, row) : flipped.cell_text(0, row);
        QCOMPARE(compared.cell_text(0, row), year);
        QCOMPARE(compared.cell_text(1, row), alone.cell_text(1, row));
        if (row > 0) QCOMPARE(compared.cell_text(2, row), flipped.cell_text(1, row));
        // The rows a copy writes hold the same cells, as long as either line has them.
        const QStringList copied = written_rows(compared, row, row);
        if (year.isEmpty()) {
            QVERIFY(copied.isEmpty());
        } else {
            const QString line = QStringList{year, compared.cell_text(1, row), compared.cell_text(2, row)}.join('\t');
            QCOMPARE(copied, QStringList{line});
        }
        // A point's readout names each line's sum, or that its run stopped before it.
        if (row >= 2) {
            const QString text = compared.point_text(row - 2);
            QVERIFY2(text.startsWith(QStringLiteral("Год: ") + year + QLatin1Char('\n')), qPrintable(text));
            for (qsizetype line = 0; line < 2; ++line) {
                const ShownRun &own = line == 0 ? alone : flipped;
                const QString sum = own.run().written_rows() > row ? own.cell_text(1, row) : QStringLiteral("расчёт остановлен");
                QVERIFY2(text.contains(compared.line_title(line) + QStringLiteral(": ") + sum), qPrintable(text));
            }
        }
    }
    QCOMPARE(compared.further_stops(), further_stops);
    QCOMPARE(compared.stop_line(), alone.stop_line());
    // Screen readers hear every line's span and stop.
    const QString summary = compared.summary();
    QVERIFY2(summary.startsWith(compared.line_title(0) + QStringLiteral(", 2011–")), qPrintable(summary));
    QVERIFY2(summary.contains(compared.line_title(1) + QStringLiteral(", 2011–")), qPrintable(summary));
    if (!further_stops.isEmpty()) QVERIFY2(summary.endsWith(further_stops.chopped(1)), qPrintable(summary));
    // Alone again, it is the run as shown without the comparison.
    const ShownRun again = compared.alone();
    QCOMPARE(again.table_columns(), 2);
    QCOMPARE(again.summary(), alone.summary());
    QCOMPARE(again.point_text(0), alone.point_text(0));
    QCOMPARE(written_rows(again, 0, 5), written_rows(alone, 0, 5));
}

QTEST_GUILESS_MAIN(ShownRunTest)
#include "shown_run_test.moc"
