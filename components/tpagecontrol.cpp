/*
 * Passes the parent to QTabWidget and adds nothing of its own.
 */
#include "components/tpagecontrol.h"

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent) {}
