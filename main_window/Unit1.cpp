// TForm1's handlers, each handing its work on; «Расчет» hands one shown run to every view.

#include "main_window/Unit1.h"

#include <QAction>
#include <QEvent>

#include "components/app/guarded_action.h"
#include "components/app/tapplication.h"
#include "components/chart/tchart.h"
#include "components/grid/tstringgrid.h"
#include "main_window/find_year.h"
#include "main_window/input_guards.h"
#include "main_window/report.h"
#include "main_window/report_actions.h"
#include "main_window/show_run.h"
#include "projection/projection.h"
#include "ui_Unit1.h"

namespace {

// Builds the components Unit1.ui describes onto the form; gives back the chart's line.
TLineSeries *set_up_components(Ui::TForm1 &ui, QWidget *form) {
    ui.setupUi(form);
    return ui.Chart1->Series();
}

RunFields fields_of(const Ui::TForm1 &ui) {
    return {ui.Edit1->Text(), ui.Edit2->Text(), ui.Edit3->Text(), ui.Edit4->Text(), ui.CheckBox1->Checked()};
}

report::Sources report_sources(const Ui::TForm1 &ui) { return {*ui.Chart1, *ui.StringGrid1, fields_of(ui)}; }

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      Series1(set_up_components(*ui_, this)),
      separator_(number_text::locale_decimal_separator()) {
    add_report_actions(*this, {ui_->StringGrid1, ui_->Chart1}, [this] { ReportSaveClick(); },
                       [this] { ReportPrintClick(); });
    // The comparison follows the report's in the table's and the chart's context menus, the finder's actions it.
    compare_ = guarded_action(this, QStringLiteral("Сравнить с учетом инфляции и без"), [this] { CompareClick(); },
                              QKeySequence(Qt::CTRL | Qt::Key_I), Qt::WindowShortcut);
    compare_->setCheckable(true);
    compare_->setIconText(QStringLiteral("Сравнить"));  // the chart's tool button
    addAction(compare_);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    for (QWidget *menu : std::initializer_list<QWidget *>{ui_->StringGrid1, ui_->Chart1})
        menu->addActions({separator, compare_});
    finder_ = new FindYear(ui_->StringGrid1, *this);
    ui_->Chart1->AddMenuActions(finder_->actions());
    TApplication::guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() { Button1Click(); }

void TForm1::Edit1KeyPress(char32_t &Key) { Key = number_key(Key, separator_); }

void TForm1::Edit2KeyPress(char32_t &Key) { Key = digit_key(Key); }

void TForm1::Edit3Change() { correct_percent(*ui_->Edit3, "12"); }

void TForm1::Edit4Change() { correct_percent(*ui_->Edit4, "8"); }

void TForm1::Button2Click() { close(); }

void TForm1::Button1Click() {
    const Comparison comparison = compare_->isChecked() ? Comparison::with_twin : Comparison::off;
    shown_ = ShownRun::compute(fields_of(*ui_), separator_, shown_, point_space_, comparison);
    showRun();
    if (const auto &stop = shown_.run().failure()) throw MessageError(*stop);
}

void TForm1::CompareClick() {
    if (!compare_->isChecked()) {
        shown_ = shown_.alone();
        showRun();
        return;
    }
    try {
        Button1Click();
    } catch (...) {
        // Fields no run can take, or a table the grid refuses, leave the run on
        // screen as it was: alone, as the action then says.
        if (!shown_.compared()) compare_->setChecked(false);
        throw;
    }
}

void TForm1::showRun() {
    finder_->show(shown_);
    show_in_table(*ui_->StringGrid1, shown_);
    show_in_chart(*ui_->Chart1, shown_);
    // A compared run's stop is said here, beside the table and the chart, not in the error report.
    const QString stops = shown_.further_stops();
    ui_->Label6->setText(stops);
    ui_->Label6->setVisible(!stops.isEmpty());
    ui_->Panel3->setMaximumHeight(stops.isEmpty() ? ui_->Panel3->minimumHeight() : QWIDGETSIZE_MAX);
}

void TForm1::ReportSaveClick() {
    if (const QString path = ask_report_name(this); !path.isEmpty()) SaveReport(path);
}

bool TForm1::SaveReport(const QString &path) { return report::save_pdf(this, path, shown_, report_sources(*ui_)); }

void TForm1::ReportPrintClick() { report::print(this, shown_, report_sources(*ui_)); }

void TForm1::changeEvent(QEvent *event) {
    // The table on screen keeps the separator its run wrote it with until the next run.
    if (event->type() == QEvent::LocaleChange) separator_ = number_text::locale_decimal_separator();
    QWidget::changeEvent(event);
}
