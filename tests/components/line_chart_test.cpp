#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "component_test.h"
#include "components/pixel_columns.h"
#include "components/tchart.h"
#include "components/tlineseries.h"

namespace {

// Whether every point of part appears in whole, in the same order.
bool is_subsequence(const QList<QPointF> &part, const std::vector<QPointF> &whole)
{
    auto at = whole.begin();
    for (const QPointF &point : part) {
        at = std::find(at, whole.end(), point);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

struct Extremes {
    double lowest;
    double highest;
};

template <class Points>
Extremes extremes_of(const Points &points)
{
    const auto [lowest, highest] = std::minmax_element(points.begin(), points.end(),
                                                       [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    return {lowest->y(), highest->y()};
}

}  // namespace

class LineChartTest : public QObject {
    Q_OBJECT

private slots:
    void count_is_the_true_number_of_points_added();
    void reduction_keeps_each_columns_first_last_lowest_and_highest_data();
    void reduction_keeps_each_columns_first_last_lowest_and_highest();
    void two_million_points_draw_with_the_datas_extremes_and_bounds();
    void the_chart_redraws_by_itself_after_its_points_change();
};

void LineChartTest::count_is_the_true_number_of_points_added()
{
    TChart chart;
    TLineSeries *series = chart.Series();
    constexpr int added = 2'000'000;
    for (int i = 0; i < added; ++i)
        series->AddXY(i, i % 7);
    QCOMPARE(series->Count(), qsizetype{added});
    QCOMPARE(series->Points().back(), QPointF(added - 1, (added - 1) % 7));

    series->Clear();
    QCOMPARE(series->Count(), qsizetype{0});
    chart.Redraw();
    QVERIFY(chart.DrawnPoints().isEmpty());
}

void LineChartTest::reduction_keeps_each_columns_first_last_lowest_and_highest_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("most_per_column");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("one column") << 1 << 500 << 1u;
    QTest::newRow("a few sparse columns") << 7 << 3 << 2u;
    QTest::newRow("plot width, some columns empty") << 640 << 40 << 3u;
    QTest::newRow("plot width, dense") << 640 << 2000 << 4u;
}

void LineChartTest::reduction_keeps_each_columns_first_last_lowest_and_highest()
{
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

void LineChartTest::two_million_points_draw_with_the_datas_extremes_and_bounds()
{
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

    const auto *x_axis = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Horizontal).value(0));
    const auto *y_axis = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(x_axis && y_axis);
    QCOMPARE(x_axis->min(), series->Points().front().x());
    QCOMPARE(x_axis->max(), series->Points().back().x());
    QCOMPARE(y_axis->min(), data.lowest);
    QCOMPARE(y_axis->max(), data.highest);
}

void LineChartTest::the_chart_redraws_by_itself_after_its_points_change()
{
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
