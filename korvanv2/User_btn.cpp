/*
 * A modal Qt dialog that edits a radio's programmable keys in the EEPROM image: each key's
 * function and Selcall speed-dial memory, four recall-channel memories, four DTMF memories, the
 * scan and priority-check settings, hook actions and several option bits. The constructor builds
 * the group boxes, fills the combos, binds widgets to image bytes through functionFields and
 * optionFields, attaches help texts and only then connects handlers. FormShow loads everything
 * from the image and refreshes which controls are enabled. OK checks the recall texts the user
 * touched, writes every part back and closes, while Cancel and reject close without writing. Small
 * tables of pointer-to-members let one loop reach the same widget of every key or memory.
 */
#include "User_btn.h"

#include "Chdata.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Help_pane.h"
#include "Key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

// Global pointer to the dialog; it starts null and nothing in this file assigns it.
TfrmUserButtons* frmUserButtons = nullptr;

namespace {

using T = TfrmUserButtons;

// Names for the key function codes, handed with KEY_FUNCTIONS to the keyfn helpers that name a
// code and fill a combo. More initializers than KEY_FUNCTIONS fail to compile; fewer leave null
// pointers at the end of the array.
const char* const FunctionNames[KEY_FUNCTIONS] = {
    "Disabled",
    "TX High/Low power",
    "Monitor",
    "Squelch",
    "Talk around",
    "Scan",
    "OS/GS mode toggle",
    "Zone Select",
    "Quiet",
    "Recall channel M1",
    "Recall channel M2",
    "Recall channel M3",
    "Recall channel M4",
    "Speed dial Selcall Memory",
    "Recall channel M1 & speed dial Selcall Memory",
    "Recall channel M2 & speed dial Selcall Memory",
    "Recall channel M3 & speed dial Selcall Memory",
    "Recall channel M4 & speed dial Selcall Memory",
    "Speed dial DTMF M1",
    "Speed dial DTMF M2",
    "Speed dial DTMF M3",
    "Speed dial DTMF M4",
    "Recall channel M1 & speed dial DTMF M1",
    "Recall channel M1 & speed dial DTMF M2",
    "Recall channel M1 & speed dial DTMF M3",
    "Recall channel M1 & speed dial DTMF M4",
    "Recall channel M2 & speed dial DTMF M1",
    "Recall channel M2 & speed dial DTMF M2",
    "Recall channel M2 & speed dial DTMF M3",
    "Recall channel M2 & speed dial DTMF M4",
    "Recall channel M3 & speed dial DTMF M1",
    "Recall channel M3 & speed dial DTMF M2",
    "Recall channel M3 & speed dial DTMF M3",
    "Recall channel M3 & speed dial DTMF M4",
    "Recall channel M4 & speed dial DTMF M1",
    "Recall channel M4 & speed dial DTMF M2",
    "Recall channel M4 & speed dial DTMF M3",
    "Recall channel M4 & speed dial DTMF M4",
    "Call",
    "KeyLock",
    "Monitor (toggle)",
    "S-Meter (toggle)",
    "Display",
    "Recall Home Channel",
    "Recall Home Channel & speed dial Selcall Memory",
    "Recall Home Channel & speed dial DTMF M1",
    "Recall Home Channel & speed dial DTMF M2",
    "Recall Home Channel & speed dial DTMF M3",
    "Recall Home Channel & speed dial DTMF M4",
};

// A programmable key's controls, in the order of keyfn::Keys (its image bytes).
struct Key {
    // Each field is a pointer to a TfrmUserButtons member, so this->*key.label reaches that key's
    // widget in this dialog; the build loops assign the widgets through these pointers, so they
    // run before any other use.
    QLabel* T::*label;
    QComboBox* T::*function;
    const char* caption;
    QLabel* T::*speedLabel;
    QComboBox* T::*speedDial;
    bool helped; // its controls show the help lines (not the emergency and microphone keys)
};

// Entry k is paired with keyfn::Keys[k] in bindFields and fills codes[k] in keyCodes, so this
// order must follow keyfn::Keys. The F5 and F6 captions sit on the A and B members, and the
// emergency key's label is Label2.
constexpr Key Keys[keyfn::KeyCount] = {
    {&T::lblButtonF1, &T::cmbButtonF1, "F1", &T::lblSelcallBtnF1, &T::cmbSelcallBtnF1, true},
    {&T::lblButtonF2, &T::cmbButtonF2, "F2", &T::lblSelcallBtnF2, &T::cmbSelcallBtnF2, true},
    {&T::lblButtonF3, &T::cmbButtonF3, "F3", &T::lblSelcallBtnF3, &T::cmbSelcallBtnF3, true},
    {&T::lblButtonF4, &T::cmbButtonF4, "F4", &T::lblSelcallBtnF4, &T::cmbSelcallBtnF4, true},
    {&T::lblButtonA, &T::cmbButtonA, "F5", &T::lblSelcallBtnA, &T::cmbSelcallBtnA, true},
    {&T::lblButtonB, &T::cmbButtonB, "F6", &T::lblSelcallBtnB, &T::cmbSelcallBtnB, true},
    {&T::Label2, &T::cmbButtonE, "Emerg.", &T::lblSelcallBtnE, &T::cmbSelcallBtnE, false},
    {&T::lblButtonCall, &T::cmbButtonCall, "Call", &T::lblSelcallBtnCall, &T::cmbSelcallBtnCall,
     true},
    {&T::lblButtonMicA, &T::cmbButtonMicA, "Mic (--)", &T::lblSelcallBtnMicA, &T::cmbSelcallBtnMicA,
     false},
};

// Word is the EEPROM word address of the memory's recall value, read by showStoredRecall and
// written by StoreRecallChannels; the addresses step by 2, one 16-bit word each.
struct RecallMemory {
    QLabel* T::*label;
    QComboBox* T::*combo;
    int word;
};

constexpr RecallMemory RecallMemories[keyfn::RecallMemories] = {
    {&T::lblRecallM1, &T::cmbRecallM1, 0x74},
    {&T::lblRecallM2, &T::cmbRecallM2, 0x76},
    {&T::lblRecallM3, &T::cmbRecallM3, 0x78},
    {&T::lblRecallM4, &T::cmbRecallM4, 0x7A},
};

// Entry n - 1 holds DTMF memory n's label and edit, used for the key filter, help and enabling.
struct DtmfMemory {
    QLabel* T::*label;
    QLineEdit* T::*edit;
};

constexpr DtmfMemory DtmfMemories[keyfn::DtmfMemories] = {
    {&T::lblDtmfMem1, &T::txtDtmfMem1},
    {&T::lblDtmfMem2, &T::txtDtmfMem2},
    {&T::lblDtmfMem3, &T::txtDtmfMem3},
    {&T::lblDtmfMem4, &T::txtDtmfMem4},
};

constexpr BitBox<T, QCheckBox> OptionBits[] = {
    {0x47, 6, &T::chkMonitorOpenSql},    {0x48, 0, &T::chkQuietMemMod},
    {0x48, 1, &T::chkScanMemMod},        {0x48, 2, &T::chkRecallChMod},
    {0x4D, 5, &T::chkCallButtonEnabled}, {0x4E, 5, &T::chkAlarmInput},
    {0x4E, 6, &T::chkGsTxOnHold},        {0x4F, 6, &T::chkFastResponse},
};

// The channel store's layout (chlayout): flags byte 0 (bit 0 visible) and the first five
// name characters of each record, name characters 6-9 and the zone byte elsewhere.
constexpr int Channels = CH_COUNT;
// Offset of the zone byte within a channel's tag entry, read by ChannelSelectable.
constexpr int ZoneByte = 3; // of a channel's tag entry
// Recall words: 0..499 channel v + 1, 500..539 CB channel v - 499.
constexpr keyfn::RecallRange RecallRange{Channels, true};
// Recall values from Channels upward name CB channels: with the 500 channels of the comment above,
// value 500 shows as "CB 01" and LastRecallValue is the highest CB value recallText accepts.
constexpr int FirstCbValue = Channels;
constexpr int LastRecallValue = Channels + keyfn::CbChannels - 1;

// Plain function wrappers, so they can be passed to the field load and store helpers as callbacks.
uint8_t get(int address) {
    return eeprom.GetByte(address);
}

void set(int address, uint8_t value) {
    eeprom.SetByte(address, value);
}

// Builds "007 name" for index 6: a zero-padded three-digit, one-based number, a space, then the
// stored label. The recall lists and recallText both use it, so showStoredRecall's findText
// matches a listed item exactly.
QString channelEntry(int index) {
    return QStringLiteral("%1 ").arg(index + 1, 3, 10, QLatin1Char('0')) +
           TfrmUserButtons::ChannelLabel(index);
}

// What a recall word shows: its channel, its CB channel, or nothing for a word that names
// neither.
QString recallText(int value) {
    // Values 0 to Channels - 1 are channels, shown just as in the recall lists.
    if (value >= 0 && value < FirstCbValue)
        return channelEntry(value);
    // Example: value Channels + 2 gives 3, shown as "CB 03".
    if (value >= FirstCbValue && value <= LastRecallValue)
        return QStringLiteral("CB %1").arg(value - (FirstCbValue - 1), 2, 10, QLatin1Char('0'));
    return QString();
}

} // namespace

