#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "component_test.h"
#include "components/pixel_columns.h"
#include "components/tchart.h"
#include "components/tlineseries.h"

namespace {

// Whether every point of part appears in whole, in the same order.
bool is_subsequence(const QList<QPointF> &part, const std::vector<QPointF> &whole) {
    auto at = whole.begin();
    for (const QPointF &point : part) {
        at = std::find(at, whole.end(), point);
        if (at == whole.end()) return false;
        ++at;
    }
    return true;
}

struct Extremes {
    double lowest;
    double highest;
};

template <class Points>
Extremes extremes_of(const Points &points) {
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    return {lowest->y(), highest->y()};
}

// The reduction spelled out point by point: a point's column is its distance
// from the first x times columns per x (the same arithmetic as the chart's, so
// a point on a boundary lands where the chart puts it), truncated and kept
// within the last column; each run of one column keeps its first point, its
// first lowest and first highest (a NaN never replaces them) and its last.
QList<QPointF> plain_reduction(const std::vector<QPointF> &points, int columns) {
    QList<QPointF> kept;
    if (points.empty()) return kept;
    const double left = points.front().x();
    const double width = points.back().x() - left;
    const double columns_per_x = width > 0 ? columns / width : 0;
    const auto column_of = [&](const QPointF &point) {
        return static_cast<int>(std::clamp((point.x() - left) * columns_per_x, 0.0, columns - 1.0));
    };
    std::size_t first = 0;
    while (first < points.size()) {
        std::size_t past = first + 1;
        while (past < points.size() && column_of(points[past]) == column_of(points[first])) ++past;
        std::size_t lowest = first;
        std::size_t highest = first;
        for (std::size_t i = first + 1; i < past; ++i) {
            if (points[i].y() < points[lowest].y()) lowest = i;
            if (points[i].y() > points[highest].y()) highest = i;
        }
        std::vector<std::size_t> picked{first, lowest, highest, past - 1};
        std::sort(picked.begin(), picked.end());
        picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
        for (std::size_t i : picked) kept.append(points[i]);
        first = past;
    }
    return kept;
}

// Empty when both lists hold bit for bit the same points; else the first
// difference. QPointF's == forgives small differences, which could hide a
// neighbouring point picked in place of the right one.
QString first_difference(const QList<QPointF> &actual, const QList<QPointF> &expected) {
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (!same(actual[i].x(), expected[i].x()) || !same(actual[i].y(), expected[i].y()))
            return QStringLiteral("point %1 is (%2, %3), expected (%4, %5)")
                .arg(i)
                .arg(actual[i].x(), 0, 'g', 17)
                .arg(actual[i].y(), 0, 'g', 17)
                .arg(expected[i].x(), 0, 'g', 17)
                .arg(expected[i].y(), 0, 'g', 17);
    }
    if (actual.size() != expected.size())
        return QStringLiteral("%1 points, expected %2").arg(actual.size()).arg(expected.size());
    return {};
}

struct Shape {
    const char *name;
    QPointF (*point)(int i, int count);
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Lines whose columns each hold from none to thousands of points, with their
// lowest and highest anywhere: at a column's ends, inside whole blocks, tied.
const Shape shapes[] = {
    {"rising", [](int i, int) { return QPointF(2012 + i, i * 0.5); }},
    {"falling", [](int i, int) { return QPointF(2012 + i, -i * 0.5); }},
    {"wavering", [](int i, int) { return QPointF(2012 + i, std::sin(i * 0.05) * 1000 + (i * 37 % 101)); }},
    {"flat, all tied", [](int i, int) { return QPointF(2012 + i, 3); }},
    {"steps, extremes tied again and again", [](int i, int) { return QPointF(2012 + i, i % 5); }},
    {"NaN opening every block and some columns",
     [](int i, int) { return QPointF(2012 + i, i % 64 == 0 || i % 23 == 0 ? nan : std::sin(i * 0.1) * 10 + i % 3); }},
    {"crowding one column",
     [](int i, int count) { return QPointF(i == count - 1 ? 1 : i * 1e-6, std::cos(i * 0.3) * (i % 9)); }},
    {"spreading out, dense columns then empty ones",
     [](int i, int) { return QPointF(double(i) * i, std::sin(i * 0.02) + (i % 11 == 0 ? 2 : 0)); }},
    {"highest and lowest in the last block",
     [](int i, int count) { return QPointF(2012 + i, i == count - 24 ? 1e6 : i == count - 2 ? -1e6 : i % 7); }},
};

}  // namespace

