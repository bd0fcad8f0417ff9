/*
 * Small modal picker for a channel and its type. SetChannelList fills the combo box with the
 * 1-based numbers of the given 0-based channel indices, and FormShow resets Selection to 0 and the
 * type to normal. OK stores the combo position in Selection, which is an index into the list
 * passed in, not a channel index. GetChannelType gives 1 for a group channel, 0 otherwise.
 */
#include "Selectchnl.h"

#include "Controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSelectChannel* frmSelectChannel = nullptr;

TfrmSelectChannel::TfrmSelectChannel(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Select Channel"));
    Label1 = new QLabel(QStringLiteral("Channel"), this);
    cbChannel = new QComboBox(this);
    cbChannel->setMinimumWidth(80);
    RadioGroup1 = new QGroupBox(QStringLiteral("Channel Type"), this);
    rbNormal = new QRadioButton(QStringLiteral("Normal Channel"), RadioGroup1);
    rbGroup = new QRadioButton(QStringLiteral("Group Channel"), RadioGroup1);
    auto* types = new QVBoxLayout(RadioGroup1);
    types->addWidget(rbNormal);
    types->addWidget(rbGroup);
    btnOk = forms::button(QStringLiteral("Ok"), this);
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnOk, this, &TfrmSelectChannel::btnOkClick);
    forms::onClick(btnCancel, this, [this] { done(mrCancel); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(cbChannel, 0, 1);
    layout->addWidget(RadioGroup1, 1, 0, 1, 2);
    layout->addLayout(controls::buttonRow(btnOk, btnCancel), 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmSelectChannel::SetChannelList(const std::vector<int>& indices) {
    cbChannel->clear();
    for (int i : indices)
        cbChannel->addItem(QString::number(i + 1));
    // An empty list leaves nothing selected, so OK does nothing until the dialog is cancelled.
    cbChannel->setCurrentIndex(indices.empty() ? -1 : 0);
}

int TfrmSelectChannel::GetChannelType() const {
    return rbGroup->isChecked() ? 1 : 0;
}

void TfrmSelectChannel::FormShow() {
    Selection = 0;
    rbNormal->setChecked(true);
}

void TfrmSelectChannel::btnOkClick() {
    if (cbChannel->currentIndex() < 0)
        return;
    Selection = cbChannel->currentIndex();
    done(mrOk);
}
