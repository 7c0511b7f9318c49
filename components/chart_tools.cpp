/*
 * Keeps a row of tool buttons in step with the widget's list of actions. Qt reports an added or
 * removed action to actionEvent(), which makes or deletes the button and resizes the row.
 * fitHeight() caps the buttons present when it is called.
 */
#include "components/chart_tools.h"

#include <QAction>
#include <QActionEvent>
#include <QHBoxLayout>
#include <QToolButton>

ChartTools::ChartTools(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
}

void ChartTools::fitHeight(int height) {
    for (auto *button : findChildren<QToolButton *>()) button->setMaximumHeight(height);
    adjustSize();
}

void ChartTools::actionEvent(QActionEvent *event) {
    QAction *action = event->action();
    if (event->type() == QEvent::ActionRemoved) {
        // Deleted at once, so that adjustSize() below no longer counts the button.
        for (auto *button : findChildren<QToolButton *>())
            if (button->defaultAction() == action) delete button;
    } else if (event->type() == QEvent::ActionAdded && !action->isSeparator()) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString(action->text()).remove(QStringLiteral("…")));
        button->setAccessibleName(button->toolTip());
        // In the order of the actions, also one inserted before another.
        const qsizetype at = actions().indexOf(action);
        // Counts only actions that have a button: in A, separator, B, action B has index 2 but its
        // button goes to 1.
        qsizetype buttons_before = 0;
        for (qsizetype i = 0; i < at; ++i) buttons_before += actions()[i]->isSeparator() ? 0 : 1;
        static_cast<QHBoxLayout *>(layout())->insertWidget(static_cast<int>(buttons_before), button);
    }
    adjustSize();
    QWidget::actionEvent(event);
}
