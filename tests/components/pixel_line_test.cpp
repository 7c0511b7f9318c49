#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "components/pixel_line.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;
using Points = std::vector<QPointF>;

constexpr QRgb red = 0xffff0000;
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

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

// Ours, into a picture holding something else before: every pixel is written.
Pixels ours(const Points &points, QSize size = {64, 64}, int thickness = 1) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x80402010);
    draw_pixel_line(image, points, red, thickness);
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

// A segment between pixel centres walked one pixel per step as Bresenham's
// algorithm walks it; each column lit from its top to its bottom step.
Pixels walked(QPoint from, QPoint to) {
    std::map<int, std::pair<int, int>> rows;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    int error = dx + dy;
    for (QPoint at = from;;) {
        auto [top, bottom] = rows.try_emplace(at.x(), at.y(), at.y()).first->second;
        rows[at.x()] = {std::min(top, at.y()), std::max(bottom, at.y())};
        if (at == to) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += from.x() < to.x() ? 1 : -1;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += from.y() < to.y() ? 1 : -1;
        }
    }
    Pixels pixels;
    for (const auto &[x, run] : rows)
        for (int y = run.first; y <= run.second; ++y) pixels.insert({x, y});
    return pixels;
}

Points zigzag() {
    Points points;
    for (int i = 0; i < 60; ++i) {
        points.push_back({i + 0.2, 30 + 10 * std::sin(i * 0.3)});
        points.push_back({i + 0.7, 40 - 10 * std::cos(i * 0.2)});
    }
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
    void a_segment_lights_each_column_as_a_step_by_step_walk_does();
    void a_point_not_finite_breaks_the_line();
    void a_thick_line_is_the_thin_one_grown_right_and_down();
    void points_far_off_the_picture_light_only_its_pixels();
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

// Runs of steps along one column are taken at once; they must end where the walk's do.
void PixelLineTest::a_segment_lights_each_column_as_a_step_by_step_walk_does() {
    const auto centre = [](QPoint pixel) { return QPointF(pixel) + QPointF(0.5, 0.5); };
    for (const QPoint from : {QPoint(16, 16), QPoint(0, 0), QPoint(31, 5)})
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                const QPoint to(x, y);
                QCOMPARE(ours({centre(from), centre(to)}, {32, 32}), walked(from, to));
            }
    // Long and steep, as a reduced line's columns are.
    for (const auto &[from, to] : {std::pair{QPoint(1, 0), QPoint(4, 250)}, std::pair{QPoint(6, 255), QPoint(0, 3)},
                                   std::pair{QPoint(2, 7), QPoint(3, 200)}})
        QCOMPARE(ours({centre(from), centre(to)}, {8, 256}), walked(from, to));
}

void PixelLineTest::a_point_not_finite_breaks_the_line() {
    const Pixels broken = ours({{1, 1}, {1, 3}, {not_a_number, 10}, {6, 8}, {infinity, 9}, {8, 8}, {8, 9}});
    QCOMPARE(broken, (Pixels{{1, 1}, {1, 2}, {1, 3}, {6, 8}, {8, 8}, {8, 9}}));
    QCOMPARE(ours({{not_a_number, not_a_number}, {2, 2}}), (Pixels{{2, 2}}));
}

// A pen one pixel wide on a screen of twice the pixels.
void PixelLineTest::a_thick_line_is_the_thin_one_grown_right_and_down() {
    for (const Points &points : {zigzag(), Points{{0, 0}, {10, 3}, {20, 20}, {21, 5}, {40, 5}}}) {
        Pixels grown;
        for (const auto &[x, y] : ours(points))
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    if (x + dx < 64 && y + dy < 64) grown.insert({x + dx, y + dy});
        QCOMPARE(ours(points, {64, 64}, 2), grown);
    }
}

void PixelLineTest::points_far_off_the_picture_light_only_its_pixels() {
    const Pixels pixels = ours({{-1e300, -1e300}, {3, 1e300}, {5, 2}, {1e300, 2}, {1e300, 1e300}}, {8, 8});
    QVERIFY(!pixels.empty());
    for (const auto &[x, y] : pixels) QVERIFY(x >= 0 && x < 8 && y >= 0 && y < 8);
    QVERIFY(pixels.count({5, 2}) && pixels.count({7, 2}));
    QVERIFY(ours({}, {8, 8}).empty());
    QVERIFY(ours({{2, 2}}, {0, 0}).empty());
}

QTEST_GUILESS_MAIN(PixelLineTest)
#include "pixel_line_test.moc"
