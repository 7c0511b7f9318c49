#pragma once

#include <QWidget>

class QActionEvent;

// A row of tool buttons for a widget: one for each action of the row's own
// (addAction) and of the widget's, labelled by their iconText, their tooltips
// and names for screen readers the action's text; a separator takes no
// button. Shown while the pointer or the focus is on the widget. The buttons
// never take the focus: the keys reach the same actions through the widget's
// context menu, and the window's tab order stays as it is.
class ChartTools : public QWidget {
    Q_OBJECT

public:
    // A child of `parent`, serving `owner`: the widget whose pointer and focus
    // it follows and whose actions it adds to its own.
    ChartTools(QWidget *owner, QWidget *parent);

    // Places the row at the right end of `row` (of the parent), its buttons
    // no taller than it where it has that much room; again as buttons come and go.
    void placeIn(const QRect &row);

signals:
    // Buttons came or went: the row is as wide as they are now.
    void buttonsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void actionEvent(QActionEvent *event) override;

private:
    void place();

    QWidget *owner_;
    QRect row_;
    bool pointer_over_ = false;
};
