/*
 * Runs the channel bank dialog. FormShow reads the bank's control bytes and the radio size from
 * the memory image, then loads the zone table and the `Channels` store from a copy of the image
 * with every byte past the radio's size erased, and keeps that state in `Received`. The add, edit,
 * delete, cut, copy, paste, move, zone and import handlers change only `Channels`, `Zones` and the
 * cached bytes. `Refresh` rebuilds the grid after each change and finds a row's channel by the
 * number in its first cell. btnOKClick checks the zone and group rules and copies the first
 * RadioSize bytes of the result back into the image; FormShow must run before any handler, because
 * they all rely on RadioSize, ZonesOn and the cached bytes it sets.
 */
#include "Chnlbank.h"

#include "Addzone.h"
#include "Cb_opts.h"
#include "Chanedit_p.h"
#include "Chselect.h"
#include "Controls.h"
#include "Ctcss.h"
#include "Editvote.h"
#include "Editzone.h"
#include "Eeprom.h"
#include "Files.h"
#include "Group_members.h"
#include "Grpedit.h"
#include "Key_filter.h"
#include "Main_window.h"
#include "Selectchnl.h"
#include "String_grid.h"
#include "Text_format.h"
#include "platform/Host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// Null until the dialog is created.
TfrmChnlBank* frmChnlBank = nullptr;

namespace {

// Image bytes the bank keeps itself.
constexpr int BAND_BYTE = 40;     // bit 7: UHF
// Mirrored in Byte71, which OK writes back with VOTE_CLEARED_BIT cleared.
constexpr int VOTE_BYTE = 71;     // bit 3 cleared on OK
// Mirrored in Byte74. When FormShow finds this bit set, it clears it in the cache and gives every
// channel a fresh default tag; OK then stores the cleared byte.
constexpr int RENUMBER_BYTE = 74; // bit 4: renumber every tag at the next opening
// On a radio of 8 KiB zones stay off whatever this bit holds, because HoldsZones is false.
constexpr int ZONES_BYTE = 76;    // bit 7: zones in use
constexpr uint8_t UHF_BAND = 0x80;
constexpr uint8_t VOTE_CLEARED_BIT = 0x08;
constexpr uint8_t RENUMBER_BIT = 0x10;
constexpr uint8_t ZONES_BIT = 0x80;
// Start frequency of a new normal channel, chosen in FormShow by bit 7 of byte 40.
constexpr uint32_t UHF_START_HZ = 477000000;
constexpr uint32_t VHF_START_HZ = 174000000;
constexpr int CLIENT_WIDTH = 820;
constexpr int ROW_HEIGHT = 18;

// Areas of a programming file that Read Channels takes: {offset, length}.
struct Area {
    int offset;
    int length;
};
// The record area ends at 692 + 15 * 500 = 8192, which is where the name tails start. Name tails
// run from 8192 to 10191 and tags from 11132 to 13131, followed by the 50 zone entries.
constexpr Area ImportAreas[] = {
    {chlayout::RECORDS, chlayout::RECORD_SIZE* CH_COUNT},
    {chlayout::NAME_TAIL, chlayout::NAME_TAIL_CHARS* CH_COUNT},
    {chlayout::TAGS, chlayout::TAG_SIZE* CH_COUNT},
    {ZoneOffset(1), ZONE_ENTRY_SIZE* ZONE_COUNT},
};
// A file shorter than this lacks part of what Read Channels takes into a radio of this size.
int ImportEnd(int radioSize) {
    // Each area is clipped to radioSize, and an area starting at or past it adds nothing. For 8192
    // the record area already ends at 8192, so the result is 8192.
    int end = 0;
    for (const Area& area : ImportAreas)
        if (area.offset < radioSize)
            end = std::max(end, std::min(area.offset + area.length, radioSize));
    return end;
}

// The start of the file, as much of it as an image holds, taken in as every image is; one
// that ends before the areas that both it (by its own size byte) and a radio of this size
// hold is reported and refused.
bool ReadImportFile(const QString& name, int radioSize, EEPROM& file) {
    QByteArray bytes;
    // At most EEPROM::SIZE bytes are read, so a longer file gives only its start.
    FileResult result = ReadFileStart(name, EEPROM::SIZE, bytes);
    if (result == FileResult::Done) {
        // The bytes are taken before the length check, because file.RadioSize() reads the file's
        // own size byte.
        file.TakeImage(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
        // The smaller of the two sizes is used, so a short file from a small radio passes as long
        // as it covers every area that radio holds.
        if (bytes.size() < ImportEnd(std::min(radioSize, file.RadioSize())))
            result = FileResult::Failed;
    }
    // A refused short file reaches the report as Failed, like a read error.
    mainwindow::reportFileResult(result, mainwindow::ReadProblem, FileNotice::Tell,
                                 platform::MB_ICONEXCLAMATION);
    return result == FileResult::Done;
}

// The option columns 7..15: {text, byte (0 flags, 1 flags1), bit, shown for a group}.
struct FlagColumn {
    const char* text;
    int byte;
    int bit;
    bool group;
};
// Same order as grid columns 7..15 (TA..CO). `group` false means a group row leaves that cell
// blank even when the bit is set.
constexpr FlagColumn FlagColumns[] = {
    {"TA", 0, chbit::TalkAround, false}, {"BL", 0, chbit::BusyLockout, true},
    {"LO", 0, chbit::LowPower, true},    {"OS", 1, chbit::OpenScan, false},
    {"GS", 1, chbit::GroupScan, false},  {"Q", 1, chbit::Quiet, true},
    {"SQL", 1, chbit::SquelchSw, true},  {"NB", 1, chbit::Narrow, false},
    {"CO", 1, chbit::CpuOffset, false},
};

bool visible(uint8_t flags) {
    return flags & chbit::Mask(chbit::Visible);
}

// Both arguments are 0-based indexes; the text shows them as channel numbers.
QString GroupUserText(int i, int group) {
    return QStringLiteral("Unable to delete CH%1.\nChannel is used in Group CH%2.")
        .arg(i + 1)
        .arg(group + 1);
}

void Warn(const QString& text, const QString& caption) {
    platform::host().messageBox(text, caption, platform::MB_ICONEXCLAMATION);
}

// True only when the user presses OK.
bool Confirm(const QString& text, const QString& caption, int icon) {
    return platform::host().messageBox(text, caption, platform::MB_OKCANCEL | icon) ==
           platform::IDOK;
}

} // namespace

// `Channels` holds the edits and `Received` the state as loaded or imported. Both keep 500
// channels whatever the radio size.
TfrmChnlBank::TfrmChnlBank(QWidget* parent)
    : Form(parent), Channels(std::make_unique<ChData>(CH_COUNT)),
      Received(std::make_unique<ChData>(CH_COUNT)) {
    setWindowTitle(QStringLiteral("Channel Data"));
    TabControl1 = new QTabBar(this);
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    lblZone0 = new QLabel(this);
    lblZoneName = new QLabel(QStringLiteral("Zone Name"), this);
    editZoneName = new QLineEdit(this);
    lblZoneTag = new QLabel(QStringLiteral("Zone Tag"), this);
    editZoneTag = new QLineEdit(this);
    // The zone boxes only display. A zone is edited by double-clicking them, which the event
    // filter sends to mnuEditZoneClick.
    for (QLineEdit* edit : {editZoneName, editZoneTag}) {
        edit->setReadOnly(true);
        edit->setFixedWidth(100);
    }
    listChannel = new QTableWidget(this);
    memoHelp = new QTextEdit(this);
    memoHelp->setFixedHeight(50);
    memoHelp->setReadOnly(true);
    btnOK = forms::button(QStringLiteral("OK"), this);
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnOK, this, &TfrmChnlBank::btnOKClick);
    forms::onClick(btnCancel, this, &TfrmChnlBank::btnCancelClick);
    connect(TabControl1, &QTabBar::currentChanged, this, &TfrmChnlBank::TabControl1Change);
    forms::onCommand(listChannel, &QTableWidget::cellDoubleClicked, this,
                     &TfrmChnlBank::btnEditChannelClick);
    keys::allowOnly(listChannel, QString());
    // The filter takes Enter on the grid and double-clicks on the zone header.
    for (QObject* watched : std::initializer_list<QObject*>{listChannel, lblZone0, lblZoneName,
                                                            editZoneName, lblZoneTag, editZoneTag})
        watched->installEventFilter(this);
    // Without mouse tracking the viewport gets move events only while a button is held, and the
    // help text would then stay on screen.
    listChannel->setMouseTracking(true);
    listChannel->viewport()->installEventFilter(this);

