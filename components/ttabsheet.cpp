/*
 * Constructs a page as a plain QWidget, which a non-null parent owns and deletes.
 */
#include "components/ttabsheet.h"

TTabSheet::TTabSheet(QWidget *parent) : QWidget(parent) {}
