/*
 * Changes one QPlainTextEdit setting, at construction, and overrides nothing.
 */
#include "components/controls/tmemo.h"

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }
