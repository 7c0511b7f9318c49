// Where things lie on the chart as a person sees it: the title, the tool row,
// the axes' labels, the mark and its readout apart and whole on a chart from
// the window's narrowest to a wide screen; a zoomed line running to the plot's
// edges; the pointer's readout staying while the pointer rests; the words an
// empty chart shows in its middle.

#include <QAction>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

#include "component_test.h"
#include "settled_chart.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"

namespace {

// The window's run of 8000 years from 10000 at 13 % less 4 % inflation: the years 2012 to 10011.
void eight_thousand_years(TLineSeries &series) {
    double sum = 10000;
    for (int year = 2012; year <= 10011; ++year) {
        sum = sum * 1.13 / 1.04;
        series.AddXY(year, sum);
    }
}

// What the chart shows, each by what it is, in the viewport's pixels.
struct Shown {
    QString what;
    QRectF place;
};

QList<Shown> shown_on(TChart &chart) {
    QList<Shown> shown;
    const auto in_viewport = [&](const QGraphicsItem *item) {
        return chart.viewportTransform().mapRect(item->sceneBoundingRect());
    };
    for (const QGraphicsItem *item : chart.scene()->items()) {
        if (!item->isVisible()) continue;
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item)) {
            const QString words = text->toPlainText();
            if (words.isEmpty()) continue;
            shown.append({words == chart.title() ? QStringLiteral("the title") : QStringLiteral("label ") + words,
                          in_viewport(item)});
        } else if (dynamic_cast<const QGraphicsEllipseItem *>(item)) {
            shown.append({QStringLiteral("the mark"), in_viewport(item)});
        } else if (dynamic_cast<const QGraphicsRectItem *>(item) && !item->childItems().isEmpty() &&
                   dynamic_cast<const QGraphicsSimpleTextItem *>(item->childItems().constFirst())) {
            shown.append({QStringLiteral("the readout"), in_viewport(item)});
        }
    }
    if (chart.Tools()->isVisible()) shown.append({QStringLiteral("the tool row"), QRectF(chart.Tools()->geometry())});
    return shown;
}

QString described(const Shown &shown) {
    const QRectF &r = shown.place;
    return QStringLiteral("%1 at %2,%3 %4x%5").arg(shown.what).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The red pixels of a column of a picture, within rows [top, bottom).
int red_in_column(const QImage &picture, int x, int top, int bottom) {
    int red = 0;
    for (int y = top; y < bottom; ++y) red += picture.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    return red;
}

QGraphicsTextItem *text_item(TChart &chart, const QString &words) {
    for (QGraphicsItem *item : chart.scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->toPlainText() == words) return text;
    return nullptr;
}

}  // namespace

class ChartGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void the_title_tools_labels_and_mark_lie_apart_within_the_chart_data();
    void the_title_tools_labels_and_mark_lie_apart_within_the_chart();
    void no_axis_label_is_cut_from_the_windows_narrowest_chart_to_a_wide_screen();
    void a_zoomed_line_runs_to_the_plots_edges_and_no_further();
    void the_pointers_readout_stays_while_the_pointer_rests();
    void an_empty_chart_says_why_in_its_middle_and_a_chart_of_points_does_not();

private:
    std::unique_ptr<TChart> chart_;
    // The window's own actions for the chart, which its tool row shows too.
    std::vector<std::unique_ptr<QAction>> window_actions_;
};

void ChartGeometryTest::init() {
    chart_ = std::make_unique<TChart>();
    chart_->setTitle(QStringLiteral("Графики"));
    chart_->setSeriesColor(Qt::red);
    auto &separator = window_actions_.emplace_back(std::make_unique<QAction>());
    separator->setSeparator(true);
    for (const char *words : {"Отчёт", "Печать"}) {
        auto &action = window_actions_.emplace_back(std::make_unique<QAction>(QString::fromUtf8(words) + "…"));
        action->setIconText(QString::fromUtf8(words));
    }
    for (const auto &action : window_actions_) chart_->addAction(action.get());
    chart_->resize(616, 371);
    chart_->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
}

