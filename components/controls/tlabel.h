#pragma once

#include <QLabel>

// A text label.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);
};
