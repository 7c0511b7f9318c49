#include "main_window/Unit1.h"

#include <QAction>
#include <QEvent>

#include <array>
#include <memory>
#include <span>

#include "components/app/save_file.h"
#include "components/app/guarded_action.h"
#include "components/app/tapplication.h"
#include "components/chart/tchart.h"
#include "components/chart/tlineseries.h"
#include "components/grid/tstringgrid.h"
#include "main_window/find_year.h"
#include "main_window/qt_text.h"
#include "main_window/report.h"
#include "messages/error_report.h"
#include "number_text/read_integer.h"
#include "projection/projection.h"
#include "table_file/table_writer.h"
#include "ui_Unit1.h"

namespace {

bool is_digit(char32_t key) { return key >= U'0' && key <= U'9'; }
constexpr char32_t backspace = 8;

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

// A percent field holds a whole number from 1 to 100; anything else is
// rewritten at once: unreadable to the field's fallback, too small to 1, too
// large to 99. The new text is itself a change and passes unaltered.
void correct_percent(TEdit *field, const char *fallback) {
    const auto reading = number_text::read_integer(text_read(field->Text()));
    if (!reading.readable)
        field->setText(QString::fromUtf8(fallback));
    else if (reading.value < 1)
        field->setText(QStringLiteral("1"));
    else if (reading.value > 100)
        field->setText(QStringLiteral("99"));
}

// Builds the components Unit1.ui describes onto the form; gives back the chart's line.
TLineSeries *set_up_components(Ui::TForm1 &ui, QWidget *form) {
    ui.setupUi(form);
    return ui.Chart1->Series();
}

// The report's actions, in the context menus of the table and the chart after
// their own; printing also by Ctrl+P wherever the focus is in the window.
void add_report_actions(TForm1 *form, Ui::TForm1 &ui) {
    auto *separator = new QAction(form);
    separator->setSeparator(true);
    auto *save = guarded_action(form, QStringLiteral("Сохранить отчёт…"), [form] { form->ReportSaveClick(); });
    save->setIconText(QStringLiteral("Отчёт"));  // the chart's tool button
    auto *print = guarded_action(form, QStringLiteral("Печать…"), [form] { form->ReportPrintClick(); },
                                 QKeySequence::Print, Qt::WindowShortcut);
    print->setIconText(QStringLiteral("Печать"));
    form->addAction(print);
    for (QWidget *holder : {static_cast<QWidget *>(ui.StringGrid1), static_cast<QWidget *>(ui.Chart1)})
        holder->addActions({separator, save, print});
}

RunFields fields_of(const Ui::TForm1 &ui) {
    return {ui.Edit1->Text(), ui.Edit2->Text(), ui.Edit3->Text(), ui.Edit4->Text(), ui.CheckBox1->Checked()};
}

report::Sources report_sources(const Ui::TForm1 &ui) { return {*ui.Chart1, *ui.StringGrid1, fields_of(ui)}; }

// A run's points go straight into the chart's line, emptied once the run starts.
class ChartSink final : public projection::PointSink {
public:
    explicit ChartSink(TLineSeries &series) : series_(series) {}

