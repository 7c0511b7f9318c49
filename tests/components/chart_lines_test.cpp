// A chart of two lines, as the window shows a run and its twin: both drawn,
// the second dashed in a colour of its own, a legend naming them that covers
// nothing, the mark walking the longer line past the shorter's end, the axes,
// the zoom and the logarithmic axis taking both, and both in pictures and on
// paper.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QBuffer>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "component_test.h"
#include "settled_chart.h"
#include "components/chart/chart_scene_legend.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"
#include "support/line_shapes.h"

namespace {

using line_shapes::first_difference;
using line_shapes::plain_reduction;

const QString with_inflation = QStringLiteral("С учетом инфляции");
const QString without_inflation = QStringLiteral("Без учета инфляции");

// A line of `years` points from 2012 on, the sum of year i given by `sum`.
template <typename Sum>
void fill(TLineSeries &series, int years, Sum sum) {
    for (int i = 0; i < years; ++i) series.AddXY(2012 + i, sum(i));
}

ChartLegend *legend_of(TChart &chart) {
    for (QGraphicsItem *item : chart.scene()->items())
        if (auto *legend = dynamic_cast<ChartLegend *>(item)) return legend;
    return nullptr;
}

bool legend_shown(TChart &chart) {
    const ChartLegend *legend = legend_of(chart);
    return legend && legend->isVisible();
}

QRectF in_viewport(TChart &chart, const QGraphicsItem *item) {
    return chart.viewportTransform().mapRect(item->sceneBoundingRect());
}

QRectF plot_in_viewport(TChart &chart) {
    return chart.viewportTransform().mapRect(chart.chart()->mapRectToScene(chart.chart()->plotArea()));
}

// The mark's dots shown, one for each line that has the marked point in view.
int dots_shown(TChart &chart) {
    int dots = 0;
    for (const QGraphicsItem *item : chart.scene()->items())
        if (dynamic_cast<const QGraphicsEllipseItem *>(item) && item->isVisible()) ++dots;
    return dots;
}

// WCAG's contrast ratio between two colours.
double contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b)), darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The columns of a picture's plot that hold a pixel of `colour`.
int columns_with(const QImage &picture, const QRect &plot, const QColor &colour) {
    int columns = 0;
    for (int x = plot.left(); x <= plot.right(); ++x)
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            if (picture.pixelColor(x, y) == colour) {
                ++columns;
                break;
            }
    return columns;
}

}  // namespace

class ChartLinesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void both_lines_are_drawn_each_reduced_on_its_own_the_second_dashed();
    void further_lines_take_colours_of_their_own_that_read_on_the_page_data();
    void further_lines_take_colours_of_their_own_that_read_on_the_page();
    void a_legend_names_the_lines_while_there_are_two_and_covers_nothing_data();
    void a_legend_names_the_lines_while_there_are_two_and_covers_nothing();
    void the_mark_walks_the_longer_line_past_the_shorters_end_data();
    void the_mark_walks_the_longer_line_past_the_shorters_end();
    void the_axes_the_zoom_and_the_logarithmic_axis_take_both_lines();
    void the_empty_text_shows_only_while_no_line_has_points();
    void pictures_and_pages_hold_both_lines_and_their_names();

private:
    std::unique_ptr<TChart> chart_;
};

void ChartLinesTest::init() {
    chart_ = std::make_unique<TChart>();
    chart_->setTitle(QStringLiteral("Графики"));
    chart_->setSeriesColor(Qt::red);
    chart_->Series()->setTitle(with_inflation);
    chart_->resize(616, 371);
    chart_->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
}

void ChartLinesTest::cleanup() { chart_.reset(); }

void ChartLinesTest::both_lines_are_drawn_each_reduced_on_its_own_the_second_dashed() {
    // Rising over a hundred years, and falling over sixty above it; the plot wider than the run is long.
    fill(*chart_->Series(), 100, [](int i) { return 1000.0 + 10 * i; });
    TLineSeries *twin = chart_->AddSeries();
    QCOMPARE(chart_->SeriesCount(), qsizetype{2});
    QCOMPARE(chart_->SeriesAt(1), twin);
    fill(*twin, 60, [](int i) { return 2000.0 - 5 * i; });
    settle(*chart_);
    const int columns = static_cast<int>(std::ceil(chart_->chart()->plotArea().width() * chart_->devicePixelRatioF()));
    QCOMPARE(first_difference(chart_->DrawnPoints(0), plain_reduction(chart_->Series()->Points(), columns)), "");
    QCOMPARE(first_difference(chart_->DrawnPoints(1), plain_reduction(twin->Points(), columns)), "");
    QVERIFY(chart_->DrawnPoints() == chart_->DrawnPoints(0));
    QCOMPARE(chart_->PlottedPoints(1).size(), chart_->DrawnPoints(1).size());

    QCOMPARE(chart_->SeriesPen(0).style(), Qt::SolidLine);
    QCOMPARE(chart_->SeriesPen(0).color(), QColor(Qt::red));
    QCOMPARE(chart_->SeriesPen(1).style(), Qt::DashLine);
    // On screen: the first line in every column it spans, the second in most
    // of its columns, but broken between its dashes.
    const QImage picture = chart_->viewport()->grab().toImage();
    // The lines may lie on the plot's edges.
    const QRect plot = plot_in_viewport(*chart_).toAlignedRect().adjusted(-1, -1, 1, 1);
    const QColor twin_colour = chart_->SeriesPen(1).color();
    const int red = columns_with(picture, plot, Qt::red);
    const int dashed = columns_with(picture, plot, twin_colour);
    QVERIFY2(red >= plot.width() - 4, qPrintable(QStringLiteral("%1 of %2").arg(red).arg(plot.width())));
    const int twin_span = plot.width() * 59 / 99;
    QVERIFY2(dashed > twin_span / 2 && dashed < twin_span * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(dashed).arg(twin_span)));

    // A third is dotted; gone, it is drawn no more.
    TLineSeries *third = chart_->AddSeries();
    fill(*third, 10, [](int i) { return 1500.0 + i; });
    QCOMPARE(chart_->SeriesPen(2).style(), Qt::DotLine);
    settle(*chart_);
    QCOMPARE(chart_->DrawnPoints(2).size(), std::size_t{10});
    chart_->RemoveSeries(third);
    chart_->RemoveSeries(chart_->Series());
    QCOMPARE(chart_->SeriesCount(), qsizetype{2});
    settle(*chart_);
    QVERIFY(chart_->DrawnPoints(2).empty());
    QVERIFY(!chart_->DrawnPoints(0).empty());
}

void ChartLinesTest::further_lines_take_colours_of_their_own_that_read_on_the_page_data() {
    QTest::addColumn<QColor>("page");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("tinted") << QColor(0xFD, 0xF6, 0xE3) << QColor(0x65, 0x7B, 0x83);
    QTest::newRow("dark") << QColor(0x20, 0x20, 0x20) << QColor(0xf0, 0xf0, 0xf0);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
}

void ChartLinesTest::further_lines_take_colours_of_their_own_that_read_on_the_page() {
    QFETCH(QColor, page);
    QFETCH(QColor, text);
    QPalette palette;
    palette.setColor(QPalette::Base, page);
    palette.setColor(QPalette::Text, text);
    chart_->setPalette(palette);
    for (int line = 1; line < 5; ++line) chart_->AddSeries();
    // A graphic's 3:1 at least against the page, each apart from the first
    // line's red, and each broken its own way, so that no colour is needed.
    QList<Qt::PenStyle> styles;
    for (qsizetype line = 1; line < 5; ++line) {
        const QPen pen = chart_->SeriesPen(line);
        QVERIFY2(contrast(pen.color(), page) >= 3, qPrintable(pen.color().name() + QStringLiteral(" on ") + page.name()));
        QVERIFY(pen.color() != chart_->seriesColor());
        QVERIFY(pen.style() != Qt::SolidLine && !styles.contains(pen.style()));
        styles.append(pen.style());
    }
    QVERIFY(chart_->SeriesPen(1).color() != chart_->SeriesPen(2).color());
}

void ChartLinesTest::a_legend_names_the_lines_while_there_are_two_and_covers_nothing_data() {
    QTest::addColumn<int>("width");
    // The window's narrowest chart, as the window opens, and a wide screen.
    QTest::newRow("123") << 123;
    QTest::newRow("300") << 300;
    QTest::newRow("616") << 616;
    QTest::newRow("1600") << 1600;
}

