// «Сравнить с учетом инфляции и без» (Ctrl+I): the run of the fields beside its
// twin, the same texts with the switch the other way. What the twin's column
// shows is checked against the window's own table for the twin's fields shown
// alone, and what is copied and saved against mirtal-table --both.

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/chart/tchart.h"
#include "components/component_test.h"
#include "components/controls/tpagecontrol.h"
#include "components/controls/ttabsheet.h"
#include "form_fixture.h"
#include "table_command/table_command.h"

Q_DECLARE_METATYPE(RunFields)

namespace {

RunFields flipped(RunFields fields) {
    fields.inflation_on = !fields.inflation_on;
    return fields;
}

// The twin's name, its column's header.
QString twin_title(const RunFields &fields) {
    return fields.inflation_on ? QStringLiteral("Без учета инфляции") : QStringLiteral("С учетом инфляции");
}

// The last row whose sum column has a text: a run's rows are written from the
// first on, and stay empty past its stop.
qint64 last_written_row(const TStringGrid &table) {
    qint64 written = 0, empty = table.RowCount();
    while (empty - written > 1) {
        const qint64 middle = written + (empty - written) / 2;
        (table.CellText(1, middle).isEmpty() ? empty : written) = middle;
    }
    return written;
}

// The rows worth looking at in a table of `count` rows: the header and the
// first years, the middle, the last rows, and those around each run's stop.
QList<qint64> rows_to_check(qint64 count, std::initializer_list<qint64> stops) {
    QList<qint64> rows{0, 1, 2, 3, count / 2, count - 2, count - 1};
    for (const qint64 stop : stops) rows << stop - 1 << stop << stop + 1;
    rows.removeIf([count](qint64 row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Every cell of those rows, a row a list.
QList<QStringList> cells(const TStringGrid &table, const QList<qint64> &rows) {
    QList<QStringList> texts;
    for (const qint64 row : rows) {
        QStringList row_texts;
        for (int col = 0; col < table.ColCount(); ++col) row_texts << table.CellText(col, row);
        texts << row_texts;
    }
    return texts;
}

// What mirtal-table prints with these fields and --both, in the window's comma.
QByteArray printed_both(const RunFields &fields, const char *format) {
    const std::string sum = fields.sum.toStdString(), years = fields.years.toStdString(),
                      rate = fields.rate.toStdString(), inflation = fields.inflation.toStdString();
    std::vector<std::string_view> arguments{"--sum", sum,         "--years",  years, "--rate",
                                            rate,    "--inflation", inflation, "--both", "--format", format};
    if (!fields.inflation_on) arguments.push_back("--inflation-off");
    char *printed = nullptr, *said = nullptr;
    std::size_t printed_size = 0, said_size = 0;
    std::FILE *out = open_memstream(&printed, &printed_size);
    std::FILE *err = open_memstream(&said, &said_size);  // the twin's stop, which the window says under the table
    table_command::run(arguments, number_text::DecimalSeparator(','), out, err);
    std::fclose(out);
    std::fclose(err);
    QByteArray bytes(printed, static_cast<qsizetype>(printed_size));
    std::free(printed);
    std::free(said);
    return bytes;
}

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDialog *open_dialog() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }

}  // namespace

class CompareTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void the_action_is_checkable_in_the_table_and_chart_menus_and_the_charts_tool_row();
    void ctrl_i_switches_it_wherever_the_focus_is_data();
    void ctrl_i_switches_it_wherever_the_focus_is();
    void the_twins_column_is_the_windows_own_table_with_the_switch_flipped_and_off_shows_the_run_alone_data();
    void the_twins_column_is_the_windows_own_table_with_the_switch_flipped_and_off_shows_the_run_alone();
    void fields_no_run_can_take_leave_it_off_data();
    void fields_no_run_can_take_leave_it_off();
    void the_finder_answers_for_both_runs_and_goes_to_the_first_year_either_reaches_data();
    void the_finder_answers_for_both_runs_and_goes_to_the_first_year_either_reaches();
    void copying_and_saving_carry_the_three_columns_as_mirtal_table_prints_them_data();
    void copying_and_saving_carry_the_three_columns_as_mirtal_table_prints_them();

private:
    // Gives the table the focus, once the window is active again after an error report, for the keys.
    bool focusTable();
    // What the finder's dialog does with a sum typed on the table: the row it
    // went to (-1: it stayed) and what it said (empty: it closed).
    std::pair<qint64, QString> findSum(const QString &typed);

    TForm1 *form_ = nullptr;
};

void CompareTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
}

