// The run on screen (shown_run.h): computed from the fields, its points written
// where it keeps them, and the rows and texts every view takes from it.

#include "main_window/shown_run.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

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
    explicit LineSink(plot::LinePoints &line) : line_(line) {}

    std::span<projection::ChartPoint> room(std::size_t count) override { return line_.room(count); }
    void written(std::size_t count, std::size_t lowest, std::size_t highest) override {
        if (count > 0) line_.add_written(count, lowest, highest);
    }

private:
    plot::LinePoints &line_;
};

}  // namespace

ShownRun::ShownRun()
    : line_{std::make_shared<const projection::Projection>(), std::make_shared<const plot::LinePoints>()} {}

ShownRun::ShownRun(RunFields fields, number_text::DecimalSeparator separator, Line line)
    : fields_(std::move(fields)), separator_(separator), line_(std::move(line)) {
    if (const auto &failure = line_.run->failure()) stop_ = qstring_of(messages::error_report_text(*failure));
}

std::shared_ptr<plot::LinePoints> PointSpace::take() {
    for (const std::shared_ptr<plot::LinePoints> &line : lines_) {
        if (line.use_count() == 1) {
            line->clear();
            return line;
        }
    }
    auto line = std::make_shared<plot::LinePoints>();
    if (lines_.size() < kept) lines_.push_back(line);
    return line;
}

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
    return {std::move(run), points};
}

ShownRun ShownRun::compute(const RunFields &fields, number_text::DecimalSeparator separator, const ShownRun &before,
                           PointSpace &space) {
    Line line = compute_line(fields, separator, space);
    const projection::Projection &run = *line.run;
    if (!run.started()) throw MessageError(*run.failure());
    if (const auto refusal = run.table_refusal()) {
        ShownRun refused = before;
        refused.table_refusal_ = qstring_of(messages::error_report_text(*refusal));
        return refused;
    }
    return ShownRun(fields, separator, std::move(line));
}

QString ShownRun::stop_line() const {
    return stop_.isEmpty() ? QString() : QStringLiteral("Расчёт остановлен: ") + stop_;
}

QString ShownRun::separator_text() const { return qstring_of(separator_.text()); }

qint64 ShownRun::table_rows() const {
    return table_refusal_.isEmpty() && run().started() ? std::max<qint64>(run().row_count(), 0) : 0;
}

std::string ShownRun::cell(int col, qint64 row) const {
    if (row >= table_rows()) return {};
    return col == 0 ? run().year_text(row) : std::string(run().sum_text(row).view());
}

QString ShownRun::cell_text(int col, qint64 row) const { return qstring_of(cell(col, row)); }

void ShownRun::write_rows(qint64 first, qint64 last, table_file::TableWriter &writer) const {
    run().for_each_row(first, std::min(last, table_rows() - 1), [&writer](std::string_view year, std::string_view sum) {
        const std::array<std::string_view, 2> cells{year, sum};
        writer.write_row(cells);
    });
}

QString ShownRun::point_text(qsizetype index) const {
    // Point k is the year k + 1 after the base year, in row k + 2.
    const std::int64_t row = index + 2;
    return QStringLiteral("%1: %2\n%3: %4")
        .arg(qstring_of(run().year_text(0)), qstring_of(run().year_text(row)), qstring_of(run().sum_text(0).view()),
             qstring_of(run().sum_text(row).view()));
}

QString ShownRun::empty_chart_reason() const {
    // Rows: the header, the base year, then one a year computed.
    const std::int64_t years = run().written_rows() - 2;
    if (!points().empty() || years < 0) return {};
    if (!stop_.isEmpty()) return stop_line();
    if (years == 0) return QStringLiteral("Расчёт на 0 лет: на графике нет ни одной точки.");
    if (years == 1) return QStringLiteral("Расчёт на один год: на графике одна точка, линии нет.");
    if (number_text::significand(run().sum_after(0)) == 0)
        return QStringLiteral("Начальная сумма равна нулю и остаётся нулём: линии нет.");
    return QStringLiteral("Сумма на счету не меняется: %1 в каждом году.").arg(qstring_of(run().sum_text(1).view()));
}

QString ShownRun::summary() const {
    QStringList parts;
    if (const std::int64_t last = run().written_rows() - 1; last >= 1)
        parts << QStringLiteral("%1–%2: сумма на счету от %3 до %4")
                     .arg(qstring_of(run().year_text(1)), qstring_of(run().year_text(last)),
                          qstring_of(run().sum_text(1).view()), qstring_of(run().sum_text(last).view()));
    // A stop is said once, by itself, as it always was.
    if (const QString why = empty_chart_reason(); !why.isEmpty() && stop_.isEmpty()) parts << why.chopped(1);
    if (!stop_.isEmpty()) parts << stop_line();
    return parts.join(QStringLiteral(". "));
}
