#pragma once

#include <QPlainTextEdit>

// A multi-line text box; readOnly and frameShape (QFrame::NoFrame for none) are its properties.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);
};
