#pragma once

#include <QString>

class TApplication;
class QWidget;

// For tests that drive the real program from outside, with real key presses
// and clicks: when MIRTAL_STATE_FILE names a file, the program appends to it
// every error report it shows and, when it ends, what its window holds (the
// fields, the switch, the table's size, edge rows and current cell, the chart's point count and
// whether its value axis is logarithmic),
// one "name=value" line each.
class StateReport {
public:
    StateReport(TApplication &application, const QWidget &window);
    ~StateReport();
    StateReport(const StateReport &) = delete;
    StateReport &operator=(const StateReport &) = delete;

private:
    void append(const QString &lines) const;

    const QWidget &window_;
    QString path_;
};
