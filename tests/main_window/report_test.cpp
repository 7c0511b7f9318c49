#include <QAction>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

#include "components/component_test.h"
#include "components/full_file_system.h"
#include "components/chart/tchart.h"
#include "form_fixture.h"
#include "main_window/report.h"
#include "main_window/report_layout.h"

using report::RowRange;

namespace {

// What a layout case expects: its page count, the first page's and the last page's columns.
struct LayoutCase {
    qint64 row_count;
    std::optional<RowRange> chosen;
    int pages;
    std::vector<RowRange> first_page;
    std::vector<RowRange> last_page;
    qint64 left_out;
    int under_chart = 0;  // the lines under the chart on the first page
    int groups = 2;       // column groups a page: a compared run's are wider, fewer
};

constexpr int page_lines = 60;  // 120 rows a page of two groups
// The most rows below the header that are printed without a cut; the table's row count is one
// more.
constexpr qint64 most_rows = 120 * report::max_table_pages;

// Column widths and how many groups of them a page holds.
struct GroupsCase {
    double page_width;
    std::vector<double> widths;
    double gap;
    int groups;
};

// Pages chosen in a print dialog: ranges from .. to.
using PageChoice = QList<std::pair<int, int>>;
// A run of 2147481636 years gives this many rows, header included. Row r holds the year 2010 + r,
// so the last row, 2147481637, holds 2147483647.
constexpr qint64 largest_row_count = 2147481638;

// A Poppler tool's standard output; the test fails when it does not run or fails.
QString poppler(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    // The exit state is looked at only once the process has finished; a tool that could not start
    // already fails the wait. The limit is 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns -1 when pdfinfo gave no page line, a value no list of pages can match in size.
int page_count(const QString &pdf) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The text of each page, as pdftotext lays it out.
QStringList page_texts(const QString &pdf) {
    // -layout keeps a year and its sum on one line, which the row patterns below rely on; the last
    // "-" sends the text to standard output.
    QStringList pages = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // A form feed ends each page, so the split leaves an empty piece after the last one: three
    // pages give four pieces. Left in, it would count as a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A word of a page, its left and right edges and its top, in points, as pdftotext -bbox places it.
struct PlacedWord {
    QString text;
    double left;
    double right;
    double top;
};

QList<PlacedWord> placed_words(const QString &pdf, int page) {
    const QString number = QString::number(page);
    const QString html = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                                               QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<PlacedWord> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(html))
        words.append({match.captured(4), match.captured(1).toDouble(), match.captured(3).toDouble(),
                      match.captured(2).toDouble()});
    return words;
}

// How many lines the edges stand in: edges closer than half a point are one line.
qsizetype distinct_edges(QList<double> edges) {
    std::sort(edges.begin(), edges.end());
    qsizetype lines = 0;
    for (qsizetype i = 0; i < edges.size(); ++i)
        if (i == 0 || edges[i] - edges[i - 1] > 0.5) ++lines;
    return lines;
}

// What the first page says of the run on screen, after a run or typing since start-up's.
struct ShownCase {
    // Empty when the case starts from the run made at start-up.
    std::optional<RunFields> earlier;  // run first, after start-up's
    RunFields typed;
    bool calculated;    // «Расчет» pressed after typing
    QStringList said;   // the first page's lines on the run
    QString first_row;  // the table's first row as printed; empty when no table is
};

const QString fields_changed = QStringLiteral("Поля изменены после расчёта; отчёт показывает последний расчёт");
const QStringList default_inputs = {"Начальная сумма: 10000", "Сколько лет: 1000", "Процент в год: 13 %",
                                    "Инфляция: 8 %", "С учетом инфляции: да"};

// The first page's lines on the run: from the note on the fields to the table's refusal.
QStringList said_of_the_run(const QString &first_page) {
    // Anchored at the line's start, so each line is trimmed before matching: the layout mode
    // indents them. The order on the page is kept, which lets one list comparison catch a missing,
    // extra or misplaced line.
    static const QRegularExpression said(QStringLiteral(
        "^(Поля изменены|Начальная сумма|Сколько лет|Процент в год|Инфляция|С учетом инфляции|Расчёт остановлен|"
        "Таблица не построена)"));
    QStringList lines;
    for (const QString &line : first_page.split(QLatin1Char('\n')))
        if (said.match(line.trimmed()).hasMatch()) lines << line.trimmed();
    return lines;
}

// The first page's lines on a compared run's results: the comparison, each line's result and stop.
QStringList said_of_the_results(const QString &first_page) {
    static const QRegularExpression said(
        QStringLiteral("^(Сравнение|Итог|Расчёт остановлен|(С|Без) учета инфляции: расчёт остановлен)"));
    QStringList lines;
    for (const QString &line : first_page.split(QLatin1Char('\n')))
        if (said.match(line.trimmed()).hasMatch()) lines << line.trimmed();
    return lines;
}

// A row as the report prints it: its cells, the empty ones left out, in the columns' order.
QRegularExpression printed_row(const QStringList &cells) {
    QStringList escaped;
    for (const QString &cell : cells)
        if (!cell.isEmpty()) escaped << QRegularExpression::escape(cell);
    return QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(escaped.join(QStringLiteral("\\s+"))));
}

}  // namespace

Q_DECLARE_METATYPE(LayoutCase)
Q_DECLARE_METATYPE(GroupsCase)
Q_DECLARE_METATYPE(ShownCase)
Q_DECLARE_METATYPE(RunFields)

// The report of a run: its pages laid out without a printer, and the PDF as
// Poppler reads it, the fonts embedded and the chart's red line drawn.
class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void the_table_is_laid_out_in_pages_of_the_rows_printed_data();
    void the_table_is_laid_out_in_pages_of_the_rows_printed();
    void a_page_holds_as_many_column_groups_as_fit_its_width_data();
    void a_page_holds_as_many_column_groups_as_fit_its_width();
    void the_window_offers_the_report_in_both_context_menus_and_prints_by_ctrl_p();
    void the_print_preview_shows_every_button_on_its_screen_and_closes_by_its_own();
    void a_saved_report_holds_the_inputs_the_chart_and_every_row_under_a_header_on_each_page();
    void a_stopped_run_reports_its_stop_and_prints_its_rows_up_to_it_data();
    void a_stopped_run_reports_its_stop_and_prints_its_rows_up_to_it();
    void the_report_shows_the_run_on_screen_whatever_the_fields_hold_since_data();
    void the_report_shows_the_run_on_screen_whatever_the_fields_hold_since();
    void printing_draws_the_pages_and_copies_the_print_dialog_asks_for_data();
    void printing_draws_the_pages_and_copies_the_print_dialog_asks_for();
    void a_long_tables_rows_chosen_are_the_selection_unless_it_is_one_cell_data();
    void a_long_tables_rows_chosen_are_the_selection_unless_it_is_one_cell();
    void the_largest_table_prints_its_ends_or_its_selection();
    void a_failed_save_is_reported_and_leaves_nothing_or_the_earlier_file();
    void an_input_longer_than_its_line_ends_in_an_ellipsis();
    void a_compared_report_says_each_lines_result_and_stop_data();
    void a_compared_report_says_each_lines_result_and_stop();
    void a_compared_report_holds_every_column_under_its_header_on_each_page();
    void a_compared_reports_chart_draws_both_lines_and_names_them();
    void a_compared_report_leaves_a_lines_cells_empty_past_its_stop_data();
    void a_compared_report_leaves_a_lines_cells_empty_past_its_stop();
    void with_the_comparison_off_again_the_report_is_the_run_alones();

private:
    // Saves the window's report into the test's folder; its path.
    QString save(const QString &name);
    // Runs `fields` and compares the run with its twin, as Ctrl+I does; the stops' reports answered.
    void run_compared(const RunFields &fields);

    // Rebuilt for each test function and data row, so that one case's fields, selection and run do
    // not reach the next.
    std::unique_ptr<TForm1> form_;
    // Shared by all the tests and removed with this object; a name used again, such as shown.pdf,
    // is written over.
    QTemporaryDir folder_;
};

void ReportTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    qobject_cast<TApplication *>(QCoreApplication::instance())->setTitle(QStringLiteral("Мирталь"));
    QVERIFY(folder_.isValid());
}

void ReportTest::init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    // Exposed is enough here: unlike activation, it does not need the focus.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Destroys the window before the next init() builds another; otherwise the assignment there would
// construct the new one while the old one still stood.
void ReportTest::cleanup() { form_.reset(); }

// The path is returned even when the save was cancelled or reported something, so the caller's
// reading of the PDF shows the failure. A MessageError thrown by SaveReport is not caught here.
QString ReportTest::save(const QString &name) {
    const QString path = folder_.filePath(name);
    ReportReader reader;
    if (!form_->SaveReport(path)) qWarning("the save was cancelled");
    for (const ReportReader::Report &report : reader.reports) qWarning("%s", qPrintable(report.text));
    return path;
}

void ReportTest::run_compared(const RunFields &fields) {
    ReportReader reader;
    run(*form_, fields);
    form_->CompareAction()->trigger();
    QVERIFY(form_->CompareAction()->isChecked());
}

void ReportTest::the_table_is_laid_out_in_pages_of_the_rows_printed_data() {
    QTest::addColumn<LayoutCase>("layout");
    // 1001 years below the header: eight full pages and 41 rows.
    QTest::newRow("default run") << LayoutCase{1002, {}, 9, {{1, 60}, {61, 120}}, {{961, 1001}}, 0};
    // A table that fits is printed whole, whatever is selected.
    QTest::newRow("default run, rows selected")
        << LayoutCase{1002, RowRange{10, 20}, 9, {{1, 60}, {61, 120}}, {{961, 1001}}, 0};
    QTest::newRow("one row") << LayoutCase{2, {}, 1, {{1, 1}}, {{1, 1}}, 0};
    QTest::newRow("2001 rows: the last column short") << LayoutCase{2002, {}, 17, {{1, 60}, {61, 120}}, {{1921, 1980}, {1981, 2001}}, 0};
    // The first page holds what fits under the chart; the next ones are full.
    QTest::newRow("default run, rows under the chart")
        << LayoutCase{1002, {}, 10, {{1, 20}, {21, 40}}, {{1001, 1001}}, 0, 20};
    QTest::newRow("31 rows, all under the chart") << LayoutCase{32, {}, 1, {{1, 20}, {21, 31}}, {{1, 20}, {21, 31}}, 0, 20};
    QTest::newRow("largest table, rows under the chart: those, a page, the last")
        << LayoutCase{largest_row_count, {}, 3, {{1, 20}, {21, 40}}, {{2147481518, 2147481577}, {2147481578, 2147481637}},
                      2147481637 - 40 - 240, 20};
    QTest::newRow("header only") << LayoutCase{1, {}, 0, {}, {}, 0};
    QTest::newRow("largest table: its first page and its last") << LayoutCase{
        largest_row_count, {}, 2, {{1, 60}, {61, 120}}, {{2147481518, 2147481577}, {2147481578, 2147481637}},
        2147481637 - 240};
    QTest::newRow("largest table, rows selected") << LayoutCase{
        largest_row_count, RowRange{1000, 1200}, 2, {{1000, 1059}, {1060, 1119}}, {{1120, 1179}, {1180, 1200}}, 0};
    QTest::newRow("largest table, all selected with its header: its ends")
        << LayoutCase{largest_row_count,
                      RowRange{0, largest_row_count - 1},
                      2,
                      {{1, 60}, {61, 120}},
                      {{2147481518, 2147481577}, {2147481578, 2147481637}},
                      2147481637 - 240};
    // One row more than the most pages hold is cut to its ends.
    QTest::newRow("selection a row over the most pages")
        << LayoutCase{largest_row_count,
                      RowRange{5, 5 + 120 * report::max_table_pages},
                      2,
                      {{5, 64}, {65, 124}},
                      {{5 + 120 * report::max_table_pages - 119, 5 + 120 * report::max_table_pages - 60},
                       {5 + 120 * report::max_table_pages - 59, 5 + 120 * report::max_table_pages}},
                      120 * report::max_table_pages + 1 - 240};
    // A table of exactly the most pages is printed whole whatever is selected; a row more prints the selection.
    QTest::newRow("the most pages, rows selected: whole")
        << LayoutCase{1 + most_rows, RowRange{10, 20}, report::max_table_pages, {{1, 60}, {61, 120}},
                      {{most_rows - 119, most_rows - 60}, {most_rows - 59, most_rows}}, 0};
    QTest::newRow("a row over the most pages, rows selected: the selection")
        << LayoutCase{2 + most_rows, RowRange{10, 20}, 1, {{10, 20}}, {{10, 20}}, 0};
    // Rows chosen past those printed (the empty ones after a stop) are no choice.
    QTest::newRow("a row over the most pages, rows past them selected: its ends")
        << LayoutCase{2 + most_rows, RowRange{most_rows + 5, most_rows + 10}, 2, {{1, 60}, {61, 120}},
                      {{most_rows + 1 - 119, most_rows + 1 - 60}, {most_rows + 1 - 59, most_rows + 1}}, most_rows + 1 - 240};
    QTest::newRow("selection of the most pages, whole")
        << LayoutCase{largest_row_count,
                      RowRange{5, 4 + 120 * report::max_table_pages},
                      report::max_table_pages,
                      {{5, 64}, {65, 124}},
                      {{4 + 120 * report::max_table_pages - 119, 4 + 120 * report::max_table_pages - 60},
                       {4 + 120 * report::max_table_pages - 59, 4 + 120 * report::max_table_pages}},
                      0};
    // A compared run's groups (a year and two sums) stand one a page on A4, or three where the page is wide.
    QTest::newRow("default run compared, a group a page") << LayoutCase{1002, {}, 17, {{1, 60}}, {{961, 1001}}, 0, 0, 1};
    QTest::newRow("default run compared, three groups, rows under the chart")
        << LayoutCase{1002, {}, 7, {{1, 20}, {21, 40}, {41, 60}}, {{961, 1001}}, 0, 20, 3};
    QTest::newRow("largest table compared, a group a page: its ends")
        << LayoutCase{largest_row_count, {}, 2, {{1, 60}}, {{2147481578, 2147481637}}, 2147481637 - 120, 0, 1};
}

void ReportTest::the_table_is_laid_out_in_pages_of_the_rows_printed() {
    QFETCH(LayoutCase, layout);

    const report::TableLayout table =
        report::lay_out_table(layout.row_count, layout.chosen, {page_lines, layout.groups}, layout.under_chart);

    QCOMPARE(static_cast<int>(table.pages.size()), layout.pages);
    QCOMPARE(table.left_out, layout.left_out);
    QCOMPARE(table.starts_under_chart, layout.pages > 0 && layout.under_chart > 0);
    if (layout.pages == 0) return;
    QCOMPARE(table.pages.front().columns, layout.first_page);
    QCOMPARE(table.pages.back().columns, layout.last_page);
    QCOMPARE(table.pages.back().after_gap, layout.left_out > 0);
    QCOMPARE(table.chosen_only, layout.chosen && layout.first_page.front().first != 1);
    // Every page between follows the one before it, full.
    for (std::size_t i = 1; i < table.pages.size(); ++i) {
        if (table.pages[i].after_gap) continue;
        QCOMPARE(table.pages[i].columns.front().first, table.pages[i - 1].columns.back().last + 1);
        if (i + 1 < table.pages.size()) QCOMPARE(table.pages[i].columns.size(), static_cast<std::size_t>(layout.groups));
    }
}

void ReportTest::a_page_holds_as_many_column_groups_as_fit_its_width_data() {
    QTest::addColumn<GroupsCase>("across");
    // n groups take n widths and n - 1 gaps.
    QTest::newRow("pairs, three just fit") << GroupsCase{100, {10, 20}, 5, 3};
    QTest::newRow("pairs, a hair short of three") << GroupsCase{99.99, {10, 20}, 5, 2};
    QTest::newRow("a year and two sums") << GroupsCase{100, {10, 15, 15}, 5, 2};
    QTest::newRow("a year and four sums, wider than half the page") << GroupsCase{100, {10, 10, 10, 10, 10}, 5, 1};
    QTest::newRow("a year and four sums, two just fit") << GroupsCase{105, {10, 10, 10, 10, 10}, 5, 2};
    // A page narrower than a group still holds one, cut at its edge.
    QTest::newRow("a group wider than the page") << GroupsCase{100, {70, 40}, 5, 1};
}

void ReportTest::a_page_holds_as_many_column_groups_as_fit_its_width() {
    QFETCH(GroupsCase, across);
    QCOMPARE(report::groups_across(across.page_width, across.widths, across.gap), across.groups);
}

void ReportTest::the_window_offers_the_report_in_both_context_menus_and_prints_by_ctrl_p() {
    for (QWidget *holder : {static_cast<QWidget *>(grid(*form_)), widget<QWidget>(*form_, "Chart1")}) {
        QStringList texts;
        for (const QAction *action : holder->actions()) texts << action->text();
        QVERIFY2(texts.contains("Сохранить отчёт…") && texts.contains("Печать…"), qPrintable(texts.join(", ")));
    }

    // Ctrl+P from a field, not only from the table or the chart: the preview
    // opens with the report's pages, here one: the inputs, the chart and the table under it.
    run(*form_, {"100", "3", "10", "5", true});
    int previewed_pages = -1;
    const WhenShown<QPrintPreviewDialog> preview([&previewed_pages](QPrintPreviewDialog &dialog) {
        previewed_pages = dialog.findChild<QPrintPreviewWidget *>()->pageCount();
    });
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    edit(*form_, "Edit1")->setFocus();
    QTest::keyClick(edit(*form_, "Edit1"), Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(preview.shown(), "Ctrl+P opened no print preview");
    QCOMPARE(previewed_pages, 1);
}

void ReportTest::the_print_preview_shows_every_button_on_its_screen_and_closes_by_its_own() {
    QStringList hidden{"no toolbar"};
    bool fits_screen = false;
    bool closed = false;
    const WhenShown<QPrintPreviewDialog> preview([&](QPrintPreviewDialog &dialog) {
        auto *toolbar = dialog.findChild<QToolBar *>();
        if (!toolbar) return;
        // The buttons left out of the toolbar's width stand behind its overflow arrow, hidden.
        const auto hidden_now = [toolbar] {
            QStringList names;
            for (QAction *action : toolbar->actions())
                if (!action->isSeparator() && !toolbar->widgetForAction(action)->isVisible())
                    names << (action->text().isEmpty() ? action->toolTip() : action->text());
            return names;
        };
        static_cast<void>(QTest::qWaitFor([&] { return hidden_now().isEmpty(); }));
        hidden = hidden_now();
        const QSize free = dialog.screen()->availableSize(), framed = dialog.frameGeometry().size();
        fits_screen = framed.width() <= free.width() && framed.height() <= free.height();
        QAction *close = nullptr;
        for (QAction *action : toolbar->actions())
            if (action->text() == "Закрыть") close = action;
        if (!close) return;
        QTest::mouseClick(toolbar->widgetForAction(close), Qt::LeftButton);
        closed = !dialog.isVisible();
    });
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(grid(*form_), Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(preview.shown(), "Ctrl+P opened no print preview");
    QVERIFY2(hidden.isEmpty(), qPrintable("hidden: " + hidden.join(", ")));
    QVERIFY(fits_screen);
    QVERIFY2(closed, "«Закрыть» did not close the preview");
}

void ReportTest::a_saved_report_holds_the_inputs_the_chart_and_every_row_under_a_header_on_each_page() {
    // A selection does not shorten a table that fits.
    grid(*form_)->setSelection({0, 10, 1, 20});
    const QString pdf = save(QStringLiteral("default.pdf"));

    const QStringList pages = page_texts(pdf);
    QCOMPARE(page_count(pdf), pages.size());
    QVERIFY(pages.size() >= 3);
    for (const char *line : {"Мирталь — сумма на счету по годам", "Начальная сумма: 10000", "Сколько лет: 1000",
                             "Процент в год: 13 %", "Инфляция: 8 %", "С учетом инфляции: да"})
        QVERIFY2(pages.first().contains(QString::fromUtf8(line)), line);
    QVERIFY(!pages.first().contains("Расчёт остановлен"));
    QVERIFY(!pages.join(QLatin1Char('\n')).contains("Выделенные строки"));
    QCOMPARE(said_of_the_run(pages.first()), default_inputs);
    // The result in words: the table's last year and its sum.
    const TStringGrid &table = *grid(*form_);
    const qint64 last = table.RowCount() - 1;
    const QString result =
        QStringLiteral("Итог: в %1 году на счету будет %2.").arg(table.CellText(0, last), table.CellText(1, last));
    QVERIFY2(pages.first().contains(result), qPrintable(pages.first()));
    // The table's header on every page, the first one's under the chart.
    for (qsizetype page = 0; page < pages.size(); ++page)
        QVERIFY2(pages[page].contains("Год") && pages[page].contains("Сумма"), qPrintable(QString::number(page)));
    // Every page numbered at its foot, the last line of its text.
    for (qsizetype page = 0; page < pages.size(); ++page)
        QCOMPARE(pages[page].trimmed().split(QLatin1Char('\n')).last().trimmed(),
                 QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages.size()));
    // Every row once, as the grid draws it, a year beside its sum; the first
    // ones under the chart on the first page.
    const QString text = pages.join(QLatin1Char('\n'));
    for (qint64 row = 1; row < table.RowCount(); ++row) {
        const QRegularExpression cells(QStringLiteral("\\b%1\\s+%2\\b")
                                           .arg(table.CellText(0, row), QRegularExpression::escape(table.CellText(1, row))));
        QVERIFY2(text.count(cells) == 1, qPrintable(cells.pattern()));
        if (row <= 40) QVERIFY2(pages.first().contains(cells), qPrintable(cells.pattern()));
    }

    // The sums right-aligned: on a page of the table, their right edges stand
    // in one line a column pair (one line per header), their left edges not.
    QList<double> pair_lefts, sum_lefts, sum_rights;
    static const QRegularExpression fixed_sum(QStringLiteral("^\\d+,\\d\\d$"));
    for (const PlacedWord &word : placed_words(pdf, 2)) {
        if (word.text == "Год") pair_lefts << word.left;
        if (fixed_sum.match(word.text).hasMatch()) {
            sum_lefts << word.left;
            sum_rights << word.right;
        }
    }
    QVERIFY(pair_lefts.size() >= 2);
    QCOMPARE(distinct_edges(sum_rights), pair_lefts.size());
    QVERIFY(distinct_edges(sum_lefts) > pair_lefts.size());

    // Every font embedded: pdffonts' "emb" column, the fifth from the end.
    const QStringList fonts =
        poppler(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts) {
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == "yes", qPrintable(font));
        QVERIFY2(font.contains("DejaVuSans"), qPrintable(font));
    }

    // The chart's red line on the first page, as a raster of it shows.
    poppler(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, folder_.filePath(QStringLiteral("first"))});
    const QImage first(folder_.filePath(QStringLiteral("first.ppm")));
    QVERIFY(!first.isNull());
    int red = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QColor pixel = first.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 100 && pixel.blue() < 100) ++red;
        }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
}

void ReportTest::a_stopped_run_reports_its_stop_and_prints_its_rows_up_to_it_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QString>("last_year");   // the last with a sum
    QTest::addColumn<QString>("empty_rows");  // after it, as the report counts them
    QTest::newRow("2000 years at 100 %") << RunFields{"1", "2000", "100", "1", false} << "3035" << "976";
    QTest::newRow("8000 years at 13 %") << RunFields{"10000", "8000", "13", "4", false} << "7744" << "2 267";
}

void ReportTest::a_stopped_run_reports_its_stop_and_prints_its_rows_up_to_it() {
    QFETCH(RunFields, fields);
    QFETCH(QString, last_year);
    QFETCH(QString, empty_rows);
    {
        ReportReader reader;
        run(*form_, fields);
        QCOMPARE(reader.reports.size(), 1);
    }
    // The window's table keeps the empty rows after the stop.
    const TStringGrid &table = *grid(*form_);
    QCOMPARE(table.RowCount(), fields.years.toLongLong() + 2);
    const qint64 last = last_year.toLongLong() - 2011 + 1;
    QCOMPARE(table.CellText(0, last), last_year);
    QVERIFY(table.CellText(0, last + 1).isEmpty());
    const QString pdf = save(QStringLiteral("stopped.pdf"));
    QStringList pages = page_texts(pdf);
    for (QString &page : pages) page.replace(QChar(0xA0), QLatin1Char(' '));

    QVERIFY(pages.first().contains("Расчёт остановлен: Floating point overflow."));
    QVERIFY(pages.first().contains("С учетом инфляции: нет"));
    const QString result = QStringLiteral("Итог: в %1 году, последнем до остановки, на счету будет %2.")
                               .arg(last_year, table.CellText(1, last));
    QVERIFY2(pages.first().contains(result), qPrintable(pages.first()));
    // The rows up to the stop, the last one on the last page with the stop told under it.
    const QString last_row =
        QStringLiteral("\\b%1\\s+%2\\b").arg(last_year, QRegularExpression::escape(table.CellText(1, last)));
    QVERIFY(pages.last().contains(QRegularExpression(last_row)));
    const QString stop =
        QStringLiteral("Расчёт остановлен после %1 года; пустых строк таблицы после остановки: %2.").arg(last_year, empty_rows);
    QVERIFY2(pages.last().contains(stop), qPrintable(pages.last()));
    const QString next_year = QString::number(last_year.toInt() + 1);
    QVERIFY(!pages.join(QLatin1Char('\n')).contains(QRegularExpression(QStringLiteral("(^|\\s)%1\\s").arg(next_year))));
    // No page of empty rows: as many pages as the rows up to the stop fill,
    // as many a page as the first page and a full one hold.
    static const QRegularExpression row(QStringLiteral("\\b\\d{4}\\s+\\d+,\\d+(E\\d+)?\\b"));
    QList<qint64> rows;
    for (const QString &page : pages) rows << page.count(row);
    QVERIFY(!rows.contains(0));
    const qint64 full = rows.size() > 2 ? rows[1] : last;
    QCOMPARE(page_count(pdf), 1 + (last - rows[0] + full - 1) / full);
}

void ReportTest::the_report_shows_the_run_on_screen_whatever_the_fields_hold_since_data() {
    QTest::addColumn<ShownCase>("shown");
    // The same inputs as the run at start-up, so a case that leaves the screen alone expects their
    // lines and the first row 2011 10000,00.
    const RunFields defaults{"10000", "1000", "13", "8", true};
    const RunFields overflow{"1", "2000", "100", "1", false};
    const QStringList overflow_inputs = {"Начальная сумма: 1", "Сколько лет: 2000", "Процент в год: 100 %",
                                         "Инфляция: 1 %", "С учетом инфляции: нет",
                                         "Расчёт остановлен: Floating point overflow."};
    const QString refused = QStringLiteral("Таблица не построена: Fixed row count must be less than row count.");

    // The table's first row is the starting year with the start sum untouched, so 500 shows as
    // 500,00.
    QTest::newRow("calculated") << ShownCase{{}, {"500", "3", "13", "8", true}, true,
                                             {"Начальная сумма: 500", "Сколько лет: 3", "Процент в год: 13 %",
                                              "Инфляция: 8 %", "С учетом инфляции: да"},
                                             "2011 500,00"};
    QTest::newRow("typed, not calculated")
        << ShownCase{{}, {"500", "1000", "13", "8", true}, false, QStringList{fields_changed} + default_inputs, "2011 10000,00"};
    QTest::newRow("the switch flipped, not calculated")
        << ShownCase{{}, {"10000", "1000", "13", "8", false}, false, QStringList{fields_changed} + default_inputs, "2011 10000,00"};
    // The note depends on the fields differing from the run: fields filled with the run's own
    // texts bring none.
    QTest::newRow("typed back as calculated") << ShownCase{{}, defaults, false, default_inputs, "2011 10000,00"};
    // Inputs the run cannot take leave the run on screen as it was.
    QTest::newRow("a years text the run cannot read")
        << ShownCase{{}, {"500", "12 ", "13", "8", true}, true, QStringList{fields_changed} + default_inputs, "2011 10000,00"};
    QTest::newRow("a start sum beyond the extended range")
        << ShownCase{{}, {"1E4999", "3", "13", "8", true}, true, QStringList{fields_changed} + default_inputs, "2011 10000,00"};
    // The grid refuses a negative year count's table: the chart still shows the run, the table nothing.
    QTest::newRow("a negative year count")
        << ShownCase{{}, {"500", "-5", "13", "8", true}, true, QStringList{fields_changed} + default_inputs + QStringList{refused}, ""};
    QTest::newRow("a stopped run") << ShownCase{{}, overflow, true, overflow_inputs, "2011 1,00"};
    // The switch alone differs from the earlier run, and the stop's line must survive along with
    // its inputs.
    QTest::newRow("a stopped run, then typing")
        << ShownCase{overflow, {"1", "2000", "100", "1", true}, false, QStringList{fields_changed} + overflow_inputs, "2011 1,00"};
    QTest::newRow("a stopped run, then a negative year count")
        << ShownCase{overflow, {"1", "-5", "100", "1", false}, true, QStringList{fields_changed} + overflow_inputs + QStringList{refused},
                     ""};
}

void ReportTest::the_report_shows_the_run_on_screen_whatever_the_fields_hold_since() {
    QFETCH(ShownCase, shown);
    {
        ReportReader reader;  // the stops and refusals, answered
        if (shown.earlier) run(*form_, *shown.earlier);
        if (shown.calculated)
            run(*form_, shown.typed);
        else
            fill(*form_, shown.typed);
    }
    const QStringList pages = page_texts(save(QStringLiteral("shown.pdf")));

    QVERIFY(!pages.isEmpty());
    QCOMPARE(said_of_the_run(pages.first()), shown.said);
    // The table printed is the one on screen, and none when the grid refused it.
    const TStringGrid &table = *grid(*form_);
    if (shown.first_row.isEmpty()) {
        QCOMPARE(pages.size(), 1);
        QCOMPARE(table.FixedRows(), 0);
        return;
    }
    QCOMPARE(table.CellText(0, 1) + ' ' + table.CellText(1, 1), shown.first_row);
    const QStringList first_row = shown.first_row.split(' ');
    QVERIFY2(pages[0].contains(QRegularExpression(QStringLiteral("\\b%1\\s+%2\\b").arg(first_row[0], first_row[1]))),
             qPrintable(pages[0]));
}

