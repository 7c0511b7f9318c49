#pragma once

#include <QFrame>

// A raised panel that groups other widgets.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent = nullptr);
};
