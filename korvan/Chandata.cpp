/*
 * Shows the radio's channel table in a grid and lets the user add, edit, delete, cut, copy and
 * paste channels, and set two global option bits. FormShow loads a fresh ChData working copy from
 * frmBelmar->RadioData. Each change goes through a child dialog or the clipboard into that copy,
 * and FillChannelList then redraws the grid. Only OKBtnClick writes the channels and the global
 * boxes back to the image, and done() drops the working copy on every close. LastEditedSlot and
 * the two default channel templates carry state from one operation to the next, so a new channel
 * starts from the last accepted one.
 */
#include "Chandata.h"

#include "Cb_opts.h"

#include "Chanedit_p.h"
#include "Chselect.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Group_members.h"
#include "Grpedit.h"
#include "Help_pane.h"
#include "Mactimer.h"
#include "Main.h"
#include "Sel_ch.h"
#include "String_grid.h"
#include "Text_format.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmChannelData* frmChannelData = nullptr;

namespace {

constexpr int CB_ENABLE_BYTE = 0x47; // bit 3: Australian CB channels enabled
constexpr int GLOBAL_BL_BYTE = 0x49; // bit 3: busy lockout on every channel
// One mask, bit 3 (0x08), is used for both global option bytes.
constexpr uint8_t GLOBAL_OPTION = 0x08;
constexpr uint8_t UHF_BAND = 0x80; // band byte bit 7
// Default new-channel frequencies in Hz: 477 MHz for UHF radios and 174 MHz for VHF radios.
constexpr uint32_t UHF_DEFAULT_HZ = 477000000;
constexpr uint32_t VHF_DEFAULT_HZ = 174000000;
// Row height passed to grid::Setup, and the number of rows grid::FitSize sizes the table to show.
constexpr int ROW_HEIGHT = 20;
constexpr int ROWS_SHOWN = 16;

// Returns "Y" when any bit of `bit` is set in `flags`; for example, flags 0x0A with bit 0x08 gives
// "Y".
QString YesNo(uint8_t flags, uint8_t bit) {
    return (flags & bit) ? QStringLiteral("Y") : QStringLiteral("N");
}

QString MessageGroupUser(int group) {
    return QStringLiteral("Channel is used in Group CH%1").arg(group);
}

} // namespace

// The build order matters: BuildPopup needs listChannel and BindHelp needs HelpText and the
// buttons, so the table and the controls panel must exist before either runs.
TfrmChannelData::TfrmChannelData(QWidget* parent) : Form(parent, mrCancel) {
    setWindowTitle(QStringLiteral("Channel Data"));
    Panel4 = new QLabel(QStringLiteral("Channel Option Table"), this);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(16);
    title.setBold(true);
    Panel4->setFont(title);
    Panel4->setAlignment(Qt::AlignCenter);
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Raised);
    Panel4->setMinimumHeight(30);
    listChannel = new QTableWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel4);
    layout->addWidget(listChannel);
    layout->addWidget(BuildControls());
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    BuildPopup();
    BindHelp();
    SetupChannelGrid();
    FormCreate();
}