    // MainMenu must exist before the layout sets it as the menu bar below.
    BuildMenus();
    BuildPopups();
    SetupGrid();

    auto* header = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{lblZone0, lblZoneName, editZoneName,
                                                            lblZoneTag, editZoneTag})
        header->addWidget(control);
    header->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addWidget(TabControl1);
    layout->addLayout(header);
    layout->addWidget(listChannel);
    layout->addLayout(controls::helpRow(memoHelp, btnOK, btnCancel));
    setFixedWidth(CLIENT_WIDTH);
}

TfrmChnlBank::~TfrmChnlBank() = default;

void TfrmChnlBank::BuildMenus() {
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    menuReadChannels =
        forms::entry(file, QStringLiteral("Read Channels"), this, &TfrmChnlBank::btnImportClick);
    QMenu* zones = MainMenu->addMenu(QStringLiteral("Zones"));
    menuEnableZones = forms::entry(zones, QStringLiteral("Enable Zones"), this,
                                   &TfrmChnlBank::menuEnableZonesClick);
    menuEnableZones->setCheckable(true);
    mnuAddZone =
        forms::entry(zones, QStringLiteral("Add Zone"), this, &TfrmChnlBank::mnuAddZoneClick);
    mnuEditZone =
        forms::entry(zones, QStringLiteral("Edit Zone"), this, &TfrmChnlBank::mnuEditZoneClick);
    mnuDeleteZone =
        forms::entry(zones, QStringLiteral("Delete Zone"), this, &TfrmChnlBank::mnuDeleteZoneClick);
    QMenu* channels = MainMenu->addMenu(QStringLiteral("Channels"));
    menuAddChannel = forms::entry(channels, QStringLiteral("Add Channel"), this,
                                  &TfrmChnlBank::btnAddChannelClick);
    menuEditChannel = forms::entry(channels, QStringLiteral("Edit Channel"), this,
                                   &TfrmChnlBank::btnEditChannelClick);
    menuDeleteChannel = forms::entry(channels, QStringLiteral("Delete Channel"), this,
                                     &TfrmChnlBank::btnDeleteChannelClick);
    QMenu* config = MainMenu->addMenu(QStringLiteral("Config"));
    editVoteOptions = forms::entry(config, QStringLiteral("Voting Options"), this,
                                   &TfrmChnlBank::editVoteOptionsClick);
    menuEnableCB = forms::entry(config, QStringLiteral("Enable CB Channels"), this,
                                &TfrmChnlBank::menuEnableCBClick);
    menuEditCBOptions = forms::entry(config, QStringLiteral("Edit CB Options"), this,
                                     &TfrmChnlBank::menuEditCBOptionsClick);
    // The CB entries are built but never shown.
    controls::hideForGood(menuEnableCB);
    controls::hideForGood(menuEditCBOptions);
}

void TfrmChnlBank::BuildPopups() {
    PopupMenuZones = new QMenu(this);
    popAddZone = forms::entry(PopupMenuZones, QStringLiteral("Add Zone"), this,
                              &TfrmChnlBank::mnuAddZoneClick);
    popDeleteZone = forms::entry(PopupMenuZones, QStringLiteral("Delete Zone"), this,
                                 &TfrmChnlBank::mnuDeleteZoneClick);
    popEditZone = forms::entry(PopupMenuZones, QStringLiteral("Edit Zone"), this,
                               &TfrmChnlBank::mnuEditZoneClick);
    // The enabled state of the zone entries is worked out again each time the menu opens, from
    // ZonesOn and CurrentZone.
    connect(PopupMenuZones, &QMenu::aboutToShow, this, &TfrmChnlBank::PopupMenuZonesPopup);
    TabControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuZones->popup(TabControl1->mapToGlobal(at)); });

    PopupMenuChannel = new QMenu(this);
    QMenu* m = PopupMenuChannel;
    popAddChannel =
        forms::entry(m, QStringLiteral("Add Channel..."), this, &TfrmChnlBank::btnAddChannelClick);
    popDeleteChannel = forms::entry(m, QStringLiteral("Delete Channel"), this,
                                    &TfrmChnlBank::btnDeleteChannelClick);
    popEditChannel = forms::entry(m, QStringLiteral("Edit Channel..."), this,
                                  &TfrmChnlBank::btnEditChannelClick);
    mnuInsertChannel = forms::entry(m, QStringLiteral("Insert from  Unused Channels"), this,
                                    &TfrmChnlBank::mnuInsertChannelClick);
    mnuRemoveChannel = forms::entry(m, QStringLiteral("Move to Unused Channels"), this,
                                    &TfrmChnlBank::mnuRemoveChannelClick);
    mnuMovetoZone =
        forms::entry(m, QStringLiteral("Move to Zone..."), this, &TfrmChnlBank::mnuMovetoZoneClick);
    m->addSeparator();
    mnuCutChannel = forms::entry(m, QStringLiteral("Cut"), this, &TfrmChnlBank::mnuCutChannelClick);
    mnuCopyChannel =
        forms::entry(m, QStringLiteral("Copy"), this, &TfrmChnlBank::mnuCopyChannelClick);
    mnuPasteChannel =
        forms::entry(m, QStringLiteral("Paste"), this, &TfrmChnlBank::mnuPasteChannelClick);
    // Each opening hides Insert and shows the zone moves only when zones are on; Remove also needs
    // a real zone tab.
    connect(m, &QMenu::aboutToShow, this, &TfrmChnlBank::PopupMenuChannelPopup);
    listChannel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listChannel, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuChannel->popup(listChannel->viewport()->mapToGlobal(at));
    });
}

