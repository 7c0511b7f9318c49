#pragma once

#include <QTabWidget>

// Pages with tabs; its pages are TTabSheet widgets.
class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageControl(QWidget *parent = nullptr);
};
