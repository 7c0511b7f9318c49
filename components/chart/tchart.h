#pragma once

#include <QChartView>
#include <QColor>
#include <QPen>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "components/chart/chart_line.h"
#include "plot/chart_layout.h"
#include "plot/chart_navigation.h"
#include "plot/point.h"

class QAction;
class QPainter;
class QRectF;
class QRubberBand;
class ChartMark;
class ChartTools;
class LineChart;
class TLineSeries;
struct ChartContent;

// A chart of lines as a person reads it: the Qt Charts glue between a
// LineChart, which lays out and draws what is in view, and the events that
// move about it (plot/chart_navigation.h works out where to).
//
// The chart holds one line (Series()), and further ones as they are added
// (AddSeries()), over the same years: point i of every line is the same
// year, one year after point i - 1, and a line may end sooner than another or
// have no points. The first is drawn in the series colour, each further one
// in a colour of the palette's and dashed (chart_scene_palette.h's
// line_pen); while there are two or more, a legend below the axes names
// them by their titles. The axes fit every line.
//
// The mark moves over the points of the longest line in view, so that its
// index is the same year on every line, and its dot is drawn on each line
// that has that point in view. The point of the nearest x under the pointer
// is marked and its PointText shown as a tooltip; from the keyboard, Left and
// Right move the mark a point at a time, PageUp and PageDown a tenth of the
// view (at least a point), Home and End to the first and last point in view,
// the text shown beside it; screen readers get the marked year as the chart's
// value, its text as the value's text (chart_accessible.h); dragging across
// the plot zooms into those x (the y axis fits what is in view), a double
// click or «Показать всё» shows everything again. The context menu also
// switches a logarithmic y axis (kept for later points; shown while some y of
// a line is above 0, each line ending at its first point not above 0) and
// saves the chart as a PNG or SVG picture; a row of tool buttons in the
// title's row (above it where the title leaves no room beside it), clear of
// the plot, offers the same while the pointer or the focus is on the chart.
//
// The lines are drawn when their points or titles, the view or the plot's
// size changed, on the next turn of the event loop or at Redraw().
class TChart : public QChartView {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QColor seriesColor READ seriesColor WRITE setSeriesColor)
    Q_PROPERTY(QString emptyText READ emptyText WRITE setEmptyText)