void ChartLinesTest::a_legend_names_the_lines_while_there_are_two_and_covers_nothing() {
    QFETCH(int, width);
    chart_->resize(width, 371);
    double sum = 10000;
    fill(*chart_->Series(), 8000, [&](int) { return sum *= 1.13 / 1.08; });
    settle(*chart_);
    const QRectF one_lines_plot = chart_->chart()->plotArea();
    QVERIFY(!legend_shown(*chart_));

    TLineSeries *twin = chart_->AddSeries();
    twin->setTitle(without_inflation);
    fill(*twin, 3000, [](int i) { return 10000 * std::pow(1.13, i); });
    settle(*chart_);
    QVERIFY(legend_shown(*chart_));
    ChartLegend *legend = legend_of(*chart_);
    QCOMPARE(legend->entries().size(), 2);
    for (qsizetype line = 0; line < 2; ++line) {
        QCOMPARE(legend->entries()[line].title, chart_->SeriesAt(line)->Title());
        QCOMPARE(legend->entries()[line].pen, chart_->SeriesPen(line));
    }
    // Whole within the chart, below the plot, and clear of the title, the
    // tool row and every label, with the pointer over the chart.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), chart_->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(chart_.get(), &enter);
    QVERIFY(chart_->Tools()->isVisible());
    const QRectF named = in_viewport(*chart_, legend);
    const auto where = [](const QRectF &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    QVERIFY2(QRectF(chart_->viewport()->rect()).contains(named), qPrintable(where(named)));
    QVERIFY2(!named.intersects(plot_in_viewport(*chart_)), qPrintable(where(named)));
    QVERIFY(!named.intersects(QRectF(chart_->Tools()->geometry())));
    int labels = 0;
    for (const QGraphicsItem *item : chart_->scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
        ++labels;
        QVERIFY2(!named.intersects(in_viewport(*chart_, text)),
                 qPrintable(text->toPlainText() + QStringLiteral(" at ") + where(in_viewport(*chart_, text))));
    }
    QVERIFY(labels > 4);

    // A title changed is named; the twin gone, the legend goes and the plot has its room again.
    twin->setTitle(QStringLiteral("Двойник"));
    settle(*chart_);
    QCOMPARE(legend->entries()[1].title, QStringLiteral("Двойник"));
    chart_->RemoveSeries(twin);
    settle(*chart_);
    QVERIFY(!legend_shown(*chart_));
    QCOMPARE(chart_->chart()->plotArea(), one_lines_plot);
}

void ChartLinesTest::the_mark_walks_the_longer_line_past_the_shorters_end_data() {
    QTest::addColumn<int>("first_years");
    QTest::addColumn<int>("second_years");
    QTest::newRow("the first line stops sooner") << 10 << 20;
    QTest::newRow("the second line stops sooner") << 20 << 10;
}

void ChartLinesTest::the_mark_walks_the_longer_line_past_the_shorters_end() {
    QFETCH(int, first_years);
    QFETCH(int, second_years);
    fill(*chart_->Series(), first_years, [](int i) { return 100.0 + i; });
    fill(*chart_->AddSeries(), second_years, [](int i) { return 200.0 - i; });
    settle(*chart_);
    QCOMPARE(chart_->PointCount(), qsizetype{20});
    QCOMPARE(chart_->YearsInView(), std::pair(2012.0, 2031.0));
    // Until the caller gives its text: each line's sum where it has the point.
    QCOMPARE(chart_->PointText(0), QStringLiteral("2012: 100; 200"));
    QCOMPARE(chart_->PointText(15), first_years > 15 ? QStringLiteral("2027: 115") : QStringLiteral("2027: 185"));

    chart_->setPointText([](qsizetype index) { return QStringLiteral("point %1").arg(index); });
    chart_->setFocus();
    QTest::keyClick(chart_.get(), Qt::Key_Home);
    QCOMPARE(chart_->MarkedPoint(), qsizetype{0});
    QCOMPARE(dots_shown(*chart_), 2);
    QTest::keyClick(chart_.get(), Qt::Key_End);
    QCOMPARE(chart_->MarkedPoint(), qsizetype{19});
    QCOMPARE(chart_->ReadoutText(), QStringLiteral("point 19"));
    QCOMPARE(dots_shown(*chart_), 1);
    // Across the shorter's end, a year at a time.
    for (int year = 19; year > 8; --year) QTest::keyClick(chart_.get(), Qt::Key_Left);
    QCOMPARE(chart_->MarkedPoint(), qsizetype{8});
    QCOMPARE(dots_shown(*chart_), 2);

    // A screen reader hears the marked year, and may set it past the shorter's end.
    QAccessibleValueInterface *value = QAccessible::queryAccessibleInterface(chart_.get())->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->maximumValue(), QVariant(2031.0));
    value->setCurrentValue(2027.2);
    QCOMPARE(chart_->MarkedPoint(), qsizetype{15});
    QCOMPARE(value->currentValue(), QVariant(2027.0));

    // The pointer marks the nearest year of the longer line too.
    QChart *plot = chart_->chart();
    const double x = plot->mapToPosition(QPointF(2029.2, 0.5), plot->series().constFirst()).x();
    // Sent, not moved: the pointer may already rest there from the row before.
    const QPoint over = chart_->mapFromScene(plot->mapToScene(QPointF(x, plot->plotArea().center().y())));
    QMouseEvent move(QEvent::MouseMove, over, chart_->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart_->viewport(), &move);
    WAIT_COMPARE(chart_->MarkedPoint(), qsizetype{17});
    WAIT_COMPARE(QToolTip::text(), QStringLiteral("point 17"));
}

