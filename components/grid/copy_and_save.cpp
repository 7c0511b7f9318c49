// Copying the table's cells to the clipboard and saving them to a file (copy_and_save.h).
#include "components/grid/copy_and_save.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIODevice>

#include <algorithm>
#include <string_view>

#include "components/app/message_error.h"
#include "components/app/save_file.h"
#include "table_file/table_writer.h"

namespace {

// Rows written between two looks at the progress: a few milliseconds' work.
constexpr qint64 rows_per_step = 65536;

}  // namespace

// tabSeparated gives UTF-8, which fromStdString decodes. There is no row limit here;
// copy_selection applies it.
QString copied_text(const GridCells &cells, TGridRect range) {
    return QString::fromStdString(cells.tabSeparated(range));
}

void copy_selection(const GridCells &cells) {
    const TGridRect selection = cells.selection();
    // The limit is tested before any text is built, so a refused selection of two billion rows
    // costs no memory and leaves the clipboard as it was. Exactly 1048576 rows still pass.
    if (selection.rowCount() > max_copied_rows)
        throw MessageError(QStringLiteral("Выделено строк: %1. В буфер обмена помещается не больше %2 строк; "
                                          "сохраните таблицу в файл: «Сохранить таблицу…» (Ctrl+S)")
                               .arg(selection.rowCount())
                               .arg(max_copied_rows)
                               .toStdString());
    QGuiApplication::clipboard()->setText(copied_text(cells, selection));
}

bool save_cells(QWidget *parent, const GridCells &cells, const QString &path, char csv_separator) {
    const SaveWords words{QStringLiteral("Сохранение таблицы…"),
                          QStringLiteral("Не удалось сохранить таблицу в «%1»: %2")};
    return save_file(parent, path, words, [&](QIODevice &file, const SaveProgress &progress) {
        table_file::TableWriter writer(table_file::format_for_file_name(path.toStdString()), csv_separator,
                                       [&file](std::string_view piece) {
                                           const auto size = static_cast<qint64>(piece.size());
                                           // QIODevice::write returns the bytes it took, or -1 on
                                           // an error, so a short write counts as a failure too.
                                           return file.write(piece.data(), size) == size;
                                       });
        // Rounded up, so a last partial step is counted: 65536 rows take 1 step, 65537 take 2. A
        // grid has at least one row, hence at least one step.
        const qint64 steps = (cells.rowCount() + rows_per_step - 1) / rows_per_step;
        for (qint64 step = 0; step < steps; ++step) {
            const qint64 first = step * rows_per_step;
            // Corners are inclusive, hence both -1s. With 65537 rows, step 0 writes rows 0..65535
            // and step 1 only row 65536.
            cells.write({0, first, cells.colCount() - 1, std::min(first + rows_per_step, cells.rowCount()) - 1},
                        writer);
            // Tested before the progress, so that a failed write is never reported as a cancelled
            // one.
            if (writer.failed()) return Written::failed;
            if (!progress(step + 1, steps)) return Written::cancelled;
        }
        // The table is whole only if finishing succeeds as well.
        return writer.finish() ? Written::whole : Written::failed;
    });
}

// The ending of the name matters later: save_cells chooses the file's format by it.
QString ask_table_file_name(QWidget *parent) {
    return ask_save_name(parent, QStringLiteral("Сохранить таблицу"), QStringLiteral("таблица.csv"),
                         {{QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv")},
                          {QStringLiteral("Текст с табуляцией (*.tsv *.txt)"), QStringLiteral(".tsv")}});
}
