/*
 * Relays toggled(), not clicked(), so setChecked() raises Click() only when the state really
 * changes.
 */
#include "components/controls/tcheckbox.h"

#include "components/app/tapplication.h"

TCheckBox::TCheckBox(QWidget *parent) : QCheckBox(parent) {
    connect(this, &QAbstractButton::toggled, this, &TCheckBox::raiseClick);
}

void TCheckBox::raiseClick() {
    TApplication::guard([this] { emit Click(); });
}
