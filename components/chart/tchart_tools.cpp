// TChart's tool row (ChartTools): a button for each action, placed in the title's row.
#include "components/chart/tchart_tools.h"

#include <QAction>
#include <QActionEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

// The owner's events drive the row from outside through an event filter, so the owner needs no
// code for it. The row starts hidden and waits for the pointer or the focus.
ChartTools::ChartTools(QWidget *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    hide();
    owner->installEventFilter(this);
}

namespace {

// Between the buttons and the row's right end and edges, in pixels.
constexpr int margin = 2;

}  // namespace

void ChartTools::placeIn(const QRect &row) {
    row_ = row;
    place();
}

// Needs the rectangle given to placeIn(). The buttons are capped and the row resized first,
// because the move uses the resulting width: with a right end of 399 and a width of 60, x is 399 -
// 2 - 60 = 337. A row taller than its space starts at the top instead of above it.
void ChartTools::place() {
    const int height = std::max(1, row_.height() - margin);
    for (auto *button : findChildren<QToolButton *>()) button->setMaximumHeight(height);
    adjustSize();
    move(row_.right() - margin - width(), row_.top() + std::max(0, (row_.height() - this->height()) / 2));
}

bool ChartTools::eventFilter(QObject *watched, QEvent *event) {
    if (watched != owner_) return false;
    switch (event->type()) {
    // Remembered so that losing the focus does not hide the row under the pointer; Leave checks
    // the focus in the same way.
    case QEvent::Enter: pointer_over_ = true; show(); break;
    case QEvent::Leave: pointer_over_ = false; setVisible(owner_->hasFocus()); break;
    case QEvent::FocusIn: show(); break;
    case QEvent::FocusOut: setVisible(pointer_over_); break;
    case QEvent::ActionAdded: {
        const auto *added = static_cast<QActionEvent *>(event);
        // Reaches actionEvent() below, which makes the button. A null before() appends the action.
        insertAction(added->before(), added->action());
        break;
    }
    case QEvent::ActionRemoved: removeAction(static_cast<QActionEvent *>(event)->action()); break;
    default: break;
    }
    // The owner still handles the event itself.
    return false;
}

void ChartTools::actionEvent(QActionEvent *event) {
    QAction *action = event->action();
    if (event->type() == QEvent::ActionRemoved) {
        // Deleted at once, not later, so that place() measures the row without it.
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
        // Separators have no button, so an action's index can exceed its button's: in A,
        // separator, B, action B has index 2 and its button goes to 1.
        qsizetype buttons_before = 0;
        for (qsizetype i = 0; i < at; ++i) buttons_before += actions()[i]->isSeparator() ? 0 : 1;
        static_cast<QHBoxLayout *>(layout())->insertWidget(static_cast<int>(buttons_before), button);
    }
    place();
    QWidget::actionEvent(event);
    // Raised after place(), so that a listener reads the new width.
    emit buttonsChanged();
}
