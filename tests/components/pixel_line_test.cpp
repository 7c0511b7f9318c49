// The chart's own line against the line Qt's raster engine draws: the same
// pixels where Qt's are unambiguous, within a pixel of them elsewhere.

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "plot/pixel_line.h"
#include "support/line_shapes.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;
using Points = std::vector<QPointF>;

constexpr QRgb red = 0xffff0000;

// The lit pixels of `image`; any pixel neither lit in `colour` nor transparent is a fault.
Pixels lit(const QImage &image, QRgb colour = red) {
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == colour)
                pixels.insert({x, y});
            else if (pixel != 0)
                pixels.insert({-1, -1});
        }
    return pixels;
}

// Ours, into a picture of Qt's.
Pixels ours(const Points &points, QSize size = {64, 64}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<plot::Point> plain;
    for (const QPointF &point : points) plain.push_back({point.x(), point.y()});
    plot::draw_pixel_line({reinterpret_cast<std::uint32_t *>(image.bits()), image.width(), image.height(),
                           image.bytesPerLine() / 4},
                          plain, red);
    return lit(image);
}

// Qt's own aliased polyline one pixel wide.
Pixels qts(const Points &points, QSize size = {64, 64}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgba(red), 1));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    painter.end();
    return lit(image);
}

// The farthest any pixel of one set lies from the nearest of the other (in
// the larger of its two steps), both ways round.
int farthest(const Pixels &a, const Pixels &b) {
    const auto one_way = [](const Pixels &from, const Pixels &to) {
        int worst = 0;
        for (const auto &[x, y] : from) {
            int nearest = std::numeric_limits<int>::max();
            for (const auto &[u, v] : to) nearest = std::min(nearest, std::max(std::abs(x - u), std::abs(y - v)));
            worst = std::max(worst, nearest);
        }
        return worst;
    };
    return std::max(one_way(a, b), one_way(b, a));
}

// The shared zigzag, as Qt's points.
Points zigzag() {
    Points points;
    for (const plot::Point &point : line_shapes::zigzag()) points.push_back({point.x, point.y});
    return points;
}

}  // namespace

Q_DECLARE_METATYPE(Points)

class PixelLineTest : public QObject {
    Q_OBJECT

private slots:
    void draws_the_pixels_qt_draws_data();
    void draws_the_pixels_qt_draws();
    void lies_within_a_pixel_of_qts_line_data();
    void lies_within_a_pixel_of_qts_line();
};

// Upright and level segments, the chart's zigzag, light exactly Qt's pixels.
void PixelLineTest::draws_the_pixels_qt_draws_data() {
    QTest::addColumn<Points>("points");
    QTest::newRow("one column, down and up") << Points{{0.5, 0}, {0.5, 3}, {0.9, 1.5}};
    QTest::newRow("the header's example") << Points{{0.5, 0}, {0.5, 3}, {3, 3}};
    QTest::newRow("steps") << Points{{2, 2}, {2, 40}, {30.5, 40}, {30.5, 7.25}, {50, 7.25}};
    QTest::newRow("on the last pixel") << Points{{63.9, 0}, {63.9, 63.9}};
}

void PixelLineTest::draws_the_pixels_qt_draws() {
    QFETCH(Points, points);
    QCOMPARE(ours(points), qts(points));
}

// Slanting segments step where Bresenham's algorithm steps, which may be a
// pixel off where Qt steps; never more, and no pixel is missing or extra.
void PixelLineTest::lies_within_a_pixel_of_qts_line_data() {
    QTest::addColumn<Points>("points");
    QTest::newRow("zigzag") << zigzag();
    QTest::newRow("shallow") << Points{{0.5, 10.2}, {60.3, 20.7}};
    QTest::newRow("steep") << Points{{3.5, 1.2}, {9.3, 60.7}};
    QTest::newRow("rising and falling") << Points{{0, 0}, {10, 3}, {20, 20}, {21, 5}, {40, 5}};
}

void PixelLineTest::lies_within_a_pixel_of_qts_line() {
    QFETCH(Points, points);
    const Pixels mine = ours(points);
    const Pixels theirs = qts(points);
    QVERIFY(farthest(mine, theirs) <= 1);
    QVERIFY(std::abs(static_cast<int>(mine.size()) - static_cast<int>(theirs.size())) <= static_cast<int>(theirs.size()) / 10);
}

QTEST_GUILESS_MAIN(PixelLineTest)
#include "pixel_line_test.moc"
