#include "main_window/shown_run.h"

#include <algorithm>
#include <utility>

#include "main_window/qt_text.h"
#include "messages/error_report.h"
#include "projection/projection.h"

ShownRun::ShownRun() : run_(std::make_shared<const projection::Projection>()) {}

ShownRun::ShownRun(RunFields fields, number_text::DecimalSeparator separator,
                   std::shared_ptr<const projection::Projection> run)
    : fields_(std::move(fields)), separator_(separator), run_(std::move(run)) {
    if (run_->failure()) stop_ = qstring_of(messages::error_report_text(*run_->failure()));
}

QString ShownRun::stop_line() const {
    return stop_.isEmpty() ? QString() : QStringLiteral("Расчёт остановлен: ") + stop_;
}

QString ShownRun::separator_text() const { return qstring_of(separator_.text()); }

ShownRun ShownRun::with_table_refused(const QString &refusal) const {
    ShownRun refused = *this;
    refused.table_refusal_ = refusal;
    return refused;
}

qint64 ShownRun::table_rows() const {
    return table_refusal_.isEmpty() && run_->started() ? std::max<qint64>(run_->row_count(), 0) : 0;
}

QString ShownRun::cell_text(int col, qint64 row) const {
    if (row >= table_rows()) return {};
    return col == 0 ? qstring_of(run_->year_text(row)) : qstring_of(run_->sum_text(row).view());
}

QString ShownRun::point_text(qsizetype index) const {
    // Point k is the year k + 1 after the base year, in row k + 2.
    const std::int64_t row = index + 2;
    return QStringLiteral("%1: %2\n%3: %4")
        .arg(qstring_of(run_->year_text(0)), qstring_of(run_->year_text(row)), qstring_of(run_->sum_text(0).view()),
             qstring_of(run_->sum_text(row).view()));
}

QString ShownRun::summary() const {
    QString summary;
    if (const std::int64_t last = run_->written_rows() - 1; last >= 1)
        summary = QStringLiteral("%1–%2: сумма на счету от %3 до %4")
                      .arg(qstring_of(run_->year_text(1)), qstring_of(run_->year_text(last)),
                           qstring_of(run_->sum_text(1).view()), qstring_of(run_->sum_text(last).view()));
    if (!stop_.isEmpty()) {
        if (!summary.isEmpty()) summary += QStringLiteral(". ");
        summary += stop_line();
    }
    return summary;
}
