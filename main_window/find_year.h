#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "number_text/decimal_separator.h"

class TStringGrid;
namespace projection {
class Projection;
}

// The table's «Перейти к году…» (Ctrl+G) and «Найти сумму…» (Ctrl+F), in its
// context menu and its keys. Each asks in a small dialog, then makes the
// year's row the current row, in view and selected, as the arrow keys would,
// so that screen readers hear the cell they land on. What cannot be done
// (a year outside the table, a text that is no number, a sum never reached)
// is said in the dialog, which stays open and grows to every line of it, as
// plain text, and the table stays as it was. The field's text is read as it
// shows (number_text/visible_text.h), and an answer repeats at most its first
// 40 bytes.
//
// It lives as the table's child: of() finds it from the table.
class FindYear : public QObject {
    Q_OBJECT

public:
    // Adds the actions to the table's context menu and keys.
    explicit FindYear(TStringGrid *table);

    static FindYear &of(const TStringGrid &table);

    // The run the table shows, and the separator its sums are written and read with.
    void setRun(std::shared_ptr<const projection::Projection> run, number_text::DecimalSeparator separator);

    // The dialogs' work, on their field's text: an empty text when done, else why not.
    // Ex: "2020" -> "" (row 10 current);  "1999" -> "Года 1999 в таблице нет: в ней годы от 2011 до 3011."
    QString goToYear(const QString &year_text);
    // Ex: "1000000" -> "" (row 96, the year 2106, current and its sum cell)
    QString findSum(const QString &sum_text);

    void askYear();
    void askSum();

private:
    void goToRow(qint64 row, int col);

    TStringGrid *table_;
    std::shared_ptr<const projection::Projection> run_;
    number_text::DecimalSeparator separator_{','};
};