void TfrmChnlBank::SetupGrid() {
    const QStringList tones = ToneCodeTexts();
    const QStringList frequencies = text::FrequencyCellTexts();
    const int width =
        grid::Setup(listChannel,
                    {{"CH", 25, {QString::number(CH_COUNT)}},
                     {"Name", 120, grid::AnyText(CH_NAME_LENGTH, QStringLiteral("( %1 )"))},
                     {"Tag", 30, grid::AnyText(2)},
                     {"TX Frequency", 85, frequencies},
                     {"RX Frequency", 85, frequencies},
                     {"TX CTCSS", 80, tones},
                     {"RX CTCSS", 80, tones},
                     {"TA", 25},
                     {"BL", 25},
                     {"LO", 25},
                     {"OS", 25},
                     {"GS", 25},
                     {"Q", 25},
                     {"SQL", 25},
                     {"NB", 25},
                     {"CO", 25},
                     {"Zone", 30, {QString::number(ZONE_COUNT)}}},
                    ROW_HEIGHT);
    // The grid is at least 20 narrower than the dialog and 26 rows tall, wider if its columns need
    // it.
    listChannel->setMinimumSize(std::max(CLIENT_WIDTH - 20, grid::ViewWidth(listChannel, width)),
                                26 * ROW_HEIGHT);
    listChannel->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The zone's label, name and tag boxes: a double-click on them edits the zone.
bool TfrmChnlBank::IsZoneHeader(const QObject* watched) const {
    for (const QObject* header : std::initializer_list<const QObject*>{
             lblZone0, lblZoneName, editZoneName, lblZoneTag, editZoneTag})
        if (watched == header)
            return true;
    return false;
}

// A double-click on a grid row reaches the grid, which edits that row.
bool TfrmChnlBank::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid edits the selected channel and is consumed, so the grid never sees it.
    if (watched == listChannel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnEditChannelClick();
            return true;
        }
    } else if (watched == listChannel->viewport() && event->type() == QEvent::MouseMove) {
        // Any mouse movement over the grid rows clears the help text.
        memoHelp->clear();
    } else if (event->type() == QEvent::MouseButtonDblClick && IsZoneHeader(watched)) {
        mnuEditZoneClick();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// Works on a copy: every byte from RadioSize to the end becomes erased, so the store and zone
// table read an 8 KiB radio as having no extras. RadioSize must not exceed the image size.
std::vector<uint8_t> TfrmChnlBank::RadioPart(std::vector<uint8_t> image) const {
    std::fill(image.begin() + RadioSize, image.end(), chlayout::ERASED);
    return image;
}

// Used only for radios without zones. Returns false when the import must stop.
bool TfrmChnlBank::TakeRadioPart(const std::vector<uint8_t>& file) const {
    const QString caption = QStringLiteral("Read Channels");
    // This store has the default limit of 500, so it keeps members above 255 that the radio could
    // not hold.
    ChData whole(CH_COUNT);
    whole.LoadFromImage(file.data());
    const std::vector<UnheldMember> unheld = whole.UnheldMembers(RadioSize);
    // A single unheld member refuses the whole import; the first one found is named.
    if (!unheld.empty()) {
        Warn(unheld.front().Text(RadioSize) + QStringLiteral("\nThe channels were not read."),
             caption);
        return false;
    }
    bool leavesSome = false;
    // Scans every area byte the radio lacks. For 8192 the record area adds nothing (it spans 8192
    // to 8192), while name tails, tags and zones are scanned in full.
    for (const Area& area : ImportAreas)
        for (int at = std::max(area.offset, RadioSize); at < area.offset + area.length; ++at)
            leavesSome |= file[size_t(at)] != chlayout::ERASED;
    // The user is asked only when something other than erased bytes would be dropped.
    return !leavesSome ||
           Confirm(QStringLiteral("This radio holds %1 bytes: the file's channel names past "
                                  "%2 characters, tags and zones will not be read.")
                       .arg(RadioSize)
                       .arg(chlayout::NameLength(RadioSize)),
                   caption, platform::MB_ICONEXCLAMATION);
}

// Zones live above the channel records, so a radio of 8 KiB has none.
bool TfrmChnlBank::HoldsZones() const {
    return chlayout::HoldsExtras(RadioSize);
}

// A radio without tag bytes gets an empty tag.
QString TfrmChnlBank::NewTag(int i) const {
    return chlayout::HoldsExtras(RadioSize) ? DefaultChannelTag(i) : QString();
}

// Zone 0 is the "Unused" pseudo-zone: it is cleared and tagged "--" rather than read, and only
// zones 1..50 come from the image.
void TfrmChnlBank::LoadZoneTable(const uint8_t* image) {
    ZoneClear(Zones[0]);
    ZoneSetTag(Zones[0], QStringLiteral("--"));
    for (int z = 1; z <= ZONE_COUNT; ++z)
        ZoneRead(Zones[z], image, ZoneOffset(z));
}

// Zone 0 is never counted.
int TfrmChnlBank::ActiveZoneCount() const {
    int active = 0;
    for (int z = 1; z <= ZONE_COUNT; ++z)
        active += ZoneIsActive(Zones[z]);
    return active;
}

void TfrmChnlBank::FormShow() {
    // These cached copies go back to the image only in btnOKClick, or in editVoteOptionsClick for
    // bytes 71 and 74.
    Byte71 = eeprom.GetByte(VOTE_BYTE);
    Byte74 = eeprom.GetByte(RENUMBER_BYTE);
    Byte76 = eeprom.GetByte(ZONES_BYTE);
    Byte40 = eeprom.GetByte(BAND_BYTE);
    RadioSize = eeprom.RadioSize();
    // Zones need both a radio large enough and bit 7 of byte 76.
    ZonesOn = HoldsZones() && (Byte76 & ZONES_BIT);
    UpdateZonesMenu();

    const uint32_t start = (Byte40 & UHF_BAND) ? UHF_START_HZ : VHF_START_HZ;
    // NewNormal and NewGroup serve as templates for added channels. Edits later copy the last
    // accepted record into them, and FormShow resets them here.
    NewNormal.flags = chbit::Mask(chbit::Visible);
    NewNormal.flags1 = 0;
    NewNormal.txTone = NewNormal.rxTone = 0;
    NewNormal.zone = 0;
    NewNormal.txFreq = NewNormal.rxFreq = start;
    NewGroup.flags = chbit::Mask(chbit::Visible) | chbit::Mask(chbit::Group);
    NewGroup.flags1 = 0;
    std::fill(std::begin(NewGroup.member), std::end(NewGroup.member), 0);
    NewGroup.name.clear();
    NewGroup.zone = 0;

    // The store and zone table read only what the radio keeps.
    const std::vector<uint8_t> held = RadioPart({eeprom.data, eeprom.data + EEPROM::SIZE});
    LoadZoneTable(held.data());
    // Set before loading; any member above this limit counts as an empty channel.
    Channels->LimitMembers(chlayout::HighestMember(RadioSize));
    Channels->LoadFromImage(held.data());
    *Received = *Channels;
    // With no zone active but channels already in zone 1, zone 1 is switched on in the table. It
    // reaches the image only on OK.
    if (ActiveZoneCount() == 0 && Channels->CountInZone(1) > 0)
        ZoneSetActive(Zones[1], true);
    // The renumber request is cleared in the cache, so it is used up only when OK stores the byte.
    // On an 8 KiB radio NewTag is empty, so every tag is cleared.
    if (Byte74 & RENUMBER_BIT) {
        Byte74 &= ~RENUMBER_BIT;
        for (int i = 0; i < CH_COUNT; ++i)
            Channels->SetTag(i, NewTag(i));
    }

    RebuildTabs();
    CurrentZone = 0;
    // With zones on the dialog opens on the first real zone tab, not "Unused". Signals are blocked
    // so TabControl1Change does not refresh before SelectedRow is set.
    if (ZonesOn && TabControl1->count() > 1) {
        TabControl1->blockSignals(true);
        TabControl1->setCurrentIndex(1);
        TabControl1->blockSignals(false);
        CurrentZone = TabZones[1];
    }
    SelectedRow = 0;
    Refresh();
    // A clip from an earlier opening is dropped: paste stays disabled until a new cut or copy.
    ClipSource = -1;
    mnuPasteChannel->setEnabled(false);
    memoHelp->clear();
}

void TfrmChnlBank::UpdateZonesMenu() {
    menuEnableZones->setChecked(ZonesOn);
    menuEnableZones->setEnabled(HoldsZones());
    for (QAction* action : {mnuAddZone, mnuEditZone, mnuDeleteZone})
        action->setEnabled(ZonesOn);
}

// TabZones maps each tab to its zone. With zones 3 and 7 active the tabs read Unused, Zone 3, Zone
// 7 and TabZones starts {0, 3, 7, 0, ...}. Signals are blocked so the rebuild never calls
// TabControl1Change; callers set CurrentZone themselves.
void TfrmChnlBank::RebuildTabs() {
    TabControl1->blockSignals(true);
    while (TabControl1->count() > 0)
        TabControl1->removeTab(0);
    std::fill(std::begin(TabZones), std::end(TabZones), 0);
    if (ZonesOn) {
        // The Unused pseudo-zone is marked active whenever its tab exists.
        ZoneSetActive(Zones[0], true);
        TabControl1->addTab(QStringLiteral("Unused"));
        for (int z = 1; z <= ZONE_COUNT; ++z)
            if (ZoneIsActive(Zones[z])) {
                TabZones[TabControl1->count()] = z;
                TabControl1->addTab(QStringLiteral("Zone %1").arg(z));
            }
        TabControl1->setCurrentIndex(0);
    }
    // With zones off the bar has no tabs and is hidden.
    TabControl1->setVisible(ZonesOn);
    TabControl1->blockSignals(false);
}

// CurrentZone is set even when no tab shows that zone.
void TfrmChnlBank::SelectZoneTab(int zone) {
    for (int tab = 0; tab < TabControl1->count(); ++tab)
        if (TabZones[tab] == zone) {
            TabControl1->blockSignals(true);
            TabControl1->setCurrentIndex(tab);
            TabControl1->blockSignals(false);
        }
    CurrentZone = zone;
}

void TfrmChnlBank::TabControl1Change(int tab) {
    // The range check covers -1, which comes when the last tab is removed and maps to zone 0.
    CurrentZone = tab >= 0 && tab <= ZONE_COUNT ? TabZones[tab] : 0;
    SelectedRow = 0;
    Refresh();
}

void TfrmChnlBank::ShowHeader() {
    const bool zoneShown = ZonesOn && CurrentZone != 0;
    lblZone0->setVisible(!zoneShown);
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblZoneName, editZoneName, lblZoneTag, editZoneTag})
        control->setVisible(zoneShown);
    if (zoneShown) {
        editZoneName->setText(ZoneGetName(Zones[CurrentZone]));
        editZoneTag->setText(ZoneGetTag(Zones[CurrentZone]));
    } else {
        lblZone0->setText(ZonesOn ? QStringLiteral("Channels not allocated to any zone.")
                                  : QStringLiteral("CHANNEL DATA"));
    }
}

