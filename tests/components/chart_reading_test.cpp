// Reading the chart as a person does: a logarithmic axis from the context
// menu, a value off the curve under the pointer, zooming into years, and
// saving the picture.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QXYSeries>
#include <QtTest>
// To switch accessibility on, as a screen reader attached does.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <unistd.h>

#include "component_test.h"
#include "full_file_system.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"

namespace {

using Fill = std::function<void(TLineSeries &)>;

// A yearly compounding from 10000 at 5 %: a straight line on a log axis.
void growing(TLineSeries &series) {
    // Point i lies at year 2012 + i, so indices and years convert by subtraction: 2511 is point
    // 499 and the last, 3011, is point 999. The values run from 10500 to about 1.5E25. Many
    // expected indices below rest on this.
    for (int year = 1; year <= 1000; ++year) series.AddXY(2011 + year, 1e4 * std::pow(1.05, year));
}

// Shrinking by 1 % a year through every order of magnitude of the doubles, to 0.
void shrinking_to_zero(TLineSeries &series) {
    // The sum falls by repeated multiplication until a step no longer changes it. That happens
    // about fifty units above zero, a unit being the least denormal, 4.9E-324: there 1 % is under
    // half a unit and rounds away.
    double sum = 17;
    int year = 2012;
    for (; sum > 0; ++year) {
        // The sum is added before it is reduced, so the loop itself adds only values above 0. The
        // zeros come from the loop below.
        series.AddXY(year, sum);
        // Among the least denormals 1 % rounds away; the run's sums, 80-bit, reach 0 there.
        sum = sum * 0.99 == sum ? 0 : sum * 0.99;
    }
    // The year goes on from where the first loop stopped, so the zeros follow the last positive
    // sum without a gap.
    for (int i = 0; i < 100; ++i) series.AddXY(year++, 0);
}

void all_zero(TLineSeries &series) {
    for (int year = 2012; year < 2100; ++year) series.AddXY(year, 0);
}

void negative(TLineSeries &series) {
    for (int year = 1; year < 100; ++year) series.AddXY(2011 + year, -1e4 * std::pow(1.05, year));
}

// Drawn, and drawn again in the plot its new labels leave, as a chart shown
// for a while is: a redraw forgets the mark.
void settle(TChart &chart) {
    chart.Redraw();
    QApplication::processEvents();
    chart.Redraw();
}

// The viewport pixel over a data x, halfway up the plot.
QPoint pixel_of_x(TChart &chart, double x) {
    // Only the x of the mapped point is used; the 0.5 merely fills in a y, and the height comes
    // from the plot area's centre. The result is rounded to a whole pixel, and with growing's 1000
    // years in a 600-pixel chart one pixel spans more than a year, so callers allow for a small
    // shift. The mapping follows the axes as last drawn, so a chart with changed points or zoom
    // must be redrawn first.
    QChart *plot = chart.chart();
    const double plot_x = plot->mapToPosition(QPointF(x, 0.5), plot->series().constFirst()).x();
    return chart.mapFromScene(plot->mapToScene(QPointF(plot_x, plot->plotArea().center().y())));
}

// The line in the plot's own coordinates, where the tests expect y to run from 0 at the bottom of
// the value axis to 1 at its top, whichever scale is shown.
const std::vector<plot::Point> &plotted(TChart &chart) { return chart.PlottedPoints(); }

}  // namespace

// QtTest runs the private slots in the order declared. A slot whose name ends in _data supplies
// the rows for the test of the same name, and init and cleanup run around every row. The tests
// mostly fill the series, redraw, act as a user would and redraw again before reading ranges or
// labels, since those describe the chart as drawn.
class ChartReadingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void the_logarithmic_axis_is_offered_while_a_sum_is_above_zero_data();
    void the_logarithmic_axis_is_offered_while_a_sum_is_above_zero();
    void on_the_logarithmic_axis_a_compounding_is_a_straight_line();
    void the_logarithmic_axis_is_kept_for_later_points();
    void the_pointer_marks_the_nearest_point_and_shows_its_text();
    void a_new_run_is_never_read_by_the_old_runs_marks_before_it_is_drawn();
    void dragging_zooms_into_those_years_and_fits_their_values();
    void double_click_show_all_and_new_points_show_everything_again();
    void saving_writes_the_chart_as_shown_data();
    void saving_writes_the_chart_as_shown();
    void a_failed_save_is_reported_and_leaves_nothing();
    void a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file_data();
    void a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file();
    void keys_move_the_mark_through_the_points_in_view_data();
    void keys_move_the_mark_through_the_points_in_view();
    void screen_readers_read_the_marked_year_and_hear_it_move();
    void tool_buttons_show_while_the_pointer_or_the_focus_is_on_the_chart();
    void a_text_that_is_not_a_number_leaves_the_mark_where_it_is();
    void a_drag_released_just_past_the_plots_edge_zooms_to_its_last_year();
    void a_picture_holds_the_chart_alone_never_its_mark_or_buttons();
    void a_page_gets_the_chart_laid_out_at_its_size_with_the_zoom_and_scale_shown();

private:
    // Owned by the test and made anew for every row, so that no zoom, scale or mark passes from
    // one test to the next. Null outside init and cleanup.
    TChart *chart_ = nullptr;
};

void ChartReadingTest::init() {
    chart_ = new TChart;
    chart_->resize(600, 223);
    // The saving test searches the picture for exactly this red.
    chart_->setSeriesColor(Qt::red);
    chart_->show();
    // Mouse events, focus and grabs need a window really on screen. A failure here makes QtTest
    // skip the test function for this row.
    QVERIFY(QTest::qWaitForWindowExposed(chart_));
}

void ChartReadingTest::cleanup() {
    // QtTest calls this after a failed test too, so the chart goes even when a QVERIFY has
    // returned early.
    delete chart_;
    chart_ = nullptr;
}

void ChartReadingTest::the_logarithmic_axis_is_offered_while_a_sum_is_above_zero_data() {
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("ends_before_zero");
    // The explicit Fill matters: QtTest checks the type of a value against its column, and a bare
    // function pointer or lambda is not a std::function. Of the rows offered the logarithmic axis,
    // only the one that shrinks to 0 has points which that axis must leave out.
    QTest::newRow("growing") << Fill(growing) << true << false;
    QTest::newRow("shrinking to 0") << Fill(shrinking_to_zero) << true << true;
    QTest::newRow("all 0") << Fill(all_zero) << false << false;
    QTest::newRow("negative") << Fill(negative) << false << false;
    QTest::newRow("no points") << Fill([](TLineSeries &) {}) << false << false;
}

void ChartReadingTest::the_logarithmic_axis_is_offered_while_a_sum_is_above_zero() {
    QFETCH(Fill, fill);
    QFETCH(bool, offered);
    QFETCH(bool, ends_before_zero);
    fill(*chart_->Series());
    chart_->Redraw();
    // Taken before the switch, to compare with the labels after it.
    const QStringList linear_labels = chart_->YLabels();
    QCOMPARE(chart_->Action("logarithmic")->isEnabled(), offered);

    // Switched on, from the menu or kept from an earlier run.
    chart_->setLogarithmic(true);
    chart_->Redraw();
    // The wish and its effect are read separately: Logarithmic() stays true once set, while
    // LogarithmicShown() also needs a sum above 0.
    QVERIFY(chart_->Logarithmic());
    QCOMPARE(chart_->LogarithmicShown(), offered);
    if (!offered) {
        // The linear axis, as before, and nothing said.
        QCOMPARE(chart_->YLabels(), linear_labels);
        // The rest concerns a logarithmic axis really drawn, so the rows without one end here.
        return;
    }
    QVERIFY(chart_->YLabels() != linear_labels);
    const std::vector<plot::Point> drawn = chart_->DrawnPoints();
    // Zero and negative values have no logarithm, so none of them may reach the drawn line.
    for (const plot::Point &point : drawn) QVERIFY2(point.y > 0, qPrintable(QString::number(point.y)));
    // A span only refers to the points and does not hold them, so the series must stay unchanged
    // until the end of the test.
    const std::span<const plot::Point> points = chart_->Series()->Points();
    if (ends_before_zero) {
        // The line ends at the last point above 0, a few of the least denormals.
        const auto last_above_zero =
            std::find_if(points.rbegin(), points.rend(), [](const plot::Point &point) { return point.y > 0; });
        // Searching from the back skips the hundred zeros. The point found is about 50 × 4.9E-324,
        // or 2.5E-322, well under the bound.
        QVERIFY(last_above_zero->y < 1e-320);
        QVERIFY(drawn.back() == *last_above_zero);
        // The comparison is exact: the axis begins at the least positive value itself, with no
        // margin below it.
        QVERIFY(chart_->YRange().low == last_above_zero->y);
        // Every order of magnitude, 17 down to 1E-322, has its place on the axis.
        QVERIFY(chart_->YLabels().size() >= 3);
        QVERIFY(chart_->YLabels().constFirst().contains(QLatin1String("E-")));
    } else {
        QVERIFY(drawn.back() == points.back());
    }
    // The 1E-12 allows for rounding in the logarithms; otherwise the line has to stay within the
    // plot.
    for (const plot::Point &point : plotted(*chart_)) QVERIFY(point.y >= -1e-12 && point.y <= 1 + 1e-12);

    // The action is checked by now, so triggering it switches the scale off. The line then reaches
    // the series' last point again, which for the shrinking run is a zero.
    chart_->Action("logarithmic")->trigger();
    chart_->Redraw();
    QVERIFY(!chart_->LogarithmicShown());
    QVERIFY(chart_->DrawnPoints().back() == points.back());
}