class LineChartTest : public QObject {
    Q_OBJECT

private slots:
    void count_is_the_true_number_of_points_added();
    void reduction_keeps_each_columns_first_last_lowest_and_highest_data();
    void reduction_keeps_each_columns_first_last_lowest_and_highest();
    void reduction_picks_the_very_points_a_plain_scan_picks_data();
    void reduction_picks_the_very_points_a_plain_scan_picks();
    void the_chart_draws_the_plain_reduction_of_its_points_also_after_a_refill();
    void two_million_points_draw_with_the_datas_extremes_and_bounds();
    void the_chart_redraws_by_itself_after_its_points_change();
};

void LineChartTest::count_is_the_true_number_of_points_added() {
    TChart chart;
    TLineSeries *series = chart.Series();
    constexpr int added = 2'000'000;
    for (int i = 0; i < added; ++i) series->AddXY(i, i % 7);
    QCOMPARE(series->Count(), qsizetype{added});
    QCOMPARE(series->Points().back(), QPointF(added - 1, (added - 1) % 7));

    series->Clear();
    QCOMPARE(series->Count(), qsizetype{0});
    chart.Redraw();
    QVERIFY(chart.DrawnPoints().isEmpty());
}

void LineChartTest::reduction_keeps_each_columns_first_last_lowest_and_highest_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("most_per_column");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("one column") << 1 << 500 << 1u;
    QTest::newRow("a few sparse columns") << 7 << 3 << 2u;
    QTest::newRow("plot width, some columns empty") << 640 << 40 << 3u;
    QTest::newRow("plot width, dense") << 640 << 2000 << 4u;
}

void LineChartTest::reduction_keeps_each_columns_first_last_lowest_and_highest() {
    QFETCH(int, columns);
    QFETCH(int, most_per_column);
    QFETCH(unsigned, seed);

    // x runs from 0 to `columns`, so column c holds x in [c, c + 1); the points
    // inside a column keep away from its edges, so no rounding decides one.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> how_many(0, most_per_column);
    std::uniform_real_distribution<double> step(-1, 1);
    std::vector<QPointF> points{{0, 0}};
    std::vector<std::vector<QPointF>> by_column(static_cast<std::size_t>(columns));
    by_column.front().push_back(points.front());
    double y = 0;
    for (int c = 0; c < columns; ++c) {
        const int count = how_many(random);
        for (int i = 0; i < count; ++i) {
            y += step(random);
            const QPointF point(c + 0.05 + 0.9 * i / count, y);
            points.push_back(point);
            by_column[static_cast<std::size_t>(c)].push_back(point);
        }
    }
    points.emplace_back(columns, y + 1);
    by_column.back().push_back(points.back());

    const QList<QPointF> kept = reduce_to_pixel_columns(points, columns);

    QVERIFY(is_subsequence(kept, points));
    for (int c = 0; c < columns; ++c) {
        const std::vector<QPointF> &column = by_column[static_cast<std::size_t>(c)];
        QList<QPointF> kept_in_column;
        std::copy_if(kept.begin(), kept.end(), std::back_inserter(kept_in_column),
                     [c, columns](const QPointF &p) { return std::min(int(std::floor(p.x())), columns - 1) == c; });
        QVERIFY(kept_in_column.size() <= 4);
        if (column.empty()) {
            QVERIFY(kept_in_column.isEmpty());
            continue;
        }
        QCOMPARE(kept_in_column.front(), column.front());
        QCOMPARE(kept_in_column.back(), column.back());
        const Extremes drawn = extremes_of(kept_in_column);
        const Extremes data = extremes_of(column);
        QCOMPARE(drawn.lowest, data.lowest);
        QCOMPARE(drawn.highest, data.highest);
    }
}

