// The chart's series (TLineSeries): its points stored, and their change announced once a draw; its title.
#include "components/chart/tlineseries.h"

TLineSeries::TLineSeries(QObject *parent) : QObject(parent) {}

// Lets go of a shared line without changing it. cleared() comes before changed(), so that old
// indices are dropped before anyone looks at the new state.
void TLineSeries::Clear() {
    shown_.reset();
    line_.clear();
    emit cleared();
    announceChange();
}

void TLineSeries::AddXY(double x, double y) {
    const plot::Point point{x, y};
    AddPoints({&point, 1});
}

void TLineSeries::AddPoints(std::span<const plot::Point> points) {
    // Returns before own(), so that adding nothing neither copies a shown line nor announces a
    // change.
    if (points.empty()) return;
    own().add(points);
    announceChange();
}

void TLineSeries::AddWritten(qsizetype count, qsizetype lowest, qsizetype highest) {
    if (count <= 0) return;
    own().add_written(static_cast<std::size_t>(count), static_cast<std::size_t>(lowest),
                      static_cast<std::size_t>(highest));
    announceChange();
}

void TLineSeries::Show(std::shared_ptr<const plot::LinePoints> line) {
    // own() appends the shown line to line_, so line_ must be empty while another is shown.
    line_.clear();
    shown_ = std::move(line);
    emit cleared();
    announceChange();
}

void TLineSeries::setTitle(const QString &title) {
    if (title == title_) return;
    title_ = title;
    emit titleChanged();
}

// Copies a shown line on the first write only; later calls find shown_ empty.
plot::LinePoints &TLineSeries::own() {
    if (shown_) {
        line_.add(shown_->points());
        shown_.reset();
    }
    return line_;
}

void TLineSeries::announceChange() {
    if (!announced_) {
        // Set before the signal, so that a handler changing the line does not raise it again.
        announced_ = true;
        emit changed();
    }
}
