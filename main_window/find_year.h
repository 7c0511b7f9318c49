#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

#include "main_window/shown_run.h"
#include "number_text/extended.h"

class QAction;
class TStringGrid;

// The table's «Перейти к году…» (Ctrl+G) and «Найти сумму…» (Ctrl+F), in its
// context menu and keys that work wherever the focus is in the window. Each
// asks in a small dialog, which starts with the text it was given last, then
// brings the table's page forward and makes the year's row the current row,
// in view and selected, as the arrow keys would, so that screen readers hear
// the cell they land on. What cannot be done
// (a year outside the table, a text that is no number, a sum never reached)
// is said in the dialog, which stays open and grows to every line of it, as
// plain text, and the table stays as it was. The field's text is read as it
// shows (number_text/visible_text.h), and an answer repeats at most its first
// 40 bytes. It finds what the shown run holds, the rows the table shows.
//
// It lives as the table's child, beside the actions it adds there.
class FindYear : public QObject {
    Q_OBJECT

public:
    // Adds the actions to the table's context menu, their keys to window's.
    FindYear(TStringGrid *table, QWidget &window);
    // The two actions, for other menus of the window to offer too.
    QList<QAction *> actions() const;

    // The run the table shows; its separator is the one a sum typed is read with.
    void show(const ShownRun &shown);

    // What a dialog's text found: whether the table went to a row, and what
    // the dialog says (why not; with the comparison, each run's answer). The
    // dialog closes once the table went and it has nothing to say.
    struct Found {
        bool went = false;
        QString said;
    };
    // The dialogs' work, on their field's text.
    // Ex: "2020" -> went (row 10 current);  "1999" -> "Года 1999 в таблице нет: в ней годы от 2011 до 3011."
    Found goToYear(const QString &year_text);
    // Ex: "1000000" -> went (row 96, the year 2106, current and its sum cell); with
    //     the comparison, to the first year either run reaches it, each run's year said.
    Found findSum(const QString &sum_text);

    void askYear();
    void askSum();

private:
    void goToRow(qint64 row, int col);
    // Where line `line` of the shown run first reaches `target`, or why it does not: the row, or -1 and why.
    std::pair<qint64, QString> firstReaching(qsizetype line, number_text::Extended target, const QString &typed) const;

    TStringGrid *table_;
    ShownRun shown_;
    QAction *go_to_year_;
    QAction *find_sum_;
    // What each dialog was given last, which it starts with next time.
    QString year_asked_;
    QString sum_asked_;
};