void LineChartTest::reduction_picks_the_very_points_a_plain_scan_picks_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    // Counts around and between multiples of the block size (64), and whole
    // groups of blocks (512), the last column then ending on a group; fewer
    // points than columns; columns of a few points and of thousands.
    for (int shape = 0; shape < int(std::size(shapes)); ++shape)
        for (int count : {1, 2, 63, 64, 65, 512, 1024, 1536, 3200, 3201, 100'000})
            for (int columns : {1, 7, 640})
                QTest::addRow("%s, %d points, %d columns", shapes[shape].name, count, columns)
                    << shape << count << columns;
}

void LineChartTest::reduction_picks_the_very_points_a_plain_scan_picks() {
    QFETCH(int, shape);
    QFETCH(int, count);
    QFETCH(int, columns);
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) points.push_back(shapes[shape].point(i, count));

    const QString difference =
        first_difference(reduce_to_pixel_columns(points, columns), plain_reduction(points, columns));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void LineChartTest::the_chart_draws_the_plain_reduction_of_its_points_also_after_a_refill() {
    TChart chart;
    // Narrow, so that columns of both fills hold whole groups of blocks.
    chart.resize(240, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TLineSeries *series = chart.Series();
    const auto columns = [&] {
        return static_cast<int>(std::ceil(chart.chart()->plotArea().width() * chart.devicePixelRatioF()));
    };
    // Wavering, then steps of tied extremes: shorter and of another shape, so
    // block extremes left over from the first fill would pick wrong points.
    for (const auto &[shape, count] : {std::pair{2, 300'000}, std::pair{4, 100'000}}) {
        series->Clear();
        for (int i = 0; i < count; ++i) {
            const QPointF point = shapes[shape].point(i, count);
            series->AddXY(point.x(), point.y());
        }
        chart.Redraw();
        const QString difference = first_difference(chart.DrawnPoints(), plain_reduction(series->Points(), columns()));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(shapes[shape].name, difference)));
    }
}

void LineChartTest::two_million_points_draw_with_the_datas_extremes_and_bounds() {
    TChart chart;
    chart.resize(800, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TLineSeries *series = chart.Series();
    constexpr int added = 2'000'000;
    for (int i = 0; i < added; ++i)
        series->AddXY(2000 + i / 1000.0, std::sin(i / 5000.0) * 1000 + (i == 1'234'567 ? 5000 : 0));
    chart.Redraw();

    const QList<QPointF> drawn = chart.DrawnPoints();
    const auto plot_width = chart.chart()->plotArea().width() * chart.devicePixelRatioF();
    QVERIFY(static_cast<double>(drawn.size()) <= 4 * std::ceil(plot_width));
    QCOMPARE(drawn.front(), series->Points().front());
    QCOMPARE(drawn.back(), series->Points().back());
    const Extremes drawn_extremes = extremes_of(drawn);
    const Extremes data = extremes_of(series->Points());
    QCOMPARE(drawn_extremes.lowest, data.lowest);
    QCOMPARE(drawn_extremes.highest, data.highest);

    // The chart draws y scaled into its range; the range itself is the data's.
    const auto *x_axis = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(x_axis);
    QCOMPARE(x_axis->min(), series->Points().front().x());
    QCOMPARE(x_axis->max(), series->Points().back().x());
    QCOMPARE(static_cast<double>(chart.YRange().low), data.lowest);
    QCOMPARE(static_cast<double>(chart.YRange().high), data.highest);
}

void LineChartTest::the_chart_redraws_by_itself_after_its_points_change() {
    TChart chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.Series()->AddXY(1, 1);
    chart.Series()->AddXY(2, 4);
    chart.Series()->AddXY(3, 9);
    QTRY_COMPARE(chart.DrawnPoints().size(), 3);
    chart.Series()->Clear();
    QTRY_VERIFY(chart.DrawnPoints().isEmpty());
}

COMPONENT_TEST_MAIN(LineChartTest)
#include "line_chart_test.moc"
