#pragma once

// The report's commands as the window offers them: «Сохранить отчёт…» and
// «Печать…» in context menus and by Ctrl+P, and the name a saved report is given.

#include <QString>

#include <functional>
#include <initializer_list>

class QWidget;

// Adds the two actions to the context menus of `menus`, after their own, and
// printing by Ctrl+P wherever the focus is in `window`; each runs its handler
// through TApplication::guard, so that a failure ends in the error report.
void add_report_actions(QWidget &window, std::initializer_list<QWidget *> menus, std::function<void()> save,
                        std::function<void()> print);

// The PDF file's name for a saved report, asked for; empty when cancelled.
QString ask_report_name(QWidget *parent);
