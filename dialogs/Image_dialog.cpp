/*
 * Base for modal dialogs that edit the shared radio image. A subclass calls TakeBackup when it
 * shows, and FormClose rolls the image back through UndoChanges whenever the dialog finishes with
 * a result other than mrOk. OK and Cancel come either from BuildBottomPanel (with a help pane) or
 * from BuildButtonRow, and both wire their clicks through ConnectButtons.
 */
#include "Image_dialog.h"

#include "Controls.h"
#include "Help_pane.h"
#include "Image_access.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ImageDialog::ImageDialog(QWidget* parent, int cancelResult) : Form(parent, cancelResult) {
    setModal(true);
    // finished carries the result of every way the dialog ends, not only the Cancel button, so
    // FormClose can decide on rolling back.
    connect(this, &QDialog::finished, this, &ImageDialog::FormClose);
}

// Made after the dialog's own controls, so it comes last in the tab order.
QWidget* ImageDialog::BuildBottomPanel() {
    BottomPanel = new QWidget(this);
    OKBtn = forms::button(QStringLiteral("OK"), BottomPanel);
    CancelBtn = forms::button(QStringLiteral("Cancel"), BottomPanel);
    HelpText = new QTextEdit(BottomPanel);
    // BuildHelp binds OKBtn and CancelBtn to a pane on HelpText, so all three must exist before
    // this call.
    BuildHelp();
    HelpText->setPlainText(QStringLiteral("Help messages..."));
    HelpText->setFixedHeight(64);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto* row = new QHBoxLayout(BottomPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(HelpText, 1);
    row->addLayout(buttons);

    ConnectButtons();
    return BottomPanel;
}

QHBoxLayout* ImageDialog::BuildButtonRow() {
    OKBtn = forms::button(QStringLiteral("OK"));
    CancelBtn = forms::button(QStringLiteral("Cancel"));
    ConnectButtons();
    return controls::buttonRow(OKBtn, CancelBtn);
}

void ImageDialog::ConnectButtons() {
    forms::onClick(OKBtn, this, [this] { OKBtnClick(); });
    forms::onClick(CancelBtn, this, &ImageDialog::CancelBtnClick);
}

void ImageDialog::BuildHelp() {
    help = new HelpPane(HelpText);
    help->bindOkCancel(OKBtn, CancelBtn);
}

void ImageDialog::CancelBtnClick() {
    reject();
}

void ImageDialog::FormClose(int modalResult) {
    // Any result but mrOk undoes the edits, so only an accepted dialog keeps its changes in the
    // image.
    if (modalResult != mrOk)
        UndoChanges();
}

void ImageDialog::UndoChanges() {
    RestoreBackup();
}

void ImageDialog::TakeBackup() {
    Backup = image::copy();
}

void ImageDialog::RestoreBackup(int from) {
    image::restore(Backup, from);
}