void ChartReadingTest::on_the_logarithmic_axis_a_compounding_is_a_straight_line() {
    growing(*chart_->Series());
    chart_->setLogarithmic(true);
    chart_->Redraw();
    const std::vector<plot::Point> line = plotted(*chart_);
    QVERIFY(line.size() >= 2);
    // The logarithm of 1E4 × 1.05^n is a constant plus n times another constant, so equal steps in
    // years are equal steps in height. The slope is taken from the two ends, and every point
    // between is held against that straight line, to within a billionth of the plot's height.
    const double slope = (line.back().y - line.front().y) / (line.back().x - line.front().x);
    for (const plot::Point &point : line)
        QVERIFY(std::fabs(line.front().y + slope * (point.x - line.front().x) - point.y) < 1e-9);
    // 1.05E4 to 1.5E25: ticks at round decades.
    QCOMPARE(chart_->YLabels(), (QStringList{"1E5", "1E10", "1E15", "1E20", "1E25"}));
}

void ChartReadingTest::the_logarithmic_axis_is_kept_for_later_points() {
    // Set while there are no points at all. Zeros then get the linear axis, and the later growing
    // run gets the logarithmic one without a second call, so neither clearing nor refilling the
    // series may drop the setting.
    chart_->setLogarithmic(true);
    all_zero(*chart_->Series());
    chart_->Redraw();
    QVERIFY(!chart_->LogarithmicShown());
    chart_->Series()->Clear();
    growing(*chart_->Series());
    chart_->Redraw();
    QVERIFY(chart_->LogarithmicShown());
    QVERIFY(chart_->Action("logarithmic")->isChecked());
}

void ChartReadingTest::the_pointer_marks_the_nearest_point_and_shows_its_text() {
    growing(*chart_->Series());
    // The text names the index the chart asks for, so the tooltip shows which point was looked up
    // as well as that a text appeared.
    chart_->setPointText([](qsizetype index) { return QStringLiteral("point %1").arg(index); });
    chart_->Redraw();
    QApplication::processEvents();
    // Year 2511 is point 499; a pointer a little to its right is still nearest to it.
    QTest::mouseMove(chart_->viewport(), pixel_of_x(*chart_, 2511.2));
    WAIT_COMPARE(chart_->MarkedPoint(), qsizetype{499});
    WAIT_COMPARE(QToolTip::text(), QStringLiteral("point 499"));

    // Outside the plot, nothing is marked.
    QTest::mouseMove(chart_->viewport(), QPoint(1, 1));
    WAIT_COMPARE(chart_->MarkedPoint(), qsizetype{-1});
}

void ChartReadingTest::a_new_run_is_never_read_by_the_old_runs_marks_before_it_is_drawn() {
    TLineSeries &series = *chart_->Series();
    // The highest index the chart has asked a text for, or -1 if it has asked for none. An index
    // past the end of the new run would show up here even if the mark were corrected afterwards.
    qsizetype asked = -1;
    chart_->setPointText([&asked](qsizetype index) {
        asked = std::max(asked, index);
        return QString();
    });
    growing(series);
    chart_->Redraw();
    QApplication::processEvents();
    // The event is sent straight to the viewport and is handled before the call returns. The test
    // needs that certainty, as the move must fall between replacing the points and redrawing them.
    const auto move_to = [this](QPoint position) {
        QMouseEvent move(QEvent::MouseMove, position, chart_->viewport()->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart_->viewport(), &move);
    };
    const QPoint late_year = pixel_of_x(*chart_, 2900);
    move_to(late_year);
    // Year 2900 is point 888. The bound is loose because of the rounding to pixels, but still far
    // above any index of the ten-year run to come.
    QVERIFY(chart_->MarkedPoint() > 800);

    // A run of ten years replaces the points; the pointer moves and the chart
    // changes size before the new points are drawn.
    series.Clear();
    for (int year = 1; year <= 10; ++year) series.AddXY(2011 + year, year);
    // Forgets the indices asked for under the old run, so that only the calls from here on count.
    asked = -1;
    // One pixel aside, so that this is a real change of position over a spot where the old run had
    // a point near 888.
    move_to(late_year + QPoint(1, 0));
    chart_->resize(chart_->width() + 40, chart_->height());
    // Valid indices are now 0 to 9. No mark at all, -1, is accepted too, both here and for the
    // index asked.
    QVERIFY(chart_->MarkedPoint() < series.Count());
    QVERIFY(asked < series.Count());

    chart_->Redraw();
    QApplication::processEvents();
    move_to(pixel_of_x(*chart_, 2016.2));
    // Once drawn, the new run is read by its own years: 2016 is nearest to 2016.2, and 2016 - 2012
    // = 4.
    QCOMPARE(chart_->MarkedPoint(), qsizetype{4});
}