// Every builder must run before the grid below places its group boxes. FormCreate fills the combos
// before bindFields binds them, and connectHandlers comes last, so the combo fills emit no change
// signal to cmbButtonAChange while widgets are still being set up.
TfrmUserButtons::TfrmUserButtons(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("User Defined Buttons"));
    setModal(true);
    buildButtons();
    buildSelcallMemories();
    buildRecallChannels();
    buildDtmf();
    buildScan();
    gbHookActions = keyfn::BuildHookActions(this, chkOffHook);
    buildOptions();
    buildPanel();

    auto* grid = new QGridLayout(this);
    grid->addWidget(gbButtons, 0, 0, 3, 1);
    grid->addWidget(gbSelcallMemories, 0, 1, 3, 1);
    grid->addWidget(gbRecallChannels, 0, 2);
    grid->addWidget(gbDtmf, 1, 2);
    grid->addWidget(gbOptions, 2, 2);
    grid->addWidget(GroupBox4, 0, 3);
    grid->addWidget(gbHookActions, 1, 3, 2, 1);
    grid->addWidget(Panel, 3, 0, 1, 4);

    FormCreate();
    bindFields();
    bindHelp();
    connectHandlers();
}

// One label and function combo per Keys entry; the stretch row after the last takes any spare
// height.
void TfrmUserButtons::buildButtons() {
    gbButtons = new QGroupBox(QStringLiteral("Button Functions"), this);
    auto* grid = new QGridLayout(gbButtons);
    int row = 0;
    for (const Key& key : Keys) {
        this->*key.label = new QLabel(QString::fromUtf8(key.caption), gbButtons);
        this->*key.function = new QComboBox(gbButtons);
        grid->addWidget(this->*key.label, row, 0);
        grid->addWidget(this->*key.function, row++, 1);
    }
    grid->setRowStretch(row, 1);
    // The microphone key's combo takes typed text but never adds it as an item; typed text that
    // names no item stores 0xFF, as bindFields describes.
    cmbButtonMicA->setEditable(true);
    cmbButtonMicA->setInsertPolicy(QComboBox::NoInsert);
}

// The same layout as buildButtons, for each key's speed-dial combo, with the microphone combo
// again editable without insertion.
void TfrmUserButtons::buildSelcallMemories() {
    gbSelcallMemories = new QGroupBox(QStringLiteral("Selcall Speed Dial"), this);
    auto* grid = new QGridLayout(gbSelcallMemories);
    int row = 0;
    for (const Key& key : Keys) {
        this->*key.speedLabel = new QLabel(QString::fromUtf8(key.caption), gbSelcallMemories);
        this->*key.speedDial = new QComboBox(gbSelcallMemories);
        grid->addWidget(this->*key.speedLabel, row, 0);
        grid->addWidget(this->*key.speedDial, row++, 1);
    }
    grid->setRowStretch(row, 1);
    cmbSelcallBtnMicA->setEditable(true);
    cmbSelcallBtnMicA->setInsertPolicy(QComboBox::NoInsert);
}

// The recall combos accept typed printable ASCII, so the user can enter a channel number or "CB
// nn" that is not in the list.
void TfrmUserButtons::buildRecallChannels() {
    keyfn::BuildRecallChannels(
        *this, this,
        {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("M4")},
        13);
    for (const RecallMemory& memory : RecallMemories)
        keys::allowOnly(this->*memory.combo, keys::PrintableAscii);
}

// The memories take only DTMF keys, "P" typed as the pause "p"; a paste keeps only them.
void TfrmUserButtons::buildDtmf() {
    keyfn::BuildDtmf(*this, this);
    for (const DtmfMemory& memory : DtmfMemories)
        keys::allowOnly(this->*memory.edit, keyfn::DtmfKeys, keys::Case::Lower);
}

// keyfn::BuildScan returns the layout of GroupBox4; the priority-rate bar and its label go in rows
// 5 and 6 of that grid.
void TfrmUserButtons::buildScan() {
    QGridLayout* grid = keyfn::BuildScan(*this, this,
                                         {QStringLiteral("200mS per channel - Slow"),
                                          QStringLiteral("100mS per channel - Medium"),
                                          QStringLiteral("50mS per channel - Fast")});
    hsbPriCheckRate = controls::bar(GroupBox4, 1, 10, 120);
    lblPriCheckRate = new QLabel(GroupBox4);
    // Sized for the widest text the label shows, so the layout does not shift as the rate changes.
    lblPriCheckRate->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("10 channels")));
    grid->addWidget(hsbPriCheckRate, 5, 1);
    grid->addWidget(lblPriCheckRate, 6, 1);
}

// Only five of the option checkboxes are placed here, in one column.
void TfrmUserButtons::buildOptions() {
    gbOptions = new QGroupBox(QStringLiteral("Options"), this);
    chkQuietMemMod = new QCheckBox(QStringLiteral("Enable quiet memory modify"), gbOptions);
    chkCallButtonEnabled = new QCheckBox(QStringLiteral("Enable 'Call To QuickEdit'"), gbOptions);
    chkMonitorOpenSql =
        new QCheckBox(QStringLiteral("Monitor button also unmutes the radio"), gbOptions);
    chkAlarmInput = new QCheckBox(QStringLiteral("Enable Alarm Input"), gbOptions);
    chkFastResponse = new QCheckBox(QStringLiteral("Enable Fast Response"), gbOptions);
    auto* column = new QVBoxLayout(gbOptions);
    for (QWidget* box :
         {chkQuietMemMod, chkCallButtonEnabled, chkMonitorOpenSql, chkAlarmInput, chkFastResponse})
        column->addWidget(box);
}

// The bottom strip: a read-only help box of fixed height beside OK and Cancel, with no outer
// margin so it lines up with the grid.
void TfrmUserButtons::buildPanel() {
    Panel = new QWidget(this);
    HelpText = new QTextEdit(Panel);
    HelpText->setReadOnly(true);
    HelpText->setFixedHeight(64);
    OKBtn = forms::button(QStringLiteral("OK"), Panel);
    CancelBtn = forms::button(QStringLiteral("Cancel"), Panel);
    auto* row = controls::helpRow(HelpText, OKBtn, CancelBtn);
    row->setContentsMargins(0, 0, 0, 0);
    Panel->setLayout(row);
}

// Fills every function combo with the function names and every speed-dial combo with M1 and up.
void TfrmUserButtons::FormCreate() {
    for (const Key& key : Keys)
        FillFunctionList(this->*key.function);
    for (const Key& key : Keys)
        FillSpeedDialList(this->*key.speedDial);
}

// A stored code or speed-dial byte with no item shows no selection and is kept; a combo
// the user leaves without a selection (or whose typed text names no item) stores 0xFF.
void TfrmUserButtons::bindFields() {
    // Key k's function combo is bound to its code byte in functionFields, and its speed-dial combo
    // to its speed byte in optionFields.
    for (int k = 0; k < keyfn::KeyCount; ++k) {
        functionFields.comboIndex(this->*Keys[k].function, keyfn::Keys[k].codeByte, 0xFF, 0xFF);
        optionFields.comboIndex(this->*Keys[k].speedDial, keyfn::Keys[k].speedByte, 0xFF, 0xFF);
    }
    // The scan binding gets a callback for the current key codes and the function boxes, so it can
    // consult the keys' current choices.
    keyfn::BindScan(
        optionFields, *this, [this] { return keyCodes(); }, functionBoxes());
    optionFields.checks(this, OptionBits);
    keyfn::BindHookActions(optionFields, chkOffHook);
    // The priority check rate is stored as a plain number in its own byte.
    optionFields.number(hsbPriCheckRate, keyfn::PriorityRateByte, 0xFF);
}

// Rows with an empty list are bound to the help handlers without text of their own. Per-key help
// is given only to keys marked helped, so the emergency and microphone rows get no key text here.
void TfrmUserButtons::bindHelp() {
    help = new HelpPane(HelpText);
    help->bindOkCancel(OKBtn, CancelBtn);
    const QStringList dtmf{keyfn::help::Dtmf};
    const QStringList priority{
        QStringLiteral("Set the priority channel check rate for Group Scan mode.")};
    const std::pair<QWidget*, QStringList> table[] = {
        {gbButtons, {keyfn::help::Functions}},
        {gbRecallChannels, {keyfn::help::Recall}},
        {chkRecallChMod, {keyfn::help::RecallModify}},
        {gbDtmf, dtmf},
        {chkQuietMemMod, {keyfn::help::QuietMemoryModify}},
        {gbSelcallMemories, {keyfn::help::SpeedDial}},
        {hsbPriCheckRate, priority},
        {lblPriCheck, priority},
        {lblPriCheckRate, priority},
        {chkCallButtonEnabled, {keyfn::help::CallQuickEdit}},
        {chkMonitorOpenSql, {keyfn::help::MonitorOpenSquelch}},
        {chkAlarmInput, {QStringLiteral("Alarm input has same function as Emerg. btn.")}},
        // Bound to the help handlers without a text of their own.
        {cmbButtonE, {}},
        {Label2, {}},
        {cmbSelcallBtnE, {}},
        {Panel, {}},
        {GroupBox4, {}},
        {HelpText, {}},
    };
    help->bindRows(table);
    keyfn::BindScanHelp(*help, *this);
    for (const Key& key : Keys)
        if (key.helped) {
            help->bind({this->*key.label, this->*key.function}, {keyfn::help::Functions});
            help->bind({this->*key.speedLabel, this->*key.speedDial}, {keyfn::help::SpeedDial});
        }
    for (const RecallMemory& memory : RecallMemories)
        help->bind({this->*memory.label, this->*memory.combo}, {keyfn::help::Recall});
    for (const DtmfMemory& memory : DtmfMemories)
        help->bind({this->*memory.label, this->*memory.edit}, dtmf);
}

