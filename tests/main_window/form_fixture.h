#pragma once

// The window as its tests see it: the real TForm1, its widgets found by the
// object names Unit1.ui gives them, and a run started the way a user starts it.

#include <QTest>
#include <QWidget>

#include "components/controls/tbutton.h"
#include "components/controls/tcheckbox.h"
#include "components/controls/tedit.h"
#include "components/grid/tstringgrid.h"
#include "main_window/Unit1.h"
#include "number_text/decimal_separator.h"

// A missing widget means the window description changed under the tests: stop at once.
template <typename Widget>
Widget *widget(const QWidget &form, const char *name) {
    auto *found = form.findChild<Widget *>(QString::fromLatin1(name));
    if (!found) qFatal("the window has no %s named %s", Widget::staticMetaObject.className(), name);
    return found;
}

inline TEdit *edit(const QWidget &form, const char *name) { return widget<TEdit>(form, name); }
inline TStringGrid *grid(const QWidget &form) { return widget<TStringGrid>(form, "StringGrid1"); }

// Fills the fields (RunFields, main_window/shown_run.h) as a paste would.
inline void fill(const TForm1 &form, const RunFields &fields) {
    edit(form, "Edit1")->setText(fields.sum);
    edit(form, "Edit2")->setText(fields.years);
    edit(form, "Edit3")->setText(fields.rate);
    edit(form, "Edit4")->setText(fields.inflation);
    widget<TCheckBox>(form, "CheckBox1")->setChecked(fields.inflation_on);
}

// Fills the fields and clicks «Расчет».
inline void run(const TForm1 &form, const RunFields &fields) {
    fill(form, fields);
    QTest::mouseClick(widget<TButton>(form, "Button1"), Qt::LeftButton);
}

// The sums read "10000,00" only under a comma locale; say so rather than fail on every sum.
inline bool comma_locale() { return number_text::locale_decimal_separator() == number_text::DecimalSeparator(','); }