void ChartReadingTest::dragging_zooms_into_those_years_and_fits_their_values() {
    growing(*chart_->Series());
    chart_->Redraw();
    QApplication::processEvents();
    const QPoint from = pixel_of_x(*chart_, 2100);
    const QPoint to = pixel_of_x(*chart_, 2300);
    QTest::mousePress(chart_->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(chart_->viewport(), to);
    QTest::mouseRelease(chart_->viewport(), Qt::LeftButton, {}, to);
    // The zoom is recorded as soon as the button is released; the ranges are read only after the
    // redraw that follows.
    QVERIFY(chart_->Zoomed());
    chart_->Redraw();
    const TChart::Range years = chart_->XRange();
    // Both ends of the drag were rounded to pixels, and a pixel spans about two years here, hence
    // the tolerance of three.
    QVERIFY2(std::fabs(years.low - 2100) < 3 && std::fabs(years.high - 2300) < 3,
             qPrintable(QStringLiteral("%1..%2").arg(double(years.low)).arg(double(years.high))));
    // The value axis fits the points in view, computed here from the data.
    double lowest = INFINITY, highest = -INFINITY;
    // The bounds are the years the chart actually took, not 2100 and 2300, so the expected
    // extremes cover the same points as the chart's own.
    for (const plot::Point &point : chart_->Series()->Points())
        if (point.x >= years.low && point.x <= years.high) {
            lowest = std::min(lowest, point.y);
            highest = std::max(highest, point.y);
        }
    // Compared without tolerance: the value axis ends exactly at the least and the greatest value
    // in view.
    QCOMPARE(static_cast<double>(chart_->YRange().low), lowest);
    QCOMPARE(static_cast<double>(chart_->YRange().high), highest);
    for (const plot::Point &point : chart_->DrawnPoints()) QVERIFY(point.x >= years.low && point.x <= years.high);

    // A click is no drag.
    QTest::mouseClick(chart_->viewport(), Qt::LeftButton, {}, from);
    chart_->Redraw();
    QCOMPARE(chart_->XRange().low, years.low);
}

void ChartReadingTest::double_click_show_all_and_new_points_show_everything_again() {
    growing(*chart_->Series());
    // Redraws first, so that it judges the chart as drawn, then compares the exact first and last
    // years and the last drawn point. Because it redraws, the next pixel_of_x maps by the current
    // zoom.
    const auto whole = [&] {
        chart_->Redraw();
        return !chart_->Zoomed() && chart_->XRange().low == 2012 && chart_->XRange().high == 3011 &&
               chart_->DrawnPoints().back() == chart_->Series()->Points().back();
    };
    QVERIFY(whole());
    chart_->ZoomX(2100, 2200);
    // Shows that the zoom took effect; without it, the check after the double click could pass on
    // a chart that had never been zoomed.
    QVERIFY(!whole());
    QTest::mouseDClick(chart_->viewport(), Qt::LeftButton, {}, pixel_of_x(*chart_, 2150));
    QVERIFY(whole());

    chart_->ZoomX(2100, 2200);
    chart_->Action("show_all")->trigger();
    QVERIFY(whole());

    chart_->ZoomX(2100, 2200);
    // The same data comes back, so only the clearing and refilling can have ended the zoom.
    chart_->Series()->Clear();
    growing(*chart_->Series());
    QVERIFY(whole());
}

void ChartReadingTest::saving_writes_the_chart_as_shown_data() {
    QTest::addColumn<QString>("name");
    // The Cyrillic names also try the path beyond ASCII, and the last row shows that the format is
    // chosen from the suffix regardless of case.
    QTest::newRow("PNG") << "график.png";
    QTest::newRow("SVG") << "график.svg";
    QTest::newRow("SVG, its suffix in capitals") << "chart.SVG";
}

void ChartReadingTest::saving_writes_the_chart_as_shown() {
    QFETCH(QString, name);
    growing(*chart_->Series());
    chart_->Redraw();
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // Set up before the save, so that a report made during it is caught.
    ReportReader reader;
    QVERIFY(chart_->SaveAs(path));
    QVERIFY(reader.reports.isEmpty());
    const QSize on_screen = chart_->size();
    if (name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox().size(), on_screen);
        // The line is lines in it, not the picture the screen keeps of them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<polyline"));
        QVERIFY(!text.contains("<image"));
    } else {
        QImage image(path, "PNG");
        QVERIFY(!image.isNull());
        // A PNG is counted in device pixels: 600 by 223 at a ratio of 2 gives 1200 by 446. The SVG
        // above keeps the widget's own size.
        QCOMPARE(image.size(), on_screen * chart_->devicePixelRatio());
        // The red line is in it, also in its first years, which run along the plot's bottom edge.
        bool red = false;
        // Only pure red counts, not a pixel blended at the line's edge, and only in the left
        // quarter of the picture. Both loops stop at the first hit.
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() / 4 && !red; ++x) red = image.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);
    }
    // Nothing but the file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name});
}