QWidget* TfrmChannelData::BuildControls() {
    auto* panel = new QWidget(this);
    btnNewChannel = forms::button(QStringLiteral("Add new channel"), panel);
    btnEditChannel = forms::button(QStringLiteral("Edit Channel"), panel);
    btnDeleteChannel = forms::button(QStringLiteral("Delete Channel"), panel);
    btnMacTimers = forms::button(QStringLiteral("Group Channel Timers"), panel);
    chkEnableCb = new QCheckBox(QStringLiteral("Enable Aust CB Channels"), panel);
    btnCbEdit = forms::button(QStringLiteral("Edit Aust CB Options"), panel);
    // Hidden at first; FormShow shows it again only for UHF radios.
    btnCbEdit->hide();
    chkBlEnabled = new QCheckBox(QStringLiteral("Enable global busy lockout"), panel);
    chkShowAll = new QCheckBox(QStringLiteral("Show All Channels"), panel);
    OKBtn = forms::button(QStringLiteral("OK"), panel);
    CancelBtn = forms::button(QStringLiteral("Cancel"), panel);
    HelpText = new QTextEdit(panel);
    HelpText->setPlainText(QStringLiteral("Help messages..."));
    HelpText->setFixedHeight(70);

    forms::onClick(btnNewChannel, this, &TfrmChannelData::btnNewChannelClick);
    forms::onClick(btnEditChannel, this, &TfrmChannelData::btnEditChannelClick);
    forms::onClick(btnDeleteChannel, this, &TfrmChannelData::btnDeleteChannelClick);
    forms::onClick(btnMacTimers, this, &TfrmChannelData::btnMacTimersClick);
    forms::onClick(chkEnableCb, this, &TfrmChannelData::chkEnableCbClick);
    forms::onClick(btnCbEdit, this, &TfrmChannelData::btnCbEditClick);
    forms::onClick(chkShowAll, this, &TfrmChannelData::chkShowAllClick);
    forms::onClick(OKBtn, this, &TfrmChannelData::OKBtnClick);
    forms::onClick(CancelBtn, this, &TfrmChannelData::CancelBtnClick);
    // Double-clicking any cell edits the current row, just like the Edit button.
    forms::onCommand(listChannel, &QTableWidget::cellDoubleClicked, this,
                     &TfrmChannelData::btnEditChannelClick);

    auto* edits = new QVBoxLayout;
    for (QPushButton* button : {btnNewChannel, btnEditChannel, btnDeleteChannel, btnMacTimers})
        edits->addWidget(button);
    auto* globalsBox = new QVBoxLayout;
    for (QWidget* control :
         std::initializer_list<QWidget*>{chkEnableCb, btnCbEdit, chkBlEnabled, chkShowAll})
        globalsBox->addWidget(control);
    globalsBox->addStretch(1);
    auto* closing = new QVBoxLayout;
    closing->addWidget(OKBtn);
    closing->addWidget(CancelBtn);
    closing->addStretch(1);

    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(edits);
    layout->addLayout(globalsBox);
    layout->addWidget(HelpText, 1);
    layout->addLayout(closing);
    return panel;
}

void TfrmChannelData::BuildPopup() {
    PopupChData = new QMenu(this);
    Add1 = forms::entry(PopupChData, QStringLiteral("Add"), this,
                        &TfrmChannelData::btnNewChannelClick);
    Edit1 = forms::entry(PopupChData, QStringLiteral("Edit"), this,
                         &TfrmChannelData::btnEditChannelClick);
    PopupChData->addSeparator();
    Cut1 = forms::entry(PopupChData, QStringLiteral("Cut"), this, &TfrmChannelData::Cut1Click);
    Copy1 = forms::entry(PopupChData, QStringLiteral("Copy"), this, &TfrmChannelData::Copy1Click);
    Paste1 =
        forms::entry(PopupChData, QStringLiteral("Paste"), this, &TfrmChannelData::Paste1Click);
    // Stays disabled until Copy or Cut fills ChannelClipboard.
    Paste1->setEnabled(false);
    listChannel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is mapped from the viewport, not the table frame, so the menu opens
    // under the pointer.
    connect(listChannel, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupChData->popup(listChannel->viewport()->mapToGlobal(at));
    });
}

void TfrmChannelData::BindHelp() {
    help = new HelpPane(HelpText);
    help->bindOkCancel(OKBtn, CancelBtn);
    help->bind(listChannel, {QStringLiteral("List of enabled channels in the radio.")});
    help->bind(btnNewChannel, {QStringLiteral("Add a new channel to the radio.")});
    help->bind(btnEditChannel, {QStringLiteral("Edit a channel in the radio.")});
    help->bind(btnDeleteChannel, {QStringLiteral("Delete a channel from the radio.")});
    help->bind(chkBlEnabled, {QStringLiteral("Enable busy lock for all the channels (overides "
                                             "per channel busy lock out).")});
    help->bind(btnMacTimers, {QStringLiteral("Set the timer values for Group Channel Scanning.")});
    help->bind(chkEnableCb,
               {QStringLiteral("Enable the radio to use Australian CB channel frequencies.")});
    help->bind(btnCbEdit, {QStringLiteral("Edit the Australian CB channel options.")});
    help->bind(Panel4, {});
    help->bind(chkShowAll, {});
}

