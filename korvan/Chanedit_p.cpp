/*
 * A dialog that edits one normal channel record and saves it to a channel slot. SetChannelData
 * must run before FormShow: it supplies the slot pointer, the ChData store and the record that
 * FormShow displays. FormShow reads the band byte from eeBuffer to pick the frequency ceiling,
 * then fills every control from ChannelRecord. While the dialog is open, the Tx and Rx boxes are
 * stepped or typed, then clamped and snapped. The `edits` tracker records which boxes the user
 * changed. On OK the new values are read back into ChannelRecord, checked against the store's
 * groups and written with SetNormal, and the chosen slot is returned through the slot pointer.
 */
#include "Chanedit_p.h"

#include "Channel_edit.h"
#include "Controls.h"
#include "Ctcss.h"
#include "Eeprom.h"
#include "Frequency_edit.h"
#include "Group_members.h"
#include "Help_pane.h"
#include "Key_filter.h"
#include "Main.h"
#include "Text_format.h"
#include "Up_down.h"
#include "platform/Convert.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <initializer_list>

TfrmEditChannel2* frmEditChannel2 = nullptr;

namespace {

// Frequency ceiling when bit 7 of the band byte is set.
constexpr uint32_t UHF_MAX_HZ = 550000000;
// Frequency ceiling when bit 7 of the band byte is clear. It is also the VHF/UHF boundary used by
// CheckBand and the limit for SnapFrequency's 5 kHz rule.
constexpr uint32_t VHF_MAX_HZ = 200000000;
constexpr uint8_t UHF_BAND = 0x80; // band byte bit 7

} // namespace

TfrmEditChannel2::TfrmEditChannel2(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Edit Channel"));
    controls::helpAndButtons(this, HelpText, OKBtn, CancelBtn, &TfrmEditChannel2::OKBtnClick,
                             &TfrmEditChannel2::CancelBtnClick);
    help = new HelpPane(HelpText);

    QGroupBox* transmit = BuildTransmit();
    QGroupBox* receive = BuildReceive();
    QGroupBox* general = BuildGeneral();
    chanedit::LayOut(this, {BuildChannelRow(), transmit, receive, general}, HelpText, OKBtn,
                     CancelBtn);

    // FormCreate: the tone lists are filled once.
    LoadToneList(cmbTxCtcss);
    LoadToneList(cmbRxCtcss);
    BindFlags();
    // `edits` records which controls the user has changed. ShowChannel clears it after loading,
    // and ReadFrequency and ToneTaken consult it on OK, so untouched boxes keep the stored values.
    chanedit::WatchFrequenciesAndTones(edits, *this);
    BindHelp();
}

QWidget* TfrmEditChannel2::BuildChannelRow() {
    auto* row = new QWidget(this);
    lblChannelNumber = new QLabel(QStringLiteral("Channel Number : "), row);
    editChnl = new QLineEdit(row);
    // Three digits and the digits-only filter still let through "0" or numbers above CH_LAST_SLOT,
    // so ReadChannelNumber checks the range.
    editChnl->setMaxLength(3);
    editChnl->setFixedWidth(40);
    keys::allowOnly(editChnl, keys::Digits);
    udChnl = new UpDown(row);
    udChnl->setRange(1, CH_LAST_SLOT);
    udChnl->setAssociate(editChnl);
    udChnl->setPosition(1);
    // The up-down is associated with editChnl, so its clicks and Enter both read the number back
    // from the edit's text through ReadChannelNumber.
    connect(udChnl, &UpDown::Click, this, &TfrmEditChannel2::udChnlClick);
    connect(editChnl, &QLineEdit::returnPressed, this, &TfrmEditChannel2::editChnlKeyPress);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lblChannelNumber);
    layout->addWidget(editChnl);
    layout->addWidget(udChnl);
    layout->addStretch(1);
    return row;
}