void ReportTest::printing_draws_the_pages_and_copies_the_print_dialog_asks_for_data() {
    QTest::addColumn<PageChoice>("chosen");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collated");
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("pages 2-3") << PageChoice{{2, 3}} << 1 << true << QList<int>{2, 3};
    QTest::newRow("pages 2-3, two copies, collated") << PageChoice{{2, 3}} << 2 << true << QList<int>{2, 3, 2, 3};
    QTest::newRow("pages 2-3, two copies, not collated") << PageChoice{{2, 3}} << 2 << false << QList<int>{2, 2, 3, 3};
    QTest::newRow("pages 1 and 3") << PageChoice{{1, 1}, {3, 3}} << 1 << true << QList<int>{1, 3};
    // An empty choice stands for the whole report; its page numbers are filled in by the test,
    // which learns the count from the saved file.
    QTest::newRow("every page") << PageChoice{} << 1 << true << QList<int>{};
    // Nothing is chosen that exists, so the empty list is meant literally: no page and no file.
    QTest::newRow("pages past the end: none") << PageChoice{{90, 99}} << 1 << true << QList<int>{};
}

void ReportTest::printing_draws_the_pages_and_copies_the_print_dialog_asks_for() {
    QFETCH(PageChoice, chosen);
    QFETCH(int, copies);
    QFETCH(bool, collated);
    QFETCH(QList<int>, printed);
    const QStringList whole = page_texts(save(QStringLiteral("whole.pdf")));
    if (chosen.isEmpty())
        for (int page = 1; page <= whole.size(); ++page) printed << page;

    // A PDF printer makes no copies itself: the report draws them.
    const QString path = folder_.filePath(QStringLiteral("printed.pdf"));
    QFile::remove(path);
    bool printing = false;
    const WhenShown<QPrintPreviewDialog> preview([&](QPrintPreviewDialog &dialog) {
        QPrinter *printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        QPageRanges ranges;
        for (const auto &[from, to] : chosen) ranges.addRange(from, to);
        printer->setPageRanges(ranges);
        printer->setCopyCount(copies);
        printer->setCollateCopies(collated);
        printing = !printer->supportsMultipleCopies();
        // As the preview prints once its print dialog is accepted.
        dialog.findChild<QPrintPreviewWidget *>()->print();
    });
    // The save's progress dialog, shown on a slow machine, leaves no window
    // active as it closes; a person clicks the window before pressing Ctrl+P.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(grid(*form_), Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(preview.shown(), "Ctrl+P opened no print preview");
    QVERIFY(printing);

    if (printed.isEmpty()) {
        QVERIFY(!QFileInfo::exists(path));
        return;
    }
    const QStringList pages = page_texts(path);
    QCOMPARE(page_count(path), printed.size());
    QCOMPARE(pages.size(), printed.size());
    // Each page as saved: the table's rows, and the first page's inputs (its
    // chart is drawn at the printer's resolution, its ticks where they fit).
    for (qsizetype i = 0; i < printed.size(); ++i) {
        QVERIFY(pages[i].contains(QStringLiteral("Страница %1 из %2").arg(printed[i]).arg(whole.size())));
        if (printed[i] == 1)
            QCOMPARE(said_of_the_run(pages[i]), default_inputs);
        else
            QCOMPARE(pages[i], whole[printed[i] - 1]);
    }
}

void ReportTest::a_long_tables_rows_chosen_are_the_selection_unless_it_is_one_cell_data() {
    QTest::addColumn<TGridRect>("selection");
    QTest::addColumn<std::optional<RowRange>>("chosen");
    // Left, top, right, bottom again: column 1 of row 5 alone. A grid has a current cell without
    // the user selecting anything, so one cell means no choice.
    QTest::newRow("the current cell alone") << TGridRect{1, 5, 1, 5} << std::optional<RowRange>{};
    QTest::newRow("one whole row") << TGridRect{0, 5, 1, 5} << std::optional<RowRange>{{5, 5}};
    // The rows touched are what counts, not whether both columns are selected.
    QTest::newRow("a cell in each of two rows") << TGridRect{1, 5, 1, 6} << std::optional<RowRange>{{5, 6}};
    // Row 0 is kept in this range; taking the header off is left to the layout.
    QTest::newRow("the header and a row") << TGridRect{0, 0, 1, 1} << std::optional<RowRange>{{0, 1}};
}

void ReportTest::a_long_tables_rows_chosen_are_the_selection_unless_it_is_one_cell() {
    QFETCH(TGridRect, selection);
    QFETCH(std::optional<RowRange>, chosen);
    grid(*form_)->setSelection(selection);
    QCOMPARE(report::chosen_rows(*grid(*form_)), chosen);
}

void ReportTest::the_largest_table_prints_its_ends_or_its_selection() {
    run(*form_, {"10000", "2147481636", "7", "7", true});

    QStringList pages = page_texts(save(QStringLiteral("largest.pdf")));
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("\\b2012\\s+10000,00"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("2147483647\\s+10000,00"))));
    QVERIFY2(pages[2].contains("пропущено строк") && pages[2].contains("«Сохранить таблицу…»"), qPrintable(pages[2]));

    // Rows 1000 to 1200, the years 3010 to 3210.
    TStringGrid *table = grid(*form_);
    table->setSelection({0, 1000, 1, 1200});
    pages = page_texts(save(QStringLiteral("selected.pdf")));
    const QString text = pages.join(QLatin1Char('\n'));
    QVERIFY2(text.contains("Выделенные строки таблицы: 201 из"), qPrintable(pages[0]));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b3010\\s+10000,00"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b3210\\s+10000,00"))));
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("(^|\\s)(3009|3211)\\s"))));
    QVERIFY(!text.contains("пропущено"));

    // One whole row is a selection too.
    table->setSelection({0, 1000, 1, 1000});
    pages = page_texts(save(QStringLiteral("one row.pdf")));
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains("Выделенные строки таблицы: 1 из"), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("\\b3010\\s+10000,00"))));
}

