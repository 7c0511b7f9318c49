// The chart's series (TLineSeries): its points stored, and their change announced once a draw.
#include "components/chart/tlineseries.h"

TLineSeries::TLineSeries(QObject *parent) : QObject(parent) {}

void TLineSeries::Clear() {
    line_.clear();
    emit cleared();
    announceChange();
}

void TLineSeries::AddXY(double x, double y) {
    const plot::Point point{x, y};
    AddPoints({&point, 1});
}

void TLineSeries::AddPoints(std::span<const plot::Point> points) {
    if (points.empty()) return;
    line_.add(points);
    announceChange();
}

void TLineSeries::AddWritten(qsizetype count, qsizetype lowest, qsizetype highest) {
    if (count <= 0) return;
    line_.add_written(static_cast<std::size_t>(count), static_cast<std::size_t>(lowest),
                      static_cast<std::size_t>(highest));
    announceChange();
}

void TLineSeries::announceChange() {
    if (!announced_) {
        announced_ = true;
        emit changed();
    }
}