// Defaults of new channels: enabled, tones off, at the band's usual frequency.
void TfrmChannelData::FormCreate() {
    DefaultNormalChannel = CH_NORMAL_STRUCT{};
    // Starts at the UHF frequency; FormShow switches it to the VHF value when the band byte lacks
    // bit 7.
    DefaultNormalChannel.TxFreq = DefaultNormalChannel.RxFreq = UHF_DEFAULT_HZ;
    DefaultNormalChannel.TxTone = DefaultNormalChannel.RxTone = uint32_t(ToneIndexToCode(0));
    DefaultNormalChannel.Flags6 = chflags::Enabled;
    DefaultGroupChannel = CH_GROUP_STRUCT{};
    DefaultGroupChannel.Flags6 = chflags::Enabled | chflags::Group;
    // Ties each box to its byte and mask; LoadGlobalBoxes reads them from the image and
    // SaveGlobalBoxes writes them back.
    globals.check(chkEnableCb, CB_ENABLE_BYTE, GLOBAL_OPTION);
    globals.check(chkBlEnabled, GLOBAL_BL_BYTE, GLOBAL_OPTION);
}

void TfrmChannelData::FormShow() {
    // A new working copy is made on every show, so edits that were cancelled earlier leave no
    // trace.
    Channels = std::make_unique<ChData>(CH_COUNT);
    BandByte = uint8_t(eeBuffer->GetByte(BAND_BYTE));
    // For example, a band byte of 0x85 means UHF and 0x05 means VHF.
    const bool uhf = BandByte & UHF_BAND;
    // Codec 0 for UHF and 1 for VHF, set before the channels are loaded from the image.
    Channels->SetVhfCodec(uhf ? 0 : 1);
    chkEnableCb->setVisible(uhf);
    btnCbEdit->setVisible(uhf);
    DefaultNormalChannel.TxFreq = DefaultNormalChannel.RxFreq =
        uhf ? UHF_DEFAULT_HZ : VHF_DEFAULT_HZ;
    Channels->LoadFromImage(frmBelmar->RadioData);
    // Resets the selection target so the first listed row is selected.
    LastEditedSlot = 0;
    SetupChannelGrid();
    FillChannelList();
    LoadGlobalBoxes();
    controls::hideForGood(chkShowAll);
}

// Releases the working copy after every close, whether through OK or Cancel.
void TfrmChannelData::done(int result) {
    Form::done(result);
    FormClose();
}

void TfrmChannelData::FormClose() {
    // Any handler that touches Channels before the next FormShow would dereference null.
    Channels.reset();
}

void TfrmChannelData::SetupChannelGrid() {
    const QStringList tones = ToneCodeTexts();
    const QStringList frequencies = text::FrequencyCellTexts();
    // Returns the total column width, which FitSize uses to size the table for ROWS_SHOWN rows.
    const int width = grid::Setup(listChannel,
                                  {{"CH", 30, {QString::number(CH_LAST_SLOT)}},
                                   {"Name", 90, grid::AnyText(CH_NAME_LENGTH)},
                                   {"TX Frequency", 80, frequencies},
                                   {"RX Frequency", 80, frequencies},
                                   {"TX CTCSS", 85, tones},
                                   {"RX CTCSS", 85, tones},
                                   {"TA", 25},
                                   {"BL", 25},
                                   {"LO", 25},
                                   {"OS", 25},
                                   {"GS", 25},
                                   {"Q", 25},
                                   {"SS", 25},
                                   {"NB", 25},
                                   {"CO", 25}},
                                  ROW_HEIGHT);
    grid::FitSize(listChannel, width, ROWS_SHOWN);
}

