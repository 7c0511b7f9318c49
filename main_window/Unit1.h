#pragma once

// The calculator's window, TForm1: its components' events bound to handlers.

#include <QWidget>

#include <memory>

#include "main_window/shown_run.h"
#include "number_text/decimal_separator.h"

class FindYear;
class QAction;
class TLineSeries;
namespace Ui {
class TForm1;
}

// The calculator's one window. Its components, their places, texts and the
// bindings of their events to the handlers below come from Unit1.ui; the
// class holds the handlers, each handing its work on (input_guards.h,
// shown_run.h, show_run.h, find_year.h, report.h), and what they share: the
// run on screen.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the window from its description, then runs FormCreate, before
    // the window is first shown.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

private:
    // The components Unit1.ui describes, built first: Series1 and the handlers reach them here.
    const std::unique_ptr<Ui::TForm1> ui_;

public:
    // The chart's one line.
    TLineSeries *const Series1;

public slots:
    // Key filter of the start sum and the two percent fields: digits, Backspace
    // and the decimal separator (the comma, or a comma typed where the locale's is another).
    void Edit1KeyPress(char32_t &Key);
    // Key filter of the years field: digits and Backspace.
    void Edit2KeyPress(char32_t &Key);
    // Range corrections: the percent fields always hold a whole number from 1 to 100.
    void Edit3Change();
    void Edit4Change();
    // Closes the window, which ends the program.
    void Button2Click();
    // The projection run: computes the run of the four fields and the switch,
    // makes it the run on screen and hands it to the finder, the table and
    // the chart; inputs it cannot take and a stop end in the error report.
    void Button1Click();
    // Runs the projection once with the described inputs.
    void FormCreate();
    // «Сохранить отчёт…» in the table's and the chart's context menus: asks for
    // a PDF file's name, then saves the report of the run on screen to it.
    void ReportSaveClick();
    // «Печать…» there and Ctrl+P anywhere in the window: the report in the print preview.
    void ReportPrintClick();
    // «Сравнить с учетом инфляции и без» (Ctrl+I) switched: on, the run of the
    // fields is computed again with its twin beside it, the switch the other
    // way; off, the run on screen is shown alone again.
    void CompareClick();

public:
    // Saves the report (main_window/report.h) to a PDF file; false when cancelled.
    bool SaveReport(const QString &path);
    // The comparison's action, checked while it is on.
    QAction *CompareAction() const { return compare_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // Hands the run on screen to the finder, the table, the chart and the note under them.
    void showRun();

    // The locale's, for the keys typed and the next run.
    number_text::DecimalSeparator separator_;
    // «Перейти к году…» and «Найти сумму…» on the table.
    FindYear *finder_ = nullptr;
    QAction *compare_ = nullptr;
    // What the table, the chart, its description, the finder and the report show.
    ShownRun shown_;
    // Where the runs write their chart points.
    PointSpace point_space_;
};