void ChartLinesTest::the_axes_the_zoom_and_the_logarithmic_axis_take_both_lines() {
    // The first line falls to 0 at its year 50 and stays there; the second grows for 80 years.
    fill(*chart_->Series(), 100, [](int i) { return i < 50 ? 1000.0 - 20 * i : 0.0; });
    TLineSeries *twin = chart_->AddSeries();
    fill(*twin, 80, [](int i) { return 500 * std::pow(1.05, i); });
    settle(*chart_);
    QCOMPARE(chart_->XRange().low, 2012.0);
    QCOMPARE(chart_->XRange().high, 2111.0);
    QCOMPARE(chart_->YRange().low, 0.0);
    QCOMPARE(chart_->YRange().high, twin->Points().back().y);

    // Zoomed past the twin's end: the first line alone sets the sums' range.
    chart_->ZoomX(2095, 2105);
    settle(*chart_);
    QVERIFY(chart_->DrawnPoints(1).empty());
    QCOMPARE(chart_->YRange().low, -1.0);
    QCOMPARE(chart_->YearsInView(), std::pair(2095.0, 2105.0));
    // Zoomed over both: the lowest of one and the highest of the other.
    chart_->ZoomX(2020, 2030);
    settle(*chart_);
    QCOMPARE(chart_->YRange().low, chart_->Series()->Points()[18].y);
    QCOMPARE(chart_->YRange().high, twin->Points()[18].y);
    // A line going keeps the zoom.
    chart_->RemoveSeries(chart_->AddSeries());
    settle(*chart_);
    QVERIFY(chart_->Zoomed());
    QCOMPARE(chart_->XRange().low, 2020.0);
    chart_->Action("show_all")->trigger();
    settle(*chart_);
    QCOMPARE(chart_->XRange().high, 2111.0);

    // Logarithmic: the first line ends before its 0, the second runs on.
    chart_->setLogarithmic(true);
    settle(*chart_);
    QVERIFY(chart_->LogarithmicShown());
    QVERIFY(chart_->DrawnPoints(0).back() == chart_->Series()->Points()[49]);
    QVERIFY(chart_->DrawnPoints(1).back() == twin->Points().back());
    QCOMPARE(chart_->YRange().low, chart_->Series()->Points()[49].y);
    QCOMPARE(chart_->YearsInView(), std::pair(2012.0, 2091.0));

    // Offered while a sum of any line is above 0, also of a line after the first.
    chart_->Series()->Clear();
    fill(*chart_->Series(), 10, [](int) { return 0.0; });
    settle(*chart_);
    QVERIFY(chart_->Action("logarithmic")->isEnabled());
    twin->Clear();
    settle(*chart_);
    QVERIFY(!chart_->Action("logarithmic")->isEnabled());
}