void ReportTest::a_failed_save_is_reported_and_leaves_nothing_or_the_earlier_file() {
    // One folder does not exist and the other exists but takes no new files, so both ways of
    // failing to create the file are tried.
    for (const QString &path : {QStringLiteral("/nonexistent-folder/report.pdf"), QStringLiteral("/proc/report.pdf")}) {
        ReportReader reader;
        QVERIFY_THROWS_EXCEPTION(MessageError, form_->SaveReport(path));
        QVERIFY(!QFileInfo::exists(path));
    }
    // Through the application's report, as the menu's action shows it.
    ReportReader reader;
    // guard turns the exception into an error report, so nothing is thrown past it and the reader
    // receives the message.
    TApplication::guard([this] { form_->SaveReport(QStringLiteral("/nonexistent-folder/report.pdf")); });
    QCOMPARE(reader.reports.size(), 1);
    // The text after the colon is the system's reason and may vary, so only the beginning is
    // compared.
    QVERIFY2(reader.reports.first().text.startsWith("Не удалось сохранить отчёт в «/nonexistent-folder/report.pdf»: "),
             qPrintable(reader.reports.first().text));

    // A full disk: the earlier report stays as it was, nothing beside it.
    const FullFileSystem full(QStringLiteral("report.pdf"), "earlier");
    // Where the small file system cannot be mounted the test ends here as skipped, which is why
    // the checks that need no mount come first.
    SKIP_UNLESS_MOUNTED(full);
    QVERIFY_THROWS_EXCEPTION(MessageError, form_->SaveReport(full.path(QStringLiteral("report.pdf"))));
    QCOMPARE(full.contents(QStringLiteral("report.pdf")), "earlier");
    // The exact list shows that no partly written file stays next to the earlier report; filler is
    // what takes up the space.
    QCOMPARE(full.files(), (QStringList{"filler", "report.pdf"}));
}

// A start sum pasted a megabyte long, as the field holds it, is shown as far as its line goes.
void ReportTest::an_input_longer_than_its_line_ends_in_an_ellipsis() {
    run(*form_, {QString(1 << 20, QLatin1Char('0')) + "5", "2", "100", "1", false});
    QCOMPARE(grid(*form_)->CellText(1, 1), "5,00");
    const QStringList said = said_of_the_run(page_texts(save(QStringLiteral("long.pdf"))).first());
    QCOMPARE(said.size(), default_inputs.size());
    QVERIFY2(said.first().startsWith("Начальная сумма: 000000000000000000000000000000") && said.first().endsWith("…"),
             qPrintable(said.first()));
    QCOMPARE(said.mid(1), (QStringList{"Сколько лет: 2", "Процент в год: 100 %", "Инфляция: 1 %", "С учетом инфляции: нет"}));
}

void ReportTest::a_compared_report_says_each_lines_result_and_stop_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QStringList>("said");  // on the first page, from the comparison to the stops
    QTest::addColumn<QString>("foot");      // under the table's last row; empty when every row is printed
    const QString compared = QStringLiteral("Сравнение: с учетом инфляции и без");
    // The sums as mirtal-table --both --decimal-separator , writes them.
    QTest::newRow("the default run") << RunFields{"10000", "1000", "13", "8", true}
                                     << QStringList{compared,
                                                    "Итог с учетом инфляции: в 3011 году на счету будет 1,54631892073193E25.",
                                                    "Итог без учета инфляции: в 3011 году на счету будет 1,19796321701878E57."}
                                     << QString();
    // The run the switch names stops, its twin goes on to the table's end: the stop as the run alone says it.
    QTest::newRow("8000 years, the run stops")
        << RunFields{"10000", "8000", "13", "8", false}
        << QStringList{compared,
                       "Итог без учета инфляции: в 7744 году, последнем до остановки, на счету будет 1,9893742418027E308.",
                       "Итог с учетом инфляции: в 10011 году на счету будет 3,26883168914649E173.",
                       "Расчёт остановлен: Floating point overflow."}
        << QString();
    QTest::newRow("8000 years, the twin stops")
        << RunFields{"10000", "8000", "13", "8", true}
        << QStringList{compared, "Итог с учетом инфляции: в 10011 году на счету будет 3,26883168914649E173.",
                       "Итог без учета инфляции: в 7744 году, последнем до остановки, на счету будет 1,9893742418027E308.",
                       "Без учета инфляции: расчёт остановлен после 7744 года. Floating point overflow."}
        << QString();
    // Both stop: the rows up to the later stop are printed.
    QTest::newRow("2000 years at 100 %, both stop")
        << RunFields{"1", "2000", "100", "1", true}
        << QStringList{compared,
                       "Итог с учетом инфляции: в 3043 году, последнем до остановки, на счету будет 2,60840398371554E308.",
                       "Итог без учета инфляции: в 3035 году, последнем до остановки, на счету будет 1,79769313486232E308.",
                       "Расчёт остановлен: Floating point overflow.",
                       "Без учета инфляции: расчёт остановлен после 3035 года. Floating point overflow."}
        << "Расчёт остановлен после 3043 года; пустых строк таблицы после остановки: 968.";
}

void ReportTest::a_compared_report_says_each_lines_result_and_stop() {
    QFETCH(RunFields, fields);
    QFETCH(QStringList, said);
    QFETCH(QString, foot);
    run_compared(fields);

    QStringList pages = page_texts(save(QStringLiteral("compared.pdf")));
    QVERIFY(!pages.isEmpty());
    for (QString &page : pages) page.replace(QChar(0xA0), QLatin1Char(' '));
    QCOMPARE(said_of_the_results(pages.first()), said);
    // The inputs as the run alone says them, the switch as set.
    const QStringList inputs{"Начальная сумма: " + fields.sum, "Сколько лет: " + fields.years,
                             "Процент в год: " + fields.rate + " %", "Инфляция: " + fields.inflation + " %",
                             QStringLiteral("С учетом инфляции: ") + (fields.inflation_on ? "да" : "нет")};
    QCOMPARE(said_of_the_run(pages.first()).mid(0, inputs.size()), inputs);
    QCOMPARE(pages.last().contains("пустых строк таблицы"), !foot.isEmpty());
    if (!foot.isEmpty()) QVERIFY2(pages.last().contains(foot), qPrintable(pages.last()));
}

void ReportTest::a_compared_report_holds_every_column_under_its_header_on_each_page() {
    run_compared({"10000", "1000", "13", "8", true});
    const QString pdf = save(QStringLiteral("compared.pdf"));

    const QStringList pages = page_texts(pdf);
    QVERIFY(pages.size() >= 3);
    // Each group's header: the year, the sum of the run the switch names, its twin's by its title.
    static const QRegularExpression header(QStringLiteral("Год\\s+Сумма\\s+Без учета инфляции"));
    for (qsizetype page = 0; page < pages.size(); ++page)
        QVERIFY2(pages[page].contains(header), qPrintable(QString::number(page)));
    // A row as mirtal-table --both writes it, and every row once, its three cells as the grid draws them.
    QVERIFY(pages.first().contains(printed_row({"2012", "10500,00", "11300,00"})));
    const TStringGrid &table = *grid(*form_);
    QCOMPARE(table.ColCount(), 3);
    const QString text = pages.join(QLatin1Char('\n'));
    for (qint64 row = 1; row < table.RowCount(); ++row) {
        const QRegularExpression cells =
            printed_row({table.CellText(0, row), table.CellText(1, row), table.CellText(2, row)});
        QVERIFY2(text.count(cells) == 1, qPrintable(cells.pattern()));
    }
    // Both sums right-aligned: their right edges stand in two lines a group.
    QList<double> group_lefts, sum_rights;
    static const QRegularExpression fixed_sum(QStringLiteral("^\\d+,\\d\\d$"));
    for (const PlacedWord &word : placed_words(pdf, 2)) {
        if (word.text == "Год") group_lefts << word.left;
        if (fixed_sum.match(word.text).hasMatch()) sum_rights << word.right;
    }
    QVERIFY(!group_lefts.isEmpty());
    QCOMPARE(distinct_edges(sum_rights), 2 * group_lefts.size());
}

void ReportTest::a_compared_reports_chart_draws_both_lines_and_names_them() {
    // A century at 5 % and 1 %: the two lines rise to a third and to the whole of the chart's height.
    run_compared({"10000", "100", "5", "1", true});
    const QString pdf = save(QStringLiteral("compared.pdf"));

    // The legend in the chart, between its title and the table's header: each line by its title.
    QList<PlacedWord> words = placed_words(pdf, 1);
    double chart_top = -1, table_top = -1;
    for (const PlacedWord &word : words) {
        if (word.text == "Графики") chart_top = word.top;
        if (word.text == "Год") table_top = word.top;
    }
    QVERIFY(chart_top > 0 && table_top > chart_top);
    std::sort(words.begin(), words.end(), [](const PlacedWord &a, const PlacedWord &b) {
        return std::abs(a.top - b.top) > 0.5 ? a.top < b.top : a.left < b.left;
    });
    QStringList in_chart;
    for (const PlacedWord &word : words)
        if (word.top > chart_top && word.top < table_top) in_chart << word.text;
    const QString chart_text = in_chart.join(QLatin1Char(' '));
    QVERIFY2(chart_text.contains("С учетом инфляции") && chart_text.contains("Без учета инфляции"), qPrintable(chart_text));

    // Both lines on the page as a raster of it shows: the run's red, its twin's in a colour of its own.
    poppler(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, folder_.filePath(QStringLiteral("compared"))});
    const QImage first(folder_.filePath(QStringLiteral("compared.ppm")));
    QVERIFY(!first.isNull());
    int red = 0, blue = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QColor pixel = first.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 100 && pixel.blue() < 100) ++red;
            if (pixel.blue() > 150 && pixel.red() < 100) ++blue;
        }
    // More than the legend's samples alone: each line across the plot.
    QVERIFY2(red > 250 && blue > 250, qPrintable(QStringLiteral("red %1, blue %2").arg(red).arg(blue)));
}

void ReportTest::a_compared_report_leaves_a_lines_cells_empty_past_its_stop_data() {
    QTest::addColumn<bool>("inflation_on");
    QTest::addColumn<int>("stopped");  // the column of the line that stops after 7744
    QTest::newRow("the run stops") << false << 1;
    QTest::newRow("the twin stops") << true << 2;
}

void ReportTest::a_compared_report_leaves_a_lines_cells_empty_past_its_stop() {
    QFETCH(bool, inflation_on);
    QFETCH(int, stopped);
    run_compared({"10000", "8000", "13", "8", inflation_on});
    // Too long to print whole: the rows around the stop, chosen, years 7740 to 7750.
    TStringGrid &table = *grid(*form_);
    const qint64 last = 7744 - 2011 + 1;
    table.setSelection({0, last - 4, 2, last + 6});
    const QString pdf = save(QStringLiteral("stopped.pdf"));

    const QString text = page_texts(pdf).join(QLatin1Char('\n'));
    const int going_on = 3 - stopped;
    QVERIFY(table.CellText(stopped, last + 1).isEmpty());
    QVERIFY(!table.CellText(going_on, last + 1).isEmpty());
    // The last row of both lines, then the year and the sum of the line going on, alone on its line.
    for (const qint64 row : {last, last + 1}) {
        const QStringList cells{table.CellText(0, row), table.CellText(1, row), table.CellText(2, row)};
        QVERIFY2(text.contains(printed_row(cells)), qPrintable(cells.join(' ')));
    }
    const QRegularExpression alone(QStringLiteral("^\\s*7745\\s+%1\\s*$").arg(QRegularExpression::escape(
                                       table.CellText(going_on, last + 1))),
                                   QRegularExpression::MultilineOption);
    QVERIFY2(text.contains(alone), qPrintable(text));
    // In the column of the line going on: right-aligned with its sum of the year before.
    QHash<QString, double> rights;
    for (const PlacedWord &word : placed_words(pdf, page_count(pdf))) rights.insert(word.text, word.right);
    const double right = rights.value(table.CellText(going_on, last + 1), -1);
    QVERIFY(right > 0);
    QVERIFY(std::abs(right - rights.value(table.CellText(going_on, last), -1)) < 0.5);
    QVERIFY(std::abs(right - rights.value(table.CellText(stopped, last), -1)) > 10);
}

void ReportTest::with_the_comparison_off_again_the_report_is_the_run_alones() {
    const QStringList alone = page_texts(save(QStringLiteral("alone.pdf")));
    QVERIFY(!alone.isEmpty());
    QVERIFY(!alone.first().contains("Сравнение"));
    form_->CompareAction()->trigger();
    QVERIFY(page_texts(save(QStringLiteral("compared.pdf"))).first().contains("Сравнение"));
    form_->CompareAction()->trigger();
    QVERIFY(!form_->CompareAction()->isChecked());
    QCOMPARE(page_texts(save(QStringLiteral("again.pdf"))), alone);
}

COMPONENT_TEST_MAIN(ReportTest)
#include "report_test.moc"
