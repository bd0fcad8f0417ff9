/*
 * Calibration dialog for a second-generation radio. Each calibration box and its arrows write one
 * byte to the EEPROM image through WriteCalValue and, when Online is 1, straight to the radio, so
 * changes take effect live; a failed radio write or key goes through lostLink. The side panel keys
 * the transmitter, steps channels and shows the current channel's name and frequencies from the
 * image, while Timer1 polls RSSI and noise every half second. With BAL tracking on, each stored
 * MOD value rescales BAL from references taken when tracking began. Closing unkeys the transmitter
 * and turns the test tone off.
 */
#include "Tune_radio.h"

#include "Adv_edit.h"
#include "Cal_layout.h"
#include "Chdata.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Help_pane.h"
#include "Key_filter.h"
#include "Main.h"
#include "Protocol.h"
#include "Radio_rw.h"
#include "Radioabout.h"
#include "Text_format.h"
#include "Up_down.h"
#include "platform/Host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <thread>

TfrmTuneRadio* frmTuneRadio = nullptr;

namespace {

// The generation passed to every cal:: helper; cal::FieldsOf(Second) is the list wireControls
// walks.
constexpr auto Second = cal::Generation::Second;

// Key codes sent with RadioSendKey: transmit on, transmit off, channel down and channel up.
constexpr uint8_t KEY_TX_ON = 0x36;
constexpr uint8_t KEY_TX_OFF = 0x16;
constexpr uint8_t KEY_CHANNEL_DOWN = 0x30;
constexpr uint8_t KEY_CHANNEL_UP = 0x31;

constexpr int TIMER_MS = 500;
// SetSMeter averages 10 readings taken 20 ms apart, so the UI is blocked for at least 200 ms.
constexpr int METER_SAMPLES = 10;
constexpr int METER_PAUSE_MS = 20;
// Online, the test tone and the alignment frequencies need at least this firmware number, which
// the help text shows as v2.02.
constexpr int FIRMWARE_WITH_TONES = 202;

// Indices 500..539 are CB channels computed from the base, not read from the image. Index 500 is
// CB1 at 476400000 + 25000 = 476.425 MHz, and index 539 is CB40 at 477.4 MHz; larger indices show
// nothing.
constexpr int CB_FIRST_INDEX = 500;
constexpr int LAST_INDEX = 539;
constexpr uint32_t CB_BASE_HZ = 476400000;
constexpr uint32_t CB_STEP_HZ = 25000;
// Offset of the channel name within a channel record.
constexpr int TAG_FIRST_BYTE = 10;

// Indexed by rgTestTone's position: OFF, 50 Hz, 1 kHz.
const int TestToneHz[] = {0, 50, 1000};

QLineEdit* readOut() {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setFixedWidth(50);
    return edit;
}

QString channelNumberText(int index) {
    // Index 4 gives "005": 1-based, three digits, zero padded.
    return QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

} // namespace

// --- radio group -------------------------------------------------------------------------

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons(new QButtonGroup(this)) {
    new QVBoxLayout(this);
}

// Old buttons are deleted before new ones are added, so each button's id is its position in items;
// ItemIndex and SetItemIndex use these ids.
void RadioGroup::SetItems(const QStringList& items) {
    for (QAbstractButton* old : buttons->buttons()) {
        buttons->removeButton(old);
        delete old;
    }
    for (const QString& item : items) {
        auto* button = new QRadioButton(item);
        buttons->addButton(button, buttons->buttons().size());
        layout()->addWidget(button);
        button->show();
        // Only the button turning on emits Click, so one selection gives one Click. This also
        // fires for setChecked from code, so SetItemIndex to a new index sends the matching radio
        // command.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit Click();
        });
    }
}

int RadioGroup::ItemIndex() const {
    return buttons->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    // Selecting the current index again emits nothing.
    if (index == ItemIndex())
        return;
    if (QAbstractButton* item = buttons->button(index)) {
        item->setChecked(true);
        return;
    }
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while all
    // are cleared. -1 or any unknown index leaves none selected and emits no Click.
    buttons->setExclusive(false);
    for (QAbstractButton* item : buttons->buttons())
        item->setChecked(false);
    buttons->setExclusive(true);
}

int RadioGroup::Count() const {
    return int(buttons->buttons().size());
}

QAbstractButton* RadioGroup::Item(int index) const {
    return buttons->button(index);
}

// --- building ----------------------------------------------------------------------------

