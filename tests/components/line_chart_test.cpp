/*
 * Adds points to a chart's line series and checks what is kept, what is drawn and how the axis is
 * labelled. The series holds every point, while DrawnPoints() gives the reduced set that the last
 * redraw made for the plot's width. Most tests call Redraw() themselves to get that set at once;
 * one leaves it out and waits, to show that a change alone is enough. The expected values come
 * from the series' own points or from the shared line shapes' plain reduction.
 */
#include <QFontMetrics>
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
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"
#include "support/line_shapes.h"

using line_shapes::extremes_of;
using line_shapes::Extremes;
using line_shapes::first_difference;
using line_shapes::plain_reduction;
using line_shapes::shapes;

class LineChartTest : public QObject {
    Q_OBJECT

private slots:
    void count_is_the_true_number_of_points_added();
    void the_chart_draws_the_plain_reduction_of_its_points_also_after_a_refill();
    void two_million_points_draw_with_the_datas_extremes_and_bounds();
    void the_chart_redraws_by_itself_after_its_points_change();
    void year_labels_stand_apart_on_a_wide_chart_of_the_longest_run_data();
    void year_labels_stand_apart_on_a_wide_chart_of_the_longest_run();
};

void LineChartTest::count_is_the_true_number_of_points_added() {
    TChart chart;
    TLineSeries *series = chart.Series();
    constexpr int added = 2'000'000;
    for (int i = 0; i < added; ++i) series->AddXY(i, i % 7);
    QCOMPARE(series->Count(), qsizetype{added});
    // The last point added has x = 1999999 and y = 1999999 % 7 = 1, so Points() holds the
    // unreduced data in order.
    QVERIFY(series->Points().back() == (plot::Point{added - 1, (added - 1) % 7}));

    series->Clear();
    QCOMPARE(series->Count(), qsizetype{0});
    // Clear() empties the series; the redraw brings the drawn points up to date before they are
    // checked.
    chart.Redraw();
    QVERIFY(chart.DrawnPoints().empty());
}

void LineChartTest::the_chart_draws_the_plain_reduction_of_its_points_also_after_a_refill() {
    TChart chart;
    // Narrow, so that columns of both fills hold whole groups of blocks.
    chart.resize(240, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TLineSeries *series = chart.Series();
    // Columns are counted in device pixels: a plot 180.4 wide at a ratio of 2 covers 360.8 pixels
    // and so 361 columns. The lambda runs after each redraw, as the plot's width may change along
    // with the axis labels.
    const auto columns = [&] {
        return static_cast<int>(std::ceil(chart.chart()->plotArea().width() * chart.devicePixelRatioF()));
    };
    // Wavering, then steps of tied extremes: shorter and of another shape, so
    // block extremes left over from the first fill would pick wrong points.
    for (const auto &[shape, count] : {std::pair{2, 300'000}, std::pair{4, 100'000}}) {
        series->Clear();
        for (int i = 0; i < count; ++i) {
            const plot::Point point = shapes[shape].point(i, count);
            series->AddXY(point.x, point.y);
        }
        chart.Redraw();
        // An empty string means that both point lists are equal; otherwise it says where they
        // first differ.
        const std::string difference = first_difference(chart.DrawnPoints(), plain_reduction(series->Points(), columns()));
        QVERIFY2(difference.empty(), (std::string(shapes[shape].name) + ": " + difference).c_str());
    }
}

void LineChartTest::two_million_points_draw_with_the_datas_extremes_and_bounds() {
    TChart chart;
    chart.resize(800, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TLineSeries *series = chart.Series();
    constexpr int added = 2'000'000;
    // x runs from 2000 to 3999.999 and y swings between -1000 and 1000, except for one point
    // raised by 5000 to about 5956. Losing that single point in the reduction would make the
    // comparison of the highest values fail.
    for (int i = 0; i < added; ++i)
        series->AddXY(2000 + i / 1000.0, std::sin(i / 5000.0) * 1000 + (i == 1'234'567 ? 5000 : 0));
    chart.Redraw();

    const std::vector<plot::Point> &drawn = chart.DrawnPoints();
    const auto plot_width = chart.chart()->plotArea().width() * chart.devicePixelRatioF();
    // At most four points are allowed for each pixel column: a plot 700 pixels wide may draw 2800
    // of the two million.
    QVERIFY(static_cast<double>(drawn.size()) <= 4 * std::ceil(plot_width));
    QVERIFY(drawn.front() == series->Points().front());
    QVERIFY(drawn.back() == series->Points().back());
    const Extremes drawn_extremes = extremes_of(drawn);
    const Extremes data = extremes_of(series->Points());
    QCOMPARE(drawn_extremes.lowest, data.lowest);
    QCOMPARE(drawn_extremes.highest, data.highest);

    // The chart draws y scaled into its range; the range itself is the data's.
    const auto *x_axis = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Horizontal).value(0));
    // The pointer is null if the chart has no horizontal axis or one of another type, so it is
    // checked before use.
    QVERIFY(x_axis);
    QCOMPARE(x_axis->min(), series->Points().front().x);
    QCOMPARE(x_axis->max(), series->Points().back().x);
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
    // Redraw() is not called here, so the macro waits for the chart's own update. Three points are
    // too few to be reduced, and all of them must appear.
    WAIT_COMPARE(chart.DrawnPoints().size(), 3u);
    chart.Series()->Clear();
    WAIT_VERIFY(chart.DrawnPoints().empty());
}

void LineChartTest::year_labels_stand_apart_on_a_wide_chart_of_the_longest_run_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("as the window opens") << 600;
    QTest::newRow("wide") << 1500;
    QTest::newRow("a whole screen") << 2500;
}

void LineChartTest::year_labels_stand_apart_on_a_wide_chart_of_the_longest_run() {
    QFETCH(int, width);
    TChart chart;
    chart.resize(width, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The longest run's years, 2012 to the last a label holds.
    chart.Series()->AddXY(2012, 1);
    chart.Series()->AddXY(2147483647, 2);
    chart.Redraw();
    QApplication::processEvents();
    // The first redraw gives the axis its new range, and handling events lets the layout settle;
    // this one then works with the resulting plot area.
    chart.Redraw();
    const QStringList labels = chart.XLabels();
    QVERIFY2(labels.size() >= 3, qPrintable(labels.join(' ')));
    // Each tick's label centred on it, in the axis' own font, with room between neighbours.
    QChart *plot = chart.chart();
    const QFontMetrics metrics(plot->axes(Qt::Horizontal).constFirst()->labelsFont());
    // Minus infinity lets the first label pass, as it has no neighbour on its left.
    double previous_right = -INFINITY;
    for (const QString &label : labels) {
        // Only the x of the mapped position is used, so the 0.5 is an arbitrary height. The
        // label's text is read back as the year it stands at.
        const double at = plot->mapToPosition(QPointF(label.toDouble(), 0.5), plot->series().constFirst()).x();
        const double half = metrics.horizontalAdvance(label) / 2.0;
        // Two labels 50 wide centred at 100 and 160 pass: the first ends at 125 and the second
        // begins at 135.
        QVERIFY2(at - half > previous_right, qPrintable(label));
        previous_right = at + half;
    }
}

COMPONENT_TEST_MAIN(LineChartTest)
#include "line_chart_test.moc"