void ChartLinesTest::the_empty_text_shows_only_while_no_line_has_points() {
    const QString why = QStringLiteral("Сумма не меняется: график пуст");
    chart_->setEmptyText(why);
    TLineSeries *twin = chart_->AddSeries();
    const auto said = [&] {
        settle(*chart_);
        for (const QGraphicsItem *item : chart_->scene()->items())
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text && text->toPlainText() == why)
                return text->isVisible();
        return false;
    };
    QVERIFY(said());
    fill(*twin, 5, [](int i) { return 1.0 + i; });
    QVERIFY(!said());
    twin->Clear();
    fill(*chart_->Series(), 5, [](int i) { return 1.0 + i; });
    QVERIFY(!said());
    chart_->Series()->Clear();
    QVERIFY(said());
}

void ChartLinesTest::pictures_and_pages_hold_both_lines_and_their_names() {
    fill(*chart_->Series(), 100, [](int i) { return 1000.0 + 10 * i; });
    TLineSeries *twin = chart_->AddSeries();
    twin->setTitle(without_inflation);
    fill(*twin, 60, [](int i) { return 2000.0 - 15 * i; });
    settle(*chart_);
    // A line of the chart, of many points (not a legend's stretch), in a colour (any, if none), dashed or not.
    const auto holds = [](const QString &svg, const QColor &colour, bool dashed) {
        static const QRegularExpression line(
            QStringLiteral("<g ([^>]*)>\\s*<polyline [^>]*points=\"([^\"]*)\""));
        for (const QRegularExpressionMatch &match : line.globalMatch(svg)) {
            const QString pen = match.captured(1);
            if (match.captured(2).count(QLatin1Char(' ')) > 10 &&
                (!colour.isValid() || pen.contains(QStringLiteral("stroke=\"%1\"").arg(colour.name()))) &&
                pen.contains(QLatin1String("stroke-dasharray")) == dashed)
                return true;
        }
        return false;
    };

    // Saved, in the screen's colours.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("график.svg"));
    QVERIFY(chart_->SaveAs(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    QVERIFY(holds(saved, Qt::red, false));
    QVERIFY(holds(saved, chart_->SeriesPen(1).color(), true));
    QVERIFY(saved.contains(with_inflation) && saved.contains(without_inflation));
    const QString png = folder.filePath(QStringLiteral("график.png"));
    QVERIFY(chart_->SaveAs(png));
    const QImage picture(png);
    QVERIFY(columns_with(picture, picture.rect(), chart_->SeriesPen(1).color()) > 0);

    // On paper, a report's lines with their names: dashed in black on white too.
    const auto on_paper = [&](const std::function<void(QPainter &, const QRectF &)> &paint) {
        QBuffer buffer;
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(600);
        svg.setSize(QSize(3000, 2000));
        QPainter painter(&svg);
        paint(painter, QRectF(0, 0, 3000, 2000));
        painter.end();
        return QString::fromUtf8(buffer.data());
    };
    plot::LinePoints run, twin_run;
    run.add(chart_->Series()->Points().first(50));
    twin_run.add(twin->Points().first(30));
    const QString page = on_paper([&](QPainter &painter, const QRectF &target) {
        chart_->Paint(painter, target, {{run, QStringLiteral("Прогон")}, {twin_run, QStringLiteral("Двойник")}});
    });
    QVERIFY(holds(page, Qt::red, false));
    QVERIFY(holds(page, QColor(), true));
    QVERIFY(page.contains(QStringLiteral("Прогон")) && page.contains(QStringLiteral("Двойник")));
    QVERIFY(!page.contains(without_inflation));
    // The chart's own lines, and a run alone, unnamed as a chart of one line is.
    QVERIFY(on_paper([&](QPainter &painter, const QRectF &target) { chart_->Paint(painter, target); })
                .contains(without_inflation));
    const QString alone =
        on_paper([&](QPainter &painter, const QRectF &target) { chart_->Paint(painter, target, run); });
    QVERIFY(holds(alone, Qt::red, false));
    QVERIFY(!alone.contains(QLatin1String("stroke-dasharray")) && !alone.contains(with_inflation));
}

COMPONENT_TEST_MAIN(ChartLinesTest)
#include "chart_lines_test.moc"
