#include "main_window/Unit1.h"

#include <QAction>
#include <QEvent>

#include <memory>

#include "components/app/save_file.h"
#include "components/app/guarded_action.h"
#include "components/app/tapplication.h"
#include "components/chart/tchart.h"
#include "components/grid/tstringgrid.h"
#include "main_window/find_year.h"
#include "main_window/qt_text.h"
#include "main_window/report.h"
#include "main_window/show_run.h"
#include "number_text/read_integer.h"
#include "projection/projection.h"
#include "ui_Unit1.h"

namespace {

bool is_digit(char32_t key) { return key >= U'0' && key <= U'9'; }
constexpr char32_t backspace = 8;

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

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      Series1(set_up_components(*ui_, this)),
      separator_(number_text::locale_decimal_separator()) {
    add_report_actions(this, *ui_);
    // Its actions follow the report's in the table's context menu.
    finder_ = new FindYear(ui_->StringGrid1);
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
    shown_ = ShownRun::compute(fields_of(*ui_), separator_, shown_, point_space_);
    finder_->show(shown_);
    show_in_table(*ui_->StringGrid1, shown_);
    show_in_chart(*ui_->Chart1, shown_);
    if (const auto &stop = shown_.run().failure()) throw MessageError(*stop);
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
