// The window's state written out for tests that drive the real program (state_report.h).

#include "main_window/state_report.h"

#include <QFile>
#include <QMessageBox>
#include <QStringList>

#include "components/app/tapplication.h"
#include "components/controls/tcheckbox.h"
#include "components/chart/tchart.h"
#include "components/controls/tedit.h"
#include "components/chart/tlineseries.h"
#include "components/grid/tstringgrid.h"

// Appends to the file named by the environment: each error report as it is shown, then the
// window's closing state from the destructor. The path is read once, and an empty one turns both
// off. The window is held by reference, so it and its widgets must outlive this object.
StateReport::StateReport(TApplication &application, const QWidget &window)
    : window_(window), path_(qEnvironmentVariable("MIRTAL_STATE_FILE")) {
    if (path_.isEmpty()) return;
    QObject::connect(&application, &TApplication::errorReportShown, [this](QMessageBox *report) {
        // Both texts go into one arg() call, so a "%1" inside a caption is not taken for a
        // placeholder.
        append(QStringLiteral("report.caption=%1\nreport.text=%2\n").arg(report->windowTitle(), report->text()));
    });
}

StateReport::~StateReport() {
    if (path_.isEmpty()) return;
    QString lines;
    // Widgets are found by object name and used unchecked: renaming one means changing it here
    // too.
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        lines += QStringLiteral("%1=%2\n").arg(name, window_.findChild<TEdit *>(name)->Text());
    lines += QStringLiteral("CheckBox1=%1\n").arg(window_.findChild<TCheckBox *>("CheckBox1")->Checked());

    const auto *grid = window_.findChild<TStringGrid *>("StringGrid1");
    lines += QStringLiteral("StringGrid1.RowCount=%1\n").arg(grid->RowCount());
    // In a short grid the last row repeats an earlier one: with 3 rows, row 2 is written twice.
    for (qint64 row : {qint64{0}, qint64{1}, qint64{2}, grid->RowCount() - 1})
        lines += QStringLiteral("StringGrid1.row%1=%2\t%3\n").arg(row).arg(grid->CellText(0, row), grid->CellText(1, row));
    lines += QStringLiteral("StringGrid1.current=%1\t%2\t%3\n")
                 .arg(grid->Row())
                 .arg(grid->Col())
                 .arg(grid->CellText(grid->Col(), grid->Row()));
    const auto *chart = window_.findChild<TChart *>("Chart1");
    lines += QStringLiteral("Series1.Count=%1\n").arg(chart->Series()->Count());
    lines += QStringLiteral("Chart1.LogarithmicShown=%1\n").arg(chart->LogarithmicShown());
    append(lines);
}

void StateReport::append(const QString &lines) const {
    QFile file(path_);
    // Opened and closed on each call, so earlier reports stay in the file; if opening fails, the
    // lines are dropped silently.
    if (file.open(QIODevice::Append | QIODevice::Text)) file.write(lines.toUtf8());
}
