/*
 * Turns QAbstractButton's toggled into Click(), so a call that leaves the state alone raises
 * nothing.
 */
#include "components/tcheckbox.h"

#include "components/tapplication.h"

TCheckBox::TCheckBox(QWidget *parent) : QCheckBox(parent) {
    connect(this, &QAbstractButton::toggled, this, &TCheckBox::raiseClick);
}

void TCheckBox::raiseClick() {
    TApplication::guard([this] { emit Click(); });
}