void CompareTest::init() {
    // Ctrl+I is the window's key: it works while the window is active.
    form_ = qobject_cast<TApplication *>(QCoreApplication::instance())->CreateForm<TForm1>();
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void CompareTest::cleanup() {
    // The application owns the form, and lets it go when it makes the next.
    if (QDialog *dialog = open_dialog()) dialog->reject();
}

bool CompareTest::focusTable() {
    form_->activateWindow();
    grid(*form_)->setFocus();
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == form_ && grid(*form_)->hasFocus(); });
}

std::pair<qint64, QString> CompareTest::findSum(const QString &typed) {
    TStringGrid *table = grid(*form_);
    table->setRow(7);
    if (!focusTable()) return {-2, QStringLiteral("the table has no focus")};
    QTest::keySequence(table, QKeySequence(Qt::CTRL | Qt::Key_F));
    QDialog *dialog = open_dialog();
    if (!dialog) return {-2, QStringLiteral("no dialog")};
    auto *field = widget<QLineEdit>(*dialog, "Answer");
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QDialog *still_open = open_dialog();
    // No sum sought here is first reached in the year of row 7.
    const qint64 row = table->Row() == 7 ? -1 : table->Row();
    if (!still_open) return {row, {}};
    const QString said = widget<QLabel>(*still_open, "Message")->text();
    still_open->reject();
    return {row, said};
}

void CompareTest::the_action_is_checkable_in_the_table_and_chart_menus_and_the_charts_tool_row() {
    QAction *compare = form_->CompareAction();
    QCOMPARE(compare->text(), QStringLiteral("Сравнить с учетом инфляции и без"));
    QCOMPARE(compare->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(compare->isCheckable());
    QVERIFY(!compare->isChecked());
    auto *chart = widget<TChart>(*form_, "Chart1");
    QVERIFY(grid(*form_)->actions().contains(compare));
    QVERIFY(chart->actions().contains(compare));
    QStringList tools;
    for (const QToolButton *button : chart->Tools()->findChildren<QToolButton *>())
        if (button->defaultAction() == compare) tools << button->text();
    QCOMPARE(tools, QStringList{QStringLiteral("Сравнить")});
}

void CompareTest::ctrl_i_switches_it_wherever_the_focus_is_data() {
    QTest::addColumn<QString>("focused");  // the object name of the widget with the focus
    for (const char *name : {"Edit1", "StringGrid1", "Chart1"}) QTest::newRow(name) << QString::fromLatin1(name);
}

void CompareTest::ctrl_i_switches_it_wherever_the_focus_is() {
    QFETCH(QString, focused);
    // The chart's page in front for the chart, as its tab shows it.
    if (focused == QLatin1String("Chart1"))
        widget<TPageControl>(*form_, "PageControl1")->setCurrentWidget(widget<TTabSheet>(*form_, "TabSheet1"));
    auto *target = widget<QWidget>(*form_, qPrintable(focused));
    target->setFocus();
    WAIT_VERIFY(target->hasFocus());
    const TStringGrid *table = grid(*form_);

    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(form_->CompareAction()->isChecked());
    QCOMPARE(table->ColCount(), 3);
    QCOMPARE(table->CellText(2, 0), QStringLiteral("Без учета инфляции"));

    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(!form_->CompareAction()->isChecked());
    QCOMPARE(table->ColCount(), 2);
}

void CompareTest::the_twins_column_is_the_windows_own_table_with_the_switch_flipped_and_off_shows_the_run_alone_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::newRow("growing") << RunFields{"10000", "1000", "13", "8", true};
    QTest::newRow("growing, the switch off") << RunFields{"10000", "1000", "13", "8", false};
    // With inflation a shrinking run; without, doubling nearly, it overflows after 1020 years.
    QTest::newRow("shrinking, the twin overflowing") << RunFields{"17", "3000", "99", "100", true};
    QTest::newRow("flat") << RunFields{"7", "1000", "7", "7", true};
    QTest::newRow("a zero start sum") << RunFields{"0", "1000", "5", "4", true};
    QTest::newRow("a negative start sum") << RunFields{"-10000", "100", "5", "10", true};
    // Without inflation the sums pass the double's range after 7744 years; with it they stay far below.
    QTest::newRow("the twin overflowing") << RunFields{"10000", "8000", "13", "8", true};
    QTest::newRow("the run overflowing, its twin not") << RunFields{"10000", "8000", "13", "8", false};
    QTest::newRow("the largest year count") << RunFields{"10000", "2147481636", "7", "7", true};
}

void CompareTest::the_twins_column_is_the_windows_own_table_with_the_switch_flipped_and_off_shows_the_run_alone() {
    QFETCH(RunFields, fields);
    const TStringGrid *table = grid(*form_);
    const auto *chart = widget<TChart>(*form_, "Chart1");
    const auto *note = widget<QLabel>(*form_, "Label6");
    ReportReader reader;

    // The two runs alone, as the window shows them without the comparison.
    run(*form_, fields);
    const qint64 run_stop = last_written_row(*table);
    const QString run_report = reader.reports.isEmpty() ? QString() : reader.reports.takeLast().text;
    run(*form_, flipped(fields));
    const qint64 twin_stop = last_written_row(*table);
    const QString twin_report = reader.reports.isEmpty() ? QString() : reader.reports.takeLast().text;
    const QString twin_last_year = table->CellText(0, twin_stop);
    const QList<qint64> rows = rows_to_check(table->RowCount(), {run_stop, twin_stop});
    const QList<QStringList> twin_alone = cells(*table, rows);
    run(*form_, fields);
    reader.reports.clear();
    const qint64 row_count = table->RowCount();
    const QList<QStringList> run_alone = cells(*table, rows);
    QVERIFY(!note->isVisible());

    form_->CompareAction()->trigger();

    QVERIFY(form_->CompareAction()->isChecked());
    QCOMPARE(table->ColCount(), 3);
    QCOMPARE(table->RowCount(), row_count);
    const QString run_title = twin_title(flipped(fields)), title = twin_title(fields);
    const QList<QStringList> compared = cells(*table, rows);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qint64 row = rows[i];
        const QStringList &alone = run_alone[i], &twin = twin_alone[i];
        // A year past the run's stop that its twin reached keeps its year.
        const QString year = alone[0].isEmpty() ? twin[0] : alone[0];
        QCOMPARE(compared[i], (QStringList{year, alone[1], row == 0 ? title : twin[1]}));
        // The chart's readout of the year says both sums as their columns do.
        if (row < 2 || year.isEmpty()) continue;
        const auto sum_or_stop = [](const QString &sum) { return sum.isEmpty() ? QStringLiteral("расчёт остановлен") : sum; };
        QCOMPARE(chart->PointText(row - 2), QStringLiteral("Год: %1\n%2: %3\n%4: %5")
                                                .arg(year, run_title, sum_or_stop(alone[1]), title, sum_or_stop(twin[1])));
    }
    QCOMPARE(table->CellText(0, 0), QStringLiteral("Год"));
    QCOMPARE(table->CellText(1, 0), QStringLiteral("Сумма"));
    // The run's stop is reported as it was alone; the twin's is said under the table and the chart.
    QCOMPARE(reader.reports.size(), run_report.isEmpty() ? 0 : 1);
    if (!run_report.isEmpty()) QCOMPARE(reader.reports.takeLast().text, run_report);
    QCOMPARE(note->isVisible(), !twin_report.isEmpty());
    if (!twin_report.isEmpty()) {
        for (const QString &part : {title, twin_last_year, twin_report})
            QVERIFY2(note->text().contains(part), qPrintable(note->text()));
        // Every line of it shows.
        WAIT_VERIFY(note->height() >= note->heightForWidth(note->width()));
    }

    form_->CompareAction()->trigger();

    QVERIFY(!form_->CompareAction()->isChecked());
    QCOMPARE(table->ColCount(), 2);
    QCOMPARE(table->RowCount(), row_count);
    QCOMPARE(cells(*table, rows), run_alone);
    // rows[2] is the row 2, of the chart's first point.
    QCOMPARE(chart->PointText(0), QStringLiteral("Год: %1\nСумма: %2").arg(run_alone[2][0], run_alone[2][1]));
    QVERIFY(!note->isVisible());
    QCOMPARE(reader.reports.size(), 0);
}

void CompareTest::fields_no_run_can_take_leave_it_off_data() {
    QTest::addColumn<QString>("years");
    QTest::newRow("a trailing space") << QStringLiteral("12 ");
    QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999");
    QTest::newRow("a negative year count, whose table the grid refuses") << QStringLiteral("-5");
}

void CompareTest::fields_no_run_can_take_leave_it_off() {
    QFETCH(QString, years);
    ReportReader reader;
    fill(*form_, {"10000", years, "13", "8", true});

    form_->CompareAction()->trigger();

    QCOMPARE(reader.reports.size(), 1);
    QVERIFY(!form_->CompareAction()->isChecked());
    QCOMPARE(grid(*form_)->ColCount(), 2);
    QVERIFY(!widget<QLabel>(*form_, "Label6")->isVisible());
}