// A zone byte above 50 counts as 0. With zones on, a row must belong to the current tab's zone.
// With zones off, every channel in zones 1..50 is listed and zone 0 is not. Hidden channels are
// listed when they have a receive code.
bool TfrmChnlBank::IsListed(int i) const {
    ch_data_struct r;
    Channels->GetRaw(r, i);
    const int zone = r.zone > ZONE_COUNT ? 0 : r.zone;
    const bool inView = ZonesOn ? zone == CurrentZone : zone >= 1;
    return inView && (visible(r.flags) || r.rxCode != 0);
}

int TfrmChnlBank::CountListed() const {
    int listed = 0;
    for (int i = 0; i < CH_COUNT; ++i)
        listed += IsListed(i);
    return listed;
}

// Group rows show "Group"/"Channel" in the frequency columns and no tones. Hidden channels show
// their names in parentheses.
void TfrmChnlBank::ShowRow(int row, int i) {
    const bool group = Channels->IsGroup(i);
    ch_normal_struct c;
    Channels->GetNormal(c, i);
    QStringList cells{QString::number(i + 1),
                      visible(c.flags) ? c.name : QStringLiteral("( %1 )").arg(c.name), c.GetTag()};
    if (group)
        cells << QStringLiteral("Group") << QStringLiteral("Channel") << QString() << QString();
    else
        cells << text::TxFrequencyText(c.txFreq) << text::FrequencyText(c.rxFreq)
              << ToneCodeText(c.txTone) << ToneCodeText(c.rxTone);
    const uint8_t bytes[2] = {c.flags, c.flags1};
    for (const FlagColumn& column : FlagColumns) {
        const bool set = bytes[column.byte] & chbit::Mask(column.bit);
        // A flag shows on a group row only when its column is marked for groups.
        cells << ((set && (column.group || !group)) ? QString::fromLatin1(column.text) : QString());
    }
    // Zone 0, or a byte above 50, shows as "-".
    cells << (c.zone >= 1 && c.zone <= ZONE_COUNT ? QString::number(c.zone) : QStringLiteral("-"));
    grid::SetRow(listChannel, row, cells);
}

