/*
 * Edits the radio's selcall idents in the EEPROM image: the own ident, the prefix byte, two
 * permission bits, and a grid of call-memory slots that each hold an ident, a tag and a command
 * flag. On show, ChooseSize sets SlotCount and TagLength from the radio's memory size and InitGrid
 * sizes the grid. ToneCount is then taken from the Selcall dialog, and LoadIdents reads everything
 * through get. OK checks the own ident's length and the grid's current row, then StoreIdents
 * writes through set; Cancel writes nothing. CommandFlags is shared state: it is filled while tags
 * are read, flipped by ToggleCommand, and read again for tags and edit masks.
 */
#include "Selc_mem.h"

#include "Call_memories.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Help_pane.h"
#include "Idents.h"
#include "Key_filter.h"
#include "Mask_edit.h"
#include "Selcall.h"
#include "String_grid.h"
#include "Text_format.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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

// The Selcall dialog's transmit group-call ranges.
constexpr int GroupCallsUpToTen = 1;
// Indices of the Selcall dialog's cmbTxGroup, compared in GroupCallDigitAllowed; index 0 allows
// the group digit nowhere.
constexpr int GroupCallsUpToHundred = 2;
// Byte 0x4D carries both permission bits bound to the check boxes in the constructor. It is also
// one of the held bytes, so OK writes it back through held.
constexpr int PermissionsByte = 0x4D;
constexpr uint8_t OwnIdentModifyBit = 0x40;
constexpr uint8_t CallMemoryModifyBit = 0x80;
constexpr int PrefixByte = 0xB4;
constexpr int OwnIdentAddress = 0xB5;
// Slot 38, the last of this block, lies at 0xB9 + 9 * 38 = 0x20F, so the block ends at 0x217, just
// before LAST's record at 0x218. The own ident at 0xB5 sits four bytes before slot 0.
constexpr int FirstRecords = 39; // slots 0..38 at 0xB9
constexpr int RecordSize = 9;
// Start of the per-slot tag table; slot n's entry is at TagTable + idents::TableTagBytes * n.
constexpr int TagTable = 0x29EC;
// Highest address get and set touch, the last byte of 16 KiB. Reads above it give 0 and writes
// above it are dropped.
constexpr int LastAddress = 0x3FFF;

// The own ident's key set has no 'A', so only memory idents can hold the group digit that
// CheckMemoryRow polices.
const QString OwnIdentKeys = QStringLiteral("0123456789BCF");
const QString IdentKeys = QStringLiteral("0123456789ABCF");
const QString TagKeys = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-* ._");

uint8_t get(int address) {
    return address <= LastAddress ? eeprom.GetByte(address) : 0;
}

void set(int address, uint8_t value) {
    if (address <= LastAddress)
        eeprom.SetByte(address, value);
}

// A tag's text kept to the tag keys by the one character rule.
QString tagOnly(const QString& text) {
    QString tag;
    // One output character per input character, so the text keeps its length here.
    for (QChar c : text)
        tag += QChar(idents::StoredCharacter(c, TagKeys));
    return tag;
}

} // namespace

// The widgets are built before the permission bits, the watched boxes and the button handlers are
// bound to them. The watched boxes record user changes, which StoreIdents consults.
TfrmSelcallIdents::TfrmSelcallIdents(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Selcall Idents"));
    setModal(true);
    BuildControls();
    BindHelp();
    fields.check(chkOwnIdMod, PermissionsByte, OwnIdentModifyBit);
    fields.check(chkCallMemEdit, PermissionsByte, CallMemoryModifyBit);
    fields.edits().watch(txtRadioIdent);
    fields.edits().watch(txtTlmPrefix);
    forms::onClick(OKBtn, this, [this] { OKBtnClick(); });
    forms::onClick(CancelBtn, this, [this] { CancelBtnClick(); });
    forms::onCommand(listSelcallMemories, &QTableWidget::cellPressed, this,
                     [this] { listSelcallMemoriesMouseDown(); });
}

void TfrmSelcallIdents::BuildControls() {
    QGridLayout* top = callmem::BuildHeading(*this, OwnIdentKeys);
    // Starts with no rows; InitGrid sets the row count once SlotCount is known on show.
    listSelcallMemories = callmem::NewGrid(0);
    listSelcallMemories->verticalHeader()->setDefaultSectionSize(19);
    listSelcallMemories->verticalHeader()->setMinimumSectionSize(19);
    // The delegate's callbacks get view rows from 0 and turn them into this class's 1-based grid
    // rows. Each committed edit is marked, so CellEdited and the store treat the cell as changed.
    listSelcallMemories->setItemDelegate(new MaskEditDelegate(
        this,
        [this](int row, int column) { return listSelcallMemoriesGetEditMask(row + 1, column); },
        [](int column) { return column == IdentColumn ? IdentKeys : TagKeys; },
        [this](int row, int column) { fields.edits().mark(listSelcallMemories, row, column); }));
    fields.edits().watch(listSelcallMemories);
    // Key presses reach eventFilter first, so the command toggle can swallow its key before the
    // grid edits the cell.
    listSelcallMemories->installEventFilter(this);

    HelpText = new QTextEdit;
    HelpText->setReadOnly(true);
    HelpText->setFixedHeight(64);
    OKBtn = forms::button(QStringLiteral("OK"));
    CancelBtn = forms::button(QStringLiteral("Cancel"));

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(listSelcallMemories, 1);
    main->addLayout(controls::helpRow(HelpText, OKBtn, CancelBtn));
}

void TfrmSelcallIdents::BindHelp() {
    help = new HelpPane(HelpText);
    help->bindOkCancel(OKBtn, CancelBtn);
    callmem::BindHelp(*help, *this);
}

bool TfrmSelcallIdents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listSelcallMemories && event->type() == QEvent::KeyPress)
        return listSelcallMemoriesKeyPress(static_cast<QKeyEvent*>(event));
    return Form::eventFilter(watched, event);
}

// Order matters here. ChooseSize sets SlotCount for InitGrid's row count, and ToneCount must be
// set before LoadIdents, because GetIdentText reads that many digits.
void TfrmSelcallIdents::FormShow() {
    ChooseSize();
    InitGrid();
    ToneCount = frmSelcall->hsbTonesPred->value();
    LoadIdents();
}

void TfrmSelcallIdents::OKBtnClick() {
    // With ToneCount 5, an own ident of 3 characters shows the message, focuses the box and keeps
    // the dialog open.
    if (txtRadioIdent->text().size() < ToneCount) {
        Tell(callmem::ShortIdentText(QStringLiteral("Radio Ident")), callmem::ShortIdentCaption,
             txtRadioIdent);
        return;
    }
    // Both checks run before any write, and StoreIdents can fail only on the prefix, before
    // writing; so a failure leaves the image untouched.
    if (!CheckMemoryRow() || !StoreIdents())
        return;
    done(mrOk);
}

void TfrmSelcallIdents::CancelBtnClick() {
    done(mrCancel);
}

void TfrmSelcallIdents::reject() {
    done(mrCancel);
}

void TfrmSelcallIdents::Tell(const QString& text, const QString& caption, QWidget* focus) {
    platform::host().messageBox(text, caption, platform::MB_OK);
    focus->setFocus();
}

// The call memory follows the radio's memory size.
void TfrmSelcallIdents::ChooseSize() {
    // Any size other than EEPROM::SIZE gives the small layout.
    const bool large = eeprom.RadioSize() == EEPROM::SIZE;
    SlotCount = large ? 100 : 40;
    TagLength = large ? idents::MaxTagLength : idents::RecordTagBytes;
}

std::vector<int> TfrmSelcallIdents::IdentAddresses() {
    ChooseSize();
    std::vector<int> addresses;
    // Slots 0 through SlotCount inclusive give SlotCount + 1 addresses, ending with the own ident:
    // 41 on the small layout and 101 on the large one.
    for (int slot = 0; slot <= SlotCount; ++slot)
        addresses.push_back(SlotAddress(slot));
    return addresses;
}

// With SlotCount 40, slots 0..38 fall in the first block, the second block's range 39..38 is
// empty, slot 39 is LAST and slot 40 the own ident. With SlotCount 100, slots 39..98 lie at 0x27D0
// + 9 * (slot - 39). Slot 98 is at 0x29E3 and ends just before the tag table at 0x29EC, and slot
// 99 is LAST.
int TfrmSelcallIdents::SlotAddress(int slot) const {
    if (slot >= 0 && slot < FirstRecords && slot < SlotCount - 1)
        return 0xB9 + RecordSize * slot;
    if (slot >= FirstRecords && slot <= SlotCount - 2)
        return 0x27D0 + RecordSize * (slot - FirstRecords);
    if (slot == SlotCount - 1)
        return 0x218;
    if (slot == SlotCount)
        return OwnIdentAddress;
    return NoAddress;
}

QString TfrmSelcallIdents::cellText(int row, int column) const {
    return grid::Cell(listSelcallMemories, row - 1, column);
}

void TfrmSelcallIdents::setCellText(int row, int column, const QString& text) {
    // The number and command columns are never typed into; the command column changes only through
    // ToggleCommand.
    const bool editable = column != MemoryColumn && column != CommandColumn;
    grid::SetCell(listSelcallMemories, row - 1, column, text, editable);
}

void TfrmSelcallIdents::InitGrid() {
    // Grid row r shows slot r - 1, so the final row, labelled LAST, is slot SlotCount - 1.
    listSelcallMemories->clearContents();
    listSelcallMemories->setRowCount(SlotCount);
    for (int row = 1; row < SlotCount; ++row)
        setCellText(row, MemoryColumn, QString::number(row));
    setCellText(SlotCount, MemoryColumn, QStringLiteral("LAST"));
}

void TfrmSelcallIdents::LoadIdents() {
    // Bytes 0x4C and 0x4D are captured first, so the check boxes load from this snapshot and OK
    // writes it back.
    held.take(get);
    txtRadioIdent->setText(GetIdentText(SlotCount));
    txtTlmPrefix->setText(text::HexByte(get(PrefixByte)));
    FillGrid();
    fields.load(held.reader(get));
}

void TfrmSelcallIdents::FillGrid() {
    for (int slot = 0; slot < SlotCount; ++slot) {
        // The tag is read before the command text because GetTagText sets CommandFlags[slot] from
        // the image.
        setCellText(slot + 1, IdentColumn, GetIdentText(slot));
        setCellText(slot + 1, TagColumn, GetTagText(slot));
        setCellText(slot + 1, CommandColumn, callmem::CommandText(CommandFlags[size_t(slot)]));
    }
}

QString TfrmSelcallIdents::GetIdentText(int slot) const {
    const int address = SlotAddress(slot);
    return address == NoAddress ? QString() : idents::ReadIdent(get, address, ToneCount);
}

void TfrmSelcallIdents::SetIdentText(int slot, const QString& text) {
    const int address = SlotAddress(slot);
    if (address != NoAddress)
        idents::WriteIdent(set, address, text);
}

bool TfrmSelcallIdents::HasTag(int slot) const {
    return slot >= 0 && slot < SlotCount;
}

idents::Slot TfrmSelcallIdents::SlotPlace(int slot) const {
    // Pairs the slot's record address with its tag-table entry.
    return {SlotAddress(slot), TagTable + idents::TableTagBytes * slot};
}

QString TfrmSelcallIdents::GetTagText(int slot) {
    if (!HasTag(slot))
        return QString();
    // Side effect: the slot's command flag is refreshed from the image, which FillGrid and the
    // edit masks rely on.
    CommandFlags[size_t(slot)] = idents::ReadCommandFlag(get, SlotPlace(slot)) ? 1 : 0;
    return idents::ReadTag(get, SlotPlace(slot), TagLength);
}

void TfrmSelcallIdents::SetTagText(int slot, const QString& text) {
    // The slot's current command flag is written along with the tag.
    if (HasTag(slot))
        idents::WriteTag(set, SlotPlace(slot), TagLength, tagOnly(text),
                         CommandFlags[size_t(slot)]);
}