void CompareTest::the_finder_answers_for_both_runs_and_goes_to_the_first_year_either_reaches_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QString>("typed");
    const RunFields growing{"10000", "1000", "13", "8", true}, twin_overflowing{"10000", "8000", "13", "8", true};
    QTest::newRow("both reach it, the twin first") << growing << QStringLiteral("1000000");
    QTest::newRow("only the twin reaches it") << growing << QStringLiteral("1E30");
    QTest::newRow("neither reaches it") << growing << QStringLiteral("1E60");
    QTest::newRow("the run reaches it first, the switch off") << RunFields{"10000", "1000", "13", "8", false}
                                                             << QStringLiteral("100000");
    QTest::newRow("the twin stops before reaching it") << twin_overflowing << QStringLiteral("1E400");
    QTest::newRow("the twin reaches it before its stop") << twin_overflowing << QStringLiteral("1E200");
}

void CompareTest::the_finder_answers_for_both_runs_and_goes_to_the_first_year_either_reaches() {
    QFETCH(RunFields, fields);
    QFETCH(QString, typed);
    const TStringGrid *table = grid(*form_);
    ReportReader reader;  // a stopped run's
    // Each run's answer alone: the row found, its year and sum, or what was said.
    struct Alone {
        qint64 row;
        QString said;
        QString year;
        QString sum;
    };
    QList<Alone> answers;
    for (const RunFields &alone : {fields, flipped(fields)}) {
        run(*form_, alone);
        const auto [row, said] = findSum(typed);
        QVERIFY2(row == -1 ? !said.isEmpty() : said.isEmpty(), qPrintable(said));
        answers.append({row, said, row < 0 ? QString() : table->CellText(0, row), row < 0 ? QString() : table->CellText(1, row)});
    }
    run(*form_, fields);
    form_->CompareAction()->trigger();

    const auto [row, said] = findSum(typed);

    const QStringList lines = said.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    const QStringList titles{twin_title(flipped(fields)), twin_title(fields)};
    qint64 first_row = -1;
    int first_col = 1;
    for (int line = 0; line < 2; ++line) {
        const Alone &alone = answers[line];
        QVERIFY2(lines[line].startsWith(titles[line] + QStringLiteral(": ")), qPrintable(lines[line]));
        if (alone.row < 0) {
            QVERIFY2(lines[line].endsWith(alone.said), qPrintable(lines[line]));
            continue;
        }
        QVERIFY2(lines[line].contains(alone.year) && lines[line].contains(alone.sum), qPrintable(lines[line]));
        if (first_row < 0 || alone.row < first_row) {
            first_row = alone.row;
            first_col = line + 1;
        }
    }
    QCOMPARE(row, first_row);
    if (first_row >= 0) QCOMPARE(table->Col(), first_col);
}

void CompareTest::copying_and_saving_carry_the_three_columns_as_mirtal_table_prints_them_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QString>("header");
    QTest::newRow("growing, the switch off")
        << RunFields{"100,5", "40", "13", "8", false} << QStringLiteral("Год\tСумма\tС учетом инфляции");
    QTest::newRow("the twin overflowing")
        << RunFields{"10000", "8000", "13", "8", true} << QStringLiteral("Год\tСумма\tБез учета инфляции");
    // The rows go on with the twin's years past the run's stop.
    QTest::newRow("the run overflowing, its twin not")
        << RunFields{"10000", "8000", "13", "8", false} << QStringLiteral("Год\tСумма\tС учетом инфляции");
}

void CompareTest::copying_and_saving_carry_the_three_columns_as_mirtal_table_prints_them() {
    QFETCH(RunFields, fields);
    QFETCH(QString, header);
    ReportReader reader;  // the run's stop
    run(*form_, fields);
    form_->CompareAction()->trigger();
    TStringGrid *table = grid(*form_);
    QVERIFY(focusTable());
    QGuiApplication::clipboard()->clear();

    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);

    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied.section(QLatin1Char('\n'), 0, 0), header);
    QCOMPARE(copied.toUtf8(), printed_both(fields, "tab"));
    QTemporaryDir folder;
    for (const char *format : {"tab", "csv"}) {
        const QString path = folder.filePath(QStringLiteral("table.") + QLatin1String(format));
        QVERIFY(table->SaveToFile(path));
        QCOMPARE(contents(path), printed_both(fields, format));
    }
}

COMPONENT_TEST_MAIN(CompareTest)
#include "compare_test.moc"
