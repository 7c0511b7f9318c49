#pragma once

#include <QString>

#include <memory>

#include "number_text/decimal_separator.h"

namespace projection {
class Projection;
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

// The run the window shows: made once at «Расчет» (and at start-up) and never
// changed after. It holds the field texts and the switch as the run read them,
// the separator its numbers are written with, the run's rows and points, and
// the error report of what stopped it. The table, the chart, the chart's
// description, the CSV separator and the report all take the run from here,
// so that none of them speaks of another run than the others.
//
// Inputs the run cannot take leave it on screen as it was; a negative year
// count, whose table the grid refuses, leaves it on the chart but not in the
// table (with_table_refused).
class ShownRun {
public:
    // Nothing run yet: no row and no point.
    ShownRun();
    ShownRun(RunFields fields, number_text::DecimalSeparator separator, std::shared_ptr<const projection::Projection> run);

    const RunFields &fields() const { return fields_; }
    number_text::DecimalSeparator separator() const { return separator_; }
    QString separator_text() const;
    // The stop as the report and the chart's description say it, its error
    // report as the window showed it; empty when the run finished.
    // Ex: "Расчёт остановлен: Floating point overflow."
    QString stop_line() const;

    // The same run, its table refused by the grid with the error report `refusal`.
    ShownRun with_table_refused(const QString &refusal) const;
    // Empty while the table shows the run.
    const QString &table_refusal() const { return table_refusal_; }
    // The table's rows, the header's included; none when refused.
    qint64 table_rows() const;
    // A cell as the table shows it: row 0 the header; empty past the rows a stop left written.
    // Ex: the default run: cell_text(0, 1) -> "2011", cell_text(1, 1) -> "10000,00"
    QString cell_text(int col, qint64 row) const;
    // A chart point's tooltip and readout: its year and its sum as the table writes them.
    // Ex: point_text(0) -> "Год: 2012\nСумма: 10500,00"
    QString point_text(qsizetype index) const;
    // The run in words, for screen readers: its first and last row as the
    // table writes them, and the report of what stopped it, if anything did.
    // Ex: "2011–3011: сумма на счету от 10000,00 до 1,54631892073193E25"
    QString summary() const;

private:
    RunFields fields_;
    number_text::DecimalSeparator separator_;
    std::shared_ptr<const projection::Projection> run_;
    QString stop_;  // the error report of the stop
    QString table_refusal_;
};