// Reads every slot from 1 to CH_LAST_SLOT as a normal channel first, to check its flags. While
// Show All is unchecked, a disabled slot is still listed as a normal row if its RxFreq is nonzero,
// even when its group flag is set; otherwise it is skipped.
void TfrmChannelData::FillChannelList() {
    enum class Row { None, Normal, Group };
    listChannel->setRowCount(CH_LAST_SLOT);
    int rows = 0;
    int selected = 0;
    for (int slot = 1; slot <= CH_LAST_SLOT; ++slot) {
        CH_NORMAL_STRUCT channel;
        Channels->GetNormal(channel, slot);
        const bool group = channel.Flags6 & chflags::Group;
        Row kind = group ? Row::Group : Row::Normal;
        if (!(channel.Flags6 & chflags::Enabled) && !chkShowAll->isChecked())
            kind = channel.RxFreq != 0 ? Row::Normal : Row::None;
        if (kind == Row::None)
            continue;
        if (kind == Row::Group) {
            CH_GROUP_STRUCT members;
            Channels->GetGroup(members, slot);
            ShowGroupRow(rows, slot, members);
        } else {
            ShowNormalRow(rows, slot, channel);
        }
        // Selects the last listed slot not beyond LastEditedSlot. For example, with LastEditedSlot
        // 7 and rows for slots 3, 5 and 9, row 1 (slot 5) is selected.
        if (slot <= LastEditedSlot)
            selected = rows;
        ++rows;
    }
    // At least one row is kept; when nothing is listed, a blank row is shown, and its empty CH
    // cell makes SelectedSlot return 0, which the handlers treat as nothing selected.
    listChannel->setRowCount(std::max(rows, 1));
    if (rows == 0)
        grid::SetRow(listChannel, 0, {});
    grid::SelectRow(listChannel, selected);
    // Edit and Delete are enabled only when the store reports some used slot.
    const bool used = Channels->FirstUsed() != 0;
    btnEditChannel->setEnabled(used);
    btnDeleteChannel->setEnabled(used);
}

void TfrmChannelData::ShowNormalRow(int row, int slot, const CH_NORMAL_STRUCT& channel) {
    const uint8_t f6 = channel.Flags6;
    const uint8_t f7 = channel.Flags7;
    // Column order matches the headers: TA, BL and LO come from Flags6, and the rest come from
    // Flags7.
    grid::SetRow(
        listChannel, row,
        {QString::number(slot), ListedName(slot, channel), text::TxFrequencyText(channel.TxFreq),
         text::FrequencyText(channel.RxFreq), ToneCodeText(int(channel.TxTone)),
         ToneCodeText(int(channel.RxTone)), YesNo(f6, chflags::TalkAround),
         YesNo(f6, chflags::BusyLockout), YesNo(f6, chflags::LowPower),
         YesNo(f7, chflags::OpenScan), YesNo(f7, chflags::GroupScan), YesNo(f7, chflags::Quiet),
         YesNo(f7, chflags::SquelchSw), YesNo(f7, chflags::Narrow), YesNo(f7, chflags::CpuOffset)});
}

void TfrmChannelData::ShowGroupRow(int row, int slot, const CH_GROUP_STRUCT& group) {
    const QString none = QStringLiteral("-");
    // A group has no frequencies or tones, so those columns show "Group", "Channel" or blanks, and
    // flags that do not apply show "-".
    grid::SetRow(listChannel, row,
                 {QString::number(slot), group.Name, QStringLiteral("Group"),
                  QStringLiteral("Channel"), QString(), QString(), none,
                  YesNo(group.Flags6, chflags::BusyLockout), YesNo(group.Flags6, chflags::LowPower),
                  none, none, YesNo(group.Flags7, chflags::Quiet),
                  YesNo(group.Flags7, chflags::SquelchSw), none, none});
}

void TfrmChannelData::LoadGlobalBoxes() {
    globals.load(frmBelmar->RadioData);
    // Brings the CB options button's enabled state in line with the loaded box.
    chkEnableCbClick();
}

void TfrmChannelData::SaveGlobalBoxes() {
    globals.store(frmBelmar->RadioData);
}

void TfrmChannelData::chkEnableCbClick() {
    btnCbEdit->setEnabled(chkEnableCb->isChecked());
}

// The CB options store their own settings on their own OK; the result is not used.
void TfrmChannelData::btnCbEditClick() {
    frmCbOptions->exec();
}

// Reads the CH column of the current row; a blank or non-numeric cell gives 0.
int TfrmChannelData::SelectedSlot() const {
    return grid::Cell(listChannel, listChannel->currentRow(), 0).toInt();
}

void TfrmChannelData::NoSpareChannels() {
    platform::host().messageBox(QStringLiteral("There are no more\nspare channels."),
                                QStringLiteral("No Spare Channels."), platform::MB_ICONEXCLAMATION);
}