// Any change to a key function, typed microphone text or the OS/GS mode radios recomputes the
// dependent controls through cmbButtonAChange.
void TfrmUserButtons::connectHandlers() {
    forms::onClick(OKBtn, this, [this] { OKBtnClick(); });
    forms::onClick(CancelBtn, this, [this] { CancelBtnClick(); });
    for (const Key& key : Keys)
        connect(this->*key.function, &QComboBox::currentIndexChanged, this,
                &TfrmUserButtons::cmbButtonAChange);
    connect(cmbButtonMicA, &QComboBox::editTextChanged, this, &TfrmUserButtons::cmbButtonAChange);
    connect(rbOsMode, &QRadioButton::toggled, this, &TfrmUserButtons::cmbButtonAChange);
    connect(rbGsMode, &QRadioButton::toggled, this, &TfrmUserButtons::cmbButtonAChange);
    connect(hsbPriCheckRate, &QScrollBar::valueChanged, this,
            &TfrmUserButtons::hsbPriCheckRateChange);
    // The recall combos are watched so OKBtnClick can tell which ones the user edited.
    for (const RecallMemory& memory : RecallMemories)
        optionFields.edits().watch(this->*memory.combo);
}

QString TfrmUserButtons::FunctionName(int code) {
    return keyfn::Name(FunctionNames, KEY_FUNCTIONS, code);
}

void TfrmUserButtons::FillFunctionList(QComboBox* combo) {
    keyfn::FillNames(combo, FunctionNames, KEY_FUNCTIONS);
}

void TfrmUserButtons::FillSpeedDialList(QComboBox* combo) {
    combo->clear();
    for (int m = 1; m <= keyfn::SpeedDialMemories; ++m)
        combo->addItem(QStringLiteral("M%1").arg(m));
}

// The code for a combo's current choice, as ImageFields::chosenItem reports it.
int TfrmUserButtons::ComboCode(const QComboBox* combo) {
    return ImageFields::chosenItem(combo);
}

// The explicit refresh covers a load that leaves every combo at its previous index, which emits no
// change signal.
void TfrmUserButtons::FormShow() {
    LoadUserButtons();
    cmbButtonAChange();
}

// Touched flags are taken before the check, and CheckRecallTexts and StoreRecallChannels both read
// them. On a failed check it returns with nothing saved and the dialog still open.
void TfrmUserButtons::OKBtnClick() {
    for (int i = 0; i < keyfn::RecallMemories; ++i)
        recallTouched[i] = optionFields.edits().changed(this->*RecallMemories[i].combo);
    if (!keyfn::CheckRecallTexts(*this, recallTouched, RecallRange))
        return;
    SaveUserButtons();
    done(mrOk);
}

void TfrmUserButtons::CancelBtnClick() {
    done(mrCancel);
}

// Escape and the close button end the dialog just as Cancel does, without writing.
void TfrmUserButtons::reject() {
    done(mrCancel);
}

void TfrmUserButtons::LoadButtonFunctions() {
    functionFields.load(get);
}

void TfrmUserButtons::StoreButtonFunctions() {
    functionFields.store(get, set);
}

// FillRecallLists reads the channel records and shows the stored recall words. The rate label is
// refreshed by hand because a loaded value equal to the current one emits no valueChanged.
void TfrmUserButtons::LoadUserButtons() {
    LoadButtonFunctions();
    FillRecallLists();
    LoadDtmfMemories();
    optionFields.load(get);
    hsbPriCheckRateChange();
}

// Function bytes are written first, then recall words, DTMF bytes and the option fields.
void TfrmUserButtons::SaveUserButtons() {
    StoreButtonFunctions();
    StoreRecallChannels();
    StoreDtmfMemories();
    optionFields.store(get, set);
}

void TfrmUserButtons::hsbPriCheckRateChange() {
    // Example: 1 gives "1 channel", 3 gives "3 channels".
    const int rate = hsbPriCheckRate->value();
    lblPriCheckRate->setText(QString::number(rate) +
                             (rate > 1 ? QStringLiteral(" channels") : QStringLiteral(" channel")));
}

// A radio of 8 KiB has no zone bytes: they read erased, as such a radio leaves them.
bool TfrmUserButtons::ChannelSelectable(int index) {
    // A channel is selectable when it is in range, its visible flag is set and its zone is below
    // ZONE_COUNT. An erased zone byte counts as zone 0, so a visible channel without a zone still
    // qualifies.
    if (index < 0 || index >= Channels)
        return false;
    const bool visible = get(chlayout::Record(index)) & chbit::Mask(chbit::Visible);
    uint8_t zone = chlayout::HoldsExtras(eeprom.RadioSize()) ? get(chlayout::Tag(index) + ZoneByte)
                                                             : chlayout::ERASED;
    zone = zone == chlayout::ERASED ? 0 : zone;
    return visible && zone < ZONE_COUNT;
}

// Bytes 0xFF are characters here, not an end mark. A radio of 8 KiB keeps 5 characters.
QString TfrmUserButtons::ChannelLabel(int index) {
    // The first NAME_HEAD_CHARS characters follow the record's flag fields; later ones come from
    // the name tail, so character NAME_HEAD_CHARS is the tail's first byte. A zero byte ends the
    // name, and each other byte becomes the character with that code.
    if (index < 0 || index >= Channels)
        return QString();
    QString label;
    const int length = chlayout::NameLength(eeprom.RadioSize());
    for (int i = 0; i < length; ++i) {
        const int address = i < chlayout::NAME_HEAD_CHARS
                                ? chlayout::Record(index) + chlayout::RECORD_FIELDS + i
                                : chlayout::NameTail(index) + i - chlayout::NAME_HEAD_CHARS;
        const uint8_t c = get(address);
        if (c == 0)
            break;
        label += QChar(c);
    }
    return label;
}

// The list is built once and shared by all four combos. A stored value naming a hidden channel or
// a CB channel is not listed, but showStoredRecall still shows its text.
void TfrmUserButtons::FillRecallLists() {
    QStringList entries;
    for (int index = 0; index < Channels; ++index)
        if (ChannelSelectable(index))
            entries << channelEntry(index);
    for (int n = 1; n <= keyfn::RecallMemories; ++n) {
        QComboBox* combo = this->*RecallMemories[n - 1].combo;
        combo->clear();
        combo->addItems(entries);
        showStoredRecall(n);
    }
}

