/*
 * Modal choice between a normal and a group channel. OK stores the choice in GroupChannelChosen (1
 * for group, 0 for normal) and then accepts. FormShow shows both buttons and selects the normal
 * channel again, so each showing starts from that default.
 */
#include "Sel_ch.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmChannelSelect* frmChannelSelect = nullptr;

TfrmChannelSelect::TfrmChannelSelect(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Select Channel Type"));
    rbNormalChannel = new QRadioButton(QStringLiteral("Normal Channel"), this);
    rbMAC = new QRadioButton(QStringLiteral("Group Channel"), this);
    rbNormalChannel->setChecked(true);
    OKBtn = forms::button(QStringLiteral("OK"), this);
    // OKBtnClick runs before accept, so GroupChannelChosen is already set when the caller's exec
    // returns.
    forms::onClick(OKBtn, this, [this] {
        OKBtnClick();
        accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
#if KORVAN_V2
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnCancel, this, [this] { done(mrCancel); });
    buttons->addWidget(btnCancel);
#endif
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbNormalChannel);
    layout->addWidget(rbMAC);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmChannelSelect::FormShow() {
    rbNormalChannel->setVisible(true);
    rbMAC->setVisible(true);
    rbNormalChannel->setChecked(true);
}

void TfrmChannelSelect::OKBtnClick() {
    // Reads only rbMAC: 1 when the group channel is picked, 0 otherwise.
    GroupChannelChosen = rbMAC->isChecked() ? 1 : 0;
}