void ChartReadingTest::a_failed_save_is_reported_and_leaves_nothing() {
    growing(*chart_->Series());
    chart_->Redraw();
    QTemporaryDir temporary;
    QString folder = temporary.path();
    // Reading and entering stay allowed, so the folder can still be listed below, but no file can
    // be created in it.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A superuser writes into any folder it may read; /proc takes no new files from anyone.
    if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        folder = QStringLiteral("/proc");
    }
    for (const char *name : {"график.png", "график.svg"}) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
        // A new reader for each name, so that the count of one report belongs to this save alone.
        ReportReader reader;
        QVERIFY(!TApplication::guard([&] { chart_->SaveAs(path); }));
        QCOMPARE(reader.reports.size(), 1);
        QVERIFY2(
            reader.reports[0].text.startsWith(QStringLiteral("Не удалось сохранить график в файл «%1»: ").arg(path)),
            qPrintable(reader.reports[0].text));
        QCOMPARE(reader.reports[0].icon, QMessageBox::Critical);
        QVERIFY(!QFile::exists(path));
    }
    // /proc is never empty, so only the temporary folder can be checked for leftovers.
    if (folder != QLatin1String("/proc"))
        QVERIFY(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Names the temporary folder itself, since folder may point to /proc by now. The owner's
    // rights are back before QTemporaryDir removes it.
    QFile::setPermissions(temporary.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void ChartReadingTest::a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "график.png";
    QTest::newRow("SVG") << "график.svg";
}

void ChartReadingTest::a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file() {
    QFETCH(QString, name);
    // The disk starts with a file under the very name to be saved, so the save has something to
    // lose.
    FullFileSystem disk(name, "old picture\n");
    SKIP_UNLESS_MOUNTED(disk);
    growing(*chart_->Series());
    chart_->Redraw();
    const QString path = disk.path(name);
    ReportReader reader;
    QVERIFY(!TApplication::guard([&] { chart_->SaveAs(path); }));
    QCOMPARE(reader.reports.size(), 1);
    const QString &report = reader.reports[0].text;
    // The report joins the chart's own sentence with the system's reason, so the user learns both
    // which file failed and why.
    QVERIFY2(report.startsWith(QStringLiteral("Не удалось сохранить график в файл «%1»: ").arg(path)) &&
                 report.contains(QLatin1String("No space left on device")),
             qPrintable(report));
    // The old content must survive byte for byte, and the list below shows that no half-written
    // file stays beside it. Writing directly into the target would fail the first check.
    QCOMPARE(disk.contents(name), "old picture\n");
    QCOMPARE(disk.files(), (QStringList{"filler", name}));
}

using Keys = QList<Qt::Key>;

void ChartReadingTest::keys_move_the_mark_through_the_points_in_view_data() {
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<qsizetype>("marked");
    // growing: points 0 to 999 are the years 2012 to 3011; a tenth of the view is 99.9 years.
    QTest::newRow("right starts at the first") << false << Keys{Qt::Key_Right} << qsizetype{0};
    QTest::newRow("left starts at the last") << false << Keys{Qt::Key_Left} << qsizetype{999};
    // The first Right only sets the mark on point 0; the next two reach 2, and Left goes back to
    // 1.
    QTest::newRow("a year at a time") << false << Keys{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}
                                      << qsizetype{1};
    QTest::newRow("no further than the first") << false << Keys{Qt::Key_Home, Qt::Key_Left} << qsizetype{0};
    QTest::newRow("no further than the last") << false << Keys{Qt::Key_End, Qt::Key_Right} << qsizetype{999};
    // 2012 + 99.9 = 2111.9, nearest to 2112, which is point 100. Going back from the end, 3011 -
    // 99.9 = 2911.1, nearest to 2911, which is point 899.
    QTest::newRow("a tenth of the view on") << false << Keys{Qt::Key_Home, Qt::Key_PageDown} << qsizetype{100};
    QTest::newRow("a tenth of the view back") << false << Keys{Qt::Key_End, Qt::Key_PageUp} << qsizetype{899};
    QTest::newRow("past the end, the last") << false << Keys{Qt::Key_End, Qt::Key_PageDown} << qsizetype{999};
    // Without a mark there is nothing to step from, so a page key only sets one, at the end of the
    // view where its direction begins.
    QTest::newRow("page down from no mark, the first") << false << Keys{Qt::Key_PageDown} << qsizetype{0};
    QTest::newRow("page up from no mark, the last") << false << Keys{Qt::Key_PageUp} << qsizetype{999};
    QTest::newRow("zoomed: page up from no mark, the last in view") << true << Keys{Qt::Key_PageUp} << qsizetype{188};
    // Zoomed into 2100..2200: the years 2100 to 2200 are points 88 to 188.
    QTest::newRow("zoomed: home") << true << Keys{Qt::Key_End, Qt::Key_Home} << qsizetype{88};
    QTest::newRow("zoomed: end") << true << Keys{Qt::Key_End} << qsizetype{188};
    // Point 87, the year 2099, exists but is out of view, so Left stays at 88: the view limits the
    // keys, not the series.
    QTest::newRow("zoomed: within the view") << true << Keys{Qt::Key_Home, Qt::Key_Left} << qsizetype{88};
}

void ChartReadingTest::keys_move_the_mark_through_the_points_in_view() {
    QFETCH(bool, zoomed);
    QFETCH(Keys, keys);
    QFETCH(qsizetype, marked);
    growing(*chart_->Series());
    // The zoom comes before settle, so that it is drawn by the time the keys are pressed. A redraw
    // still due could take the mark away between the keys and the comparison.
    if (zoomed) chart_->ZoomX(2100, 2200);
    chart_->setPointText([](qsizetype index) { return QStringLiteral("point %1").arg(index); });
    settle(*chart_);
    chart_->setFocus();
    for (const Qt::Key key : keys) QTest::keyClick(chart_, key);
    QCOMPARE(chart_->MarkedPoint(), marked);
    // The readout is the tooltip's text, shown beside the mark.
    QCOMPARE(chart_->ReadoutText(), QStringLiteral("point %1").arg(marked));
}

void ChartReadingTest::screen_readers_read_the_marked_year_and_hear_it_move() {
    // Static because the update handler is a plain function pointer: its lambda can capture
    // nothing and reaches the list only this way. Cleared because a static would keep values from
    // an earlier run.
    static QList<QVariant> values;
    values.clear();
    // As a screen reader attached would: only then are the chart's events sent.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        // The cast below is valid only for this kind of event, so the type is checked first.
        if (event->type() == QAccessible::ValueChanged)
            values.append(static_cast<QAccessibleValueChangeEvent *>(event)->value());
    });
    growing(*chart_->Series());
    settle(*chart_);
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(chart_);
    QVERIFY(chart);
    QCOMPARE(chart->role(), QAccessible::Chart);
    QAccessibleValueInterface *value = chart->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue(), QVariant(2012.0));
    QCOMPARE(value->maximumValue(), QVariant(3011.0));
    // With no mark there is no value: an invalid variant, not a 0 that would be read aloud as a
    // year.
    QVERIFY(!value->currentValue().isValid());
    QVERIFY(chart->text(QAccessible::Value).isEmpty());

    chart_->setFocus();
    QTest::keyClick(chart_, Qt::Key_Right);
    QTest::keyClick(chart_, Qt::Key_Right);
    // One event for every move of the mark, in order, each carrying the year and not the point's
    // index.
    QCOMPARE(values, (QList<QVariant>{2012.0, 2013.0}));
    QCOMPARE(value->currentValue(), QVariant(2013.0));
    QCOMPARE(chart->text(QAccessible::Value), chart_->PointText(1));

    // A screen reader may set the year itself: the nearest point is marked.
    value->setCurrentValue(2500.4);
    QCOMPARE(chart_->MarkedPoint(), qsizetype{488});
    // What is announced is the year of the point marked, 2500, not the 2500.4 asked for.
    QCOMPARE(values.back(), QVariant(2500.0));
    // The handler and the accessibility state belong to the whole process, so both are put back
    // for the tests that follow.
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
}

