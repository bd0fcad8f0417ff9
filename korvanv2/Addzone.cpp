/*
 * A fixed-size dialog that stays on top and lets the user pick a zone number from a combo, then
 * give it a name and a tag. SetZoneList fills the combo before the dialog is shown. FormShow then
 * proposes a name and tag from the first listed zone; for zones {3, 5} it fills "ZONE 3" and "3".
 * Ok copies the edits into ZoneName and ZoneTag and closes.
 */
#include "Addzone.h"

#include "Controls.h"
#include "Editzone.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddZone* frmAddZone = nullptr;

TfrmAddZone::TfrmAddZone(QWidget* parent) : Form(parent, mrCancel) {
    setWindowTitle(QStringLiteral("Add Zone"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lblZone = new QLabel(QStringLiteral("Zone"), this);
    cbZone = new QComboBox(this);
    lblName = new QLabel(QStringLiteral("Name"), this);
    editName = new QLineEdit(this);
    lblTag = new QLabel(QStringLiteral("Tag"), this);
    editTag = new QLineEdit(this);
    btnOk = forms::button(QStringLiteral("Ok"), this);
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnOk, this, &TfrmAddZone::btnOkClick);
    forms::onClick(btnCancel, this, [this] { done(mrCancel); });
    auto* zone = new QGridLayout;
    zone->addWidget(lblZone, 0, 0);
    zone->addWidget(cbZone, 0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zone);
    layout->addLayout(LayOutZoneEdits(lblName, editName, lblTag, editTag));
    layout->addLayout(controls::buttonRow(btnOk, btnCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmAddZone::SetZoneList(const std::vector<int>& zones) {
    cbZone->clear();
    for (int z : zones)
        cbZone->addItem(QString::number(z));
    // An empty list selects nothing. FormShow then keeps the previous ZoneName and ZoneTag, and Ok
    // cannot accept.
    cbZone->setCurrentIndex(zones.empty() ? -1 : 0);
}

void TfrmAddZone::FormShow() {
    if (cbZone->currentIndex() >= 0) {
        const QString first = cbZone->itemText(0);
        ZoneName = QStringLiteral("ZONE ") + first;
        ZoneTag = first;
    }
    editName->setText(ZoneName);
    editTag->setText(ZoneTag);
}

void TfrmAddZone::btnOkClick() {
    Selection = cbZone->currentIndex();
    // With no zone selected, Selection is -1 and the dialog stays open with ZoneName and ZoneTag
    // unchanged.
    if (Selection < 0)
        return;
    ZoneName = editName->text();
    ZoneTag = editTag->text();
    done(mrOk);
}
