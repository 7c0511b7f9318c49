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

Q_DECLARE_METATYPE(RunFields)

namespace {

const number_text::DecimalSeparator comma(',');

// A run's points as a second pass over its years computes them, apart from the points written as it ran.
std::vector<plot::Point> points_computed_again(const ShownRun &shown) {
    std::vector<plot::Point> points;
    if (shown.run().point_count() > 0) shown.run().for_each_point([&](plot::Point point) { points.push_back(point); });
    return points;
}

std::vector<plot::Point> points_of(const ShownRun &shown) {
    const auto points = shown.points().points();
    return {points.begin(), points.end()};
}

}  // namespace

class ShownRunTest : public QObject {
    Q_OBJECT

private slots:
    void every_shown_runs_points_stay_as_its_run_wrote_them_while_it_is_held();
    void an_empty_chart_says_why_and_so_does_its_description_data();
    void an_empty_chart_says_why_and_so_does_its_description();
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

QTEST_GUILESS_MAIN(ShownRunTest)
#include "shown_run_test.moc"
