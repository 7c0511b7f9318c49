#pragma once

#include <QPlainTextEdit>

// A multi-line text box; readOnly and frameShape (QFrame::NoFrame for none) are its properties.
// Tab and Shift+Tab move the focus on rather than typing a tab, so a memo
// never traps the keyboard.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);
};