void ChartReadingTest::tool_buttons_show_while_the_pointer_or_the_focus_is_on_the_chart() {
    growing(*chart_->Series());
    settle(*chart_);
    // A separator must get no button of its own: the expected texts below are the chart's three
    // and the one for printing.
    QAction separator;
    separator.setSeparator(true);
    QAction print(QStringLiteral("Печать…"));
    // The button shows the icon text, so the menu's ellipsis does not appear on it.
    print.setIconText(QStringLiteral("Печать"));
    chart_->addActions({&separator, &print});
    const auto buttons = chart_->Tools()->findChildren<QToolButton *>();
    QStringList texts, names;
    for (const QToolButton *button : buttons) {
        texts << button->text();
        names << button->accessibleName();
        QCOMPARE(button->toolTip(), button->accessibleName());
        // A button that took the focus when clicked would take it from the chart, and the row's
        // visibility depends on that focus.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(texts, (QStringList{"log", "Всё", "Рисунок", "Печать"}));
    QCOMPARE(names, (QStringList{"Логарифмическая шкала", "Показать всё", "Сохранить график", "Печать"}));

    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is. Starting with a leave and no focus gives a known, hidden state.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart_, &leave);
    chart_->clearFocus();
    QVERIFY(!chart_->Tools()->isVisible());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), chart_->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(chart_, &enter);
    QVERIFY(chart_->Tools()->isVisible());
    // In the top right corner, whole.
    const QRect tools = chart_->Tools()->geometry();
    QVERIFY(chart_->viewport()->rect().contains(tools));
    QVERIFY(tools.right() > chart_->viewport()->width() - 20 && tools.top() < 20);
    QApplication::sendEvent(chart_, &leave);
    QVERIFY(!chart_->Tools()->isVisible());

    // From the keyboard: the focus shows them too, and the pointer passing over keeps them.
    chart_->activateWindow();
    chart_->setFocus();
    // Activating a window goes through the window system and may take a moment, so the focus is
    // waited for, unlike the events sent directly.
    WAIT_VERIFY(chart_->Tools()->isVisible());
    QApplication::sendEvent(chart_, &enter);
    QApplication::sendEvent(chart_, &leave);
    QVERIFY(chart_->Tools()->isVisible());

    // «Всё» works while zoomed; «log» switches the scale, as the menu does.
    QToolButton *log = buttons[0];
    QToolButton *all = buttons[1];
    QVERIFY(!all->isEnabled());
    chart_->ZoomX(2100, 2200);
    QVERIFY(all->isEnabled());
    QTest::mouseClick(all, Qt::LeftButton);
    QVERIFY(!chart_->Zoomed());
    QVERIFY(!all->isEnabled());
    QTest::mouseClick(log, Qt::LeftButton);
    QVERIFY(chart_->Logarithmic());
    QVERIFY(chart_->Action("logarithmic")->isChecked());

    // With the pointer over them, the focus going keeps them; the pointer going then hides them.
    QApplication::sendEvent(chart_, &enter);
    chart_->clearFocus();
    QVERIFY(chart_->Tools()->isVisible());
    QApplication::sendEvent(chart_, &leave);
    QVERIFY(!chart_->Tools()->isVisible());

    chart_->removeAction(&print);
    // Counted straight after the removal, with no events processed between, so the button has to
    // be gone by the time removeAction returns.
    QCOMPARE(chart_->Tools()->findChildren<QToolButton *>().size(), 3);
}

