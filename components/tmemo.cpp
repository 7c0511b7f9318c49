/*
 * Sets up a plain text box whose Tab changes focus.
 */
#include "components/tmemo.h"

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }
