/*
 * Edits the selcall ident table in the radio image: the radio's own ident, a prefix byte, two
 * permission bits, and a grid of memory slots with ident, tag and command columns. FormShow takes
 * a backup, numbers the rows, reads the tone count from the selcall form and then loads every
 * value. OK stores the values and accepts only if the prefix is accepted. Grid rows here are
 * 1-based while the table widget is 0-based, so slot = row - 1, and CommandFlags is indexed by
 * row. Exit checks stop focus leaving an ident shorter than the tone count.
 */
#include "Selc_mem.h"

#include "Call_memories.h"
#include "Controls.h"
#include "Form.h"
#include "Help_pane.h"
#include "Idents.h"
#include "Image_access.h"
#include "Image_fields.h"
#include "Key_filter.h"
#include "Mask_edit.h"
#include "Selcall.h"
#include "String_grid.h"
#include "Text_format.h"
#include "platform/Host.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmSelcallIdents* frmSelcallIdents = nullptr;

namespace {

constexpr int PrefixByte = 0xB4;
constexpr int OwnIdentAddress = 0xB5;
constexpr int PermissionByte = 0x4D;
constexpr uint8_t OwnIdentModifyBit = 0x40;
constexpr uint8_t CallMemoryModifyBit = 0x80;
constexpr int IdentDigits = idents::IdentDigits;
constexpr int TagLength = idents::MaxTagLength;
constexpr int LastSlot = 99;
constexpr int MaxSlot = 98;

// Memory idents accept A and a; the own ident takes the same keys without them.
const QString IdentKeys = QStringLiteral("0123456789ABCFabcf");
const QString OwnIdentKeys = QStringLiteral("0123456789BCFbcf");
const QString TagKeys =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz *+-");

// Where slot a's 9-byte record starts: slots 0..38 and LAST in the first table, slots
// 39..98 in the second; -1 for any other slot.
int recordAddress(int slot) {
    // For example, slot 2 starts at 0xB9 + 18 = 0xCB and slot 40 at 0xB20 + 9 = 0xB29; the LAST
    // slot has a fixed record of its own.
    if (slot >= 0 && slot <= 38)
        return 0xB9 + 9 * slot;
    if (slot == LastSlot)
        return 0x218;
    if (slot >= 39 && slot <= MaxSlot)
        return 0xB20 + 9 * (slot - 39);
    return -1;
}

int identAddress(int slot) {
    return slot == TfrmSelcallIdents::OwnIdentSlot ? OwnIdentAddress : recordAddress(slot);
}

// Pairs the record address with the slot's tag place, at 0xD3C plus TableTagBytes per slot; for a
// slot with no record the first half is -1.
idents::Slot slotPlace(int slot) {
    return {recordAddress(slot), 0xD3C + idents::TableTagBytes * slot};
}

} // namespace

TfrmSelcallIdents::TfrmSelcallIdents(QWidget* parent) : ImageDialog(parent, QDialog::Rejected) {
    setWindowTitle(QStringLiteral("Selcall Idents"));
    BuildControls();
    BindHelp();
    ConnectButtons();
    // Both checkboxes map to bits of the same permission byte and are loaded and stored with the
    // other fields.
    fields.check(chkOwnIdMod, PermissionByte, OwnIdentModifyBit);
    fields.check(chkCallMemEdit, PermissionByte, CallMemoryModifyBit);
    // Watched widgets record whether the user changed them; StoreIdents asks this to decide
    // whether to write the own ident.
    fields.edits().watch(txtRadioIdent);
    fields.edits().watch(txtTlmPrefix);
    forms::onCommand(listSelcallMemories, &QTableWidget::cellPressed, this,
                     [this] { listSelcallMemoriesMouseDown(); });
    // Leaving the ident field or the grid runs a length check. Cancel is exempt, so the dialog can
    // be abandoned with a short ident.
    exitChecks.add(txtRadioIdent, [this] { return txtRadioIdentExit(); });
    exitChecks.add(listSelcallMemories, [this] { return listSelcallMemoriesExit(); });
    exitChecks.exempt(CancelBtn);
}

void TfrmSelcallIdents::BuildControls() {
    QGridLayout* top = callmem::BuildHeading(*this, OwnIdentKeys);
    listSelcallMemories = callmem::NewGrid(GridRows);
    listSelcallMemories->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The delegate's row is 0-based, hence row + 1 for the mask. Allowed keys depend only on the
    // column, and each committed edit marks its cell as changed.
    listSelcallMemories->setItemDelegate(new MaskEditDelegate(
        this,
        [this](int row, int column) { return listSelcallMemoriesGetEditMask(row + 1, column); },
        [](int column) { return column == IdentColumn ? IdentKeys : TagKeys; },
        [this](int row, int column) { fields.edits().mark(listSelcallMemories, row, column); }));
    fields.edits().watch(listSelcallMemories);
    // Key presses on the grid reach eventFilter before the grid handles them.
    listSelcallMemories->installEventFilter(this);

    HelpText = new QTextEdit;
    HelpText->setFixedHeight(64);
    OKBtn = forms::button(QStringLiteral("OK"));
    CancelBtn = forms::button(QStringLiteral("Cancel"));
    btnClrMem = forms::button(QStringLiteral("Clear Memory"));
    controls::hideForGood(btnClrMem);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClrMem);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(listSelcallMemories, 1);
    main->addWidget(HelpText);
    main->addLayout(buttons);
}

void TfrmSelcallIdents::BindHelp() {
    BuildHelp();
    callmem::BindHelp(*help, *this);
}

