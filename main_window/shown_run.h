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
    // The lines of the run on screen and of the next one, its twin's with
    // each, are all a window needs at a time.
    static constexpr std::size_t kept = 4;
    std::vector<std::shared_ptr<plot::LinePoints>> lines_;
};

// Which runs a shown run holds: the one the switch names alone, or with its
// twin, the same field texts with the switch the other way, beside it.
enum class Comparison { off, with_twin };

// The run the window shows: made once at «Расчет» (and at start-up) and never
// changed after. It holds the field texts and the switch as the run read them,
// the separator its numbers are written with, the run's rows and its chart
// points (written where this value keeps them as the run computes them), and
// the error report of what stopped it. Every view is handed this value and
// takes its rows, points and texts from it, so that none of them speaks of
// another run than the others; what a view owns itself (the chart's zoom and
// scale, the table's selection) it gives the report on request.
//
// It holds one line or more: line 0 the run the switch names, exactly as the
// window shows it alone; with the comparison, further lines (today its twin),
// each one more column of the table and one more line of the chart. A further
// line's stop is its own: it ends its column and its line, is said in words,
// and never raises the error report, which stays line 0's.
class ShownRun {
public:
    // Nothing run yet: no row and no point.
    ShownRun();

    // The run of `fields`, its sums read and written with `separator`, its
    // points written in `space`; with the comparison, its twin too.
    // Inputs the run cannot take throw MessageError with the reason, and the
    // run on screen stays as it was; a negative year count, whose table the
    // grid refuses, leaves `before` on screen with its table refused.
    static ShownRun compute(const RunFields &fields, number_text::DecimalSeparator separator, const ShownRun &before,
                            PointSpace &space, Comparison comparison = Comparison::off);
    // The same run with line 0 alone: the comparison switched off.
    ShownRun alone() const;

    const RunFields &fields() const { return fields_; }
    number_text::DecimalSeparator separator() const { return separator_; }
    QString separator_text() const;
    qsizetype line_count() const { return static_cast<qsizetype>(lines_.size()); }
    bool compared() const { return lines_.size() > 1; }
    const projection::Projection &run(qsizetype line = 0) const { return *at(line).run; }
    // The chart's line: a point for every year whose sum moved, none for a run
    // that completed with a single point.
    const plot::LinePoints &points(qsizetype line = 0) const { return *at(line).points; }
    const std::shared_ptr<const plot::LinePoints> &shared_points(qsizetype line = 0) const { return at(line).points; }
    // The line's name, as its column's header and the chart's legend say it.
    // Ex: "С учетом инфляции"
    QString line_title(qsizetype line) const;
    // The stop as the report, the finder and the chart's description say it,
    // its error report as the window showed it; empty when the run finished.
    // Ex: "Расчёт остановлен: Floating point overflow."
    QString stop_line() const;
    // A further line's stop, in a sentence that names the line and its last
    // year; empty while it finished, and for line 0, whose stop is stop_line().
    // Ex: "Без учета инфляции: расчёт остановлен после 7744 года. Floating point overflow."
    QString further_stop_line(qsizetype line) const;
    // Every further line's stop, a sentence each; empty when none stopped.
    QString further_stops() const;

    // The grid's refusal of the table, its error report; empty while the table shows the run.
    const QString &table_refusal() const { return table_refusal_; }
    // The table's rows, the header's included; none when refused.
    qint64 table_rows() const;
    // «Год», then a sum column for each line.
    int table_columns() const { return 1 + static_cast<int>(lines_.size()); }
    // The last row some line wrote; 0 (the header) when none is shown.
    qint64 last_written_row() const;
    // A cell as the table shows it, UTF-8 and as a QString: row 0 the header;
    // a line's sums empty past the rows its stop left written.
    // Ex: the default run: cell_text(0, 1) -> "2011", cell_text(1, 1) -> "10000,00"
    std::string cell(int col, qint64 row) const;
    QString cell_text(int col, qint64 row) const;
    // Writes rows first..last whole, as cell() gives them, a row a line, up to
    // the last row some line wrote: for long copies and saves.
    void write_rows(qint64 first, qint64 last, table_file::TableWriter &writer) const;
    // A chart point's tooltip and readout: its year and its sum as the table
    // writes them, with the comparison each line's sum by the line's name.
    // Ex: point_text(0) -> "Год: 2012\nСумма: 10500,00"
    //     compared: "Год: 2012\nС учетом инфляции: 10500,00\nБез учета инфляции: 11300,00"
    QString point_text(qsizetype index) const;
    // Why the chart shows no line, in a sentence; empty while it shows one,
    // and before any run.
    // Ex: rate 7, inflation 7, on -> "Сумма на счету не меняется: 10000,00 в каждом году."
    QString empty_chart_reason() const;
    // The run in words, for screen readers: its first and last row as the
    // table writes them, why the chart is empty when it is, and the report of
    // what stopped it, if anything did; with the comparison, each line's.
    // Ex: "2011–3011: сумма на счету от 10000,00 до 1,54631892073193E25"
    QString summary() const;

private:
    // One projection, the chart points it wrote and the error report of its stop.
    struct Line {
        std::shared_ptr<const projection::Projection> run;
        std::shared_ptr<const plot::LinePoints> points;
        QString stop;
    };

    ShownRun(RunFields fields, number_text::DecimalSeparator separator, std::vector<Line> lines);
    static Line compute_line(const RunFields &fields, number_text::DecimalSeparator separator, PointSpace &space);
    const Line &at(qsizetype line) const { return lines_[static_cast<std::size_t>(line)]; }
    // Whether `line` wrote row `row`, a row of the table.
    bool written(qsizetype line, qint64 row) const;
    // The sums of line `line`'s first and last written rows, as the summary says them.
    QString span_text(qsizetype line) const;

    RunFields fields_;
    number_text::DecimalSeparator separator_;
    std::vector<Line> lines_;  // never empty
    QString table_refusal_;
};
