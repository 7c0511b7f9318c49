#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <span>

#include "plot/line_points.h"
#include "plot/point.h"

// A line of points, as a TChart draws it, and its title, the name a legend
// gives it while the chart shows several lines. Adding a point only stores it
// (plot::LinePoints) and says so once: changed() is raised on the first
// change after the line was last drawn (Drawn()), so that a run adding
// millions of points announces them once. Points are expected in ascending x.
class TLineSeries : public QObject {
    Q_OBJECT

public:
    explicit TLineSeries(QObject *parent = nullptr);

    void Clear();
    void AddXY(double x, double y);
    // The same for each point in order, in one go.
    void AddPoints(std::span<const plot::Point> points);
    // The same for points written in place: Room(count) is the space after
    // the last point, and AddWritten(count, lowest, highest) adds the first
    // `count` of it, whose lowest and highest y the writer found
    // (plot::LinePoints::room).
    std::span<plot::Point> Room(qsizetype count) { return own().room(static_cast<std::size_t>(count)); }
    void AddWritten(qsizetype count, qsizetype lowest, qsizetype highest);
    // Shows `line` in place of the points, shared, not copied: a run's points
    // stay where the run wrote them. Raises cleared() and changed(), as Clear()
    // and adding them would; adding points later adds them to a copy.
    void Show(std::shared_ptr<const plot::LinePoints> line);
    qsizetype Count() const { return static_cast<qsizetype>(Line().size()); }
    std::span<const plot::Point> Points() const { return Line().points(); }
    // The points with their bounds and block extremes, as a chart lays them out.
    const plot::LinePoints &Line() const { return shown_ ? *shown_ : line_; }

    // The points as they are now have been drawn: the next change is announced.
    void Drawn() { announced_ = false; }

    QString Title() const { return title_; }
    void setTitle(const QString &title);

signals:
    // All points are gone: indices into the old ones mean nothing now.
    void cleared();
    // Points were added or cleared since the line was last drawn.
    void changed();
    void titleChanged();

private:
    void announceChange();
    // The points added here, the shown line's first when one is shown.
    plot::LinePoints &own();

    plot::LinePoints line_;
    std::shared_ptr<const plot::LinePoints> shown_;  // none while line_ is shown
    bool announced_ = false;
    QString title_;
};
