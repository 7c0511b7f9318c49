// The table's finder (find_year.h): its two dialogs and what they find in the shown run.

#include "main_window/find_year.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

#include "components/app/guarded_action.h"
#include "components/app/tapplication.h"
#include "components/grid/tstringgrid.h"
#include "main_window/qt_text.h"
#include "messages/error_report.h"
#include "messages/run_messages.h"
#include "number_text/read_decimal.h"
#include "number_text/read_integer.h"
#include "number_text/two_decimal_text.h"
#include "projection/first_year_reaching.h"
#include "projection/projection.h"
#include "projection/table_layout.h"

namespace {

// What an answer repeats of the text typed: at most its start, as the field
// shows it (control characters as spaces), so that a pasted megabyte or a
// line break cannot make the answer say something else.
// Ex: "  2020,5 " -> "2020,5";  a megabyte of "1" -> 40 × "1" + "…"
QString echoed(const QString &typed) {
    QString shown = qstring_of(messages::shortened(text_read(typed), "…"));
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return shown.trimmed();
}

// The pages that hold widget show the one it is on, as a click on its tab would.
void bring_forward(QWidget *widget) {
    for (QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(holder))
            for (int page = 0; page < pages->count(); ++page)
                if (pages->widget(page)->isAncestorOf(widget)) pages->setCurrentIndex(page);
}

// One field under its caption, starting with `asked` (the text given last,
// selected so that typing replaces it), and below it what went wrong. Enter
// (or OK) keeps the text in `asked` and hands it to `act`: the dialog closes
// once the table went where it asked with nothing more to say, else shows
// what it says, plain text and every line of it, and keeps the field for
// another try.
void ask(QWidget *table, const QString &title, const QString &caption, QString &asked,
         const std::function<FindYear::Found(const QString &)> &act) {
    auto *dialog = new QDialog(table->window());
    dialog->setObjectName(QStringLiteral("FindYearDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *label = new QLabel(caption, dialog);
    auto *field = new QLineEdit(dialog);
    field->setObjectName(QStringLiteral("Answer"));
    // A pasted number is read whole, as the window's fields read it.
    field->setMaxLength(std::numeric_limits<int>::max());
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    field->setText(asked);
    field->selectAll();
    auto *message = new QLabel(dialog);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(message);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The finder outlives its dialogs: it owns `asked`.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [=, &asked] {
        TApplication::guard([=, &asked] {
            asked = field->text();
            const FindYear::Found found = act(asked);
            if (found.went) bring_forward(table);
            if (found.went && found.said.isEmpty()) {
                dialog->accept();
                // Back on the table, which tells screen readers of its current cell.
                table->activateWindow();
                table->setFocus();
                return;
            }
            const QString &why_not = found.said;
            message->setText(why_not);
            message->show();
            // A window's layout does not give a wrapped label the lines it
            // needs: the dialog grows to them at its width.
            layout->activate();
            dialog->resize(dialog->width(), std::max(dialog->height(), dialog->heightForWidth(dialog->width())));
            // Screen readers find it with the field, which keeps the focus.
            field->setAccessibleDescription(why_not);
            field->selectAll();
        });
    });
    dialog->open();
}

}  // namespace

FindYear::FindYear(TStringGrid *table, QWidget &window)
    : QObject(table),
      table_(table),
      go_to_year_(guarded_action(&window, QStringLiteral("Перейти к году…"), [this] { askYear(); },
                                 QKeySequence(Qt::CTRL | Qt::Key_G), Qt::WindowShortcut)),
      find_sum_(guarded_action(&window, QStringLiteral("Найти сумму…"), [this] { askSum(); },
                               QKeySequence(Qt::CTRL | Qt::Key_F), Qt::WindowShortcut)) {
    window.addActions(actions());
    auto *separator = new QAction(table);
    separator->setSeparator(true);
    table->addAction(separator);
    table->addActions(actions());
}

QList<QAction *> FindYear::actions() const { return {go_to_year_, find_sum_}; }

void FindYear::show(const ShownRun &shown) { shown_ = shown; }

void FindYear::askYear() {
    ask(table_, QStringLiteral("Перейти к году"), QStringLiteral("&Год:"), year_asked_,
        [this](const QString &text) { return goToYear(text); });
}

void FindYear::askSum() {
    ask(table_, QStringLiteral("Найти сумму"), QStringLiteral("&Сумма на счету:"), sum_asked_,
        [this](const QString &text) { return findSum(text); });
}

FindYear::Found FindYear::goToYear(const QString &year_text) {
    const qint64 last_row = shown_.last_written_row();
    if (last_row < 1) return {false, QStringLiteral("В таблице нет ни одного года.")};
    const QString first = shown_.cell_text(0, 1), last = shown_.cell_text(0, last_row);
    const auto year = number_text::read_integer(text_read(year_text));
    if (!year.readable)
        return {false, QStringLiteral("«%1» — не год. Введите год от %2 до %3.").arg(echoed(year_text), first, last)};
    const qint64 row = qint64{year.value} - projection::base_year + 1;
    if (row < 1 || row > last_row)
        return {false, QStringLiteral("Года %1 в таблице нет: в ней годы от %2 до %3.").arg(year.value).arg(first, last)};
    goToRow(row, table_->Col());
    return {true, {}};
}

std::pair<qint64, QString> FindYear::firstReaching(qsizetype line, number_text::Extended target,
                                                    const QString &typed) const {
    const projection::Projection &run = shown_.run(line);
    const auto found = projection::first_year_reaching(run, target);
    if (!found || found->year + 1 >= shown_.table_rows()) return {-1, QStringLiteral("В таблице нет ни одного года.")};
    const qint64 row = found->year + 1;
    if (found->reached) return {row, {}};
    const QString year = qstring_of(run.year_text(row)), sum = qstring_of(run.sum_text(row).view());
    // Where the run stopped, the years after it were never computed: the answer says so.
    if (const auto &stop = run.failure())
        return {-1, QStringLiteral("Ни в одном году до остановки расчёта сумма не достигает %1: в последнем, %2, "
                                   "на счету %3. Расчёт остановлен: %4")
                        .arg(echoed(typed), year, sum, qstring_of(messages::error_report_text(*stop)))};
    return {-1, QStringLiteral("Ни в одном году сумма не достигает %1: в последнем, %2, на счету %3.")
                    .arg(echoed(typed), year, sum)};
}

FindYear::Found FindYear::findSum(const QString &sum_text) {
    using Status = number_text::DecimalReading::Status;
    const number_text::DecimalSeparator separator = shown_.separator();
    const auto target = number_text::read_decimal(text_read(sum_text), separator);
    if (target.status == Status::overflow)
        return {false, QStringLiteral("«%1» — число вне диапазона расчёта: по модулю больше %2.")
                           .arg(echoed(sum_text),
                                qstring_of(number_text::two_decimal_text(number_text::largest_extended, separator).view()))};
    if (target.status == Status::malformed) return {false, QStringLiteral("«%1» — не число.").arg(echoed(sum_text))};
    if (!shown_.compared()) {
        const auto [row, why_not] = firstReaching(0, target.value, sum_text);
        if (row < 0) return {false, why_not};
        goToRow(row, 1);
        return {true, {}};
    }
    // Each run's answer by its name; the table goes to the first year any of them reaches the sum.
    QStringList said;
    qint64 first_row = -1;
    int first_col = 1;
    for (qsizetype line = 0; line < shown_.line_count(); ++line) {
        const auto [row, why_not] = firstReaching(line, target.value, sum_text);
        const QString title = shown_.line_title(line);
        if (row < 0) {
            said << QStringLiteral("%1: %2").arg(title, why_not);
            continue;
        }
        said << QStringLiteral("%1: впервые в %2 году, на счету %3.")
                    .arg(title, shown_.cell_text(0, row), shown_.cell_text(static_cast<int>(line) + 1, row));
        if (first_row < 0 || row < first_row) {
            first_row = row;
            first_col = static_cast<int>(line) + 1;
        }
    }
    if (first_row >= 0) goToRow(first_row, first_col);
    return {first_row >= 0, said.join(QLatin1Char('\n'))};
}

// Callers have already bounded the row. The current cell is one column, but the selection spans
// the whole row.
void FindYear::goToRow(qint64 row, int col) {
    table_->setCol(col);
    table_->setRow(row);
    table_->setSelection({0, row, table_->ColCount() - 1, row});
}
