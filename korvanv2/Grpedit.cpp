/*
 * A dialog edits one group channel record: its name, tag, voting and option flags, and its list of
 * member channels. SetGroupData must be called before the dialog is shown, because FormShow reads
 * the record and the channel store through the pointers it keeps. FormShow copies the record's
 * members into the local Members array, and Add and Remove change only that copy, redrawing the
 * two grids from it and from the store. Nothing reaches the record until btnOKClick has had the
 * store accept the edited group; only then are the flag bytes, name and tag written back and the
 * dialog closed with mrOk.
 */
#include "Grpedit.h"

#include "Controls.h"
#include "Eeprom.h"
#include "Group_members.h"
#include "Help_pane.h"
#include "Key_filter.h"
#include "String_grid.h"
#include "Text_format.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>

TfrmGrpEdit* frmGrpEdit = nullptr;

namespace {

// How many rows each of the two member grids shows.
constexpr int ROWS_SHOWN = 10;
// Zone value that CanJoinGroup reads as "any zone", so no channel is dropped for its zone.
constexpr int NO_ZONE_FILTER = -1;

using T = TfrmGrpEdit;
// Offset 0 is the record's flags, offset 1 its flags1.
constexpr BitBox<T, QRadioButton> VotingBits[] = {
    {0, chbit::SignalVote, &T::rbBusyVoting, true},
    {0, chbit::SignalVote, &T::rbSignalVoting},
};
// chkSqlSwEnabled is hidden in BuildOptions but is still bound here, so its bit still goes through
// flags.load and flags.store like the others.
constexpr BitBox<T, QCheckBox> OptionBits[] = {
    {0, chbit::DisplayVote, &T::chkDisplayVoteChannel},
    {0, chbit::BusyLockout, &T::chkBlEnabled},
    {0, chbit::LowPower, &T::chkTxLowPower},
    {1, chbit::Quiet, &T::chkQMem},
    {1, chbit::SquelchSw, &T::chkSqlSwEnabled},
};

// Zone 0 shows the bare word "Zone"; zone 3, for example, shows "Zone 3".
QString ZoneLabel(int zone) {
    return zone == 0 ? QStringLiteral("Zone") : QStringLiteral("Zone %1").arg(zone);
}

} // namespace

TfrmGrpEdit::TfrmGrpEdit(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Group Channel Edit"));
    // Creates memoHelp and the OK and Cancel buttons first, because HelpPane wraps memoHelp and
    // the stacking call places both panels above that row.
    controls::helpAndButtons(this, memoHelp, btnOK, btnCancel, &TfrmGrpEdit::btnOKClick,
                             &TfrmGrpEdit::btnCancelClick);
    help = new HelpPane(memoHelp);
    controls::stackAboveHelpRow(this, {BuildLists(), BuildOptions()}, memoHelp, btnOK, btnCancel);
    // The tables name the boxes by member pointer, so binding must come after BuildOptions has
    // created them.
    flags.checks(this, VotingBits);
    flags.checks(this, OptionBits);
    // Watched edits let btnOKClick replace the name or tag only when the user changed it.
    for (QLineEdit* text : {txtChannelAlpha, editTag})
        flags.edits().watch(text);
    BindHelp();
}

QWidget* TfrmGrpEdit::BuildLists() {
    auto* panel = new QWidget(this);
    lblName = new QLabel(QStringLiteral("Name"), panel);
    txtChannelAlpha = new QLineEdit(panel);
    // Starting limit only; FitRadioSize narrows it to what the connected radio's size holds.
    txtChannelAlpha->setMaxLength(CH_NAME_LENGTH);
    txtChannelAlpha->setFixedWidth(100);
    lblTag = new QLabel(QStringLiteral("Tag"), panel);
    editTag = new QLineEdit(panel);
    editTag->setMaxLength(CH_TAG_LENGTH);
    editTag->setFixedWidth(40);
    for (QLineEdit* edit : {txtChannelAlpha, editTag})
        keys::allowOnly(edit, keys::AlphaTag, true);
    lblZone = new QLabel(QStringLiteral("Zone"), panel);
    lblZoneName = new QLabel(panel);
    lblGroupList = new QLabel(QStringLiteral("Channels In Group"), panel);
    sgGroupList = members::NewList(panel, ROWS_SHOWN);
    lblMACList = new QLabel(QStringLiteral("Available Channels"), panel);
    sgMACList = members::NewList(panel, ROWS_SHOWN);
    chkSelectAllZones = new QCheckBox(QStringLiteral("Select channels from all zones"), panel);
    btnAdd = forms::button(QStringLiteral(" Add"), panel);
    btnRemove = forms::button(QStringLiteral("Remove"), panel);
    forms::onClick(btnAdd, this, &TfrmGrpEdit::btnAddClick);
    forms::onClick(btnRemove, this, &TfrmGrpEdit::btnRemoveClick);
    // A double-click on an available channel acts as Add, which reads the grid's current row.
    forms::onCommand(sgMACList, &QTableWidget::cellDoubleClicked, this, &TfrmGrpEdit::btnAddClick);
    forms::onClick(chkSelectAllZones, this, &TfrmGrpEdit::chkSelectAllZonesClick);

    auto* names = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{lblName, txtChannelAlpha, lblTag,
                                                            editTag, lblZone, lblZoneName})
        names->addWidget(control);
    names->addStretch(1);
    QGridLayout* layout = members::LayOutLists(
        panel, names, {lblGroupList, sgGroupList, lblMACList, sgMACList}, btnAdd, btnRemove);
    // Row 3, column 2 of the grid that LayOutLists returns, below the available list.
    layout->addWidget(chkSelectAllZones, 3, 2);
    return panel;
}