void ChartReadingTest::a_text_that_is_not_a_number_leaves_the_mark_where_it_is() {
    growing(*chart_->Series());
    settle(*chart_);
    QAccessibleValueInterface *value = QAccessible::queryAccessibleInterface(chart_)->valueInterface();
    QVERIFY(value);
    // A known mark, far from both ends, so that any move is noticed.
    value->setCurrentValue(2500.0);
    QCOMPARE(chart_->MarkedPoint(), qsizetype{488});
    // QVariant turns what is not a number into 0 and tells of the failure only through a flag.
    // Taken as a year, that 0 would pull the mark to the nearest point, 2012.
    for (const QVariant &text : {QVariant(QStringLiteral("две тысячи")), QVariant(QString()), QVariant()}) {
        value->setCurrentValue(text);
        QCOMPARE(chart_->MarkedPoint(), qsizetype{488});
        QCOMPARE(value->currentValue(), QVariant(2500.0));
    }
}

void ChartReadingTest::a_drag_released_just_past_the_plots_edge_zooms_to_its_last_year() {
    growing(*chart_->Series());
    settle(*chart_);
    // The plot's right edge in the viewport, where it falls between pixels.
    QChart *plot = chart_->chart();
    // Mapped by the transform because mapFromScene rounds to whole pixels, and here the fraction
    // is the point of the test.
    const QPointF right_edge =
        chart_->viewportTransform().map(plot->mapToScene(QPointF(plot->plotArea().right(), plot->plotArea().center().y())));
    // The first three releases lie at the edge or less than half a pixel beyond it, where rounding
    // could go either way; the last is plainly outside the plot.
    for (const double past : {0.0, 0.3, 0.49, 40.0}) {
        // Undoes the zoom of the round before, so that 2900 is in view and the right edge stands
        // for 3011 again.
        chart_->ShowAll();
        settle(*chart_);
        QTest::mousePress(chart_->viewport(), Qt::LeftButton, {}, pixel_of_x(*chart_, 2900));
        const QPointF at = right_edge + QPointF(past, 0);
        // Built by hand because QTest::mouseRelease takes only whole pixels.
        QMouseEvent release(QEvent::MouseButtonRelease, at, chart_->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart_->viewport(), &release);
        QVERIFY2(chart_->Zoomed(), qPrintable(QString::number(past)));
        chart_->Redraw();
        // Exactly the last year: the part of the drag beyond the plot is cut off and adds no empty
        // years.
        QCOMPARE(chart_->XRange().high, 3011.0);
    }
}

