/*
 * Passes the parent on to QLabel and adds nothing else.
 */
#include "components/tlabel.h"

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}