// The rows are counted first, so the grid keeps the cells of the last fill; painting
// waits until every row is written.
void TfrmChnlBank::Refresh() {
    ShowHeader();
    std::vector<int> listed;
    for (int i = 0; i < CH_COUNT; ++i)
        if (IsListed(i))
            listed.push_back(i);
    listChannel->setUpdatesEnabled(false);
    // At least one row is kept. An empty view gets a blank row, whose empty number cell makes
    // SelectedChannel give 0.
    listChannel->setRowCount(std::max<int>(int(listed.size()), 1));
    for (size_t row = 0; row < listed.size(); ++row)
        ShowRow(int(row), listed[row]);
    if (listed.empty())
        grid::SetRow(listChannel, 0, {});
    // Keeps the remembered row inside the new row count, which may have shrunk after a delete or a
    // zone change.
    SelectedRow = std::clamp(SelectedRow, 0, listChannel->rowCount() - 1);
    grid::SelectRow(listChannel, SelectedRow);
    listChannel->setUpdatesEnabled(true);
}

// Matches on the number text in column 0. With no match the selection stays as it was.
void TfrmChnlBank::SelectChannelRow(int number) {
    for (int row = 0; row < listChannel->rowCount(); ++row)
        if (grid::Cell(listChannel, row, 0) == QString::number(number)) {
            SelectedRow = row;
            grid::SelectRow(listChannel, row);
        }
}

// Gives 0 when no row is current or the cell holds no number, as on the blank row. Callers then
// check for 1..500.
int TfrmChnlBank::SelectedChannel() const {
    bool number = false;
    const int n = grid::Cell(listChannel, listChannel->currentRow(), 0).toInt(&number);
    return number ? n : 0;
}

QString TfrmChnlBank::ZoneText() const {
    return CurrentZone == 0 ? QStringLiteral("Unused") : ZoneGetName(Zones[CurrentZone]);
}

void TfrmChnlBank::PopupMenuZonesPopup() {
    popAddZone->setEnabled(ZonesOn);
    for (QAction* action : {popDeleteZone, popEditZone})
        action->setEnabled(ZonesOn && CurrentZone != 0);
}

void TfrmChnlBank::PopupMenuChannelPopup() {
    controls::hideForGood(mnuInsertChannel);
    mnuMovetoZone->setVisible(ZonesOn);
    mnuRemoveChannel->setVisible(ZonesOn && CurrentZone != 0);
}

void TfrmChnlBank::btnAddChannelClick() {
    // Remembered so the selection returns near the same row if the add is cancelled.
    SelectedRow = std::max(listChannel->currentRow(), 0);
    if (Channels->FirstFree() < 0) {
        Warn(QStringLiteral("Channel memory is full."), QStringLiteral("Add Channel."));
        return;
    }
    // The dialog's selection is a position in this list of empty indexes.
    std::vector<int> free;
    for (int i = 0; i < CH_COUNT; ++i)
        if (Channels->IsEmpty(i))
            free.push_back(i);
    frmSelectChannel->SetChannelList(free);
    frmSelectChannel->setWindowTitle(QStringLiteral("Add new channel"));
    if (frmSelectChannel->exec() != mrOk)
        return;
    const int i = free[size_t(frmSelectChannel->GetSelection())];
    // Channel type 1 is a group.
    const bool group = frmSelectChannel->GetChannelType() == 1;
    // Nesting is checked before the join question, so the user is not asked about a group that
    // would be refused anyway.
    if ((group && RefuseNesting(i)) || !MayJoinGroup(i))
        return;
    if (group)
        AddGroup(i);
    else
        AddNormal(i);
    Refresh();
    SelectChannelRow(i + 1);
}

// A group in channel i, which a group lists, would nest in it.
bool TfrmChnlBank::RefuseNesting(int i) const {
    // An empty group record is tried at i. It faults when some group already lists i, because the
    // new group would nest in it.
    const GroupFault fault = Channels->FaultIfStored(ch_group_struct{}, i);
    if (fault)
        Warn(fault.Text(), QStringLiteral("Add Channel."));
    return bool(fault);
}

bool TfrmChnlBank::MayJoinGroup(int i) const {
    std::vector<int> groups = Channels->GroupsUsing(i);
    // The member list in the dialog uses channel numbers, not indexes.
    for (int& group : groups)
        ++group; // as the user sees the channel
    return members::AskToJoin(i + 1, groups);
}

void TfrmChnlBank::AddGroup(int i) {
    // With zones on the channel goes to the tab's zone, which is 0 on the Unused tab. With zones
    // off it goes to zone 1, so it is listed.
    NewGroup.zone = uint8_t(ZonesOn ? CurrentZone : 1);
    NewGroup.name = DefaultChannelName(i);
    NewGroup.SetTag(NewTag(i));
    // Members are cleared on every add. The flags come from the last group accepted in an edit.
    std::fill(std::begin(NewGroup.member), std::end(NewGroup.member), 0);
    frmGrpEdit->SetCaption(QStringLiteral("Add Group Channel %1").arg(i + 1));
    frmGrpEdit->SetGroupData(i, Channels.get(), &NewGroup);
    frmGrpEdit->ShowZoneName(ZoneText());
    if (frmGrpEdit->exec() == mrOk)
        Channels->SetGroup(NewGroup, i);
}