QWidget* TfrmGrpEdit::BuildOptions() {
    auto* panel = new QWidget(this);
    rbBusyVoting = new QRadioButton(QStringLiteral("Busy Voting"));
    rbSignalVoting = new QRadioButton(QStringLiteral("Signal Strength Voting"));
    rgVotingOption =
        controls::boxGroup(QStringLiteral("Voting Options"), panel, {rbBusyVoting, rbSignalVoting});
    chkDisplayVoteChannel = new QCheckBox(QStringLiteral("Display Vote Channel Name"));
    GeneralGroup =
        controls::boxGroup(QStringLiteral("General Group Options"), panel, {chkDisplayVoteChannel});
    chkBlEnabled = new QCheckBox(QStringLiteral("Enable Busy Lockout"));
    chkTxLowPower = new QCheckBox(QStringLiteral("TX Low Power Only"));
    TransmitGroup = controls::boxGroup(QStringLiteral("Transmit Options"), panel,
                                       {chkBlEnabled, chkTxLowPower});
    chkQMem = new QCheckBox(QStringLiteral("Channel in Quiet Memory"));
    chkSqlSwEnabled = new QCheckBox(QStringLiteral("Enabled Squelch Switch"));
    ReceiveGroup =
        controls::boxGroup(QStringLiteral("Receive Options"), panel, {chkQMem, chkSqlSwEnabled});
    // Hidden from view, but its bit stays bound through OptionBits.
    controls::hideForGood(chkSqlSwEnabled);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* group : {rgVotingOption, GeneralGroup, TransmitGroup, ReceiveGroup})
        layout->addWidget(group);
    return panel;
}

void TfrmGrpEdit::BindHelp() {
    members::BindSharedHelp(*help, *this);
    help->bind(
        chkDisplayVoteChannel,
        {QStringLiteral("Display name of channel in vote group when receiving or transmitting.")});
    // These controls are bound with no text.
    help->bind({btnAdd, btnRemove, rgVotingOption, chkQMem, chkSelectAllZones}, {});
}

// Only the pointers are kept; the record is edited in place by btnOKClick and nowhere else in this
// dialog.
void TfrmGrpEdit::SetGroupData(int index, const ChData* channels, ch_group_struct* group) {
    ChannelIndex = index;
    store = channels;
    record = group;
}

void TfrmGrpEdit::SetCaption(const QString& text) {
    setWindowTitle(text);
}

void TfrmGrpEdit::ShowZoneName(const QString& text) {
    lblZoneName->setText(text);
}

// A radio of 8 KiB keeps names of 5 characters, no tag and no member above 255.
void TfrmGrpEdit::FitRadioSize() {
    const int size = eeprom.RadioSize();
    txtChannelAlpha->setMaxLength(chlayout::NameLength(size));
    // Tag label and edit are enabled only when the radio's size holds the extra fields.
    controls::enable({lblTag, editTag}, chlayout::HoldsExtras(size));
    // CanJoinGroup refuses any channel index at or above this limit.
    HighestMember = chlayout::HighestMember(size);
}

void TfrmGrpEdit::FormShow() {
    FitRadioSize();
    txtChannelAlpha->setText(record->name);
    editTag->setText(record->GetTag());
    lblZone->setText(ZoneLabel(record->zone));
    // Edits work on this copy so that Cancel or a refused group leaves the record's members as
    // they were.
    std::copy(std::begin(record->member), std::end(record->member), Members);
    // Byte order matches the offsets in VotingBits and OptionBits: 0 is flags, 1 is flags1.
    const uint8_t bytes[2] = {record->flags, record->flags1};
    flags.load(bytes);
    // Both counts feed UpdateButtons, which enables Add and Remove.
    MemberCount = ShowGroup();
    AvailableCount = ShowAvailable(chkSelectAllZones->isChecked());
    UpdateButtons();
    memoHelp->clear();
}