QGroupBox* TfrmEditChannel2::BuildTransmit() {
    TxGroup = new QGroupBox(QStringLiteral("Transmit Options."), this);
    lblTxFreq = new QLabel(QStringLiteral("Transmit Frequency"), TxGroup);
    editTxFreq = freqedit::NewBox(TxGroup);
    udTxFreq = new SpinButton(TxGroup);
    lblTxCtcss = new QLabel(QStringLiteral("Transmit CTCSS"), TxGroup);
    cmbTxCtcss = new QComboBox(TxGroup);
    chkTxDisable = new QCheckBox(QStringLiteral("Disable Transmit"), TxGroup);
    chkTxLowPower = new QCheckBox(QStringLiteral("TX Low Power Only"), TxGroup);
    chkBlEnabled = new QCheckBox(QStringLiteral("Enable Busy Lockout"), TxGroup);
    chkTaEnabled = new QCheckBox(QStringLiteral("Enable Talk Around"), TxGroup);
    // One SpinButton feeds one handler, and the bool gives the direction.
    connect(udTxFreq, &SpinButton::UpClick, this, [this] { udTxFreqClick(true); });
    connect(udTxFreq, &SpinButton::DownClick, this, [this] { udTxFreqClick(false); });
    connect(editTxFreq, &QLineEdit::returnPressed, this,
            [this] { editTxFreqKeyPress(editTxFreq); });
    connect(chkTxDisable, &QCheckBox::toggled, this, &TfrmEditChannel2::chkTxDisableClick);

    QGridLayout* layout =
        freqedit::LayOutGroup(TxGroup, {lblTxFreq, editTxFreq, udTxFreq, lblTxCtcss, cmbTxCtcss},
                              {chkTxDisable, chkTxLowPower, chkBlEnabled, chkTaEnabled});
    // Row 6 takes any spare height, keeping the controls above it packed at the top.
    layout->setRowStretch(6, 1);
    return TxGroup;
}

QGroupBox* TfrmEditChannel2::BuildReceive() {
    RxGroup = new QGroupBox(QStringLiteral("Receive Options."), this);
    lblRxFreq = new QLabel(QStringLiteral("Receive Frequency"), RxGroup);
    editRxFreq = freqedit::NewBox(RxGroup);
    udRxFreq = new SpinButton(RxGroup);
    lblRxCtcss = new QLabel(QStringLiteral("Receive CTCSS"), RxGroup);
    cmbRxCtcss = new QComboBox(RxGroup);
    chkOsMem = new QCheckBox(QStringLiteral("Channel in Open Scan Memory"), RxGroup);
    chkGsMem = new QCheckBox(QStringLiteral("Channel in Group Scan Memory"), RxGroup);
    chkQMem = new QCheckBox(QStringLiteral("Channel in Quiet Memory"), RxGroup);
    chkSqlSwEnabled = new QCheckBox(QStringLiteral("Enable Squelch Switch"), RxGroup);
    chkDcsInvertOK = new QCheckBox(QStringLiteral("Decode Inverted DCS Code"), RxGroup);
    connect(udRxFreq, &SpinButton::UpClick, this, [this] { udRxFreqClick(true); });
    connect(udRxFreq, &SpinButton::DownClick, this, [this] { udRxFreqClick(false); });
    // Enter in the Rx box reuses editTxFreqKeyPress, which works on whichever box it is handed.
    connect(editRxFreq, &QLineEdit::returnPressed, this,
            [this] { editTxFreqKeyPress(editRxFreq); });
    // Whenever the receive tone changes, the DCS-invert box's enabled state is re-evaluated.
    connect(cmbRxCtcss, &QComboBox::currentIndexChanged, this, &TfrmEditChannel2::cmbRxCtcssChange);

    freqedit::LayOutGroup(RxGroup, {lblRxFreq, editRxFreq, udRxFreq, lblRxCtcss, cmbRxCtcss},
                          {chkOsMem, chkGsMem, chkQMem, chkSqlSwEnabled, chkDcsInvertOK});
    return RxGroup;
}