void TfrmChnlBank::AddNormal(int i) {
    // Frequencies, tones and flags carry over from the last channel accepted, so consecutive adds
    // start alike.
    NewNormal.zone = uint8_t(ZonesOn ? CurrentZone : 1);
    NewNormal.name = DefaultChannelName(i);
    NewNormal.SetTag(NewTag(i));
    frmEditChannel2->ShowZoneName(ZoneText());
    frmEditChannel2->SetChannel(i, &NewNormal, Channels.get());
    frmEditChannel2->SetCaption(QStringLiteral("Add Channel %1").arg(i + 1));
    if (frmEditChannel2->exec() == mrOk)
        Channels->SetNormal(NewNormal, i);
}

void TfrmChnlBank::btnEditChannelClick() {
    // With zones on, an empty view has nothing to edit.
    if (ZonesOn && CountListed() == 0)
        return;
    const int n = SelectedChannel();
    if (n < 1 || n > CH_COUNT)
        return;
    const int i = n - 1;
    SelectedRow = listChannel->currentRow();
    // The dialogs edit a local copy, and the store changes only on OK.
    if (Channels->IsGroup(i)) {
        ch_group_struct group;
        Channels->GetGroup(group, i);
        frmGrpEdit->SetCaption(QStringLiteral("Edit Group Channel %1").arg(n));
        frmGrpEdit->SetGroupData(i, Channels.get(), &group);
        frmGrpEdit->ShowZoneName(ZoneText());
        if (frmGrpEdit->exec() == mrOk) {
            Channels->SetGroup(group, i);
            // The accepted group becomes the template for the next add.
            NewGroup = group;
        }
    } else {
        ch_normal_struct channel;
        Channels->GetNormal(channel, i);
        frmEditChannel2->SetChannel(i, &channel, Channels.get());
        frmEditChannel2->SetCaption(QStringLiteral("Edit Channel %1").arg(n));
        frmEditChannel2->ShowZoneName(ZoneText());
        if (frmEditChannel2->exec() == mrOk) {
            Channels->SetNormal(channel, i);
            NewNormal = channel;
        }
    }
    // Refreshes even after Cancel.
    Refresh();
}

// The message uses the current zone number.
bool TfrmChnlBank::RefuseEmpty(const QString& caption) {
    if (CountListed() != 0)
        return false;
    Warn(QStringLiteral("Zone %1 is empty.").arg(CurrentZone), caption);
    return true;
}

// A channel listed by any group cannot be deleted or cut. The message names the first group in
// index order.
bool TfrmChnlBank::RefuseGroupMember(int i, const QString& caption) {
    const int group = Channels->FindGroupUsing(i);
    if (group < 0)
        return false;
    Warn(GroupUserText(i, group), caption);
    return true;
}

// Deleting clears the record outright, with nothing kept for paste.
void TfrmChnlBank::btnDeleteChannelClick() {
    // With zones off an empty list has no channel number, so nothing happens.
    if (ZonesOn && RefuseEmpty(QStringLiteral("Delete Channel")))
        return;
    const int n = SelectedChannel();
    if (n < 1 || n > CH_COUNT || RefuseGroupMember(n - 1, QStringLiteral("Delete channel")))
        return;
    if (!Confirm(QStringLiteral("Delete CH%1 ?").arg(n), QStringLiteral("Delete channel?"),
                 platform::MB_ICONQUESTION))
        return;
    SelectedRow = listChannel->currentRow();
    Channels->ClearChannel(n - 1);
    Refresh();
}

void TfrmChnlBank::mnuCutChannelClick() {
    if (RefuseEmpty(QStringLiteral("Cut Channel")))
        return;
    const int n = SelectedChannel();
    if (n < 1 || n > CH_COUNT || RefuseGroupMember(n - 1, QStringLiteral("Delete channel")))
        return;
    // The raw record is kept with its zone and tag. ClipSource lets paste offer the channel's old
    // slot first.
    Channels->GetRaw(ClipRecord, n - 1);
    ClipSource = n - 1;
    mnuPasteChannel->setEnabled(true);
    SelectedRow = listChannel->currentRow();
    Channels->ClearChannel(n - 1);
    Refresh();
}

void TfrmChnlBank::mnuCopyChannelClick() {
    if (RefuseEmpty(QStringLiteral("Copy Channel")))
        return;
    const int n = SelectedChannel();
    if (n < 1 || n > CH_COUNT)
        return;
    Channels->GetRaw(ClipRecord, n - 1);
    // A copy has no source slot, so paste offers the first free channel.
    ClipSource = -1;
    mnuPasteChannel->setEnabled(true);
}

void TfrmChnlBank::mnuPasteChannelClick() {
    if (Channels->FirstFree() < 0) {
        Warn(QStringLiteral("Channel memory is full."), QStringLiteral("Add Channel."));
        return;
    }
    std::vector<int> numbers;
    int preselect = 0;
    // The preselection is the position of the cut channel's slot among the free ones, or the first
    // free one.
    for (int i = 0; i < CH_COUNT; ++i)
        if (Channels->IsEmpty(i)) {
            if (i == ClipSource)
                preselect = int(numbers.size());
            numbers.push_back(i + 1);
        }
    frmChSelect->setWindowTitle(QStringLiteral("Paste channel"));
    frmChSelect->Label1->setText(QStringLiteral("Channel"));
    frmChSelect->SetChannelList(numbers);
    frmChSelect->SetSelection(preselect);
    if (frmChSelect->exec() != mrOk)
        return;
    const int target = numbers[size_t(frmChSelect->GetSelection())] - 1;
    ch_data_struct pasted = ClipRecord;
    // With zones on, the paste lands in the current tab's zone, which may be 0. With zones off the
    // clipped zone is kept.
    if (ZonesOn)
        pasted.zone = uint8_t(CurrentZone);
    // The rule is checked on the record exactly as it would be stored, zone included.
    if (const GroupFault fault = Channels->FaultIfStored(pasted, target)) {
        Warn(fault.Text(), QStringLiteral("Paste channel"));
        return;
    }
    if (!MayJoinGroup(target))
        return;
    // The clip stays available, so the same record can be pasted again; later pastes preselect the
    // first free slot.
    ClipSource = -1;
    ClipRecord = pasted;
    Channels->SetRaw(ClipRecord, target);
    Refresh();
    SelectChannelRow(target + 1);
}

void TfrmChnlBank::mnuRemoveChannelClick() {
    if (CountListed() == 0) {
        Warn(QStringLiteral("There are no channels to remove.\nZone %1 is empty.").arg(CurrentZone),
             QStringLiteral("Remove Channel"));
        return;
    }
    const int n = SelectedChannel();
    if (n < 1 || n > CH_COUNT)
        return;
    // Zone 0 sends the channel to the Unused tab. The record stays in the store.
    Channels->SetZone(n - 1, 0);
    Refresh();
}