public:
    explicit TChart(QWidget *parent = nullptr);
    ~TChart() override;

    // The first line, which is always there.
    TLineSeries *Series() const { return series_.front(); }
    // A further line, drawn after those before it; the chart owns it.
    TLineSeries *AddSeries();
    qsizetype SeriesCount() const { return static_cast<qsizetype>(series_.size()); }
    // Line `index`, 0 the first.
    TLineSeries *SeriesAt(qsizetype index) const { return series_[static_cast<std::size_t>(index)]; }
    // Deletes a line added by AddSeries(), keeping the zoom; the first stays.
    void RemoveSeries(TLineSeries *series);
    // The pen line `index` is drawn in, on screen and in its legend's entry.
    QPen SeriesPen(qsizetype index) const;

    QString title() const;
    void setTitle(const QString &title);
    QColor seriesColor() const;
    void setSeriesColor(const QColor &color);
    // A few words on why the chart is empty, drawn in the plot's middle in
    // the palette's text colour (and in pictures and on paper) while the
    // series has no points, never while it has; none until set. Screen
    // readers' view reads it here.
    QString emptyText() const;
    void setEmptyText(const QString &text);
    // The decimal separator of the axes' labels; "." until set.
    void setDecimalSeparator(const QString &separator);

    // Draws the lines now if they or the view changed since they were last drawn.
    void Redraw();
    // The points of the first line last drawn, as the series holds them; and
    // where they were drawn: x as it is, y in 0..1 of the y axis (of its
    // exponents when logarithmic).
    const std::vector<plot::Point> &DrawnPoints() const { return drawnLayout().drawn; }
    const std::vector<plot::Point> &PlottedPoints() const { return drawnLayout().plotted; }
    // The same of line `index`; none for a line not drawn yet.
    const std::vector<plot::Point> &DrawnPoints(qsizetype index) const;
    const std::vector<plot::Point> &PlottedPoints(qsizetype index) const;

    // An axis' range and its ticks' labels as drawn; for the y axis the
    // values' range also on a logarithmic axis.
    using Range = plot::Range;
    Range XRange() const { return drawnLayout().x_range; }
    Range YRange() const { return drawnLayout().y_range; }
    QStringList XLabels() const { return labels(drawnLayout().x_ticks); }
    QStringList YLabels() const { return labels(drawnLayout().y_ticks); }

    // The logarithmic y axis as chosen, and whether it is shown: only while a y of a line is above 0.
    bool Logarithmic() const { return logarithmic_; }
    void setLogarithmic(bool on);
    bool LogarithmicShown() const { return drawnLayout().logarithmic_shown; }

    // Shows the x from low to high (raised to a width of 1 at least) and the y there; ShowAll() everything.
    void ZoomX(double low, double high);
    void ShowAll();
    bool Zoomed() const { return zoom_.has_value(); }

    // The tooltip of a point, by its index in the lines (the same year on
    // each); until set "x: y", the y of each line that has the point, apart by "; ".
    void setPointText(std::function<QString(qsizetype index)> text);
    // The index of the point marked under the pointer or by the keys, -1 when none.
    qsizetype MarkedPoint() const { return marked_; }
    QString PointText(qsizetype index) const;
    // How many points the longest line has: indices run below it.
    qsizetype PointCount() const;
    // The year of point `index`, of whichever line has it.
    double PointYear(qsizetype index) const;
    // The text shown beside the mark the keys moved; empty when none is shown.
    QString ReadoutText() const;
    // Marks the point in view nearest to year x; false when none is in view.
    bool MarkYear(double x);
    // The first and last point's year in view, of the longest line there; the x axis' ends when none is.
    std::pair<double, double> YearsInView() const;

    // Draws the chart into `target` of any painter, as a page holds it: laid
    // out afresh for the target's size at this screen's pixels per inch, with
    // the zoom and scale shown here, in black on white whatever the desktop's
    // colours, without the mark or the tool buttons.
    void Paint(QPainter &painter, const QRectF &target) const;
    // The same for `line` in the lines' place: a report draws the run it
    // shows, with the zoom and scale shown here.
    void Paint(QPainter &painter, const QRectF &target, const plot::LinePoints &line) const;
    // The same for `lines`, drawn in the pens the chart's lines take in their
    // order, with the legend while there are several.
    void Paint(QPainter &painter, const QRectF &target, const std::vector<ChartLine> &lines) const;
    // Writes the chart as shown, all its lines, at its size on screen, as PNG, or SVG when
    // the name ends in ".svg"; drawn as Paint does; all or nothing, as
    // save_file says: a failure leaves the file as it was and is thrown as MessageError.
    bool SaveAs(const QString &path);

    // The context menu's actions, by object name: "logarithmic", "show_all"
    // (enabled while zoomed), "save"; the menu also holds the widget's actions
    // (QWidget::addAction), after them. The tool row has a button for each.
    QAction *Action(const char *name) const;
    // The row of tool buttons; hidden while neither the pointer nor the focus is here.
    QWidget *Tools() const;
    // Actions for the context menu alone, after the widget's, with no tool button.
    void AddMenuActions(const QList<QAction *> &actions);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The widget and its redraw (tchart.cpp).
    // The chart's layout as last drawn: its ranges, ticks and the points in view.
    const plot::ChartLayout &drawnLayout() const;
    ChartContent content() const;
    bool anyPoints() const;
    // Binds a line's changes to the chart.
    void follow(TLineSeries *series);
    // A line lost its points: what was drawn and marked of the lines is
    // forgotten at once, before the next draw, so that no event in between
    // reads a point by an old index; new points are shown whole.
    void seriesCleared();
    // Draws again on the next turn of the event loop, once for any number of changes.
    void invalidate();
    void plotAreaChanged();
    static QStringList labels(const std::vector<plot::Tick> &ticks);
    // The plot in the viewport's coordinates, its edges where they fall between pixels.
    QRectF plotInViewport() const;
    // The data x under a point of the viewport, if it is over the plot.
    std::optional<double> xAt(QPoint position) const;
    // Colours the chart as its palette, light or dark (chart_scene_palette.h).
    void followPalette();

    // The mark, its readout and keys (tchart_mark.cpp).
    // The points in view of the longest line there, which the mark moves over.
    plot::PointsInView pointsInView() const;
    void placeMark();
    void markNearest(QPoint position);
    // Marks a point and tells screen readers its year, the chart's value.
    void mark(qsizetype index);
    void unmark();

    // The actions, the tool row and the menu (tchart_actions.cpp).
    // Makes the actions, gives them to the tool row, and binds them to the chart.
    void offerActions();
    // The tool row at the top right: in the title's row, right of the title,
    // where it has room there, else in a row of its own above it; the plot,
    // and so the mark, kept below it by room above the title.
    void placeTools();

    // Pictures and paper (tchart_pictures.cpp).
    void saveFromMenu();

    LineChart *line_chart_;
    std::unique_ptr<ChartMark> mark_;
    // The first always there.
    std::vector<TLineSeries *> series_;
    ChartTools *tools_;
    bool stale_ = false;
    QSize drawn_size_;
    QString separator_ = QStringLiteral(".");
    bool logarithmic_ = false;
    // The mark.
    qsizetype marked_ = -1;
    bool mark_follows_pointer_ = false;
    std::function<QString(qsizetype)> point_text_;
    // The zoom.
    std::optional<Range> zoom_;
    QRubberBand *rubber_band_ = nullptr;
    std::optional<double> drag_from_;
    // The actions.
    QAction *logarithmic_action_ = nullptr;
    QAction *show_all_action_ = nullptr;
    QAction *save_action_ = nullptr;
    QList<QAction *> menu_actions_;
};
