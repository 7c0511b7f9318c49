// The report's actions and the name a saved report is given (report_actions.h).

#include "main_window/report_actions.h"

#include <QAction>
#include <QWidget>

#include <utility>

#include "components/app/guarded_action.h"
#include "components/app/save_file.h"

// The same three action objects go into each menu, so a later change to one of them, such as its
// text, shows in every menu at once.
void add_report_actions(QWidget &window, std::initializer_list<QWidget *> menus, std::function<void()> save,
                        std::function<void()> print) {
    // The separator is a child of `window`, which deletes it; the menus only refer to it.
    auto *separator = new QAction(&window);
    separator->setSeparator(true);
    auto *save_action = guarded_action(&window, QStringLiteral("Сохранить отчёт…"), std::move(save));
    save_action->setIconText(QStringLiteral("Отчёт"));  // the chart's tool button
    auto *print_action = guarded_action(&window, QStringLiteral("Печать…"), std::move(print), QKeySequence::Print,
                                        Qt::WindowShortcut);
    print_action->setIconText(QStringLiteral("Печать"));
    // A shortcut works through the widgets its action is added to, so holding it on the window
    // itself keeps Ctrl+P from depending on the menus.
    window.addAction(print_action);
    for (QWidget *menu : menus) menu->addActions({separator, save_action, print_action});
}

QString ask_report_name(QWidget *parent) {
    return ask_save_name(parent, QStringLiteral("Сохранить отчёт"), QStringLiteral("отчёт.pdf"),
                         {{QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")}});
}