void TfrmChannelData::btnNewChannelClick() {
    // The dialog's result is ignored; only its GroupChannelChosen flag picks the kind of channel.
    frmChannelSelect->exec();
    if (frmChannelSelect->GroupChannelChosen)
        AddGroupChannel();
    else
        AddNormalChannel();
}

void TfrmChannelData::AddGroupChannel() {
    const std::vector<int> free = Channels->NewGroupSlots();
    if (free.empty()) {
        NoSpareChannels();
        return;
    }
    // Uses the first slot the store offers for a new group.
    int slot = free.front();
    // The slot is passed by address, so the editor may change it; the slot it holds after exec is
    // the one stored.
    frmGrpEdit->SetGroupData(&slot, Channels.get(), 0, &DefaultGroupChannel);
    if (frmGrpEdit->exec() == 1) {
        // The group the editor filled in is stored and also kept as the template for the next new
        // group.
        Channels->SetGroup(DefaultGroupChannel, slot);
        LastEditedSlot = slot;
    }
    FillChannelList();
}

void TfrmChannelData::AddNormalChannel() {
    // NextFree returns 0 when no slot is free.
    int slot = Channels->NextFree(0);
    if (slot == 0) {
        NoSpareChannels();
        return;
    }
    frmEditChannel2->SetChannelData(&slot, Channels.get(), DefaultNormalChannel);
    if (frmEditChannel2->exec() == 1) {
        // On OK the stored channel is read back and becomes the template for the next new channel.
        Channels->GetNormal(DefaultNormalChannel, slot);
        LastEditedSlot = slot;
    }
    FillChannelList();
}

void TfrmChannelData::btnEditChannelClick() {
    int slot = SelectedSlot();
    // Does nothing when the table is empty or the blank placeholder row is current.
    if (Channels->FirstUsed() == 0 || slot == 0)
        return;
    if (Channels->IsGroup(slot)) {
        CH_GROUP_STRUCT group;
        Channels->GetGroup(group, slot);
        frmGrpEdit->SetGroupData(&slot, Channels.get(), 1, &group);
        if (frmGrpEdit->exec() == 1) {
            Channels->UpdateGroup(group, slot);
            // The accepted group becomes the template for the next new group.
            Channels->GetGroup(DefaultGroupChannel, slot);
        }
    } else {
        CH_NORMAL_STRUCT channel;
        Channels->GetNormal(channel, slot);
        frmEditChannel2->SetChannelData(&slot, Channels.get(), channel);
        if (frmEditChannel2->exec() == 1)
            Channels->GetNormal(DefaultNormalChannel, slot);
    }
    // Set even when the editor was cancelled, so the redrawn list keeps the same row selected.
    LastEditedSlot = slot;
    FillChannelList();
}

void TfrmChannelData::btnMacTimersClick() {
    frmMacTimers->exec();
}

// Returns true, after a warning, when some group lists `slot` as a member; delete and cut use it
// so that no group is left pointing at a cleared slot.
bool TfrmChannelData::RefuseGroupMember(int slot) {
    const int group = Channels->FindGroupUsing(slot);
    if (group != 0)
        platform::host().messageBox(MessageGroupUser(group),
                                    QStringLiteral("Cannot delete channel"),
                                    platform::MB_ICONEXCLAMATION);
    return group != 0;
}

