#pragma once

#include <QPushButton>

// A push button whose Click() is raised through TApplication::guard each time
// it is clicked (by mouse, keyboard or click()).
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

signals:
    void Click();

private slots:
    void raiseClick();
};
