/*
 * Only passes the parent on; text and drawing are QLabel's.
 */
#include "components/controls/tlabel.h"

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}
