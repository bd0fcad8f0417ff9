/*
 * Edits one group channel record in a dialog. SetGroupData hands it the record, the channel store,
 * the mode and the slot number, and FormShow must run after that because it reads all four.
 * FormShow copies the record's members into MemberSlots, trims them to what the chosen size
 * allows, and fills two grids: the group's members and every slot that could join. Add, Remove and
 * the size buttons change only MemberSlots and the grids. The record, and for a new group the slot
 * number, are written back only by OK, and the Cancel path writes neither; the option boxes reach
 * the record's two flag bytes through the flags binder.
 */
#include "Grpedit.h"

#include "Controls.h"
#include "Group_members.h"
#include "Help_pane.h"
#include "Key_filter.h"
#include "String_grid.h"
#include "Text_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

TfrmGrpEdit* frmGrpEdit = nullptr;

namespace {

// Height, in rows, that both member grids are built with.
constexpr int GRID_ROWS_SHOWN = 10;

} // namespace

TfrmGrpEdit::TfrmGrpEdit(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Group Channel Edit"));
    controls::helpAndButtons(this, memoHelp, btnOK, btnCancel, &TfrmGrpEdit::btnOKClick,
                             &TfrmGrpEdit::btnCancelClick);
    help = new HelpPane(memoHelp);
    // Both panels are stacked above the help pane and the OK/Cancel row that helpAndButtons made
    // on the line before, so memoHelp and the buttons must exist first.
    controls::stackAboveHelpRow(this, {BuildLists(), BuildOptions()}, memoHelp, btnOK, btnCancel);
    BindFlags();
    BindHelp();
}

QWidget* TfrmGrpEdit::BuildLists() {
    auto* panel = new QWidget(this);
    lblChannelNumber = new QLabel(QStringLiteral("Channel Number : "), panel);
    editChannel = new QLineEdit(panel);
    editChannel->setReadOnly(true);
    editChannel->setFixedWidth(50);
    controls::hideForGood(editChannel);
    cbChannel = new QComboBox(panel);
    cbChannel->setFixedWidth(70);
    Label1 = new QLabel(QStringLiteral("Channels In Group"), panel);
    sgGroupList = members::NewList(panel, GRID_ROWS_SHOWN);
    Label2 = new QLabel(QStringLiteral("Available Channels"), panel);
    sgMACList = members::NewList(panel, GRID_ROWS_SHOWN);
    btnAdd = forms::button(QStringLiteral(" Add"), panel);
    btnRemove = forms::button(QStringLiteral("Remove"), panel);
    forms::onClick(btnAdd, this, &TfrmGrpEdit::btnAddClick);
    forms::onClick(btnRemove, this, &TfrmGrpEdit::btnRemoveClick);
    forms::onCommand(sgMACList, &QTableWidget::cellDoubleClicked, this,
                     &TfrmGrpEdit::sgMACListDblClick);

    auto* number = new QHBoxLayout;
    number->addWidget(lblChannelNumber);
    number->addWidget(editChannel);
    number->addWidget(cbChannel);
    number->addStretch(1);
    members::LayOutLists(panel, number, {Label1, sgGroupList, Label2, sgMACList}, btnAdd,
                         btnRemove);
    return panel;
}

QWidget* TfrmGrpEdit::BuildOptions() {
    auto* panel = new QWidget(this);
    rbBusyVoting = new QRadioButton(QStringLiteral("Busy Voting"));
    rbSignalVoting = new QRadioButton(QStringLiteral("Signal Strength Voting"));
    rgVotingOption =
        controls::boxGroup(QStringLiteral("Voting Options"), panel, {rbBusyVoting, rbSignalVoting});

    GroupBox1 = new QGroupBox(QStringLiteral("Channel Group Options"), panel);
    Label3 = new QLabel(QStringLiteral("Channel Alpha"), GroupBox1);
    chkAlphaTagEnabled = new QCheckBox(QStringLiteral("Enable Channel Alpha Tag"), GroupBox1);
    txtChannelAlpha = new QLineEdit(GroupBox1);
    // The alpha tag is capped at CH_NAME_LENGTH characters, and typing is filtered to the AlphaTag
    // key set.
    txtChannelAlpha->setMaxLength(CH_NAME_LENGTH);
    keys::allowOnly(txtChannelAlpha, keys::AlphaTag, true);
    Label4 = new QLabel(QStringLiteral("Channels in Group:"), GroupBox1);
    rbMAC_6 = new QRadioButton(QStringLiteral("6"), GroupBox1);
    rbMAC_8 = new QRadioButton(QStringLiteral("8"), GroupBox1);
    forms::onClick(rbMAC_6, this, &TfrmGrpEdit::rbMAC_6Click);
    forms::onClick(rbMAC_8, this, &TfrmGrpEdit::rbMAC_8Click);
    auto* group = new QGridLayout(GroupBox1);
    group->addWidget(chkAlphaTagEnabled, 0, 0, 1, 3);
    group->addWidget(Label3, 1, 0);
    group->addWidget(txtChannelAlpha, 1, 1, 1, 2);
    group->addWidget(Label4, 2, 0);
    group->addWidget(rbMAC_6, 2, 1);
    group->addWidget(rbMAC_8, 2, 2);
    // Row 3 takes the spare height, so the three option rows stay together at the top of the box.
    group->setRowStretch(3, 1);

    chkBlEnabled = new QCheckBox(QStringLiteral("Enable Busy Lockout"));
    chkTxLowPower = new QCheckBox(QStringLiteral("TX Low Power Only"));
    GroupBox2 = controls::boxGroup(QStringLiteral("Transmit Options"), panel,
                                   {chkBlEnabled, chkTxLowPower});
    chkQMem = new QCheckBox(QStringLiteral("Channel in Quiet Memory"));
    chkSqlSwEnabled = new QCheckBox(QStringLiteral("Enabled Squelch Switch"));
    GroupBox3 =
        controls::boxGroup(QStringLiteral("Receive Options"), panel, {chkQMem, chkSqlSwEnabled});

    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1, 0, 0, 2, 1);
    layout->addWidget(rgVotingOption, 0, 1);
    layout->addWidget(GroupBox2, 0, 2);
    layout->addWidget(GroupBox3, 1, 2);
    return panel;
}

// The option boxes against the record's flags6 (offset 0) and flags7 (offset 1).
void TfrmGrpEdit::BindFlags() {
    // Both voting buttons bind the same VoteSignal bit in flags6; only the busy button's binding
    // carries the trailing true argument.
    flags.check(rbBusyVoting, 0, chflags::VoteSignal, true);
    flags.check(rbSignalVoting, 0, chflags::VoteSignal);
    flags.check(chkBlEnabled, 0, chflags::BusyLockout);
    flags.check(chkTxLowPower, 0, chflags::LowPower);
    flags.check(chkQMem, 1, chflags::Quiet);
    flags.check(chkSqlSwEnabled, 1, chflags::SquelchSw);
}

void TfrmGrpEdit::BindHelp() {
    members::BindSharedHelp(*help, *this);
    help->bind(rbMAC_6, {QStringLiteral("Vote group can include up to 6 channels."),
                         QStringLiteral("Channels can be selected from CH1 to CH124.")});
    help->bind(
        rbMAC_8,
        {QStringLiteral("Vote group can include up to 8 channels."),
         QStringLiteral("Channels may only be selected from CH1 to CH37 and CH100 to CH124.")});
    // Each of these controls is bound with an empty text list, after the shared and size-specific
    // bindings.
    for (QWidget* control : std::initializer_list<QWidget*>{
             btnAdd, btnRemove, rgVotingOption, chkAlphaTagEnabled, txtChannelAlpha, chkQMem,
             chkSqlSwEnabled, cbChannel, editChannel})
        help->bind(control, {});
}

// Only stores what FormShow and OK will use; slot is read now for the shown number and written
// back by OK for a new group, so it must stay valid until the dialog closes.
void TfrmGrpEdit::SetGroupData(int* slot, ChData* groupStore, int mode,
                               CH_GROUP_STRUCT* groupRecord) {
    channelOut = slot;
    store = groupStore;
    GroupMode = mode;
    record = groupRecord;
    GroupChannelNumber = *slot;
}

void TfrmGrpEdit::FormShow() {
    // Mode 1 edits an existing group and shows its fixed number; any other mode has the number
    // picked from the free slots in cbChannel.
    const bool editing = GroupMode == 1;
    setWindowTitle(editing ? QStringLiteral("Edit Group Channel")
                           : QStringLiteral("Add Group Channel"));
    editChannel->setVisible(editing);
    cbChannel->setVisible(!editing);
    if (editing)
        editChannel->setText(QString::number(GroupChannelNumber));
    else
        LoadFreeChannels();

    // Stored member values above CH_LAST_SLOT are clamped to CH_LAST_SLOT + 1; for example, if
    // CH_LAST_SLOT were 124, a stored 500 would become 125. When the members are kept, OK leaves
    // the record's raw values in place.
    for (int p = 0; p < GROUP_MEMBERS; ++p)
        MemberSlots[p] = int(std::min<uint32_t>(record->Member[p], CH_LAST_SLOT + 1));
    const uint8_t bytes[2] = {record->Flags6, record->Flags7};
    flags.load(bytes);
    txtChannelAlpha->setText(record->Name);
    chkAlphaTagEnabled->setChecked(!record->Name.isEmpty());
    InitGroupGrid();
    InitAvailableGrid();
    // The group size comes from the stored Group8 bit: set gives 8, clear gives 6. The radio
    // button is only checked to match, and the size itself is assigned directly.
    const bool eight = record->Flags6 & chflags::Group8;
    GroupSize = eight ? 8 : 6;
    (eight ? rbMAC_8 : rbMAC_6)->setChecked(true);
    // Trimming must come after GroupSize is set, because it keeps only the first GroupSize entries
    // that CanJoinGroup accepts.
    TrimMembers();
    // ShownMembers holds the trimmed list as it was first shown; OK compares against it to tell
    // whether the user changed the members.
    std::copy(MemberSlots, MemberSlots + GROUP_MEMBERS, ShownMembers);
    MemberCount = ShowGroup();
    AvailableCount = ShowAvailable();
    UpdateButtons();
    // Row 0 is selected in each grid so that Add and Remove have a current row at once.
    grid::SelectRow(sgGroupList, 0);
    grid::SelectRow(sgMACList, 0);
}

void TfrmGrpEdit::InitGroupGrid() {
    members::ShowRows(sgGroupList, {});
}

void TfrmGrpEdit::InitAvailableGrid() {
    members::ShowRows(sgMACList, {});
}

// Column 0 holds the slot number, which btnAddClick reads back with toInt; the other cells are the
// listed name and the TX and RX frequencies.
QStringList TfrmGrpEdit::ListChannel(int slot) const {
    CH_NORMAL_STRUCT channel;
    store->GetNormal(channel, slot);
    return {QString::number(slot), ListedName(slot, channel), text::FrequencyText(channel.TxFreq),
            text::FrequencyText(channel.RxFreq)};
}

// Empty entries (0) are skipped, so the grid rows are packed and row i need not be MemberSlots[i];
// the returned count becomes MemberCount.
int TfrmGrpEdit::ShowGroup() {
    QList<QStringList> rows;
    for (int slot : MemberSlots)
        if (slot != 0)
            rows << ListChannel(slot);
    members::ShowRows(sgGroupList, rows);
    return int(rows.size());
}

// Every slot from 1 to CH_LAST_SLOT that CanJoinGroup accepts is listed, current members included;
// the count becomes AvailableCount.
int TfrmGrpEdit::ShowAvailable() {
    QList<QStringList> rows;
    for (int slot = 1; slot <= CH_LAST_SLOT; ++slot)
        if (CanJoinGroup(slot))
            rows << ListChannel(slot);
    members::ShowRows(sgMACList, rows);
    return int(rows.size());
}

// In an 8 group, a slot must be at most GROUP8_LAST_MAIN or at least 100. For example, slot 100
// passes the range test at either size, and in a 6 group every slot passes it, which leaves the
// decision to the store's CanBeMember.
bool TfrmGrpEdit::CanJoinGroup(int slot) const {
    const bool inRange = GroupSize != 8 || slot <= GROUP8_LAST_MAIN || slot >= 100;
    return inRange && store->CanBeMember(slot);
}

int TfrmGrpEdit::AddMember(int slot) {
    return members::Add(MemberSlots, GROUP_MEMBERS, slot, false);
}

// The grid row is turned into a slot first, because the grid skips empty entries and its row
// numbers do not line up with MemberSlots.
int TfrmGrpEdit::RemoveMember(int entry) {
    return members::Remove(MemberSlots, GROUP_MEMBERS,
                           members::SlotOfRow(MemberSlots, GROUP_MEMBERS, entry));
}

