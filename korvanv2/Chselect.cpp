/*
 * A small fixed-size dialog lets the user pick one channel from a combo box that SetChannelList
 * fills; OK stores the chosen position in Selection and closes with mrOk, and Cancel closes with
 * mrCancel.
 */
#include "Chselect.h"

#include "Controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmChSelect* frmChSelect = nullptr;

TfrmChSelect::TfrmChSelect(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Select Channel"));
    Label1 = new QLabel(QStringLiteral("Channel:"), this);
    cbChannel = new QComboBox(this);
    cbChannel->setMinimumWidth(80);
    btnOK = forms::button(QStringLiteral("OK"), this);
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnOK, this, &TfrmChSelect::btnOKClick);
    forms::onClick(btnCancel, this, [this] { done(mrCancel); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(cbChannel, 0, 1);
    layout->addLayout(controls::buttonRow(btnOK, btnCancel), 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmChSelect::SetChannelList(const std::vector<int>& numbers) {
    cbChannel->clear();
    for (int n : numbers)
        cbChannel->addItem(QString::number(n));
    // An empty list leaves no current item, so OK does nothing until the list has a channel in it.
    cbChannel->setCurrentIndex(numbers.empty() ? -1 : 0);
}

void TfrmChSelect::SetSelection(int index) {
    cbChannel->setCurrentIndex(index);
}

void TfrmChSelect::btnOKClick() {
    if (cbChannel->currentIndex() < 0)
        return;
    // Selection holds the combo position, not the channel number: with the list {3, 7}, picking
    // "7" stores 1.
    Selection = cbChannel->currentIndex();
    done(mrOk);
}
