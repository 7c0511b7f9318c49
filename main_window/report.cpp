// The report drawn on pages, saved as PDF and printed (report.h).

#include "main_window/report.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLayout>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <numeric>
#include <vector>

#include "components/app/save_file.h"
#include "components/app/tapplication.h"
#include "components/chart/chart_line.h"
#include "components/chart/tchart.h"
#include "components/grid/tstringgrid.h"
#include "main_window/qt_text.h"
#include "projection/projection.h"

namespace report {

namespace {

const QString title_text = QStringLiteral("Мирталь — сумма на счету по годам");
// The window's own font, embedded in the PDF, so that the report reads the same anywhere.
const QString font_family = QStringLiteral("DejaVu Sans");
constexpr qreal text_points = 9;
constexpr qreal title_points = 14;
const QMarginsF page_margins_mm(15, 15, 15, 15);
// The widest cells the table can hold: the last year of the largest table, and
// a sum in the exponent form (DejaVu Sans' digits share one width).
const QString widest_year = QStringLiteral("2147483647");
const QString widest_sum = QStringLiteral("8,88888888888888E-888");
// The chart's shape on the first page: as wide as the page, two thirds as high.
constexpr qreal chart_height_per_width = 2.0 / 3;

QString yes_no(bool on) { return on ? QStringLiteral("да") : QStringLiteral("нет"); }

QFont font_of(qreal points, bool bold = false) {
    QFont font(font_family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: a copied or searched "fl" stays two letters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The page as the painter sees it: inside the margins, in the device's pixels.
class Page {
public:
    Page(QPagedPaintDevice &device, QPainter &painter)
        : painter_(painter),
          font_(font_of(text_points)),
          metrics_(font_, &device),
          width_(device.width()),
          height_(device.height()),
          line_(metrics_.lineSpacing()),
          title_line_(QFontMetricsF(font_of(title_points, true), &device).lineSpacing()),
          gap_(metrics_.horizontalAdvance(QStringLiteral("MM"))) {}

    qreal width() const { return width_; }
    qreal height() const { return height_; }
    qreal line() const { return line_; }
    qreal title_line() const { return title_line_; }
    qreal gap() const { return gap_; }
    qreal advance(const QString &text) const { return metrics_.horizontalAdvance(text); }

    // A line of text at `top`, in the text font; gives the next line's top. A
    // text the line cannot hold (a pasted megabyte of digits) ends in "…"
    // where the line does.
    qreal text(qreal top, const QString &text, qreal left = 0, Qt::Alignment align = Qt::AlignLeft, qreal width = -1) {
        const qreal room = width < 0 ? width_ - left : width;
        // No line of the page holds this many characters; more would only cost the laying out.
        constexpr qsizetype longest_line = 500;
        const QString held = text.size() > longest_line ? text.left(longest_line) + QStringLiteral("…") : text;
        painter_.setFont(font_);
        painter_.drawText(QRectF(left, top, room, line_), static_cast<int>(align | Qt::AlignVCenter),
                          metrics_.elidedText(held, Qt::ElideRight, room));
        return top + line_;
    }

    // The page's number at its foot.
    void number(qint64 page, qint64 pages) {
        text(height_ - line_, QStringLiteral("Страница %1 из %2").arg(page).arg(pages), 0, Qt::AlignRight);
    }

private:
    QPainter &painter_;
    QFont font_;
    QFontMetricsF metrics_;
    qreal width_;
    qreal height_;
    qreal line_;
    qreal title_line_;
    qreal gap_;
};

// The table's measures on a page: a line for a note above the header, the
// header, the rows, a line at the foot for the page's number and one between.
struct TableMeasures {
    // A column group's: the year's column, then a sum's for each line.
    std::vector<qreal> widths;
    qreal group_width;
    PageSize size;
};

TableMeasures measure_table(const Page &page, const ShownRun &run) {
    TableMeasures m{};
    m.widths.push_back(page.advance(widest_year) + page.gap());
    // A sum's column holds its widest sum and its header, the twin's title being the longer.
    for (int col = 1; col < run.table_columns(); ++col)
        m.widths.push_back(std::max(page.advance(widest_sum), page.advance(run.cell_text(col, 0))) + page.gap());
    m.group_width = std::accumulate(m.widths.begin(), m.widths.end(), qreal{0});
    m.size.column_groups = groups_across(page.width(), m.widths, page.gap());
    m.size.lines = std::max(1, static_cast<int>(page.height() / page.line()) - 4);
    return m;
}

// A line's result in words: its last year with a sum and that sum, the year
// before the stop when it stopped (the stop is said on a line of its own);
// with the comparison, a line each, named by its title.
// Ex: the default run -> "Итог: в 3011 году на счету будет 1,54631892073193E25."
//     compared, line 1 -> "Итог без учета инфляции: в 3011 году на счету будет 1,19796321701878E57."
QString result_line(const ShownRun &shown, qsizetype line) {
    const projection::Projection &run = shown.run(line);
    const std::int64_t last = run.written_rows() - 1;
    if (last < 1) return {};
    const QString title = shown.line_title(line);
    const QString named = shown.compared() ? QStringLiteral("Итог ") + title.front().toLower() + title.mid(1)
                                           : QStringLiteral("Итог");
    const QString year = qstring_of(run.year_text(last)), sum = qstring_of(run.sum_text(last).view());
    const bool stopped = run.failure().has_value();
    return stopped ? QStringLiteral("%1: в %2 году, последнем до остановки, на счету будет %3.").arg(named, year, sum)
                   : QStringLiteral("%1: в %2 году на счету будет %3.").arg(named, year, sum);
}

// The first page, placed before any page is drawn, so that the table's pages
// are counted with the rows it holds under the chart.
struct FirstPage {
    // Under the title, a line each: the date, the run's inputs, its result,
    // its stop, with empty lines between.
    QStringList lines;
    QRectF chart;
    // Where the rows under the chart begin (their note's line), and how many
    // a column holds there: none when not one fits.
    qreal table_top = 0;
    int table_lines = 0;
};

FirstPage lay_out_first_page(const Page &page, const ShownRun &run, const RunFields &fields_now) {
    FirstPage first;
    first.lines << QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) << QString();
    const RunFields &inputs = run.fields();
    if (fields_now != inputs)
        first.lines << QStringLiteral("Поля изменены после расчёта; отчёт показывает последний расчёт");
    first.lines << QStringLiteral("Начальная сумма: %1").arg(inputs.sum)
                << QStringLiteral("Сколько лет: %1").arg(inputs.years)
                << QStringLiteral("Процент в год: %1 %").arg(inputs.rate)
                << QStringLiteral("Инфляция: %1 %").arg(inputs.inflation)
                << QStringLiteral("С учетом инфляции: %1").arg(yes_no(inputs.inflation_on));
    if (run.compared()) first.lines << QStringLiteral("Сравнение: с учетом инфляции и без");
    first.lines << QString();
    for (qsizetype line = 0; line < run.line_count(); ++line)
        if (const QString result = result_line(run, line); !result.isEmpty()) first.lines << result;
    if (const QString stop = run.stop_line(); !stop.isEmpty()) first.lines << stop;
    for (qsizetype line = 1; line < run.line_count(); ++line)
        if (const QString stop = run.further_stop_line(line); !stop.isEmpty()) first.lines << stop;
    if (!run.table_refusal().isEmpty())
        first.lines << QStringLiteral("Таблица не построена: %1").arg(run.table_refusal());
    first.lines << QString();

    // As wide as the page, two thirds as high, or what is left above the page's number.
    const qreal top = page.title_line() + static_cast<qreal>(first.lines.size()) * page.line();
    const qreal room = page.height() - page.line() - top;
    first.chart = QRectF(0, top, page.width(), std::min(room, page.width() * chart_height_per_width));
    // Below the chart as on a page of the table: a note, the header, the rows, a free line and the page's number.
    first.table_top = first.chart.bottom();
    first.table_lines = std::max(0, static_cast<int>((page.height() - first.table_top) / page.line()) - 4);
    return first;
}

// The first page: title, date, the run's inputs, its result and stop, then the chart.
void draw_first_page(QPainter &painter, Page &page, const FirstPage &first, const ShownRun &run, const TChart &chart) {
    painter.setFont(font_of(title_points, true));
    painter.drawText(QRectF(0, 0, page.width(), page.title_line()), Qt::AlignLeft | Qt::AlignVCenter, title_text);
    qreal top = page.title_line();
    for (const QString &line : first.lines) top = page.text(top, line);

    // The run's points laid out for the page at its resolution (TChart::Paint)
    // with the zoom and scale on screen: its texts as text, its lines
    // polylines on a vector device, named in the legend when there are several.
    if (first.chart.height() <= 0) return;
    std::vector<ChartLine> lines;
    for (qsizetype line = 0; line < run.line_count(); ++line) lines.push_back({run.points(line), run.line_title(line)});
    chart.Paint(painter, first.chart, lines);
}

// Rows of the table from `top` down: its note, then its column groups, each
// under the header, years to the left and sums to the right, so that their
// digits line up; `foot` under the longest column.
void draw_table_page(QPainter &painter, Page &page, const TableMeasures &m, const ShownRun &run, const TablePage &rows,
                     qreal top, const QString &note, const QString &foot) {
    const qreal header_top = page.text(top, note);
    const QColor header_colour(0xF0, 0xF0, 0xF0);
    // A row of a group at `row_top`, each cell in its column: the year's to the left, the sums' to the right.
    const auto draw_row = [&](qreal left, qreal row_top, qint64 row) {
        for (int col = 0; col < static_cast<int>(m.widths.size()); ++col) {
            const qreal width = m.widths[static_cast<std::size_t>(col)];
            page.text(row_top, run.cell_text(col, row), left, col == 0 ? Qt::AlignLeft : Qt::AlignRight, width);
            left += width;
        }
        return row_top + page.line();
    };
    for (std::size_t group = 0; group < rows.columns.size(); ++group) {
        const qreal left = static_cast<qreal>(group) * (m.group_width + page.gap());
        painter.fillRect(QRectF(left, header_top, m.group_width, page.line()), header_colour);
        qreal row_top = draw_row(left, header_top, 0);
        for (qint64 row = rows.columns[group].first; row <= rows.columns[group].last; ++row)
            row_top = draw_row(left, row_top, row);
    }
    if (!foot.isEmpty() && !rows.columns.empty())
        page.text(header_top + static_cast<qreal>(1 + rows.columns.front().count()) * page.line(), foot);
}

// Qt opens its preview at two thirds of its screen, narrower than its own
// toolbar, whose last buttons (printing among them) it then hides behind an
// arrow, and with no way to close it but Escape. This adds «Закрыть» at the
// toolbar's end and opens the preview wide enough for every button, as far as
// the free area of the screen it opens on goes.
void show_whole_toolbar(QPrintPreviewDialog &preview) {
    auto *toolbar = preview.findChild<QToolBar *>();
    if (!toolbar) return;
    toolbar->addSeparator();
    QAction *close = toolbar->addAction(QStringLiteral("Закрыть"), &preview, &QDialog::reject);
    close->setToolTip(QStringLiteral("Закрыть просмотр, не печатая"));
    // The dialog opens centred on the window it belongs to, so on that
    // window's screen, and framed as that window is.
    const QWidget &opener = preview.parentWidget() ? *preview.parentWidget()->window() : preview;
    const QSize free = opener.screen()->availableSize() - (opener.frameGeometry().size() - opener.size());
    const QSize qt_size = opener.screen()->availableSize() * 2 / 3;
    const QMargins margins = preview.layout() ? preview.layout()->contentsMargins() : QMargins();
    const int toolbar_width = toolbar->sizeHint().width() + margins.left() + margins.right();
    preview.resize(std::clamp(toolbar_width, qt_size.width(), free.width()), qt_size.height());
}

}  // namespace

std::optional<RowRange> chosen_rows(const TStringGrid &grid) {
    const TGridRect selection = grid.Selection();
    if (selection.rowCount() == 1 && selection.Left == selection.Right) return std::nullopt;
    return RowRange{selection.Top, selection.Bottom};
}

Paper Paper::of(const QPrinter &printer) {
    return {printer.pageRanges(), printer.supportsMultipleCopies() ? 1 : printer.copyCount(), printer.collateCopies()};
}

std::vector<qint64> Paper::order(qint64 page_count) const {
    std::vector<qint64> pages;
    for (qint64 page = 1; page <= page_count; ++page)
        if (chosen.isEmpty() || chosen.contains(static_cast<int>(page))) pages.push_back(page);
    const int each = std::max(copies, 1);
    std::vector<qint64> order;
    for (int set = 0; set < (collated ? each : 1); ++set)
        for (const qint64 page : pages) order.insert(order.end(), static_cast<std::size_t>(collated ? 1 : each), page);
    return order;
}

bool draw(QPagedPaintDevice &device, const ShownRun &run, const Sources &sources, const Paper &paper,
          const std::function<bool(qint64 done, qint64 pages)> &page_done) {
    QPainter painter;
    Page page(device, painter);
    const TableMeasures measures = measure_table(page, run);
    const FirstPage first = lay_out_first_page(page, run, sources.fields);
    // The rows after the last stop stay empty, on screen as here: they are told, not printed.
    const qint64 written_rows = run.last_written_row() + 1;
    const TableLayout table =
        lay_out_table(written_rows, chosen_rows(sources.grid), measures.size, first.table_lines);
    // The report's page of the table's first page, counted from 1.
    const qint64 table_start = table.starts_under_chart ? 1 : 2;
    const auto table_pages = static_cast<qint64>(table.pages.size());
    const qint64 page_count = table_pages == 0 ? 1 : table_start + table_pages - 1;
    const std::vector<qint64> order = paper.order(page_count);
    // Chosen pages past the report's end: nothing goes to paper.
    if (order.empty()) return true;

    if (!painter.begin(&device)) return false;
    const QLocale russian(QLocale::Russian);
    const auto total = static_cast<qint64>(order.size());
    for (qint64 i = 0; i < total; ++i) {
        if (i > 0 && !device.newPage()) return false;
        const qint64 number = order[static_cast<std::size_t>(i)];
        if (number == 1) draw_first_page(painter, page, first, run, sources.chart);
        if (table_pages > 0 && number >= table_start) {
            const qint64 index = number - table_start;
            QString note;
            if (table.pages[static_cast<std::size_t>(index)].after_gap)
                note =
                    QStringLiteral("… пропущено строк: %1. Всю таблицу сохраняет в файл «Сохранить таблицу…» (Ctrl+S).")
                        .arg(russian.toString(table.left_out));
            else if (index == 0 && table.chosen_only)
                note = QStringLiteral("Выделенные строки таблицы: %1 из %2.")
                           .arg(russian.toString(table.meant.count()), russian.toString(run.table_rows() - 1));
            QString foot;
            if (index == table_pages - 1 && written_rows < run.table_rows())
                foot = QStringLiteral("Расчёт остановлен после %1 года; пустых строк таблицы после остановки: %2.")
                           .arg(run.cell_text(0, written_rows - 1), russian.toString(run.table_rows() - written_rows));
            draw_table_page(painter, page, measures, run, table.pages[static_cast<std::size_t>(index)],
                            number == 1 ? first.table_top : 0, note, foot);
        }
        page.number(number, page_count);
        if (page_done && !page_done(i + 1, total)) return false;
    }
    return painter.end();
}

bool save_pdf(QWidget *parent, const QString &path, const ShownRun &run, const Sources &sources) {
    const SaveWords words{QStringLiteral("Сохранение отчёта…"),
                          QStringLiteral("Не удалось сохранить отчёт в «%1»: %2")};
    return save_file(parent, path, words, [&](QIODevice &file, const SaveProgress &progress) {
        QPdfWriter pdf(&file);
        pdf.setTitle(title_text);
        pdf.setCreator(QStringLiteral("Мирталь"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(page_margins_mm, QPageLayout::Millimeter);
        bool cancelled = false;
        const bool drawn = draw(pdf, run, sources, {}, [&](qint64 done, qint64 pages) {
            cancelled = !progress(done, pages);
            return !cancelled;
        });
        if (cancelled) return Written::cancelled;
        return drawn ? Written::whole : Written::failed;
    });
}

void print(QWidget *parent, const ShownRun &run, const Sources &sources) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(page_margins_mm, QPageLayout::Millimeter);
    printer.setDocName(title_text);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Печать отчёта"));
    show_whole_toolbar(preview);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *device) {
        TApplication::guard([&] {
            if (!draw(*device, run, sources, Paper::of(*device))) throw MessageError("Не удалось напечатать отчёт.");
        });
    });
    preview.exec();
}

}  // namespace report