TfrmTuneRadio::TfrmTuneRadio(QWidget* parent) : Form(parent) {
    FormCreate();
}

void TfrmTuneRadio::FormCreate() {
    setWindowTitle(QStringLiteral("Tune Radio"));
    cal::Build(*this, Second);

    PageControl1 = new QTabWidget;
    PageControl1->addTab(tabTransmit = buildTransmitPage(), QStringLiteral("Transmit"));
    PageControl1->addTab(tabReceive = buildReceivePage(), QStringLiteral("Receiver"));
    PageControl1->addTab(tabFrequency = buildFrequencyPage(), QStringLiteral("Frequency"));
    PageControl1->addTab(tabSquelch = buildSquelchPage(), QStringLiteral("Squelch and S-Meter"));
    // The remote-control tab is built but stays hidden; showOnlineState hides it again.
    PageControl1->addTab(tabRemote = new QWidget, QStringLiteral("Remote Control"));
    PageControl1->setTabVisible(PageControl1->indexOf(tabRemote), false);
    PageControl1->setCurrentWidget(tabTransmit);

    HelpText = new QTextEdit;
    HelpText->setReadOnly(true);
    HelpText->setFixedHeight(64);
    CancelBtn = forms::button(QStringLiteral("Close"));

    auto* left = new QVBoxLayout;
    left->addWidget(PageControl1, 1);
    left->addWidget(buildAlignPanel());
    auto* side = new QVBoxLayout;
    side->addWidget(buildOnlinePanel());
    side->addWidget(buildFilePanel());
    side->addStretch();
    side->addWidget(CancelBtn, 0, Qt::AlignRight);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(side);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(HelpText);

    // The timer runs for the dialog's whole life; Timer1Timer decides on each tick whether to
    // read.
    Timer1 = new QTimer(this);
    Timer1->setInterval(TIMER_MS);
    Timer1->start();
    help = new HelpPane(HelpText);
    wireControls();
    bindHelp();
}

QWidget* TfrmTuneRadio::buildTransmitPage() {
    gbTransmit = new QGroupBox(QStringLiteral("TX Power control"));
    cal::LayTxPower(*this, gbTransmit);

    gbModulation = new QGroupBox(QStringLiteral("Modulation"));
    lblBalance = new QLabel(QStringLiteral("Balance:"));
    chkTrackMod = new QCheckBox(QStringLiteral("BAL tracks MOD"));
    rgTestTone = new RadioGroup(QStringLiteral("Test Tone"));
    rgTestTone->SetItems({QStringLiteral("OFF"), QStringLiteral("50 Hz"), QStringLiteral("1 kHz")});
    QGridLayout* modulation = cal::LayModulation(*this, gbModulation, lblBalance);
    modulation->addWidget(chkTrackMod, 2, 0, 1, 2);
    modulation->addWidget(rgTestTone, 0, 2, 3, 1);
    modulation->setColumnStretch(3, 1);
    return cal::Page({gbTransmit, gbModulation});
}

QWidget* TfrmTuneRadio::buildReceivePage() {
    gbReceive = new QGroupBox(QStringLiteral("Tune Receive"));
    cal::LayReceiveTune(*this, Second, gbReceive);
    return cal::Page({gbReceive});
}

QWidget* TfrmTuneRadio::buildFrequencyPage() {
    gbFrequency = new QGroupBox(QStringLiteral("Ref. XTAL Tune"));
    auto* grid = new QGridLayout(gbFrequency);
    grid->addWidget(new QLabel(QStringLiteral("Frequency Reference Align")), 0, 0);
    grid->addWidget(cal::Cell(txtXtalRef1, udXtalRef1), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Receiver Frequency Offset")), 1, 0);
    grid->addWidget(cal::Cell(txtRxRefOffset, udRxRefOffset), 1, 1);
    // The temperature slope is not edited here, nor the 6.25 kHz align.
    lblTempCompGain = new QLabel(QStringLiteral("Temperature compensation slope"));
    QWidget* slope = cal::Cell(txtTempCompGain, udTempCompGain);
    grid->addWidget(lblTempCompGain, 2, 0);
    grid->addWidget(slope, 2, 1);
    controls::hideForGood(lblTempCompGain);
    controls::hideForGood(slope);
    QWidget* align625 = cal::Cell(txt625Cal, ud625Cal);
    align625->setParent(gbFrequency);
    controls::hideForGood(align625);
    grid->setColumnStretch(2, 1);
    return cal::Page({gbFrequency});
}

QWidget* TfrmTuneRadio::buildSquelchPage() {
    gbSmeter = new QGroupBox(QStringLiteral("S-Meter Calibration"));
    btnSetS0 = forms::button(QStringLiteral("Set S-Meter level S1"));
    btnSetS10 = forms::button(QStringLiteral("Set S-Meter level S9+"));
    cal::LaySMeter(*this, gbSmeter, btnSetS0, btnSetS10, -122, -85);
    gbSquelch = new QGroupBox(QStringLiteral("Squelch Calibration"));
    cal::LaySquelch(*this, gbSquelch);
    return cal::Page({gbSmeter, gbSquelch});
}

QWidget* TfrmTuneRadio::buildOnlinePanel() {
    gbOnline = new QGroupBox(QStringLiteral("Online Control"));
    lblOnlineStatus = cal::StatusLabel();
    btnTxOn = forms::button(QStringLiteral("Transmit on"));
    btnTxOff = forms::button(QStringLiteral("Transmit off"));
    ChannelChange = new SpinButton;
    lblChnl = new QLabel(QStringLiteral("000"));
    lblAlphaTag = new QLabel;
    lblAlphaTag->setTextFormat(Qt::PlainText);
    lblTxFreq = new QLabel;
    lblRxFreq = new QLabel;
    chkLowPwr = new QCheckBox(QStringLiteral("TX Low Power"));
    chkSquelch = new QCheckBox(QStringLiteral("Mute Open"));

    auto* layout = new QGridLayout(gbOnline);
    layout->addWidget(lblOnlineStatus, 0, 0, 1, 4);
    layout->addWidget(btnTxOn, 1, 0, 1, 2);
    layout->addWidget(btnTxOff, 1, 2, 1, 2);
    layout->addWidget(ChannelChange, 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Channel")), 2, 1);
    layout->addWidget(lblChnl, 2, 2);
    layout->addWidget(lblAlphaTag, 2, 3);
    layout->addWidget(new QLabel(QStringLiteral("TX:")), 3, 1);
    layout->addWidget(lblTxFreq, 3, 2);
    layout->addWidget(new QLabel(QStringLiteral("MHz")), 3, 3);
    layout->addWidget(new QLabel(QStringLiteral("RX:")), 4, 1);
    layout->addWidget(lblRxFreq, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("MHz")), 4, 3);
    layout->addWidget(chkLowPwr, 5, 0, 1, 4);
    layout->addWidget(chkSquelch, 6, 0, 1, 4);
    return gbOnline;
}

QWidget* TfrmTuneRadio::buildAlignPanel() {
    panelAlignCommon = new QGroupBox;
    chkRSSI = new QCheckBox(QStringLiteral("RSSI / Noise Volts"));
    editRSSI_3 = readOut();
    editNoise_3 = readOut();
    rgAlignFreq = new RadioGroup(QStringLiteral("Alignment Frequency"));
    auto* meters = new QGridLayout;
    meters->addWidget(chkRSSI, 0, 0, 1, 2);
    meters->addWidget(new QLabel(QStringLiteral("RSSI")), 1, 0);
    meters->addWidget(editRSSI_3, 1, 1);
    meters->addWidget(new QLabel(QStringLiteral("Noise")), 2, 0);
    meters->addWidget(editNoise_3, 2, 1);
    auto* layout = new QHBoxLayout(panelAlignCommon);
    layout->addLayout(meters);
    layout->addWidget(rgAlignFreq);
    layout->addStretch();
    return panelAlignCommon;
}

QWidget* TfrmTuneRadio::buildFilePanel() {
    gbFile = new QGroupBox(QStringLiteral("Calibration data"));
    btnWriteFile = forms::button(QStringLiteral("Save to File"));
    btnWriteRadio = forms::button(QStringLiteral("Write to Radio"));
    auto* layout = new QVBoxLayout(gbFile);
    layout->addWidget(btnWriteFile);
    layout->addWidget(btnWriteRadio);
    return gbFile;
}

void TfrmTuneRadio::wireControls() {
    for (const cal::Field& f : cal::FieldsOf(Second)) {
        // Each field names its edit box and arrows by member pointer, so one loop wires every
        // calibration pair.
        QLineEdit* edit = this->*f.edit;
        UpDown* upDown = this->*f.upDown;
        // MOD's box and arrows also rescale BAL after each store while tracking is on.
        if (edit == txtMod) {
            forms::onExit(edit, [this] { OnModEditExit(); });
            connect(edit, &QLineEdit::returnPressed, this, [this] { OnModEditKeyPress(); });
            connect(edit, &QLineEdit::textEdited, this, [this] { trackBalance(); });
            connect(upDown, &UpDown::Click, this, &TfrmTuneRadio::udModClick);
        } else {
            // Leaving a box or pressing Enter stores it through commit; the arrows store their
            // value at once.
            forms::onExit(edit, [this, edit] { OnEditExit(edit); });
            connect(edit, &QLineEdit::returnPressed, this, [this, edit] { OnEditKeyPress(edit); });
            connect(upDown, &UpDown::Click, this, [this, upDown] { udClick(upDown); });
        }
        // A screen reader's text, which never leaves the box, is stored as it comes.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (keys::takesOutsideText(edit))
                edit == txtMod ? OnModEditExit() : OnEditExit(edit);
        });
    }
    connect(chkLowPwr, &QCheckBox::toggled, this, &TfrmTuneRadio::chkLowPwrClick);
    connect(chkSquelch, &QCheckBox::toggled, this, &TfrmTuneRadio::chkSquelchClick);
    connect(chkTrackMod, &QCheckBox::toggled, this, &TfrmTuneRadio::chkTrackModClick);
    connect(chkRSSI, &QCheckBox::toggled, this, &TfrmTuneRadio::chkRSSIClick);
    forms::onClick(btnTxOn, this, &TfrmTuneRadio::btnTxOnClick);
    forms::onClick(btnTxOff, this, &TfrmTuneRadio::btnTxOffClick);
    connect(ChannelChange, &SpinButton::DownClick, this, &TfrmTuneRadio::ChannelDown);
    connect(ChannelChange, &SpinButton::UpClick, this, &TfrmTuneRadio::ChannelUp);
    forms::onClick(btnSetS0, this, [this] { SetSMeter(btnSetS0); });
    forms::onClick(btnSetS10, this, [this] { SetSMeter(btnSetS10); });
    forms::onCommand(rgTestTone, &RadioGroup::Click, this, &TfrmTuneRadio::rgTestToneClick);
    forms::onCommand(rgAlignFreq, &RadioGroup::Click, this, &TfrmTuneRadio::rgAlignFreqClick);
    connect(Timer1, &QTimer::timeout, this, &TfrmTuneRadio::Timer1Timer);
    forms::onClick(btnWriteFile, this, &TfrmTuneRadio::btnWriteFileClick);
    forms::onClick(btnWriteRadio, this, &TfrmTuneRadio::btnWriteRadioClick);
    forms::onClick(CancelBtn, this, &TfrmTuneRadio::CancelBtnClick);
}

