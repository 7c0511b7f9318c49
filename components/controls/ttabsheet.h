#pragma once

#include <QWidget>

// One page of a TPageControl; its tab text belongs to the page control.
class TTabSheet : public QWidget {
    Q_OBJECT

public:
    explicit TTabSheet(QWidget *parent = nullptr);
};