bool TfrmSelcallIdents::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the grid handle any key that the command toggle did not take.
    if (watched == listSelcallMemories && event->type() == QEvent::KeyPress)
        return listSelcallMemoriesKeyPress(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void TfrmSelcallIdents::FormShow() {
    TakeBackup();
    InitGrid();
    // The tone count is read before LoadIdents because idents are read with that many digits.
    ToneCount = frmSelcall->hsbTonesPred->value();
    LoadIdents();
}

void TfrmSelcallIdents::OKBtnClick() {
    if (StoreIdents())
        accept();
}

QString TfrmSelcallIdents::cellText(int row, int column) const {
    return grid::Cell(listSelcallMemories, row - 1, column);
}

void TfrmSelcallIdents::setCellText(int row, int column, const QString& text) {
    // Memory and command cells are made read-only; the command cell changes only through
    // ToggleCommand.
    const bool editable = column != MemoryColumn && column != CommandColumn;
    grid::SetCell(listSelcallMemories, row - 1, column, text, editable);
}

void TfrmSelcallIdents::InitGrid() {
    for (int row = 1; row < GridRows; ++row)
        setCellText(row, MemoryColumn, QString::number(row));
    // The final row is captioned LAST instead of its number.
    setCellText(GridRows, MemoryColumn, QStringLiteral("LAST"));
}

void TfrmSelcallIdents::LoadIdents() {
    txtRadioIdent->setText(GetIdentText(OwnIdentSlot));
    txtTlmPrefix->setText(text::HexByte(image::get(PrefixByte)));
    FillGrid();
    fields.load(image::get);
}

void TfrmSelcallIdents::FillGrid() {
    for (int slot = 0; slot < GridRows; ++slot) {
        const int row = slot + 1;
        setCellText(row, IdentColumn, GetIdentText(slot));
        setCellText(row, TagColumn, GetTagText(slot));
        // The flag is kept per row, 1 for a command slot and 0 otherwise, so masks and toggles can
        // use it before anything is stored.
        CommandFlags[row] = idents::ReadCommandFlag(image::get, slotPlace(slot)) ? 1 : 0;
        setCellText(row, CommandColumn, callmem::CommandText(CommandFlags[row]));
    }
}

bool TfrmSelcallIdents::StoreIdents() {
    uint8_t prefix = 0;
    const UserEdits& edits = fields.edits();
    // A rejected prefix returns before anything is written, which leaves the dialog open.
    if (!callmem::ReadPrefix(txtTlmPrefix, edits.changed(txtTlmPrefix), image::get(PrefixByte),
                             prefix))
        return false;
    // The own ident is written only when the user changed it.
    if (edits.changed(txtRadioIdent))
        SetIdentText(OwnIdentSlot, txtRadioIdent->text());
    image::set(PrefixByte, prefix);
    // The command-flag callback maps a slot back to its row, slot + 1.
    callmem::StoreGrid(*this, GridRows, TagLength, image::get, image::set, slotPlace,
                       [this](int slot) { return CommandFlags[size_t(slot + 1)] != 0; });
    fields.store(image::get, image::set);
    return true;
}

bool TfrmSelcallIdents::CellEdited(int row, int column) const {
    return fields.edits().changed(listSelcallMemories, row - 1, column);
}

QString TfrmSelcallIdents::GetIdentText(int slot) const {
    const int address = identAddress(slot);
    return address < 0 ? QString() : idents::ReadIdent(image::get, address, ToneCount);
}

void TfrmSelcallIdents::SetIdentText(int slot, const QString& text) {
    const int address = identAddress(slot);
    if (address >= 0)
        idents::WriteIdent(image::set, address, text);
}

std::vector<int> TfrmSelcallIdents::IdentAddresses() const {
    std::vector<int> addresses;
    // Every slot up to and including OwnIdentSlot is listed, and a slot without a record appears
    // as -1.
    for (int slot = 0; slot <= OwnIdentSlot; ++slot)
        addresses.push_back(identAddress(slot));
    return addresses;
}

QString TfrmSelcallIdents::GetTagText(int slot) const {
    // The own ident row always shows RADIO as its tag.
    if (slot == OwnIdentSlot)
        return QStringLiteral("RADIO");
    if (recordAddress(slot) < 0)
        return QString();
    return idents::ReadTag(image::get, slotPlace(slot), TagLength);
}

void TfrmSelcallIdents::SetTagText(int slot, const QString& text) {
    if (recordAddress(slot) >= 0)
        idents::WriteTag(image::set, slotPlace(slot), TagLength, text,
                         CommandFlags[size_t(slot + 1)]);
}

QString TfrmSelcallIdents::listSelcallMemoriesGetEditMask(int row, int column) const {
    if (column == IdentColumn) {
        // A command row's ident takes IdentDigits characters and any other row takes the tone
        // count; a row outside 1..GridRows counts as non-command.
        const bool command = row >= 1 && row <= GridRows && CommandFlags[size_t(row)];
        return callmem::EditMask(command ? IdentDigits : ToneCount);
    }
    if (column == TagColumn)
        return callmem::EditMask(TagLength);
    return QString();
}

// The user's toggle. A tag the user left alone shows as it reads with the new flag.
void TfrmSelcallIdents::ToggleCommand(int row) {
    if (row < 1 || row > GridRows)
        return;
    const bool command = !CommandFlags[size_t(row)];
    CommandFlags[size_t(row)] = command;
    // Records the toggle as a user change to the command cell, the same way a typed edit is
    // recorded.
    fields.edits().mark(listSelcallMemories, row - 1, CommandColumn);
    setCellText(row, CommandColumn, callmem::CommandText(command));
    // A tag the user has typed is kept as typed.
    if (!CellEdited(row, TagColumn))
        setCellText(row, TagColumn,
                    idents::ReadFlaggedTag(image::get, slotPlace(row - 1), TagLength, command));
}

bool TfrmSelcallIdents::listSelcallMemoriesKeyPress(QKeyEvent* key) {
    // TogglesCommand decides from the key and the grid's state; a key it declines goes on to the
    // grid.
    if (!callmem::TogglesCommand(*listSelcallMemories, CommandColumn, *key))
        return false;
    ToggleCommand(listSelcallMemories->currentRow() + 1);
    return true;
}

void TfrmSelcallIdents::listSelcallMemoriesMouseDown() {
    // Runs on a press in any cell, so only a press in the command column toggles.
    if (listSelcallMemories->currentColumn() == CommandColumn)
        ToggleCommand(listSelcallMemories->currentRow() + 1);
}

QWidget* TfrmSelcallIdents::txtRadioIdentExit() {
    // With a tone count of 5, "123" is reported; a null return lets focus leave.
    if (txtRadioIdent->text().size() < ToneCount)
        return ReportShortIdent(QStringLiteral("Radio Ident"), txtRadioIdent);
    return nullptr;
}

QWidget* TfrmSelcallIdents::listSelcallMemoriesExit() {
    if (listSelcallMemories->currentColumn() != IdentColumn)
        return nullptr;
    const QString ident = cellText(listSelcallMemories->currentRow() + 1, IdentColumn);
    // Only the first ToneCount characters are checked. With a count of 5, "12 45" fails at
    // position 2 and "123" at position 3, while other columns never fail.
    for (int position = 0; position < ToneCount; ++position)
        if (position >= ident.size() || ident[position] == QLatin1Char(' '))
            return ReportShortIdent(QStringLiteral("Memory Ident"), listSelcallMemories);
    return nullptr;
}

QWidget* TfrmSelcallIdents::ReportShortIdent(const QString& which, QWidget* returnTo) {
    platform::host().messageBox(callmem::ShortIdentText(which), callmem::ShortIdentCaption,
                                platform::MB_OK);
    return returnTo;
}
