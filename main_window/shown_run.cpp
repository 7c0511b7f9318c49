// The run on screen (shown_run.h): computed from the fields, its points written
// where it keeps them, and the rows and texts every view takes from it.

#include "main_window/shown_run.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "components/app/message_error.h"
#include "main_window/qt_text.h"
#include "messages/error_report.h"
#include "number_text/extended.h"
#include "plot/line_points.h"
#include "projection/projection.h"
#include "table_file/table_writer.h"

namespace {

// The start sum as read: a comma, pasted where the locale's separator is
// another, is that separator, as the decimal key enters it.
// Ex: "1234,5" under a full-stop locale -> "1234.5"
std::string start_sum_read(const QString &text, number_text::DecimalSeparator separator) {
    const std::string read = text_read(text);
    // Under a comma separator the text needs no change. Otherwise each comma is replaced, not only
    // the last: "1,234,5" becomes "1.234.5", and whether that is a number is left to the run's own
    // reading.
    if (separator.text() == ",") return read;
    std::string entered;
    entered.reserve(read.size());
    for (const char c : read) {
        if (c == ',')
            entered += separator.text();
        else
            entered += c;
    }
    return entered;
}

// A run's points go straight into its line as the run computes them, a stretch at a time.
class LineSink final : public projection::PointSink {
public:
    // Keeps a reference only, so the line must outlive the sink; compute_line holds the line by a
    // shared pointer declared before it.
    explicit LineSink(plot::LinePoints &line) : line_(line) {}

    std::span<projection::ChartPoint> room(std::size_t count) override { return line_.room(count); }
    void written(std::size_t count, std::size_t lowest, std::size_t highest) override {
        // A stretch of no points has no lowest or highest one to pass on.
        if (count > 0) line_.add_written(count, lowest, highest);
    }

private:
    plot::LinePoints &line_;
};

}  // namespace

ShownRun::ShownRun()
    : lines_{{std::make_shared<const projection::Projection>(), std::make_shared<const plot::LinePoints>(), {}}} {}

// The refusal text stays empty here; only compute sets it, on a copy of the earlier run.
ShownRun::ShownRun(RunFields fields, number_text::DecimalSeparator separator, std::vector<Line> lines)
    : fields_(std::move(fields)), separator_(separator), lines_(std::move(lines)) {}

// Gives an empty line to write into, reusing memory where possible. A count of 1 means that only
// this pool still holds the line; each ShownRun copy, including those captured by the table's and
// the chart's callbacks, adds to the count and so keeps its points from being overwritten. The
// count can be relied on only while no other thread copies or drops these pointers.
std::shared_ptr<plot::LinePoints> PointSpace::take() {
    for (const std::shared_ptr<plot::LinePoints> &line : lines_) {
        if (line.use_count() == 1) {
            line->clear();
            return line;
        }
    }
    auto line = std::make_shared<plot::LinePoints>();
    // Once the pool is full the new line is not remembered: it is freed with its last holder
    // instead of being reused.
    if (lines_.size() < kept) lines_.push_back(line);
    return line;
}

// Takes a line from the pool, lets the run fill it through the sink while computing, and returns
// both with the text of the stop, if there was one. The returned value holds the points, so a
// second call made while it lives gets another line: that is how a run and its twin stay apart.
ShownRun::Line ShownRun::compute_line(const RunFields &fields, number_text::DecimalSeparator separator,
                                     PointSpace &space) {
    const std::shared_ptr<plot::LinePoints> points = space.take();
    LineSink sink(*points);
    const std::string sum = start_sum_read(fields.sum, separator), years = text_read(fields.years),
                      rate = text_read(fields.rate), inflation = text_read(fields.inflation);
    auto run = std::make_shared<const projection::Projection>(projection::Projection::compute(
        {sum, years, rate, inflation, fields.inflation_on}, separator, projection::Projection::Access::any_order, &sink));
    // The lone point of a completed run is no line.
    if (run->point_count() == 0) points->clear();
    QString stop;
    if (const auto &failure = run->failure()) stop = qstring_of(messages::error_report_text(*failure));
    return {std::move(run), points, std::move(stop)};
}

// Ends in one of three ways: throws when the run could not start, returns `before` with a refusal
// text when the table is refused, or returns the new run. `before` itself is not changed in any of
// them, so the caller can go on showing it.
ShownRun ShownRun::compute(const RunFields &fields, number_text::DecimalSeparator separator, const ShownRun &before,
                           PointSpace &space, Comparison comparison) {
    std::vector<Line> lines{compute_line(fields, separator, space)};
    const projection::Projection &run = *lines.front().run;
    // Relies on a run that has not started having a failure to report, as failure() is
    // dereferenced unchecked.
    if (!run.started()) throw MessageError(*run.failure());
    if (const auto refusal = run.table_refusal()) {
        // The copy keeps the earlier fields, lines and points, but its refusal text makes
        // table_rows() 0, which empties the cells too. The run just computed is dropped on return,
        // and its pooled line can be taken again.
        ShownRun refused = before;
        refused.table_refusal_ = qstring_of(messages::error_report_text(*refusal));
        return refused;
    }
    // The twin reads the same texts: it starts, and has a table, exactly when the run does.
    if (comparison == Comparison::with_twin) {
        RunFields twin = fields;
        twin.inflation_on = !fields.inflation_on;
        lines.push_back(compute_line(twin, separator, space));
    }
    return ShownRun(fields, separator, std::move(lines));
}

ShownRun ShownRun::alone() const {
    ShownRun shown = *this;
    shown.lines_.resize(1);
    return shown;
}

QString ShownRun::line_title(qsizetype line) const {
    // Line 0 runs with the switch as set, each further line with it the other way.
    return fields_.inflation_on == (line == 0) ? QStringLiteral("С учетом инфляции") : QStringLiteral("Без учета инфляции");
}

QString ShownRun::stop_line() const {
    const QString &stop = at(0).stop;
    return stop.isEmpty() ? QString() : QStringLiteral("Расчёт остановлен: ") + stop;
}

QString ShownRun::further_stop_line(qsizetype line) const {
    const Line &of = at(line);
    if (line == 0 || of.stop.isEmpty()) return {};
    return QStringLiteral("%1: расчёт остановлен после %2 года. %3")
        .arg(line_title(line), qstring_of(of.run->year_text(of.run->written_rows() - 1)), of.stop);
}

QString ShownRun::further_stops() const {
    QStringList stops;
    for (qsizetype line = 1; line < line_count(); ++line)
        if (const QString stop = further_stop_line(line); !stop.isEmpty()) stops << stop;
    return stops.join(QLatin1Char(' '));
}

QString ShownRun::separator_text() const { return qstring_of(separator_.text()); }

// Counts the rows planned, not those written, so a stopped run keeps its full height. A refused
// table, a run not started and a negative row count all give 0.
qint64 ShownRun::table_rows() const {
    return table_refusal_.isEmpty() && run().started() ? std::max<qint64>(run().row_count(), 0) : 0;
}

qint64 ShownRun::last_written_row() const {
    qint64 last = 0;
    for (const Line &line : lines_) last = std::max<qint64>(last, line.run->written_rows() - 1);
    return std::min(last, table_rows() - 1);
}

bool ShownRun::written(qsizetype line, qint64 row) const { return row < at(line).run->written_rows(); }

// Column 0 is the year and column n the sums of line n - 1; a row outside the table or a column
// past the last line gives an empty text.
std::string ShownRun::cell(int col, qint64 row) const {
    if (row < 0 || row >= table_rows()) return {};
    if (col == 0) {
        // The year of a row some line wrote: a further line may run on past line 0's stop.
        for (qsizetype line = 0; line < line_count(); ++line)
            if (written(line, row)) return at(line).run->year_text(row);
        return {};
    }
    const qsizetype line = col - 1;
    if (line >= line_count()) return {};
    if (row == 0 && line > 0) return text_read(line_title(line));
    return std::string(at(line).run->sum_text(row).view());
}

QString ShownRun::cell_text(int col, qint64 row) const { return qstring_of(cell(col, row)); }

// Both ends are inclusive, and `last` is cut to the table's end, so a caller may ask past it. The
// cells must match what cell() gives for the same rows, including the titles in row 0, or the
// written table would differ from the grid.
void ShownRun::write_rows(qint64 first, qint64 last, table_file::TableWriter &writer) const {
    last = std::min(last, table_rows() - 1);
    if (!compared()) {
        run().for_each_row(first, last, [&writer](std::string_view year, std::string_view sum) {
            const std::array<std::string_view, 2> cells{year, sum};
            writer.write_row(cells);
        });
        return;
    }
    // The lines walked side by side; a line past its stop leaves its cell empty.
    std::vector<const projection::Projection *> runs;
    // Owns the header texts that `cells` only views, so it must outlive the walk. It is filled
    // before a view is taken, as growing it could move the strings.
    std::vector<std::string> titles;
    for (qsizetype line = 0; line < line_count(); ++line) {
        runs.push_back(at(line).run.get());
        titles.push_back(text_read(line_title(line)));
    }
    // One cell for the year and one for each line, reused from row to row.
    std::vector<std::string_view> cells(runs.size() + 1);
    number_text::in_extended_environment([&] {
        for (projection::RowsSideBySide rows(runs, first, last); rows.next();) {
            cells[0] = rows.year_text();
            for (std::size_t i = 0; i < runs.size(); ++i)
                cells[i + 1] = rows.row() == 0 && i > 0 ? std::string_view(titles[i]) : rows.sum_text(i);
            writer.write_row(cells);
        }
    });
}