// Only the current row is examined, positions 1..N of its ident.
bool TfrmSelcallIdents::CheckMemoryRow() {
    // currentRow is -1 when no row is current, giving row 0, which passes unchecked.
    const int row = listSelcallMemories->currentRow() + 1;
    if (row < 1)
        return true;
    const QString ident = cellText(row, IdentColumn);
    for (int position = 1; position <= ToneCount; ++position) {
        // A position past the ident's end counts as a blank. With ToneCount 5 and group range
        // index 1, "1234A" passes, "123A5" fails with the group call error, and "123" fails as a
        // short ident.
        const QChar digit = position <= ident.size() ? ident[position - 1] : QLatin1Char(' ');
        if (digit == QLatin1Char(' ')) {
            Tell(callmem::ShortIdentText(QStringLiteral("Memory Ident")),
                 callmem::ShortIdentCaption, listSelcallMemories);
            return false;
        }
        if (digit == QLatin1Char('A') && !GroupCallDigitAllowed(position)) {
            Tell(QStringLiteral("The Memory Ident contains a group call digit 'A'\r in the wrong "
                                "place. Please correct it."),
                 QStringLiteral("Group call error"), listSelcallMemories);
            return false;
        }
    }
    return true;
}

// A memory ident is called, so the transmit group-call range says how many of its last
// digits may be the group digit: the last with any range, the last two with the ranges up
// to 100 and up to 1000, none without a range. The range is the one the Selcall dialog
// shows, stored or not yet.
bool TfrmSelcallIdents::GroupCallDigitAllowed(int position) const {
    const int range = frmSelcall->cmbTxGroup->currentIndex();
    if (position == ToneCount)
        return range >= GroupCallsUpToTen;
    if (position == ToneCount - 1)
        return range >= GroupCallsUpToHundred;
    return false;
}

bool TfrmSelcallIdents::StoreIdents() {
    uint8_t prefix = 0;
    const UserEdits& edits = fields.edits();
    if (!callmem::ReadPrefix(txtTlmPrefix, edits.changed(txtTlmPrefix), get(PrefixByte), prefix))
        return false;
    // The own ident is written only when its box was changed.
    if (edits.changed(txtRadioIdent))
        SetIdentText(SlotCount, txtRadioIdent->text());
    set(PrefixByte, prefix);
    callmem::StoreGrid(
        *this, SlotCount, TagLength, get, set, [this](int slot) { return SlotPlace(slot); },
        [this](int slot) { return CommandFlags[size_t(slot)] != 0; });
    // The permission bits go into the held bytes, which are then written back to the image last.
    fields.store(held.reader(get), held.writer(set));
    held.putBack(set);
    return true;
}

bool TfrmSelcallIdents::CellEdited(int row, int column) const {
    return fields.edits().changed(listSelcallMemories, row - 1, column);
}

QString TfrmSelcallIdents::listSelcallMemoriesGetEditMask(int row, int column) const {
    if (column == IdentColumn) {
        // A command-call row accepts the full idents::IdentDigits and other rows ToneCount digits;
        // the range check keeps the index inside CommandFlags.
        const bool command = row >= 1 && row <= SlotCount && CommandFlags[size_t(row - 1)];
        return callmem::EditMask(command ? idents::IdentDigits : ToneCount);
    }
    if (column == TagColumn)
        return callmem::EditMask(TagLength);
    return QString();
}

// The user's toggle. A tag the user left alone shows as it reads with the new flag.
void TfrmSelcallIdents::ToggleCommand(int row) {
    if (row < 1 || row > SlotCount)
        return;
    const bool command = !CommandFlags[size_t(row - 1)];
    CommandFlags[size_t(row - 1)] = command;
    // Marked as edited, so the flag counts as changed when stored.
    fields.edits().mark(listSelcallMemories, row - 1, CommandColumn);
    setCellText(row, CommandColumn, callmem::CommandText(command));
    // A tag the user typed stays as typed; otherwise the stored bytes are read again under the new
    // flag.
    if (!CellEdited(row, TagColumn))
        setCellText(row, TagColumn,
                    idents::ReadFlaggedTag(get, SlotPlace(row - 1), TagLength, command));
}

bool TfrmSelcallIdents::listSelcallMemoriesKeyPress(QKeyEvent* key) {
    // False leaves the key to the grid's own handling.
    if (!callmem::TogglesCommand(*listSelcallMemories, CommandColumn, *key))
        return false;
    ToggleCommand(listSelcallMemories->currentRow() + 1);
    return true;
}

void TfrmSelcallIdents::listSelcallMemoriesMouseDown() {
    if (listSelcallMemories->currentColumn() == CommandColumn)
        ToggleCommand(listSelcallMemories->currentRow() + 1);
}