void ChartGeometryTest::cleanup() {
    chart_.reset();
    window_actions_.clear();
}

void ChartGeometryTest::the_title_tools_labels_and_mark_lie_apart_within_the_chart_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<Qt::Key>("key");
    // As wide as the chart is in the window at 464 pixels, the window as it
    // opens (620, the title then beside the tool row), and a wide screen.
    for (const int width : {460, 616, 1600})
        for (const bool logarithmic : {false, true})
            for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home})
                QTest::addRow("%d, %s, %s", width, logarithmic ? "logarithmic" : "linear",
                              key == Qt::Key_End ? "End" : "Home")
                    << width << logarithmic << key;
}

void ChartGeometryTest::the_title_tools_labels_and_mark_lie_apart_within_the_chart() {
    QFETCH(int, width);
    QFETCH(bool, logarithmic);
    QFETCH(Qt::Key, key);
    chart_->resize(width, 371);
    eight_thousand_years(*chart_->Series());
    chart_->setLogarithmic(logarithmic);
    settle(*chart_);
    // The keys' mark with its readout, and the tool row shown as the pointer is on the chart.
    chart_->setFocus();
    QTest::keyClick(chart_.get(), key);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), chart_->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(chart_.get(), &enter);
    QVERIFY(chart_->Tools()->isVisible());
    QVERIFY(!chart_->ReadoutText().isEmpty());

    const QList<Shown> shown = shown_on(*chart_);
    QStringList all;
    for (const Shown &thing : shown) all << described(thing);
    const QString everything = all.join(QStringLiteral("\n"));
    for (const QString what : {"the title", "the tool row", "the mark", "the readout", "label 10000"})
        QVERIFY2(std::any_of(shown.begin(), shown.end(), [&](const Shown &thing) { return thing.what == what; }),
                 qPrintable(what + QStringLiteral(" missing from\n") + everything));
    const QRectF chart(chart_->viewport()->rect());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY2(chart.contains(shown[i].place), qPrintable(described(shown[i]) + QStringLiteral(" leaves the chart")));
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i].place.intersects(shown[j].place),
                     qPrintable(described(shown[i]) + QStringLiteral(" meets ") + described(shown[j])));
    }
}

void ChartGeometryTest::no_axis_label_is_cut_from_the_windows_narrowest_chart_to_a_wide_screen() {
    eight_thousand_years(*chart_->Series());
    // The window is 127 pixels wide at the least (Unit1.ui's layout), its chart 4 less.
    for (int width = 123; width <= 1600; width += 17) {
        chart_->resize(width, 371);
        settle(*chart_);
        const QRectF chart(chart_->viewport()->rect());
        for (const Shown &thing : shown_on(*chart_))
            if (thing.what.startsWith(QLatin1String("label ")))
                QVERIFY2(chart.contains(thing.place), qPrintable(QString::number(width) + QStringLiteral(" wide: ") +
                                                                 described(thing) + QStringLiteral(" is cut")));
    }
}

