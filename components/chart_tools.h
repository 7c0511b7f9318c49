#pragma once

#include <QWidget>

class QActionEvent;

// A row of tool buttons, one for each of the widget's actions (addAction),
// labelled by their iconText, their tooltips and names for screen readers the
// action's text; a separator takes no button. They never take the focus: the
// keys reach the same actions through their owner's context menu, and the
// window's tab order stays as it is.
class ChartTools : public QWidget {
    Q_OBJECT

public:
    explicit ChartTools(QWidget *parent = nullptr);

    // The buttons no taller than `height` pixels, where they have that much room.
    void fitHeight(int height);

protected:
    void actionEvent(QActionEvent *event) override;
};
