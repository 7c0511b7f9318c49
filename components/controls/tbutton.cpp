/*
 * Relays Qt's clicked() as Click(), so that directly connected handlers run inside the guard.
 */
#include "components/controls/tbutton.h"

#include "components/app/tapplication.h"

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    connect(this, &QAbstractButton::clicked, this, &TButton::raiseClick);
}

void TButton::raiseClick() {
    TApplication::guard([this] { emit Click(); });
}