void ChartGeometryTest::a_zoomed_line_runs_to_the_plots_edges_and_no_further() {
    // A zigzag between 0 and 10 a year; zoomed between years, it crosses both edges halfway up.
    for (int year = 2012; year < 2112; ++year) chart_->Series()->AddXY(year, year % 2 == 0 ? 0 : 10);
    chart_->ZoomX(2050.5, 2060.5);
    settle(*chart_);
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

void ChartGeometryTest::the_pointers_readout_stays_while_the_pointer_rests() {
    eight_thousand_years(*chart_->Series());
    chart_->setPointText([](qsizetype index) { return QStringLiteral("point %1").arg(index); });
    settle(*chart_);
    // Qt asks the widget under a resting pointer for its tooltip, in the active window only.
    chart_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart_.get()));
    int asked = 0;
    struct AskedForTooltips : QObject {
        int &asked;
        explicit AskedForTooltips(int &count) : asked(count) {}
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::ToolTip) ++asked;
            return false;
        }
    } counter(asked);
    chart_->viewport()->installEventFilter(&counter);
    const QRectF plot =
        chart_->viewportTransform().mapRect(chart_->chart()->mapRectToScene(chart_->chart()->plotArea()));
    const QPoint on_the_line = plot.center().toPoint();
    QTest::mouseMove(chart_->viewport(), on_the_line);
    WAIT_VERIFY(QToolTip::isVisible());
    const QString text = QToolTip::text();
    QVERIFY(text.startsWith(QLatin1String("point ")));
    // Once Qt has asked (its wake-up delay), the readout would have gone within
    // the 300 ms a tooltip takes to hide: a second is past that.
    WAIT_VERIFY(asked > 0);
    QVERIFY2(!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000),
             "the readout went while the pointer rested");
    QCOMPARE(QToolTip::text(), text);

    // Moved off the plot, it goes.
    QTest::mouseMove(chart_->viewport(), QPoint(1, chart_->viewport()->height() - 1));
    WAIT_VERIFY(!QToolTip::isVisible());
    chart_->viewport()->removeEventFilter(&counter);
}

void ChartGeometryTest::an_empty_chart_says_why_in_its_middle_and_a_chart_of_points_does_not() {
    const QString why = QStringLiteral("Сумма не меняется: график пуст");
    QVERIFY(chart_->emptyText().isEmpty());
    chart_->setEmptyText(why);
    QCOMPARE(chart_->emptyText(), why);
    const auto drawn = [&] {
        QGraphicsTextItem *text = text_item(*chart_, why);
        return text && text->isVisible();
    };
    const auto pictured = [&] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("график.svg"));
        if (!chart_->SaveAs(path)) return false;
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(why);
    };

    // No points: the words in the plot's middle, in the palette's text colour, and in a picture too.
    settle(*chart_);
    QVERIFY(drawn());
    QGraphicsTextItem *text = text_item(*chart_, why);
    const QRectF plot = chart_->chart()->plotArea();
    const QRectF words = text->mapRectToParent(text->boundingRect());
    QVERIFY2(plot.contains(words), qPrintable(QStringLiteral("%1,%2").arg(words.x()).arg(words.y())));
    QVERIFY(std::fabs(words.center().y() - plot.center().y()) < 1);
    QCOMPARE(text->defaultTextColor(), chart_->palette().color(QPalette::Text));
    // On the page's colour, so that the grid line through the plot's middle strikes none of the words.
    const auto behind_the_words = [&] {
        QTextCursor first(text->document());
        first.movePosition(QTextCursor::NextCharacter);
        return first.charFormat().background().color();
    };
    QCOMPARE(behind_the_words(), chart_->palette().color(QPalette::Base));
    QVERIFY(pictured());
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    chart_->setPalette(dark);
    QCOMPARE(text->defaultTextColor(), QColor(0xf0, 0xf0, 0xf0));
    QCOMPARE(behind_the_words(), QColor(0x20, 0x20, 0x20));

    // Points: none of it, on screen or in a picture, also with no point in the zoom's view.
    chart_->Series()->AddXY(2012, 10500);
    chart_->Series()->AddXY(2013, 11025);
    settle(*chart_);
    QVERIFY(!drawn());
    QVERIFY(!pictured());
    chart_->ZoomX(3000, 3010);
    settle(*chart_);
    QVERIFY(!drawn());

    // Emptied again: the words come back.
    chart_->Series()->Clear();
    settle(*chart_);
    QVERIFY(drawn());
}

COMPONENT_TEST_MAIN(ChartGeometryTest)
#include "chart_geometry_test.moc"