// Kept are the members among the first GroupSize entries that could join now: in the
// size's range and holding a channel that is not a group.
void TfrmGrpEdit::TrimMembers() {
    // kept starts zeroed and all GROUP_MEMBERS entries are copied back, so accepted members close
    // up at the front and every later entry, including those past GroupSize, becomes 0. For
    // example, going from 8 to 6 with members {3,5,9,12,14,20,22,30} drops 22 and 30 when the
    // first six still qualify.
    int kept[GROUP_MEMBERS] = {};
    int count = 0;
    for (int p = 0; p < GroupSize; ++p)
        if (CanJoinGroup(MemberSlots[p]))
            kept[count++] = MemberSlots[p];
    std::copy(kept, kept + GROUP_MEMBERS, MemberSlots);
}

void TfrmGrpEdit::UpdateButtons() {
    // Enabling depends on both counts and the size, so callers refresh the counts before calling
    // this.
    members::EnableMoves(btnAdd, btnRemove, AvailableCount, MemberCount, GroupSize);
}

void TfrmGrpEdit::LoadFreeChannels() {
    cbChannel->clear();
    // The combo lists, in the store's order, the slots the store offers for a new group; index 0
    // is preselected, and OK uses the combo only when some index is selected.
    for (int slot : store->NewGroupSlots())
        cbChannel->addItem(QString::number(slot));
    cbChannel->setCurrentIndex(0);
}

// A full group takes no more members, whether asked by the button or a double-click.
void TfrmGrpEdit::btnAddClick() {
    // A row with no readable number in column 0 gives slot 0 through toInt, and the check below
    // turns that away.
    const int row = sgMACList->currentRow();
    const int slot = grid::Cell(sgMACList, row, 0).toInt();
    if (slot == 0 || MemberCount >= GroupSize)
        return;
    // Only the group grid is redrawn, because the available list is built without looking at
    // membership.
    AddMember(slot);
    MemberCount = ShowGroup();
    UpdateButtons();
}

void TfrmGrpEdit::btnRemoveClick() {
    RemoveMember(sgGroupList->currentRow());
    MemberCount = ShowGroup();
    UpdateButtons();
}

// An unchanged size does nothing. A new size re-trims the members and redraws both grids, because
// the 8 size narrows which slots may join.
void TfrmGrpEdit::SetGroupSize(int size) {
    if (size == GroupSize)
        return;
    GroupSize = size;
    TrimMembers();
    AvailableCount = ShowAvailable();
    MemberCount = ShowGroup();
    UpdateButtons();
}

void TfrmGrpEdit::rbMAC_6Click() {
    SetGroupSize(6);
}

void TfrmGrpEdit::rbMAC_8Click() {
    SetGroupSize(8);
}

void TfrmGrpEdit::btnOKClick() {
    // For a new group, the chosen number goes back through the slot pointer. With an empty combo
    // (currentIndex -1), the slot keeps the value SetGroupData was given.
    if (GroupMode != 1 && cbChannel->currentIndex() >= 0)
        *channelOut = cbChannel->currentText().toInt();
    // An edited group whose members the user left as shown keeps its record's members as
    // they are, so their stored codes stay too.
    const bool eightStored = record->Flags6 & chflags::Group8;
    // The members count as kept only when editing, when the size matches the stored Group8 bit,
    // and when MemberSlots still equals the snapshot from FormShow; a size change always rewrites
    // every entry.
    const bool membersKept = GroupMode == 1 && GroupSize == (eightStored ? 8 : 6) &&
                             std::equal(MemberSlots, MemberSlots + GROUP_MEMBERS, ShownMembers);
    for (int p = 0; p < GROUP_MEMBERS && !membersKept; ++p)
        record->Member[p] = uint32_t(MemberSlots[p]);
    uint8_t bytes[2] = {record->Flags6, record->Flags7};
    // Group8 is set from GroupSize before the bound boxes are stored into the two bytes, and only
    // then are both bytes written back to the record.
    bytes[0] = bits::put(bytes[0], chflags::Group8, GroupSize == 8);
    flags.store(bytes);
    record->Flags6 = bytes[0];
    record->Flags7 = bytes[1];
    // An unchecked alpha box stores an empty name, which FormShow later reads as the tag being
    // off.
    record->Name = chkAlphaTagEnabled->isChecked() ? txtChannelAlpha->text() : QString();
    // Result 1 is OK and 2 is Cancel; only this OK path writes to the record.
    done(1);
}

void TfrmGrpEdit::btnCancelClick() {
    done(2);
}