QGroupBox* TfrmEditChannel2::BuildGeneral() {
    GeneralGroup = new QGroupBox(QStringLiteral("General Options."), this);
    chkChEnabled = new QCheckBox(QStringLiteral("Enable as Normal Channel"), GeneralGroup);
    chkNarrowBand = new QCheckBox(QStringLiteral("Set Channel as Narrow Band"), GeneralGroup);
    chkCpuXtalOffset = new QCheckBox(QStringLiteral("Offset CPU crystal"), GeneralGroup);
    // This box is bound to chflags::CtcssVoting in flags6 by BindFlags.
    chkDisableChannelHold = new QCheckBox(QStringLiteral("Use CTCSS During Voting"), GeneralGroup);
    chkAlphaTagEnabled = new QCheckBox(QStringLiteral("Enable channel Alpha Tag"), GeneralGroup);
    lblAlphaTag = new QLabel(QStringLiteral("Channel Alpha"), GeneralGroup);
    txtChannelAlpha = new QLineEdit(GeneralGroup);
    // The alpha tag is limited to CH_NAME_LENGTH characters from the AlphaTag key set.
    txtChannelAlpha->setMaxLength(CH_NAME_LENGTH);
    txtChannelAlpha->setFixedWidth(100);
    keys::allowOnly(txtChannelAlpha, keys::AlphaTag, true);
    connect(chkNarrowBand, &QCheckBox::toggled, this, &TfrmEditChannel2::chkNarrowBandClick);
    connect(chkAlphaTagEnabled, &QCheckBox::toggled, this,
            &TfrmEditChannel2::chkAlphaTagEnabledClick);

    auto* layout = new QGridLayout(GeneralGroup);
    layout->addWidget(chkChEnabled, 0, 0);
    layout->addWidget(chkNarrowBand, 1, 0);
    layout->addWidget(chkCpuXtalOffset, 2, 0);
    layout->addWidget(chkDisableChannelHold, 0, 1, 1, 2);
    layout->addWidget(chkAlphaTagEnabled, 1, 1, 1, 2);
    layout->addWidget(lblAlphaTag, 2, 1);
    layout->addWidget(txtChannelAlpha, 2, 2);
    return GeneralGroup;
}

// The option boxes against the record's flags6 (offset 0) and flags7 (offset 1).
void TfrmEditChannel2::BindFlags() {
    flags.check(chkChEnabled, 0, chflags::Enabled);
    flags.check(chkTaEnabled, 0, chflags::TalkAround);
    flags.check(chkBlEnabled, 0, chflags::BusyLockout);
    flags.check(chkTxLowPower, 0, chflags::LowPower);
    flags.check(chkDisableChannelHold, 0, chflags::CtcssVoting);
    flags.check(chkOsMem, 1, chflags::OpenScan);
    flags.check(chkGsMem, 1, chflags::GroupScan);
    flags.check(chkQMem, 1, chflags::Quiet);
    flags.check(chkSqlSwEnabled, 1, chflags::SquelchSw);
    flags.check(chkNarrowBand, 1, chflags::Narrow);
    flags.check(chkCpuXtalOffset, 1, chflags::CpuOffset);
    flags.check(chkDcsInvertOK, 1, chflags::DcsInvert);
}

void TfrmEditChannel2::BindHelp() {
    chanedit::BindSharedHelp(*help, *this);
    help->bind(
        {chkNarrowBand},
        {QStringLiteral("Tick to set this channel for 2.5kHz peak deviation (12.5 kHz channel "
                        "spacing). "),
         QStringLiteral("Untick to set channel for 5kHz peak deviation (25kHz channel spacing).")});
    help->bind({chkAlphaTagEnabled},
               {QStringLiteral("Enable the use of an Alpha Tag for this channel.")});
    help->bind({editChnl, lblChannelNumber}, {});
}

// CTCSS tones are added first and DCS codes after them. Item n below CTCSS_ENTRIES is CTCSS tone
// n, and item CTCSS_ENTRIES + d is DCS code d.
void TfrmEditChannel2::LoadToneList(QComboBox* box) {
    box->clear();
    for (int n = 0; n < CTCSS_ENTRIES; ++n)
        box->addItem(CtcssText(n));
    for (int d = 0; d < DCS_ENTRIES; ++d)
        box->addItem(DcsText(d));
}

// The slot is both input and output. Its value here becomes GivenChannel, and OKBtnClick writes
// the final slot back through it. ChannelRecord is what ShowChannel displays and what
// GetChannelData overwrites.
void TfrmEditChannel2::SetChannelData(int* slot, ChData* channelStore,
                                      const CH_NORMAL_STRUCT& record) {
    channelOut = slot;
    store = channelStore;
    GivenChannel = *slot;
    ChannelRecord = record;
}