QString ShownRun::point_text(qsizetype index) const {
    // Point k is the year k + 1 after the base year, in row k + 2.
    const std::int64_t row = index + 2;
    const QString year = QStringLiteral("%1: %2").arg(qstring_of(run().year_text(0)), cell_text(0, row));
    if (!compared()) return year + QStringLiteral("\n%1: %2").arg(qstring_of(run().sum_text(0).view()), cell_text(1, row));
    QString text = year;
    for (qsizetype line = 0; line < line_count(); ++line)
        text += QStringLiteral("\n%1: %2").arg(line_title(line), written(line, row) ? cell_text(int(line) + 1, row)
                                                                                   : QStringLiteral("расчёт остановлен"));
    return text;
}

// Speaks only when no line has points to draw and the base year was written; one drawn line is
// enough to silence it. The order of the tests matters: a stop explains the gap before the year
// counts do, and the last two texts are reached only with two years or more. Ex: 3 rows written ->
// 3 - 2 = 1 year, one point and no line.
QString ShownRun::empty_chart_reason() const {
    // Rows: the header, the base year, then one a year computed.
    const std::int64_t years = run().written_rows() - 2;
    const bool some_line = std::any_of(lines_.begin(), lines_.end(), [](const Line &line) { return !line.points->empty(); });
    if (some_line || years < 0) return {};
    if (!at(0).stop.isEmpty()) return stop_line();
    if (years == 0) return QStringLiteral("Расчёт на 0 лет: на графике нет ни одной точки.");
    if (years == 1) return QStringLiteral("Расчёт на один год: на графике одна точка, линии нет.");
    // Zero is tested first because a sum that stays zero is also one that does not change.
    if (number_text::significand(run().sum_after(0)) == 0)
        return QStringLiteral("Начальная сумма равна нулю и остаётся нулём: линии нет.");
    return QStringLiteral("Сумма на счету не меняется: %1 в каждом году.").arg(qstring_of(run().sum_text(1).view()));
}

// Runs from the base year in row 1 to the last written row, so a stopped run is described as far
// as it got. Ex: 12 rows written -> rows 1 to 11. Empty when not even the base year was written.
QString ShownRun::span_text(qsizetype line) const {
    const projection::Projection &of = *at(line).run;
    const std::int64_t last = of.written_rows() - 1;
    if (last < 1) return {};
    return QStringLiteral("%1–%2: сумма на счету от %3 до %4")
        .arg(qstring_of(of.year_text(1)), qstring_of(of.year_text(last)), qstring_of(of.sum_text(1).view()),
             qstring_of(of.sum_text(last).view()));
}

QString ShownRun::summary() const {
    QStringList parts;
    // The title is needed only to tell two lines apart; a lone line goes without it, as in the
    // chart's legend.
    if (const QString span = span_text(0); !span.isEmpty())
        parts << (compared() ? line_title(0) + QStringLiteral(", ") + span : span);
    for (qsizetype line = 1; line < line_count(); ++line)
        if (const QString span = span_text(line); !span.isEmpty()) parts << line_title(line) + QStringLiteral(", ") + span;
    // A stop is said once, by itself, as it always was.
    if (const QString why = empty_chart_reason(); !why.isEmpty() && at(0).stop.isEmpty()) parts << why.chopped(1);
    if (!at(0).stop.isEmpty()) parts << stop_line();
    for (qsizetype line = 1; line < line_count(); ++line)
        if (const QString stop = further_stop_line(line); !stop.isEmpty()) parts << stop.chopped(1);
    // The join supplies the full stops between parts, so the reason for an empty chart was added
    // without its last character; the texts empty_chart_reason() gives for a completed run must go
    // on ending in one full stop.
    return parts.join(QStringLiteral(". "));
}