void TfrmChnlBank::mnuMovetoZoneClick() {
    if (CountListed() == 0) {
        Warn(QStringLiteral("There are no channels to move.\n"), QStringLiteral("Move Channel"));
        return;
    }
    // The selection is a position in this list of active zone numbers, which may include the
    // current zone.
    std::vector<int> zones;
    for (int z = 1; z <= ZONE_COUNT; ++z)
        if (ZoneIsActive(Zones[z]))
            zones.push_back(z);
    if (zones.empty()) {
        Warn(QStringLiteral("There are no zones to move to.\n"), QStringLiteral("Move Channel"));
        return;
    }
    const int n = SelectedChannel();
    if (n < 1 || n > CH_COUNT)
        return;
    frmChSelect->setWindowTitle(QStringLiteral("Select zone."));
    frmChSelect->Label1->setText(QStringLiteral("Zone"));
    frmChSelect->SetChannelList(zones);
    if (frmChSelect->exec() != mrOk)
        return;
    Channels->SetZone(n - 1, zones[size_t(frmChSelect->GetSelection())]);
    Refresh();
}

void TfrmChnlBank::mnuInsertChannelClick() {
    // CountInZone counts zone 0 channels that are visible or have a receive frequency, while the
    // list below takes every zone 0 channel that is not empty.
    if (Channels->CountInZone(0) == 0) {
        Warn(QStringLiteral("Cannot insert a channel.\nThe list of unused channels is empty."),
             QStringLiteral("Insert Channel"));
        return;
    }
    std::vector<int> numbers;
    for (int i = 0; i < CH_COUNT; ++i)
        if (Channels->GetZone(i) == 0 && !Channels->IsEmpty(i))
            numbers.push_back(i + 1);
    frmChSelect->setWindowTitle(QStringLiteral("Insert channel"));
    frmChSelect->Label1->setText(QStringLiteral("Channel"));
    frmChSelect->SetChannelList(numbers);
    if (frmChSelect->exec() != mrOk)
        return;
    // The channel joins whichever zone is on screen.
    Channels->SetZone(numbers[size_t(frmChSelect->GetSelection())] - 1, CurrentZone);
    Refresh();
}

void TfrmChnlBank::mnuAddZoneClick() {
    if (!ZonesOn)
        return;
    if (ActiveZoneCount() == ZONE_COUNT) {
        Warn(QStringLiteral(
                 "Cannot add another zone.\nRadio already has the maximum number of zones."),
             QStringLiteral("Add Zone"));
        return;
    }
    std::vector<int> inactive;
    for (int z = 1; z <= ZONE_COUNT; ++z)
        if (!ZoneIsActive(Zones[z]))
            inactive.push_back(z);
    frmAddZone->SetZoneList(inactive);
    if (frmAddZone->exec() != mrOk)
        return;
    // The dialog's selection is a position in the inactive list.
    const int z = inactive[size_t(frmAddZone->GetSelection())];
    if (ZoneIsActive(Zones[z]) &&
        !Confirm(QStringLiteral("Zone %1 already exists. Overwrite zone?\n\n(Channels in zone "
                                "will not be erased).")
                     .arg(z),
                 QStringLiteral("Add Zone"), platform::MB_ICONEXCLAMATION))
        return;
    ZoneSetActive(Zones[z], true);
    ZoneSetName(Zones[z], frmAddZone->ZoneName);
    ZoneSetTag(Zones[z], frmAddZone->ZoneTag);
    // RebuildTabs goes back to tab 0 with signals blocked, so SelectZoneTab moves to the new zone
    // and sets CurrentZone.
    RebuildTabs();
    SelectZoneTab(z);
    SelectedRow = 0;
    Refresh();
}

// A text is stored only when the user typed in its box: stored names read back padded.
void TfrmChnlBank::mnuEditZoneClick() {
    // Only zones 1..50 can be edited; the Unused tab has nothing to edit.
    if (!ZonesOn || CurrentZone == 0)
        return;
    ZoneRecord& zone = Zones[CurrentZone];
    frmEditZone->SetZoneNumber(CurrentZone);
    frmEditZone->ZoneName = ZoneGetName(zone);
    frmEditZone->ZoneTag = ZoneGetTag(zone);
    if (frmEditZone->exec() != mrOk)
        return;
    if (frmEditZone->NameTyped())
        ZoneSetName(zone, frmEditZone->ZoneName);
    if (frmEditZone->TagTyped())
        ZoneSetTag(zone, frmEditZone->ZoneTag);
    Refresh();
}

// A channel of zone z that any group of another zone lists keeps the zone: the groups of
// zone z go with it.
bool TfrmChnlBank::RefuseZoneInUse(int z) {
    for (int i = 0; i < CH_COUNT; ++i) {
        if (Channels->GetZone(i) != z || Channels->IsEmpty(i))
            continue;
        for (int group : Channels->GroupsUsing(i))
            if (Channels->GetZone(group) != z) {
                Warn(GroupUserText(i, group), QStringLiteral("Delete Zone"));
                return true;
            }
    }
    return false;
}

void TfrmChnlBank::mnuDeleteZoneClick() {
    if (!ZonesOn || CurrentZone == 0)
        return;
    const int z = CurrentZone;
    // The last active zone cannot be deleted.
    if (ActiveZoneCount() <= 1 && ZoneIsActive(Zones[z])) {
        platform::host().messageBox(QStringLiteral("Cannot delete zone.\nMust have at least one "
                                                   "zone."),
                                    QStringLiteral("Delete Zone"), platform::MB_OK);
        return;
    }
    if (RefuseZoneInUse(z))
        return;
    if (!Confirm(QStringLiteral("Delete Zone %1 ?\nAll Channels in zone will be erased!").arg(z),
                 QStringLiteral("Delete Zone"), platform::MB_ICONEXCLAMATION))
        return;
    // Every channel of the zone is erased, not moved to Unused.
    for (int i = 0; i < CH_COUNT; ++i)
        if (Channels->GetZone(i) == z && !Channels->IsEmpty(i))
            Channels->ClearChannel(i);
    ZoneSetActive(Zones[z], false);
    ZoneSetName(Zones[z], QString());
    ZoneSetTag(Zones[z], QString());
    // The tab position is kept, clamped to the last tab. With Unused, Zone 3, Zone 7 and Zone 7
    // deleted from tab 2, the count drops to 2, kept becomes 1, and Zone 3 is shown. Position 0
    // gives zone 0.
    const int tab = TabControl1->currentIndex();
    RebuildTabs();
    const int kept = std::min(tab, TabControl1->count() - 1);
    TabControl1->blockSignals(true);
    TabControl1->setCurrentIndex(std::max(kept, 0));
    TabControl1->blockSignals(false);
    CurrentZone = kept > 0 ? TabZones[kept] : 0;
    SelectedRow = 0;
    Refresh();
}