void TfrmChannelData::btnDeleteChannelClick() {
    const int slot = SelectedSlot();
    // The checks short-circuit, so the group warning appears only after a real slot is selected.
    if (Channels->FirstUsed() == 0 || slot == 0 || RefuseGroupMember(slot))
        return;
    if (platform::host().messageBox(
            QStringLiteral("Confirm delete the channel?"), QStringLiteral("Delete channel?"),
            platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
        return;
    Channels->ClearChannel(slot);
    // Pointing at the deleted slot makes the selection fall on the row just before it.
    LastEditedSlot = slot;
    FillChannelList();
}

void TfrmChannelData::Copy1Click() {
    const int slot = SelectedSlot();
    if (slot == 0)
        return;
    // Copies the whole raw slot, so a paste restores a normal or group channel alike.
    Channels->GetRaw(ChannelClipboard, slot);
    Paste1->setEnabled(true);
}

void TfrmChannelData::Cut1Click() {
    const int slot = SelectedSlot();
    // A slot still in a group cannot be cut, just as it cannot be deleted.
    if (slot == 0 || RefuseGroupMember(slot))
        return;
    Channels->GetRaw(ChannelClipboard, slot);
    Channels->ClearChannel(slot);
    LastEditedSlot = slot;
    FillChannelList();
    Paste1->setEnabled(true);
}

// A member of the group on the clipboard, other than `target` itself (which the store's
// rule refuses), that is a group channel; 0 when there is none.
int TfrmChannelData::NestedMember(int target) const {
    if (!(ChannelClipboard.Flags6 & chflags::Group))
        return 0;
    // The clipboard is decoded in a scratch store as if it sat at `target`, so its members can be
    // read without touching Channels.
    ChData pasted(CH_COUNT);
    pasted.SetRaw(ChannelClipboard, target);
    CH_GROUP_STRUCT group;
    pasted.GetGroup(group, target);
    // For example, members {0, 12, target, 30} where slot 30 is a group return 30; zero entries
    // and the target itself are skipped.
    for (uint32_t member : group.Member)
        if (member != 0 && int(member) != target && Channels->IsGroup(int(member)))
            return int(member);
    return 0;
}

// The refusals of a paste onto `target`, each after its message or question.
bool TfrmChannelData::PasteRefused(int target) {
    platform::Host& host = platform::host();
    // Asks only when the target is occupied; choosing Cancel refuses the paste.
    if (!Channels->IsEmpty(target) &&
        host.messageBox(QStringLiteral("Overwrite CH%1?").arg(target), QStringLiteral("Warning"),
                        platform::MB_OKCANCEL) != platform::IDOK)
        return true;
    if (const int group = Channels->FindGroupUsing(target)) {
        host.messageBox(QStringLiteral("Cannot overwrite CH%1.\nChannel used in Group CH%2.")
                            .arg(target)
                            .arg(group),
                        QStringLiteral("Error"), platform::MB_ICONEXCLAMATION);
        return true;
    }
    // Slots above CH_LAST_NAMED cannot take a group channel.
    if (target > CH_LAST_NAMED && (ChannelClipboard.Flags6 & chflags::Group)) {
        host.messageBox(QStringLiteral("Can't paste Group Channels to \nto CH100-CH124."),
                        QStringLiteral("Error"), platform::MB_ICONEXCLAMATION);
        return true;
    }
    if (const int nested = NestedMember(target)) {
        host.messageBox(members::FaultText(target, nested, members::Listed::Group),
                        QStringLiteral("Error"), platform::MB_ICONEXCLAMATION);
        return true;
    }
    // The store's own check on the clipboard stored at `target` comes last; a fault that converts
    // to true refuses the paste and shows its text.
    if (const GroupFault fault = Channels->FaultIfStored(ChannelClipboard, target)) {
        host.messageBox(fault.Text(), QStringLiteral("Error"), platform::MB_ICONEXCLAMATION);
        return true;
    }
    return false;
}

void TfrmChannelData::Paste1Click() {
    // Guards against the handler running while nothing has been copied.
    if (!Paste1->isEnabled())
        return;
    int target = 0;
    {
        // Scoped so the selector dialog is gone before any message box or list refresh; it reports
        // its choice through `target`.
        TfrmChSelect select(this, &target);
        if (select.exec() != 1)
            return;
    }
    // Also rejects the 0 left in `target` when the selector does not set it.
    if (target < 1 || target > CH_LAST_SLOT || PasteRefused(target))
        return;
    Channels->SetRaw(ChannelClipboard, target);
    LastEditedSlot = target;
    FillChannelList();
}

void TfrmChannelData::OKBtnClick() {
    // Global boxes are written first, then the channels; done(1) then releases the working copy.
    SaveGlobalBoxes();
    Channels->SaveToImage(frmBelmar->RadioData);
    done(1);
}

void TfrmChannelData::CancelBtnClick() {
    // Nothing is written back, so the radio image keeps its state from before the dialog opened.
    done(2);
}