    std::span<projection::ChartPoint> room(std::size_t count) override {
        if (!started_) series_.Clear();
        started_ = true;
        return series_.Room(static_cast<qsizetype>(count));
    }
    void written(std::size_t count, std::size_t lowest, std::size_t highest) override {
        series_.AddWritten(static_cast<qsizetype>(count), static_cast<qsizetype>(lowest),
                           static_cast<qsizetype>(highest));
    }

private:
    TLineSeries &series_;
    bool started_ = false;
};

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      Series1(set_up_components(*ui_, this)),
      separator_(number_text::locale_decimal_separator()) {
    add_report_actions(this, *ui_);
    new FindYear(ui_->StringGrid1);
    TApplication::guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() { Button1Click(); }

void TForm1::Edit1KeyPress(char32_t &Key) {
    // The decimal key types the separator the sum is read with: under a comma
    // locale the comma alone, elsewhere the locale's own, which a typed comma becomes.
    const auto separator = static_cast<char32_t>(qstring_of(separator_.text()).toUcs4().value(0, U','));
    if (Key == U',') Key = separator;
    if (!(is_digit(Key) || Key == backspace || Key == separator)) Key = 0;
}

void TForm1::Edit2KeyPress(char32_t &Key) {
    if (!(is_digit(Key) || Key == backspace)) Key = 0;
}

void TForm1::Edit3Change() { correct_percent(ui_->Edit3, "12"); }

void TForm1::Edit4Change() { correct_percent(ui_->Edit4, "8"); }

void TForm1::Button2Click() { close(); }

void TForm1::Button1Click() {
    const RunFields fields = fields_of(*ui_);
    const std::string sum = start_sum_read(fields.sum, separator_), years = text_read(fields.years),
                      rate = text_read(fields.rate), inflation = text_read(fields.inflation);
    ChartSink chart(*Series1);
    const auto run = std::make_shared<const projection::Projection>(
        projection::Projection::compute({sum, years, rate, inflation, fields.inflation_on}, separator_,
                                        projection::Projection::Access::any_order, &chart));
    // Inputs the run cannot take leave the table, the chart and the run on screen as they were.
    if (!run->started()) throw MessageError(*run->failure());
    FindYear::of(*ui_->StringGrid1).setRun(run, separator_);

    // A negative year count leaves fewer rows than the header needs: the grid
    // refuses it here, and the table no longer shows the run the chart still does.
    ui_->StringGrid1->setRowCount(run->row_count());
    try {
        ui_->StringGrid1->setFixedRows(1);
    } catch (const EInvalidGridOperation &refusal) {
        shown_ = shown_.with_table_refused(QString::fromStdString(messages::error_report_text(refusal.what())));
        throw;
    }
    shown_ = ShownRun(fields, separator_, run);
    ui_->StringGrid1->setCellText(0, 0, shown_.cell_text(0, 0));
    ui_->StringGrid1->setCellText(1, 0, shown_.cell_text(1, 0));
    ui_->StringGrid1->setCellText(0, 1, shown_.cell_text(0, 1));
    ui_->StringGrid1->setCellText(1, 1, shown_.cell_text(1, 1));
    // A run without points, or with the lone point of a completed run, leaves the chart empty.
    if (run->point_count() == 0) Series1->Clear();
    // The chart's labels and tooltips, and a saved table's fields, are
    // separated as the table writes numbers.
    ui_->Chart1->setDecimalSeparator(shown_.separator_text());
    ui_->Chart1->setPointText([shown = shown_](qsizetype index) { return shown.point_text(index); });
    ui_->StringGrid1->setCsvSeparator(table_file::csv_field_separator(shown_.separator().text()));

    // The years' rows are written as they come into view; after a stop, the
    // rows past it stay empty.
    ui_->StringGrid1->setComputedRows(
        2, ui_->StringGrid1->RowCount() - 1,
        [run](int col, qint64 row) { return col == 0 ? run->year_text(row) : std::string(run->sum_text(row).view()); },
        [run](qint64 first, qint64 last, table_file::TableWriter &writer) {
            run->for_each_row(first, last, [&writer](std::string_view year, std::string_view sum_text) {
                const std::array<std::string_view, 2> cells{year, sum_text};
                writer.write_row(cells);
            });
        });
    ui_->Chart1->setAccessibleDescription(shown_.summary());
    if (run->failure()) throw MessageError(*run->failure());
}

void TForm1::ReportSaveClick() {
    const QString path = ask_save_name(this, QStringLiteral("Сохранить отчёт"), QStringLiteral("отчёт.pdf"),
                                       {{QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")}});
    if (!path.isEmpty()) SaveReport(path);
}

bool TForm1::SaveReport(const QString &path) {
    return report::save_pdf(this, path, shown_, report_sources(*ui_));
}

void TForm1::ReportPrintClick() {
    report::print(this, shown_, report_sources(*ui_));
}

void TForm1::changeEvent(QEvent *event) {
    // The table on screen keeps the separator its run wrote it with until the next run.
    if (event->type() == QEvent::LocaleChange) separator_ = number_text::locale_decimal_separator();
    QWidget::changeEvent(event);
}