void TfrmChnlBank::menuEnableZonesClick() {
    if (!HoldsZones())
        return;
    // Only the view and menus change. Channel zone bytes stay as they are, and Byte76 follows on
    // OK.
    ZonesOn = !ZonesOn;
    UpdateZonesMenu();
    RebuildTabs();
    CurrentZone = 0;
    SelectedRow = 0;
    Refresh();
}

// The file's channel and zone areas go into the store and the zone table; the image
// changes only on OK. A file that lacks part of them, or whose groups break the rule of
// the store, leaves the bank as it was.
void TfrmChnlBank::btnImportClick() {
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Read Channels");
    request.filter = QStringLiteral("Programming Files (*.mem)|*.mem|All Files (*.*)|*.*");
    request.defaultExt = QStringLiteral("*.mem");
    request.fileMustExist = true;
    QString chosen;
    if (!platform::host().openFileDialog(request, chosen))
        return;
    if (!ReadImportFile(chosen, RadioSize, ImportBuffer))
        return;
    // The image is taken, and the file's channel and zone areas are copied over it in full. Other
    // settings keep the image's values.
    std::vector<uint8_t> merged(eeprom.data, eeprom.data + EEPROM::SIZE);
    for (const Area& area : ImportAreas)
        std::copy_n(ImportBuffer.data + area.offset, area.length, merged.begin() + area.offset);
    // For an 8 KiB radio the import stops on members above 255, or when the user declines to lose
    // the file's extras.
    if (!HoldsZones() && !TakeRadioPart(merged))
        return;
    // Bytes the radio does not keep are erased before loading, as FormShow does.
    merged = RadioPart(std::move(merged));
    ChData imported(CH_COUNT);
    imported.LimitMembers(chlayout::HighestMember(RadioSize));
    imported.LoadFromImage(merged.data());
    // A file is refused on its first group fault, except that an erased radio's blank layout
    // passes.
    if (const GroupFault fault = imported.FirstFaultOfFile()) {
        Warn(fault.Text(), QStringLiteral("Read Channels"));
        return;
    }

    ImportFile = chosen;
    *Channels = std::move(imported);
    *Received = *Channels;
    LoadZoneTable(merged.data());
    if (HoldsZones()) {
        // Only the zones bit is taken from the file; the other bits of the cached byte stay, and a
        // radio without zones keeps zones off.
        Byte76 = uint8_t((Byte76 & ~ZONES_BIT) | (ImportBuffer.GetByte(ZONES_BYTE) & ZONES_BIT));
        ZonesOn = Byte76 & ZONES_BIT;
    }
    CurrentZone = 0;
    UpdateZonesMenu();
    RebuildTabs();
    SelectedRow = 0;
    Refresh();
}

// Vote setup gets the image's own renumber bit, so that a Cancel here keeps the request.
void TfrmChnlBank::editVoteOptionsClick() {
    // The renumber bit comes from the image because FormShow may already have cleared it in the
    // cache.
    const uint8_t imageRenumber = eeprom.GetByte(RENUMBER_BYTE) & RENUMBER_BIT;
    // The vote dialog works on the image, so it first gets the cached bytes, with the image's
    // renumber bit in place.
    eeprom.SetByte(VOTE_BYTE, Byte71);
    eeprom.SetByte(RENUMBER_BYTE, uint8_t((Byte74 & ~RENUMBER_BIT) | imageRenumber));
    frmEditVote->exec();
    Byte71 = eeprom.GetByte(VOTE_BYTE);
    // Every bit the dialog set comes back, except the renumber bit, which keeps its cached value.
    // Closing the bank with Cancel therefore leaves the image's request, and renumbering runs
    // again at the next opening.
    Byte74 = uint8_t((eeprom.GetByte(RENUMBER_BYTE) & ~RENUMBER_BIT) | (Byte74 & RENUMBER_BIT));
}

void TfrmChnlBank::menuEditCBOptionsClick() {
    frmCbOptions->exec();
}

void TfrmChnlBank::btnOKClick() {
    const QString error = QStringLiteral("Error");
    // With zones on, each active zone must hold a channel that is visible or has a receive
    // frequency.
    if (ZonesOn) {
        for (int z = 1; z <= ZONE_COUNT; ++z)
            if (ZoneIsActive(Zones[z]) && Channels->CountInZone(z) == 0) {
                Warn(QStringLiteral("Zone%1 has no channels.").arg(z), error);
                return;
            }
        if (ActiveZoneCount() == 0) {
            Warn(QStringLiteral("There are no zones.\n"), error);
            return;
        }
    } else if (Channels->CountZonedChannels() == 0) {
        Warn(QStringLiteral("There are no visible channels.\nRadio requires at least one "
                            "non-hidden channel."),
             error);
        return;
    }
    // A fault already present in Received passes. Only faults the edits brought in stop OK.
    if (const GroupFault fault = Channels->FirstFault(Received.get())) {
        Warn(fault.Text(), error);
        return;
    }
    // Only what the radio keeps is stored: above its size the image stays as it was.
    std::vector<uint8_t> stored(eeprom.data, eeprom.data + EEPROM::SIZE);
    // The zone table is written before the channels, and both go into a copy of the whole image.
    for (int z = 1; z <= ZONE_COUNT; ++z)
        ZoneWrite(Zones[z], stored.data(), ZoneOffset(z));
    Channels->SaveToImage(stored.data());
    // Only the first RadioSize bytes go back, so an 8 KiB radio's image keeps whatever it held
    // above that.
    std::copy_n(stored.begin(), RadioSize, eeprom.data);
    // The zones bit changes only on a radio that holds zones.
    if (HoldsZones())
        Byte76 = uint8_t(ZonesOn ? Byte76 | ZONES_BIT : Byte76 & ~ZONES_BIT);
    // Bit 3 of byte 71 is cleared on every OK.
    Byte71 &= ~VOTE_CLEARED_BIT;
    eeprom.SetByte(VOTE_BYTE, Byte71);
    eeprom.SetByte(RENUMBER_BYTE, Byte74);
    eeprom.SetByte(ZONES_BYTE, Byte76);
    done(mrOk);
}
