/*
 * Only passes the parent on; everything else is QWidget's.
 */
#include "components/controls/ttabsheet.h"

TTabSheet::TTabSheet(QWidget *parent) : QWidget(parent) {}