// A member outside 1..500 shows its number only.
QStringList TfrmGrpEdit::ChannelRow(int n) const {
    // n is a 1-based channel number, while GetNormal takes a 0-based index; a nonzero return means
    // no channel was read.
    ch_normal_struct channel;
    if (store->GetNormal(channel, n - 1) != 0)
        return {QString::number(n)};
    // A channel without the Visible bit is listed with its name in parentheses, for example "(
    // Base )".
    const bool hidden = !(channel.flags & chbit::Mask(chbit::Visible));
    return {QString::number(n), hidden ? QStringLiteral("( %1 )").arg(channel.name) : channel.name,
            text::FrequencyText(channel.txFreq), text::FrequencyText(channel.rxFreq)};
}

int TfrmGrpEdit::ShowGroup() {
    QList<QStringList> rows;
    // A zero slot is empty and is skipped, so grid row k need not be slot k.
    for (int n : Members)
        if (n > 0)
            rows << ChannelRow(n);
    members::ShowRows(sgGroupList, rows);
    return int(rows.size());
}

int TfrmGrpEdit::ShowAvailable(bool allZones) {
    // With "all zones" unchecked, only channels in the group's own zone are offered.
    const int zoneFilter = allZones ? NO_ZONE_FILTER : record->zone;
    QList<QStringList> rows;
    for (int i = 0; i < store->Count(); ++i)
        if (CanJoinGroup(i, zoneFilter))
            rows << ChannelRow(i + 1);
    members::ShowRows(sgMACList, rows);
    return int(rows.size());
}

// A channel can join if it can be read, lies below HighestMember, and matches the zone filter. A
// visible channel must also not be a group itself, and a hidden one must have a nonzero receive
// frequency. With HighestMember 255, indexes 0..254 (channels 1..255) pass the limit.
bool TfrmGrpEdit::CanJoinGroup(int i, int zoneFilter) const {
    ch_normal_struct channel;
    if (store->GetNormal(channel, i) != 0)
        return false;
    if (i >= HighestMember || (zoneFilter != NO_ZONE_FILTER && channel.zone != zoneFilter))
        return false;
    if (channel.flags & chbit::Mask(chbit::Visible))
        return !(channel.flags & chbit::Mask(chbit::Group));
    return channel.rxFreq != 0;
}

int TfrmGrpEdit::AddMember(int n) {
    return members::Add(Members, GROUP_MEMBERS, n, true);
}

int TfrmGrpEdit::RemoveMember(int slot) {
    return members::Remove(Members, GROUP_MEMBERS, slot);
}

void TfrmGrpEdit::UpdateButtons() {
    // Buttons follow the available and member counts against the GROUP_MEMBERS capacity.
    members::EnableMoves(btnAdd, btnRemove, AvailableCount, MemberCount, GROUP_MEMBERS);
}

void TfrmGrpEdit::btnAddClick() {
    // Column 0 holds the channel number; with no row selected the cell is empty and nothing is
    // added.
    const QString cell = grid::Cell(sgMACList, sgMACList->currentRow(), 0);
    if (cell.isEmpty())
        return;
    AddMember(cell.toInt());
    // Only the group grid is redrawn: membership plays no part in CanJoinGroup, so the available
    // list stays the same.
    MemberCount = ShowGroup();
    UpdateButtons();
}

// The selected row lists the row-th filled slot: a stored group may have gaps.
void TfrmGrpEdit::btnRemoveClick() {
    RemoveMember(members::SlotOfRow(Members, GROUP_MEMBERS, sgGroupList->currentRow()));
    MemberCount = ShowGroup();
    UpdateButtons();
}

void TfrmGrpEdit::chkSelectAllZonesClick() {
    AvailableCount = ShowAvailable(chkSelectAllZones->isChecked());
    UpdateButtons();
}

void TfrmGrpEdit::btnOKClick() {
    // Works on a copy, so a refused group changes nothing in the record.
    ch_group_struct group = *record;
    std::copy(std::begin(Members), std::end(Members), group.member);
    // The store judges the group as if stored at ChannelIndex; on a fault the message is shown and
    // the dialog stays open for correction.
    if (const GroupFault fault = store->FaultIfStored(group, ChannelIndex)) {
        platform::host().messageBox(fault.Text(), QStringLiteral("Error"),
                                    platform::MB_ICONEXCLAMATION);
        return;
    }
    // flags.store starts from the record's own bytes, and the result goes back into both fields.
    uint8_t bytes[2] = {group.flags, group.flags1};
    flags.store(bytes);
    group.flags = bytes[0];
    group.flags1 = bytes[1];
    // An unedited name or tag keeps its stored form instead of being rewritten from the edit box.
    if (flags.edits().changed(txtChannelAlpha))
        group.name = txtChannelAlpha->text();
    if (flags.edits().changed(editTag))
        group.SetTag(editTag->text());
    *record = group;
    done(mrOk);
}