void TfrmTuneRadio::bindHelp() {
    help->bind({this, gbTransmit, gbReceive, gbFrequency, gbSquelch, gbSmeter, gbOnline, gbFile},
               {cal::OnlineNote});
    cal::BindPanelHelp(*help,
                       {CancelBtn, btnTxOn, btnTxOff, ChannelChange, btnWriteFile, btnWriteRadio});
    cal::BindHelp(*help, *this, Second);
    help->bind(rgAlignFreq, {QStringLiteral("Set current frequency in radio to alignment "
                                            "frequency.")});
    bindStateHelp();
}

// The lines that depend on BAL tracking and on the radio's firmware.
void TfrmTuneRadio::bindStateHelp() {
    // Offline, showOnlineState leaves FirmwareVersion at 0, so these firmware notes show then too.
    const bool oldFirmware = FirmwareVersion <= FIRMWARE_WITH_TONES - 1;
    QStringList modulation{QStringLiteral("Align MOD with 1kHz test tone for 3.0kHz deviation.")};
    modulation << (chkTrackMod->isChecked()
                       ? QStringLiteral("BAL with change in proportion to MOD.")
                       : QStringLiteral("Align BAL with 50Hz test tone for 3.0kHz deviation."));
    modulation << QStringLiteral("Note: On narrowband channels, align for 1.5kHz deviation.");
    if (oldFirmware)
        modulation << QStringLiteral("Radio generated test tone requires firmware v2.02 or "
                                     "higher.");
    help->bind(gbModulation, modulation);
    help->bind(panelAlignCommon,
               oldFirmware ? QStringList{QStringLiteral(
                                 "Alignment Frequencies requires firmware v2.02 or higher.")}
                           : QStringList{});
}

void TfrmTuneRadio::SetControlTags() {
    cal::SetTags(*this, Second);
}

// --- showing and closing -----------------------------------------------------------------

void TfrmTuneRadio::FormShow() {
    // Order matters here. Unticking tracking first runs chkTrackModClick, which unlocks BAL's box.
    // The references are then taken from the freshly loaded values, and ticking again retakes them
    // and locks BAL. SetItemIndex(0) sends test tone off unless OFF was already selected.
    chkTrackMod->setChecked(false);
    SetControlTags();
    RadioType = imageByte(cal::RADIO_TYPE);
    cal::ShowBandPoints(*this, RadioType);
    FillAlignFreq();
    LoadCalControls();
    showOnlineState();
    ResetMeterDisplay();
    rgTestTone->SetItemIndex(0);
    rgAlignFreq->SetItemIndex(-1);
    ModReference = udMod->value();
    BalReference = udBal->value();
    chkTrackMod->setChecked(true);
    bindStateHelp();
}

// Four alignment points in MHz, chosen by radio type; rgAlignFreqClick turns the chosen one into
// Hz.
void TfrmTuneRadio::FillAlignFreq() {
    const int32_t* points = cal::PointsOf(RadioType);
    QStringList items;
    for (int i = 0; i < 4; ++i)
        items << QStringLiteral("%1 MHz").arg(points[i]);
    rgAlignFreq->SetItems(items);
}

void TfrmTuneRadio::LoadCalControls() {
    cal::Load(*this, Second, [this](int address) { return imageByte(address); });
    // CalFlags is set before the boxes, so their toggled handlers find each bit unchanged and
    // setFlag writes nothing.
    CalFlags = imageByte(cal::FLAGS);
    chkLowPwr->setChecked(CalFlags & cal::LOW_POWER_BIT);
    chkSquelch->setChecked(CalFlags & cal::MUTE_OPEN_BIT);
}

void TfrmTuneRadio::showOnlineState() {
    // The version is asked for only when online; FirmwareVersion stays 0 offline or when the radio
    // does not answer.
    const bool online = Online == 1;
    FirmwareVersion = 0;
    Transmitting = 0;
    if (online && RadioGetVersion(VersionText) == 1) {
        ParseRadioVersion(VersionText, versionInfo);
        FirmwareVersion = FirmwareNumber(versionInfo);
    }
    // A fresh show starts with the link taken as up.
    linkDown = false;
    cal::ShowTransmit(btnTxOn, btnTxOff, online, false);
    ChannelChange->setEnabled(online);
    cal::ShowStatus(lblOnlineStatus, online ? cal::Link::Live : cal::Link::File, this);
    if (online)
        readChannel();
    // Offline the tone and frequency choices stay enabled; online they need firmware 202 or later.
    const bool tones = !online || FirmwareVersion >= FIRMWARE_WITH_TONES;
    rgTestTone->setEnabled(tones);
    rgAlignFreq->setEnabled(tones);
    PageControl1->setTabVisible(PageControl1->indexOf(tabRemote), false);
    btnWriteFile->setEnabled(true);
    btnWriteRadio->setEnabled(true);
}

void TfrmTuneRadio::ResetMeterDisplay() {
    chkRSSI->setChecked(false);
    for (QLineEdit* readOut : {editRSSI_3, editNoise_3}) {
        readOut->setText(QStringLiteral("0"));
        readOut->setEnabled(false);
    }
}

void TfrmTuneRadio::done(int result) {
    forms::leaveFocusedControl(this); // a value still in its box goes out before transmit-off
    // FormClose runs before Form::done, whatever the result.
    FormClose();
    Form::done(result);
}

void TfrmTuneRadio::FormClose() {
    chkRSSI->setChecked(false);
    // Offline there is nothing to switch off in the radio.
    if (Online != 1)
        return;
    if (Transmitting == 1)
        switchOff();
    rgTestTone->SetItemIndex(0);
}

void TfrmTuneRadio::CancelBtnClick() {
    close();
}

// --- editing -----------------------------------------------------------------------------

uint8_t TfrmTuneRadio::imageByte(int address) const {
    return eeprom.GetByte(address);
}

// Stores the box's number once the user has changed it: an empty box is 0 (shown as "0"
// after Enter), a number beyond the box's range its nearest limit (255, or -15..15 for the
// receiver offset, which shows the negative values its arrows set). A box the user did not
// change stores nothing, so a stored value beyond the box's range stays as it is; a text
// that is no number stores nothing either and the box shows its byte again. True when it
// stored.
bool TfrmTuneRadio::commit(QLineEdit* edit, bool fromEnter) {
    // Noted before parsing, so Enter on a blank box can show the stored 0.
    const bool emptied = edit->text().trimmed().isEmpty();
    const std::optional<int> typed =
        cal::TakeUserNumber(edit, [this](int address) { return imageByte(address); });
    if (!typed)
        return false;
    // The box's Tag property holds its image address, which also picks its range. For the receiver
    // offset (-15..15), typing 20 stores and shows 15, and typing -20 stores -15, written as byte
    // 0xF1.
    const int address = edit->property("Tag").toInt();
    const cal::Range range = cal::RangeOf(address);
    const int bounded = std::clamp(*typed, range.min, range.max);
    // The box text is rewritten only when the value was clamped or an emptied box got Enter.
    if (bounded != *typed || (emptied && fromEnter))
        edit->setText(QString::number(bounded));
    WriteCalValue(address, bounded);
    return true;
}

bool TfrmTuneRadio::OnEditKeyPress(QLineEdit* edit) {
    return commit(edit, true);
}

bool TfrmTuneRadio::OnModEditKeyPress() {
    const bool stored = commit(txtMod, true);
    if (stored)
        trackBalance();
    return stored;
}

void TfrmTuneRadio::OnEditExit(QLineEdit* edit) {
    commit(edit, false);
}

void TfrmTuneRadio::OnModEditExit() {
    if (commit(txtMod, false))
        trackBalance();
}

void TfrmTuneRadio::udClick(UpDown* upDown) {
    // The arrows carry the same Tag address as their box and write their position at once, with no
    // clamp here.
    WriteCalValue(upDown->property("Tag").toInt(), upDown->value());
}

void TfrmTuneRadio::udModClick() {
    udClick(udMod);
    trackBalance();
}

void TfrmTuneRadio::WriteCalValue(int address, int value) {
    // Negative values keep their low byte, so -1 is stored as 0xFF. The image is written first, so
    // it holds the value even when the radio write fails.
    const uint8_t byte = uint8_t(value & 0xFF);
    eeprom.SetByte(address, byte);
    if (Online != 1)
        return;
    if (RadioWriteByte(uint16_t(address), byte) != 0) {
        HelpText->setPlainText(QStringLiteral("Error writing to radio"));
        return lostLink();
    }
    // A write that succeeds after a loss sets the status back to live.
    if (linkDown) {
        linkDown = false;
        cal::ShowStatus(lblOnlineStatus, cal::Link::Live, this);
    }
}

// The radio did not answer, or a key could not go out: the value stays in the image and the
// status says the link is lost, which the user is told when it happens. A keyed radio is
// sent transmit off; since the radio does not answer, it may still be transmitting, and
// when the key could not go out either, "Transmit off" and closing try again.
void TfrmTuneRadio::lostLink() {
    const bool wasKeyed = Transmitting == 1;
    if (wasKeyed && RadioSendKey(KEY_TX_OFF) == 0)
        showTransmitting(false);
    // The user hears of a loss once until a write succeeds again, except that a keyed radio is
    // reported every time.
    const bool tellUser = !linkDown || wasKeyed;
    linkDown = true;
    cal::ShowStatus(lblOnlineStatus, cal::Link::Lost, this);
    if (tellUser)
        cal::ReportLinkLost(wasKeyed);
}

void TfrmTuneRadio::setFlag(uint8_t bit, bool on) {
    // With CalFlags 0x05, turning bit 0x04 off gives 0x01. An unchanged byte is not written.
    const uint8_t flags = on ? uint8_t(CalFlags | bit) : uint8_t(CalFlags & ~bit);
    if (flags == CalFlags)
        return;
    CalFlags = flags;
    WriteCalValue(cal::FLAGS, flags);
}

void TfrmTuneRadio::chkLowPwrClick() {
    setFlag(cal::LOW_POWER_BIT, chkLowPwr->isChecked());
}

void TfrmTuneRadio::chkSquelchClick() {
    setFlag(cal::MUTE_OPEN_BIT, chkSquelch->isChecked());
}

// --- BAL tracking ------------------------------------------------------------------------

void TfrmTuneRadio::chkTrackModClick() {
    // BAL is locked while tracking, and the references are taken anew from the arrow positions
    // each time tracking starts.
    const bool tracking = chkTrackMod->isChecked();
    txtBal->setEnabled(!tracking);
    udBal->setEnabled(!tracking);
    if (tracking) {
        ModReference = udMod->value();
        BalReference = udBal->value();
    }
    bindStateHelp();
}

// BAL in the proportion MOD and BAL had when tracking started, truncated toward zero; exact,
// so that MOD back at its reference gives BAL back.
int TfrmTuneRadio::ScaleBalance(int mod) const {
    if (ModReference <= 0)
        return BalReference;
    // With references MOD 100 and BAL 80, MOD 150 gives 150 * 80 / 100 = 120, and MOD back at 100
    // gives 80. A reference MOD of 0 or less keeps BAL at its reference.
    const int64_t scaled = int64_t(mod) * BalReference / ModReference;
    return int(std::clamp<int64_t>(scaled, 0, 255));
}

void TfrmTuneRadio::trackBalance() {
    if (!chkTrackMod->isChecked())
        return;
    // MOD is read from the image, so BAL follows the value last stored by commit or the arrows,
    // not text still being typed.
    const int balance = ScaleBalance(imageByte(cal::MOD));
    udBal->setPosition(balance);
    WriteCalValue(cal::BAL, balance);
}

// --- transmit, channel and meters --------------------------------------------------------

void TfrmTuneRadio::btnTxOnClick() {
    if (Online != 1)
        return;
    if (RadioSendKey(KEY_TX_ON) != 0)
        return lostLink();
    showTransmitting(true);
}

void TfrmTuneRadio::btnTxOffClick() {
    if (Online == 1)
        switchOff();
}

// The key request opens a dropped port again first; a key that still cannot go out takes
// the lost-link path.
void TfrmTuneRadio::switchOff() {
    if (RadioSendKey(KEY_TX_OFF) != 0)
        return lostLink();
    showTransmitting(false);
}

void TfrmTuneRadio::showTransmitting(bool on) {
    // The meter readouts stay disabled while keyed, and Timer1Timer skips reading then too.
    Transmitting = on ? 1 : 0;
    cal::ShowTransmit(btnTxOn, btnTxOff, Online == 1, on);
    editRSSI_3->setEnabled(!on && chkRSSI->isChecked());
    editNoise_3->setEnabled(!on && chkRSSI->isChecked());
}

void TfrmTuneRadio::ChannelDown() {
    stepChannel(KEY_CHANNEL_DOWN);
}

void TfrmTuneRadio::ChannelUp() {
    stepChannel(KEY_CHANNEL_UP);
}

void TfrmTuneRadio::stepChannel(uint8_t key) {
    if (Online != 1)
        return;
    // The key's result is not checked; the channel is read back instead, and a failed read leaves
    // the display as it was. The alignment choice is cleared because the radio is now on a
    // channel.
    RadioSendKey(key);
    readChannel();
    rgAlignFreq->SetItemIndex(-1);
}

void TfrmTuneRadio::readChannel() {
    int channel = 0;
    if (RadioGetChannel(channel) != 0)
        return;
    CurrentChannel = channel;
    lblChnl->setText(channelNumberText(channel));
    lblChnl->setEnabled(true);
    ShowChannelInfo(channel);
}

void TfrmTuneRadio::ShowChannelInfo(int index) {
    if (index < 0 || index > LAST_INDEX)
        return;
    if (index >= CB_FIRST_INDEX) {
        const int n = index - (CB_FIRST_INDEX - 1);
        const QString frequency = text::FrequencyText(CB_BASE_HZ + CB_STEP_HZ * uint32_t(n));
        lblAlphaTag->setText(QStringLiteral("CB%1").arg(n));
        lblTxFreq->setText(frequency);
        lblRxFreq->setText(frequency);
        return;
    }
    const int record = chlayout::Record(index);
    QString tag;
    // NAME_HEAD_CHARS bytes from TAG_FIRST_BYTE; printable ASCII is kept and any other byte shows
    // as a space.
    for (int i = 0; i < chlayout::NAME_HEAD_CHARS; ++i) {
        const uint8_t c = imageByte(record + TAG_FIRST_BYTE + i);
        tag += c >= 0x20 && c < 0x7F ? QChar::fromLatin1(char(c)) : QLatin1Char(' ');
    }
    lblAlphaTag->setText(tag);
    // Group channels show a name but no frequencies.
    if (imageByte(record) & chbit::Mask(chbit::Group)) {
        lblTxFreq->clear();
        lblRxFreq->clear();
        return;
    }
    // Little-endian 16-bit code: bytes 0x34 then 0x12 give 0x1234. TX uses bytes 2..3 with its
    // step at 4, and RX uses bytes 5..6 with its step at 7.
    auto code = [this, record](int low) {
        return uint16_t(imageByte(record + low) | imageByte(record + low + 1) << 8);
    };
    lblTxFreq->setText(text::FrequencyText(ChannelFrequency(code(2), imageByte(record + 4))));
    lblRxFreq->setText(text::FrequencyText(ChannelFrequency(code(5), imageByte(record + 7))));
}

uint32_t TfrmTuneRadio::ChannelFrequency(uint16_t code, uint8_t step) {
    return ChData::DecodeFrequency(code, step);
}

void TfrmTuneRadio::Timer1Timer() {
    // Runs every 500 ms and skips reading offline, while keyed, or with RSSI unticked.
    if (Online == 1 && Transmitting == 0 && chkRSSI->isChecked())
        ShowRssi();
}

void TfrmTuneRadio::ShowRssi() {
    uint8_t rssi = 0, noise = 0;
    // A failed read leaves the last numbers shown.
    if (RadioMeterRead(rssi, noise) != 0)
        return;
    editRSSI_3->setText(QString::number(rssi));
    editNoise_3->setText(QString::number(noise));
}

void TfrmTuneRadio::chkRSSIClick() {
    editRSSI_3->setEnabled(chkRSSI->isChecked());
    editNoise_3->setEnabled(chkRSSI->isChecked());
}

void TfrmTuneRadio::SetSMeter(QPushButton* button) {
    if (Online != 1)
        return;
    // The integer mean truncates, so readings summing 457 give 45. One failed read aborts with
    // nothing stored. The pressed button picks both the arrows and the image address.
    int sum = 0;
    for (int i = 0; i < METER_SAMPLES; ++i) {
        uint8_t rssi = 0, noise = 0;
        if (RadioMeterRead(rssi, noise) != 0)
            return;
        sum += rssi;
        std::this_thread::sleep_for(std::chrono::milliseconds(METER_PAUSE_MS));
    }
    const int mean = sum / METER_SAMPLES;
    const bool s1 = button == btnSetS0;
    (s1 ? udS0 : udS10)->setPosition(mean);
    WriteCalValue(s1 ? cal::S1_POINT : cal::S9_POINT, mean);
}

// --- test tone and alignment frequency ---------------------------------------------------

void TfrmTuneRadio::rgTestToneClick() {
    const int index = rgTestTone->ItemIndex();
    // Positions 0, 1 and 2 send 0, 50 and 1000 Hz; no selection sends nothing.
    if (index >= 0 && index < int(std::size(TestToneHz)))
        RadioSetTestTone(TestToneHz[index]);
}

void TfrmTuneRadio::rgAlignFreqClick() {
    const int index = rgAlignFreq->ItemIndex();
    if (index < 0 || index > 3)
        return;
    // A 450 MHz point is sent as 450000000 Hz. The channel label greys out because the radio has
    // left that channel, and readChannel enables it again.
    RadioSetAlignFreq(uint32_t(cal::PointsOf(RadioType)[index]) * 1000000u);
    lblChnl->setEnabled(false);
}

// --- calibration data --------------------------------------------------------------------

void TfrmTuneRadio::btnWriteFileClick() {
    QString chosen;
    // Nothing is saved if the file dialog is cancelled.
    if (platform::host().saveFileDialog(frmAdvanced->SaveDialog1, chosen))
        frmBelmar->SaveCalibrationFile(chosen, TfrmBelmar::FileNotice::Tell);
}

// The radio's band is read first, so that the question can name a block made for the other
// band; a radio that does not answer is written nothing. The meter waits meanwhile.
void TfrmTuneRadio::btnWriteRadioClick() {
    // Stopped so the meter poll cannot reach the radio during the probe and transfer; it is
    // started again whatever the outcome.
    Timer1->stop();
    uint8_t radioBand = 0;
    if (frmBelmar->ProbeRadioBand(radioBand) &&
        cal::ConfirmWriteRadio(imageByte(cal::RADIO_TYPE), radioBand))
        ShowTransfer(1, 0, cal::BLOCK_SIZE);
    Timer1->start();
}

void TfrmTuneRadio::FocusHelp(QObject* control) {
    help->FocusHelp(control);
}

void TfrmTuneRadio::MouseHelp(QObject* control) {
    help->MouseHelp(control);
}
