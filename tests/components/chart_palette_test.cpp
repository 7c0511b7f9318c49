// The chart in the window's colours: under a dark palette a dark page with
// light text, axes and grid lines, also when the palette changes while it is
// shown, the grid a quarter of the way from the page to the text; the line
// keeps its own colour. Paper takes it black on white.

#include <QAbstractAxis>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "component_test.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"

namespace {

QPalette dark_palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::ToolTipBase, QColor(0x40, 0x40, 0x40));
    palette.setColor(QPalette::ToolTipText, QColor(0xff, 0xff, 0xff));
    return palette;
}

// A page and text that differ in every channel, as a tinted theme's do.
QPalette coloured_palette() {
    QPalette palette;
    for (const QPalette::ColorRole page : {QPalette::Window, QPalette::Base}) palette.setColor(page, QColor(0xFD, 0xF6, 0xE3));
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text}) palette.setColor(text, QColor(0x65, 0x7B, 0x83));
    return palette;
}

// WCAG's relative luminance, from which a contrast ratio is reckoned.
double luminance(const QColor &colour) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b) {
    const double lighter = std::max(luminance(a), luminance(b)), darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

}  // namespace

class ChartPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void the_chart_takes_the_palette_it_is_given_data();
    void the_chart_takes_the_palette_it_is_given();
    void the_grid_lies_a_quarter_of_the_way_from_the_page_to_the_text_data();
    void the_grid_lies_a_quarter_of_the_way_from_the_page_to_the_text();
    void a_palette_changed_while_shown_recolours_the_drawn_chart();
    void a_page_takes_the_chart_black_on_white_under_a_dark_palette();
};

void ChartPaletteTest::the_chart_takes_the_palette_it_is_given_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::palette();
    QTest::newRow("dark") << dark_palette();
}

void ChartPaletteTest::the_chart_takes_the_palette_it_is_given() {
    QFETCH(QPalette, palette);
    TChart chart;
    chart.setSeriesColor(Qt::red);
    chart.setPalette(palette);
    QChart *plot = chart.chart();
    const QColor page = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    QCOMPARE(plot->backgroundBrush().color(), page);
    QCOMPARE(plot->titleBrush().color(), text);
    QCOMPARE(plot->axes().size(), 2);
    for (QAbstractAxis *axis : plot->axes()) {
        QCOMPARE(axis->labelsBrush().color(), text);
        QCOMPARE(axis->linePenColor(), text);
        // Grid lines stand apart from the page, fainter than the text.
        QVERIFY(contrast(axis->gridLineColor(), page) > 1.1);
        QVERIFY(contrast(axis->gridLineColor(), page) < contrast(text, page));
    }
    // Text as readable as the palette's own; the red line a graphic's 3:1 at least.
    QVERIFY(contrast(text, page) >= 4.5);
    QCOMPARE(chart.seriesColor(), QColor(Qt::red));
    QVERIFY(contrast(chart.seriesColor(), page) >= 3);
}

void ChartPaletteTest::the_grid_lies_a_quarter_of_the_way_from_the_page_to_the_text_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("grid");
    // 0x20 + (0xf0 - 0x20) / 4 = 0x54 in each channel.
    QTest::newRow("dark") << dark_palette() << QColor(0x54, 0x54, 0x54);
    // 253 + (101 - 253) / 4 = 215, 246 + (123 - 246) / 4 = 215.25, 227 + (131 - 227) / 4 = 203.
    QTest::newRow("coloured") << coloured_palette() << QColor(215, 215, 203);
}

void ChartPaletteTest::the_grid_lies_a_quarter_of_the_way_from_the_page_to_the_text() {
    QFETCH(QPalette, palette);
    QFETCH(QColor, grid);
    TChart chart;
    chart.setPalette(palette);
    for (QAbstractAxis *axis : chart.chart()->axes()) {
        QCOMPARE(axis->gridLineColor().name(), grid.name());
        QCOMPARE(axis->minorGridLineColor().name(), grid.name());
    }
}

void ChartPaletteTest::a_palette_changed_while_shown_recolours_the_drawn_chart() {
    TChart chart;
    for (int year = 2012; year < 2100; ++year) chart.Series()->AddXY(year, year);
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();
    const QPoint corner(2, 2);
    QCOMPARE(chart.grab().toImage().pixelColor(corner), QApplication::palette().color(QPalette::Base));

    const QPalette light = QApplication::palette();
    QApplication::setPalette(dark_palette());
    QApplication::processEvents();
    QCOMPARE(chart.grab().toImage().pixelColor(corner), dark_palette().color(QPalette::Base));
    QCOMPARE(chart.chart()->axes().first()->labelsBrush().color(), dark_palette().color(QPalette::Text));
    QApplication::setPalette(light);
}

void ChartPaletteTest::a_page_takes_the_chart_black_on_white_under_a_dark_palette() {
    TChart chart;
    for (int year = 2012; year < 2100; ++year) chart.Series()->AddXY(year, year);
    chart.setSeriesColor(Qt::red);
    chart.setPalette(dark_palette());
    QImage page(600, 400, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    chart.Paint(painter, page.rect());
    painter.end();
    QCOMPARE(page.pixelColor(2, 2), QColor(Qt::white));
    // The darkest of the page is its labels and axes: black, not the screen's light text.
    int darkest = 255;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) darkest = std::min(darkest, qGray(page.pixel(x, y)));
    QVERIFY2(darkest < 64, qPrintable(QString::number(darkest)));
}

COMPONENT_TEST_MAIN(ChartPaletteTest)
#include "chart_palette_test.moc"