// n is one-based. setEditText must follow setCurrentIndex, because setting the index replaces the
// edit text; with no matching item the index becomes -1 and the text is shown anyway.
void TfrmUserButtons::showStoredRecall(int n) {
    QComboBox* combo = this->*RecallMemories[n - 1].combo;
    const QString text = recallText(eeprom.GetWord(RecallMemories[n - 1].word));
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

// "CB nn" gives nn + 499, a channel number n (alone or before its name) n - 1; -1 for
// text that names neither.
int TfrmUserButtons::ParseRecallChannel(const QComboBox* combo) const {
    return keyfn::RecallValue(combo->currentText(), RecallRange);
}

// A memory the user did not touch, or whose text names nothing, keeps its word.
void TfrmUserButtons::StoreRecallChannels() {
    // Parsing -1 means the text names nothing, so the stored word stays as it was.
    for (int i = 0; i < keyfn::RecallMemories; ++i) {
        const int value = ParseRecallChannel(this->*RecallMemories[i].combo);
        if (recallTouched[i] && value >= 0)
            eeprom.SetWord(RecallMemories[i].word, uint16_t(value));
    }
}

void TfrmUserButtons::LoadDtmfMemories() {
    keyfn::LoadDtmf(*this, get);
}

// A memory whose text is as loaded keeps its six bytes.
void TfrmUserButtons::StoreDtmfMemories() {
    // Each memory's changed text reaches EncodeDtmfMemory with its byte offset.
    keyfn::StoreDtmf(*this,
                     [this](int offset, const QString& text) { EncodeDtmfMemory(offset, text); });
}

// Reads a DTMF memory at offset through the shared decoder, using the same get wrapper as the
// loaders.
QString TfrmUserButtons::DecodeDtmfMemory(int offset) const {
    return keyfn::DecodeDtmf(get, offset);
}

// All six bytes: the first twelve characters, "P" or "p" a pause, anything else and the
// positions after the text the end code.
void TfrmUserButtons::EncodeDtmfMemory(int offset, const QString& text) {
    // Text beyond DtmfDigits characters is dropped. Two codes go in each byte, the earlier one in
    // the high nibble: codes 1 and 2 give 16 * 1 + 2 = 0x12.
    int codes[keyfn::DtmfDigits];
    for (int i = 0; i < keyfn::DtmfDigits; ++i) {
        const int code = i < text.size() ? keyfn::DtmfCode(text[i], true) : -1;
        codes[i] = code < 0 ? keyfn::DtmfEnd : code;
    }
    for (int k = 0; k < keyfn::DtmfDigits / 2; ++k)
        set(offset + k, uint8_t(16 * codes[2 * k] + codes[2 * k + 1]));
}

// The function combos in Keys order, for the scan binding.
std::vector<QWidget*> TfrmUserButtons::functionBoxes() const {
    std::vector<QWidget*> boxes;
    for (const Key& key : Keys)
        boxes.push_back(this->*key.function);
    return boxes;
}

// codes[k] is key k's current function code, in Keys order.
keyfn::KeyCodes TfrmUserButtons::keyCodes() const {
    keyfn::KeyCodes codes;
    for (int k = 0; k < keyfn::KeyCount; ++k)
        codes[k] = ComboCode(this->*Keys[k].function);
    return codes;
}

// n is one-based, the DTMF memory asked about.
bool TfrmUserButtons::DtmfMemoryInUse(int n) const {
    return keyfn::AnyUsesDtmfMemory(keyCodes(), n);
}

bool TfrmUserButtons::RecallChannelInUse(int n) const {
    return keyfn::AnyUsesRecallMemory(keyCodes(), n);
}

// Each dependent control is enabled only while some key's current function needs it. AnyHolds
// checks a range of codes, so Quiet to Quiet tests a single code and RecallM1 to RecallM4 tests
// all four recall functions.
void TfrmUserButtons::cmbButtonAChange() {
    const keyfn::KeyCodes codes = keyCodes();
    chkQuietMemMod->setEnabled(keyfn::AnyHolds(codes, keyfn::Quiet, keyfn::Quiet));
    enableScanControls();
    for (int n = 1; n <= keyfn::DtmfMemories; ++n)
        controls::enable({this->*DtmfMemories[n - 1].label, this->*DtmfMemories[n - 1].edit},
                         DtmfMemoryInUse(n));
    chkRecallChMod->setEnabled(keyfn::AnyHolds(codes, keyfn::RecallM1, keyfn::RecallM4));
    for (int n = 1; n <= keyfn::RecallMemories; ++n)
        controls::enable({this->*RecallMemories[n - 1].label, this->*RecallMemories[n - 1].combo},
                         RecallChannelInUse(n));
    // A key's speed-dial row follows its own function only.
    for (int k = 0; k < keyfn::KeyCount; ++k)
        controls::enable({this->*Keys[k].speedLabel, this->*Keys[k].speedDial},
                         keyfn::UsesSpeedDial(codes[k]));
    chkMonitorOpenSql->setEnabled(keyfn::MonitorKeyUsed(codes));
}

// The two flags are kept in members and passed to keyfn::EnableScan along with the priority-rate
// bar and label.
void TfrmUserButtons::enableScanControls() {
    const keyfn::KeyCodes codes = keyCodes();
    OsGsKeyUsed = keyfn::AnyHolds(codes, keyfn::OsGsToggle, keyfn::OsGsToggle);
    ScanKeyUsed = keyfn::AnyHolds(codes, keyfn::Scan, keyfn::Scan);
    keyfn::EnableScan(*this, {hsbPriCheckRate, lblPriCheckRate}, OsGsKeyUsed, ScanKeyUsed);
}
