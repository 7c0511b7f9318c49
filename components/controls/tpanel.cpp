/*
 * Sets the frame's look once; QFrame does the drawing.
 */
#include "components/controls/tpanel.h"

TPanel::TPanel(QWidget *parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }
