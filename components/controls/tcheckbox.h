#pragma once

#include <QCheckBox>

// A check box. Click() is raised through TApplication::guard whenever its
// state changes, by the user or by setChecked.
class TCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }

signals:
    void Click();

private slots:
    void raiseClick();
};