void ChartReadingTest::a_picture_holds_the_chart_alone_never_its_mark_or_buttons() {
    growing(*chart_->Series());
    settle(*chart_);
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.png"));
    QVERIFY(chart_->SaveAs(plain));
    // The keys' mark and readout on the line's last point, and the tool row shown over the title's row.
    chart_->setFocus();
    QTest::keyClick(chart_, Qt::Key_End);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), chart_->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(chart_, &enter);
    // Both extras must really be on screen, or two equal pictures would prove nothing.
    QVERIFY(chart_->Tools()->isVisible());
    QVERIFY(!chart_->ReadoutText().isEmpty());
    const QString marked = folder.filePath(QStringLiteral("marked.png"));
    QVERIFY(chart_->SaveAs(marked));
    QCOMPARE(QImage(marked), QImage(plain));
    // The screen shows the buttons and the mark; the picture is the chart as it is without them.
    const QImage screen = chart_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(screen != QImage(plain).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The tool row lies in the title's row: none of it over the plot.
    const QRectF plot = chart_->viewportTransform().mapRect(
        chart_->chart()->mapRectToScene(chart_->chart()->plotArea()));
    QVERIFY(chart_->Tools()->geometry().bottom() < plot.top());
}

void ChartReadingTest::a_page_gets_the_chart_laid_out_at_its_size_with_the_zoom_and_scale_shown() {
    growing(*chart_->Series());
    chart_->ZoomX(2100, 2900);
    chart_->setLogarithmic(true);
    settle(*chart_);
    chart_->setFocus();
    QTest::keyClick(chart_, Qt::Key_Home);
    const QString readout = chart_->ReadoutText();
    QVERIFY(!readout.isEmpty());
    // A page 1500 of the screen's pixels wide, at 600 dots per inch, as paper is drawn on.
    QSvgGenerator svg;
    QBuffer svg_file;
    svg.setOutputDevice(&svg_file);
    // The page is as many inches wide as 1500 screen pixels, counted in 600ths of an inch: at 96
    // dots per inch, 1500 × 600 / 96 = 9375. Text and spacing should therefore keep their physical
    // size while the plot gains room.
    const double page_width = 1500.0 * 600 / chart_->logicalDpiX();
    svg.setResolution(600);
    svg.setSize(QSize(qRound(page_width), qRound(page_width)));
    QPainter painter(&svg);
    chart_->Paint(painter, QRectF(0, 0, page_width, page_width * 2 / 3));
    // The generator completes the SVG when painting ends, so the buffer is read only after this.
    painter.end();
    const QString text = QString::fromUtf8(svg_file.data());
    // The years of the zoom, more of them than on screen, and the decades of the logarithmic axis.
    QStringList years;
    // Picks out the text elements that consist of exactly four digits, which are the year labels;
    // decade labels such as 1E10 do not match.
    for (const QRegularExpressionMatch &label : QRegularExpression(QStringLiteral(">\\s*(\\d{4})\\s*<")).globalMatch(text))
        years << label.captured(1);
    // A screen picture merely enlarged would have the same number of labels, so more of them shows
    // a layout made for the page. It also ensures that the loop below has years to check.
    QVERIFY2(years.size() > chart_->XLabels().size(), qPrintable(years.join(' ')));
    for (const QString &year : years) QVERIFY2(year.toInt() >= 2100 && year.toInt() <= 2900, qPrintable(year));
    for (const QString &label : chart_->YLabels()) QVERIFY2(text.contains(label), qPrintable(label));
    QVERIFY(!text.contains(readout));
    // The chart on screen is as it was.
    QCOMPARE(chart_->ReadoutText(), readout);
    QVERIFY(chart_->Zoomed());
}

COMPONENT_TEST_MAIN(ChartReadingTest)
#include "chart_reading_test.moc"