void TfrmEditChannel2::FormShow() {
    // Every showing starts from the given slot, so a channel number typed before an earlier cancel
    // does not carry over.
    EditedChannel = GivenChannel;
    udChnl->setPosition(EditedChannel);
    BandByte = uint8_t(eeBuffer->GetByte(BAND_BYTE));
    // Bit 7 set gives a 550 MHz ceiling; bit 7 clear gives 200 MHz.
    MaxFrequency = (BandByte & UHF_BAND) ? UHF_MAX_HZ : VHF_MAX_HZ;
    SetStepFromBandwidth();
    ShowChannel();
    HelpText->clear();
}

void TfrmEditChannel2::ShowChannel() {
    freqedit::Show(editTxFreq, ChannelRecord.TxFreq);
    freqedit::Show(editRxFreq, ChannelRecord.RxFreq);
    // A stored TxFreq of 0 means transmit is disabled.
    chkTxDisable->setChecked(ChannelRecord.TxFreq == 0);
    // Called directly because setChecked emits toggled only when the state changes. Without this
    // call, the transmit controls could keep the previous record's enabled state.
    chkTxDisableClick();
    cmbTxCtcss->setCurrentIndex(ToneItem(int(ChannelRecord.TxTone)));
    cmbRxCtcss->setCurrentIndex(ToneItem(int(ChannelRecord.RxTone)));
    // Cleared after the frequency and tone controls are filled, so loading them does not count as
    // a user edit.
    edits.clear();
    const uint8_t bytes[2] = {ChannelRecord.Flags6, ChannelRecord.Flags7};
    flags.load(bytes);
    // Called directly for the same reason as chkTxDisableClick: setCurrentIndex emits no signal
    // when the index is unchanged.
    cmbRxCtcssChange();
    const bool named = EditedChannel <= CH_LAST_NAMED;
    // Above CH_LAST_NAMED the enabled box is only displayed unticked. GetChannelData decides that
    // bit without consulting the box.
    if (!named)
        chkChEnabled->setChecked(false);
    txtChannelAlpha->setText(ChannelRecord.Name);
    // A non-empty name is shown as an enabled alpha tag. GetChannelData stores an empty name when
    // the tag is off, so the two round-trip.
    chkAlphaTagEnabled->setChecked(!ChannelRecord.Name.isEmpty());
    UpdateChannelControls(EditedChannel);
}

void TfrmEditChannel2::chkTxDisableClick() {
    chanedit::EnableTransmit(*this);
}

void TfrmEditChannel2::chkAlphaTagEnabledClick() {
    controls::enable({lblAlphaTag, txtChannelAlpha}, chkAlphaTagEnabled->isChecked());
}

void TfrmEditChannel2::cmbRxCtcssChange() {
    chanedit::EnableDcsInvert(chkDcsInvertOK, cmbRxCtcss);
}

// Slots 100..124 are always enabled and have no name: their enabled box is greyed. A channel
// number that puts the box back in use makes what it shows the channel's.
void TfrmEditChannel2::UpdateChannelControls(int channel) {
    const bool named = channel <= CH_LAST_NAMED;
    // Moving from an unnamed slot to a named one re-enables a box that was unticked for display.
    // Marking it edited makes its current state the one that will be stored.
    if (named && !chkChEnabled->isEnabled())
        flags.edits().mark(chkChEnabled);
    controls::enable({chkChEnabled, chkAlphaTagEnabled}, named);
    controls::enable({lblAlphaTag, txtChannelAlpha}, named && chkAlphaTagEnabled->isChecked());
}

bool TfrmEditChannel2::ReadChannelNumber() {
    bool isNumber = false;
    // Empty or non-numeric text fails toInt and is refused. On refusal EditedChannel is left
    // unchanged.
    const int channel = editChnl->text().trimmed().toInt(&isNumber);
    if (!isNumber || channel < 1 || channel > CH_LAST_SLOT) {
        platform::host().messageBox(QStringLiteral("Invalid Channel"), QStringLiteral("Error"),
                                    platform::MB_ICONEXCLAMATION);
        return false;
    }
    EditedChannel = channel;
    return true;
}

void TfrmEditChannel2::udChnlClick() {
    if (ReadChannelNumber())
        UpdateChannelControls(EditedChannel);
}

void TfrmEditChannel2::editChnlKeyPress() {
    udChnlClick();
}

// "" is 0 Hz; a negative number is 0 Hz; a number beyond what 32 bits of Hz hold is
// above every band and is later limited to the band's maximum.
bool TfrmEditChannel2::StrToFreq(const QString& text, uint32_t& hz) {
    // Only text that Parse reports as Invalid is refused. An empty box is accepted as 0 Hz.
    return freqedit::Parse(text, hz) != freqedit::Typed::Invalid;
}

void TfrmEditChannel2::SetStepFromBandwidth() {
    // Narrow band steps 12.5 kHz; wide band steps 25 kHz.
    FreqStep = chkNarrowBand->isChecked() ? 12500 : 25000;
}

// Up to 200 MHz a 5 kHz multiple stands; everything else goes to the nearest 6.25 kHz.
uint32_t TfrmEditChannel2::SnapFrequency(uint32_t hz) {
    // Example: 146,015,000 Hz is a 5 kHz multiple at or below 200 MHz and stays as it is.
    // 450,005,000 Hz goes to the nearest 6.25 kHz, which is 450,006,250 Hz.
    if (hz <= VHF_MAX_HZ && hz % 5000 == 0)
        return hz;
    return RoundToStep(hz, 6250);
}

uint32_t TfrmEditChannel2::RoundToStep(uint32_t hz, uint32_t step) {
    return freqedit::RoundToStep(hz, step);
}

bool TfrmEditChannel2::CheckBand(uint32_t hz) {
    // A frequency is refused only when the image is UHF (bit 7 set) and the frequency is nonzero
    // and below 200 MHz. For example, 150 MHz on a UHF image is refused. A VHF image accepts any
    // frequency, and 0 Hz (transmit disabled) always passes.
    if (!(BandByte & UHF_BAND) || hz == 0 || hz >= VHF_MAX_HZ)
        return true;
    platform::host().messageBox(text::FrequencyText(hz) +
                                    QStringLiteral("MHz is a VHF frequency.\n"
                                                   "To use VHF frequencies, first read from a "
                                                   "VHF radio\nor read a VHF radio mem file."),
                                QStringLiteral("Frequency Error"), platform::MB_ICONEXCLAMATION);
    return false;
}

void TfrmEditChannel2::SpinFrequency(QLineEdit* box, bool up) {
    uint32_t hz = 0;
    // Text that does not parse leaves the box as it is.
    if (!StrToFreq(box->text(), hz))
        return;
    // The step comes from SetStepFromBandwidth, and the result is limited by the band ceiling
    // before snapping.
    const uint32_t next = freqedit::Step(hz, up ? FreqStep : -FreqStep, MaxFrequency);
    box->setText(text::FrequencyText(SnapFrequency(next)));
    // Marking the box makes ReadFrequency take the new text on OK rather than the stored value.
    edits.mark(box);
}

void TfrmEditChannel2::udTxFreqClick(bool up) {
    SpinFrequency(editTxFreq, up);
}

void TfrmEditChannel2::udRxFreqClick(bool up) {
    SpinFrequency(editRxFreq, up);
}

void TfrmEditChannel2::editTxFreqKeyPress(QLineEdit* Sender) {
    uint32_t hz = 0;
    if (!StrToFreq(Sender->text(), hz))
        return;
    // Example: on a VHF image a typed 300 MHz is clamped to 200,000,000 Hz. That value is a 5 kHz
    // multiple, so it stays.
    Sender->setText(text::FrequencyText(SnapFrequency(std::min(hz, MaxFrequency))));
    edits.mark(Sender);
}

// A box the user left alone gives back the stored frequency: no clamp, snap or band check.
bool TfrmEditChannel2::ReadFrequency(QLineEdit* box, const QString& invalidText, uint32_t stored,
                                     uint32_t& hz) {
    hz = stored;
    if (!edits.changed(box))
        return true;
    if (!StrToFreq(box->text(), hz)) {
        platform::host().messageBox(invalidText, QStringLiteral("Error"),
                                    platform::MB_ICONEXCLAMATION);
        return false;
    }
    // This is the same clamp and snap as Enter, so text typed without pressing Enter is treated
    // the same way.
    hz = SnapFrequency(std::min(hz, MaxFrequency));
    return CheckBand(hz);
}

