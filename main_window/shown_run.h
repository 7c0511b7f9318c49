#pragma once

// The run on screen as one value, which the table, the chart, its
// description, the finder and the report all take what they show from.

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "number_text/decimal_separator.h"

namespace plot {
class LinePoints;
}
namespace projection {
class Projection;
}
namespace table_file {
class TableWriter;
}

// The four field texts and the inflation switch, as a run reads them.
struct RunFields {
    QString sum;
    QString years;
    QString rate;
    QString inflation;
    bool inflation_on = true;
    friend bool operator==(const RunFields &, const RunFields &) = default;
};

// Where runs write their chart points: in the space of an earlier run's once
// no view holds those any more. A long run then writes into memory already
// touched, not into fresh pages: a million points are 16 MB, thousands of
// page faults, and as many again as the space grows to them.
class PointSpace {
public:
    // An empty line, with the space of one no one holds any more when there is one.
    std::shared_ptr<plot::LinePoints> take();

private:
    // The run on screen's and the next one's are all a window needs at a time.
    static constexpr std::size_t kept = 2;
    std::vector<std::shared_ptr<plot::LinePoints>> lines_;
};

// The run the window shows: made once at «Расчет» (and at start-up) and never
// changed after. It holds the field texts and the switch as the run read them,
// the separator its numbers are written with, the run's rows and its chart
// points (written where this value keeps them as the run computes them), and
// the error report of what stopped it. Every view is handed this value and
// takes its rows, points and texts from it, so that none of them speaks of
// another run than the others; what a view owns itself (the chart's zoom and
// scale, the table's selection) it gives the report on request.
//
// A run is one projection and its points (Line below, made by compute_line);
// a second one, say the same fields with the switch the other way, would be
// a second Line here, which every view then finds in the one value it is handed.
class ShownRun {
public:
    // Nothing run yet: no row and no point.
    ShownRun();

    // The run of `fields`, its sums read and written with `separator`, its
    // points written in `space`.
    // Inputs the run cannot take throw MessageError with the reason, and the
    // run on screen stays as it was; a negative year count, whose table the
    // grid refuses, leaves `before` on screen with its table refused.
    static ShownRun compute(const RunFields &fields, number_text::DecimalSeparator separator, const ShownRun &before,
                            PointSpace &space);

    const RunFields &fields() const { return fields_; }
    number_text::DecimalSeparator separator() const { return separator_; }
    QString separator_text() const;
    const projection::Projection &run() const { return *line_.run; }
    // The chart's line: a point for every year whose sum moved, none for a run
    // that completed with a single point.
    const plot::LinePoints &points() const { return *line_.points; }
    const std::shared_ptr<const plot::LinePoints> &shared_points() const { return line_.points; }
    // The stop as the report, the finder and the chart's description say it,
    // its error report as the window showed it; empty when the run finished.
    // Ex: "Расчёт остановлен: Floating point overflow."
    QString stop_line() const;

    // The grid's refusal of the table, its error report; empty while the table shows the run.
    const QString &table_refusal() const { return table_refusal_; }
    // The table's rows, the header's included; none when refused.
    qint64 table_rows() const;
    // A cell as the table shows it, UTF-8 and as a QString: row 0 the header;
    // empty past the rows a stop left written.
    // Ex: the default run: cell_text(0, 1) -> "2011", cell_text(1, 1) -> "10000,00"
    std::string cell(int col, qint64 row) const;
    QString cell_text(int col, qint64 row) const;
    // Writes rows first..last whole, as cell() gives them, a row a line: for long copies and saves.
    void write_rows(qint64 first, qint64 last, table_file::TableWriter &writer) const;
    // A chart point's tooltip and readout: its year and its sum as the table writes them.
    // Ex: point_text(0) -> "Год: 2012\nСумма: 10500,00"
    QString point_text(qsizetype index) const;
    // Why the chart shows no line, in a sentence; empty while it shows one,
    // and before any run.
    // Ex: rate 7, inflation 7, on -> "Сумма на счету не меняется: 10000,00 в каждом году."
    QString empty_chart_reason() const;
    // The run in words, for screen readers: its first and last row as the
    // table writes them, why the chart is empty when it is, and the report of
    // what stopped it, if anything did.
    // Ex: "2011–3011: сумма на счету от 10000,00 до 1,54631892073193E25"
    QString summary() const;

private:
    // One projection and the chart points it wrote.
    struct Line {
        std::shared_ptr<const projection::Projection> run;
        std::shared_ptr<const plot::LinePoints> points;
    };

    ShownRun(RunFields fields, number_text::DecimalSeparator separator, Line line);
    static Line compute_line(const RunFields &fields, number_text::DecimalSeparator separator, PointSpace &space);

    RunFields fields_;
    number_text::DecimalSeparator separator_;
    Line line_;
    QString stop_;  // the error report of the stop
    QString table_refusal_;
};
