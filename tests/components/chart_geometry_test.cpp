// Where things lie on the chart as a person sees it: a zoomed line running to
// the plot's edges.

#include <QGraphicsView>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <memory>

#include "component_test.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"

namespace {

// The red pixels of a column of a picture, within rows [top, bottom).
int red_in_column(const QImage &picture, int x, int top, int bottom) {
    int red = 0;
    for (int y = top; y < bottom; ++y) red += picture.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    return red;
}

}  // namespace

class ChartGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void a_zoomed_line_runs_to_the_plots_edges_and_no_further();

private:
    std::unique_ptr<TChart> chart_;
};

void ChartGeometryTest::init() {
    chart_ = std::make_unique<TChart>();
    chart_->setTitle(QStringLiteral("Графики"));
    chart_->setSeriesColor(Qt::red);
    chart_->resize(616, 371);
    chart_->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
}

void ChartGeometryTest::cleanup() {
    chart_.reset();
}

void ChartGeometryTest::a_zoomed_line_runs_to_the_plots_edges_and_no_further() {
    // A zigzag between 0 and 10 a year; zoomed between years, it crosses both edges halfway up.
    for (int year = 2012; year < 2112; ++year) chart_->Series()->AddXY(year, year % 2 == 0 ? 0 : 10);
    chart_->ZoomX(2050.5, 2060.5);
    chart_->Redraw();
    QApplication::processEvents();
    chart_->Redraw();
    const QImage picture = chart_->viewport()->grab().toImage();
    const QRectF plot =
        chart_->viewportTransform().mapRect(chart_->chart()->mapRectToScene(chart_->chart()->plotArea()));
    const int top = static_cast<int>(plot.top()), bottom = static_cast<int>(plot.bottom());
    // A year is 50 pixels wide: the line's last points in view lie half a year inside the edges.
    const int first_column = static_cast<int>(std::ceil(plot.left())) + 1;
    const int last_column = static_cast<int>(std::floor(plot.right())) - 1;
    QVERIFY2(red_in_column(picture, first_column, top, bottom) > 0, qPrintable(QString::number(first_column)));
    QVERIFY2(red_in_column(picture, last_column, top, bottom) > 0, qPrintable(QString::number(last_column)));
    // Clipped at the plot: nothing of it beyond, where the line would run on to the years outside.
    for (int x = last_column + 3; x < picture.width(); ++x)
        QVERIFY2(red_in_column(picture, x, 0, picture.height()) == 0, qPrintable(QString::number(x)));
    for (int x = 0; x < first_column - 3; ++x)
        QVERIFY2(red_in_column(picture, x, 0, picture.height()) == 0, qPrintable(QString::number(x)));
}

COMPONENT_TEST_MAIN(ChartGeometryTest)
#include "chart_geometry_test.moc"