bool TfrmEditChannel2::GetChannelData() {
    uint32_t tx = 0;
    uint32_t rx = 0;
    // With transmit disabled the Tx box is not read and tx stays 0, which ShowChannel reads back
    // as disabled.
    if (!chkTxDisable->isChecked() &&
        !ReadFrequency(editTxFreq, QStringLiteral("Invalid Transmit Frequency"),
                       ChannelRecord.TxFreq, tx))
        return false;
    if (!ReadFrequency(editRxFreq, QStringLiteral("Invalid Receive Frequency"),
                       ChannelRecord.RxFreq, rx))
        return false;
    // Nothing in ChannelRecord changes until both frequencies have been read and accepted.
    ChannelRecord.TxFreq = tx;
    ChannelRecord.RxFreq = rx;
    // ToneTaken is given the stored tone alongside the combo and the edit tracker.
    ChannelRecord.TxTone = uint32_t(ToneTaken(cmbTxCtcss, edits, int(ChannelRecord.TxTone)));
    ChannelRecord.RxTone = uint32_t(ToneTaken(cmbRxCtcss, edits, int(ChannelRecord.RxTone)));

    // The voting bit means nothing to a normal channel and stays as stored.
    uint8_t bytes[2] = {uint8_t(ChannelRecord.Flags6 & ~chflags::Group), ChannelRecord.Flags7};
    // Writes the bits of every bound box into the two bytes.
    flags.store(bytes);
    // Slots 100..124 have no enabled box: a new channel there is enabled, one the slot
    // already holds keeps its bit.
    const bool named = EditedChannel <= CH_LAST_NAMED;
    if (!named)
        bytes[0] = bits::put(bytes[0], chflags::Enabled,
                             StoresNewChannel() || (ChannelRecord.Flags6 & chflags::Enabled));
    ChannelRecord.Flags6 = bytes[0];
    ChannelRecord.Flags7 = bytes[1];
    // A name is kept only for a named slot with the tag ticked; otherwise it is stored empty.
    ChannelRecord.Name =
        named && chkAlphaTagEnabled->isChecked() ? txtChannelAlpha->text() : QString();
    return true;
}

// True when the record goes to a different slot from the one given, or when the target slot is
// empty.
bool TfrmEditChannel2::StoresNewChannel() const {
    return EditedChannel != GivenChannel || store->IsEmpty(EditedChannel);
}

// Each check returns early and leaves the dialog open. The order is: channel number, overwrite
// confirmation, reading the fields, the store's group check, the join question for a new channel,
// and finally the save.
void TfrmEditChannel2::OKBtnClick() {
    if (!ReadChannelNumber())
        return;
    if (EditedChannel != GivenChannel && !store->IsEmpty(EditedChannel) &&
        platform::host().messageBox(
            QStringLiteral("Channel %1 already exists - Overwrite?").arg(EditedChannel),
            QStringLiteral("Warning"),
            platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION) != platform::IDOK)
        return;
    if (!GetChannelData())
        return;
    if (const GroupFault fault = store->FaultIfStored(ChannelRecord, EditedChannel)) {
        platform::host().messageBox(fault.Text(), QStringLiteral("Error"),
                                    platform::MB_ICONEXCLAMATION);
        return;
    }
    if (StoresNewChannel() && !members::AskToJoin(EditedChannel, store->GroupsUsing(EditedChannel)))
        return;
    store->SetNormal(ChannelRecord, EditedChannel);
    *channelOut = EditedChannel;
    done(1);
}

void TfrmEditChannel2::CancelBtnClick() {
    // Cancel closes with 2 and leaves the slot, the store and ChannelRecord untouched.
    done(2);
}

// i is zero-based and valid from 0 to CH_LAST_SLOT - 1. Below CH_LAST_NAMED the name is read from
// the radio image and cut to 5 characters. Any other valid slot is named "CH" followed by i + 1.
// Out-of-range i gives an empty string.
QString TfrmEditChannel2::GetChannelName(int i) const {
    if (i < 0 || i > CH_LAST_SLOT - 1)
        return QString();
    if (i < CH_LAST_NAMED)
        return ReadImageName(frmBelmar->RadioData, i).left(5);
    return QStringLiteral("CH%1").arg(i + 1);
}
