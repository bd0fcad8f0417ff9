/*
 * Builds the CB part of a programming form: a CTCSS options group, one tab of channel check boxes
 * per memory plus a duplex tab, and binds each box to a bit of the memory image. The calls go in
 * order: BuildCbPages makes each tab's layout and Select/Deselect buttons, BuildChannelBoxes and
 * BuildDuplexBoxes fill those layouts and keep the caller's box arrays, and BindCbFields reads
 * those arrays. Pages and Memories are both indexed by memory number, so their rows must stay in
 * the same order.
 */
#include "Cb_memories.h"

#include "Controls.h"
#include "Form.h"
#include "Help_pane.h"
#include "Image_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

namespace cb {

// With channel n in byte firstByte + (n-1)/8, the five bytes between neighbouring start values
// hold channels 1 to 40 before reaching the next memory.
const Memory Memories[ChannelMemories] = {
    {0x60, "Open Scan Memory", "Select the CB channels in open scan memory"},
    {0x65, "Group Scan Memory", "Select the CB channels in group scan memory"},
    {0x6A, "Quiet Memory", "Select the CB channels in quiet memory"},
    {0x6F, "CTCSS Memory", "Select the CB channels in silent memory"},
};

// Byte holding channel n, counted from 1, at eight channels per byte: channel 9 of Open Scan
// Memory lands in 0x60 + 1 = 0x61.
int channelByte(int firstByte, int n) {
    return firstByte + (n - 1) / 8;
}

// Mask of channel n within its byte, lowest bit first: channel 1 gives 0x01, channel 8 gives 0x80,
// and channel 9 starts again at 0x01.
uint8_t channelBit(int n) {
    return uint8_t(1u << ((n - 1) % 8));
}

} // namespace cb

namespace {

// Channel boxes fill a tab column by column, ten to a column, and the Select/Deselect buttons sit
// in the row just below them.
constexpr int ChannelsPerColumn = 10;

struct MemoryPage {
    QWidget* CbControls::*tab;
    QPushButton* CbControls::*selectAll;
    QPushButton* CbControls::*deselectAll;
};

constexpr MemoryPage Pages[cb::ChannelMemories] = {
    {&CbControls::tabOpenScan, &CbControls::btnOsSelectAll, &CbControls::btnOsDeselectAll},
    {&CbControls::tabGroupScan, &CbControls::btnGsSelectAll, &CbControls::btnGsDeselectAll},
    {&CbControls::tabQuiet, &CbControls::btnQSelectAll, &CbControls::btnQDeselectAll},
    {&CbControls::tabSilent, &CbControls::btnCtcssSelectAll, &CbControls::btnCtcssDeselectAll},
};

QString channelCaption(int n) {
    return QStringLiteral("Channel %1").arg(n);
}

} // namespace

// Without typedTones the combos' line edits are read-only, so only listed tones can be picked, and
// they are sized for 8 characters instead of 14; NoInsert keeps typed text out of the list.
void CbControls::BuildCbOptions(QWidget* form, bool typedTones) {
    GroupBox2 = new QGroupBox(QStringLiteral("CB CTCSS options"), form);
    chkEnableCbCtcss = new QCheckBox(QStringLiteral("CTCSS on CB Enabled"), GroupBox2);
    chkCbBusyLockout = new QCheckBox(QStringLiteral("Enable busy lock out"), GroupBox2);
    chkCtcssOnDup = new QCheckBox(QStringLiteral("Enable CTCSS on repeater channels"), GroupBox2);
    chkClearPrivOnPri = new QCheckBox(QStringLiteral("Clear silent on priority recall"), GroupBox2);
    lblCbCtcssTx = new QLabel(QStringLiteral("CB CTCSS TX"), GroupBox2);
    lblCbCtcssRx = new QLabel(QStringLiteral("CB CTCSS RX"), GroupBox2);
    cmbTxCtcss = new QComboBox(GroupBox2);
    cmbRxCtcss = new QComboBox(GroupBox2);
    for (QComboBox* combo : {cmbTxCtcss, cmbRxCtcss}) {
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(!typedTones);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(typedTones ? 14 : 8);
    }
    auto* grid = new QGridLayout(GroupBox2);
    grid->addWidget(chkEnableCbCtcss, 0, 0);
    grid->addWidget(chkCbBusyLockout, 1, 0);
    grid->addWidget(chkCtcssOnDup, 2, 0);
    grid->addWidget(chkClearPrivOnPri, 3, 0);
    grid->addWidget(lblCbCtcssTx, 0, 1);
    grid->addWidget(cmbTxCtcss, 0, 2);
    grid->addWidget(lblCbCtcssRx, 1, 1);
    grid->addWidget(cmbRxCtcss, 1, 2);
    grid->setColumnStretch(0, 1);
}

// Each tab gets its grid layout and its two buttons here, below the rows BuildChannelBoxes fills
// later; each button passes itself to selectClick, which SelectFromButton can take as its sender.
void CbControls::BuildCbPages(QWidget* form, std::function<void(QObject*)> selectClick) {
    pageCbMemories = new QTabWidget(form);
    pageCbMemories->tabBar()->setAttribute(Qt::WA_Hover);
    pageCbMemories->setUsesScrollButtons(false); // all five tabs in view
    for (int m = 0; m < cb::ChannelMemories; ++m) {
        const MemoryPage& page = Pages[m];
        auto* tab = new QWidget(pageCbMemories);
        this->*page.tab = tab;
        auto* select = forms::button(QStringLiteral("&Select All"), tab);
        auto* deselect = forms::button(QStringLiteral("&Deselect All"), tab);
        this->*page.selectAll = select;
        this->*page.deselectAll = deselect;
        for (QPushButton* button : {select, deselect})
            forms::onClick(button, form, [selectClick, button] { selectClick(button); });
        auto* grid = new QGridLayout(tab);
        grid->addWidget(select, ChannelsPerColumn, 0);
        grid->addWidget(deselect, ChannelsPerColumn, 1);
        pageCbMemories->addTab(tab, QString::fromUtf8(cb::Memories[m].caption));
    }
    tabDuplex = new QWidget(pageCbMemories);
    new QVBoxLayout(tabDuplex);
    pageCbMemories->addTab(tabDuplex, QStringLiteral("Duplex Memory"));
}

// Needs BuildCbPages first, since it casts the tab's layout to the grid made there. Only the boxes
// pointer is kept in memoryBoxes, so the array must hold cb::Channels entries and outlive this
// object. Box k goes to row k % 10, column k / 10: channel 13 (k = 12) sits in row 2 of column 1.
void CbControls::BuildChannelBoxes(int memory, QCheckBox** boxes) {
    const MemoryPage& page = Pages[memory];
    QWidget* tab = this->*page.tab;
    auto* grid = static_cast<QGridLayout*>(tab->layout());
    for (int k = 0; k < cb::Channels; ++k) {
        boxes[k] = new QCheckBox(channelCaption(k + 1), tab);
        grid->addWidget(boxes[k], k % ChannelsPerColumn, k / ChannelsPerColumn);
    }
    // The buttons were made first; Tab still reaches them after the boxes.
    QWidget::setTabOrder(boxes[cb::Channels - 1], this->*page.selectAll);
    QWidget::setTabOrder(this->*page.selectAll, this->*page.deselectAll);
    memoryBoxes[memory] = boxes;
}

// The same contract as BuildChannelBoxes, for the duplex tab; the stretch keeps the boxes packed
// at the top.
void CbControls::BuildDuplexBoxes(QCheckBox** boxes) {
    auto* column = static_cast<QVBoxLayout*>(tabDuplex->layout());
    for (int k = 0; k < cb::DuplexChannels; ++k) {
        boxes[k] = new QCheckBox(channelCaption(k + 1), tabDuplex);
        column->addWidget(boxes[k]);
    }
    column->addStretch();
    duplexBoxes = boxes;
}

// Needs both box arrays. Channel n of memory m is bound to channelBit(n) in channelByte(firstByte,
// n): channel 10 of Quiet Memory is bit 0x02 of byte 0x6B. All duplex channels use the one
// DuplexByte.
void CbControls::BindCbFields(ImageFields& options, ImageFields& memories) const {
    options.check(chkClearPrivOnPri, cb::OptionByte, 1u << cb::ClearSilentBit);
    options.check(chkCtcssOnDup, cb::OptionByte, 1u << cb::CtcssOnDuplexBit);
    options.check(chkCbBusyLockout, cb::OptionByte, 1u << cb::BusyLockoutBit);
    for (int m = 0; m < cb::ChannelMemories; ++m)
        for (int n = 1; n <= cb::Channels; ++n)
            memories.check(memoryBoxes[m][n - 1], cb::channelByte(cb::Memories[m].firstByte, n),
                           cb::channelBit(n), false,
                           {this->*Pages[m].selectAll, this->*Pages[m].deselectAll});
    for (int n = 1; n <= cb::DuplexChannels; ++n)
        memories.check(duplexBoxes[n - 1], cb::DuplexByte, cb::channelBit(n));
}

// Rows with empty lists still bind their widget to the help pane, but with no text. The RX label
// is bound only when rxLabelHelp is set, while the TX label always shares its combo's text.
void CbControls::BindCbHelp(HelpPane& help, QWidget* bottomPanel, bool rxLabelHelp) const {
    const QStringList tx{QStringLiteral("Set the CTCSS TX tone to use for CB channels")};
    const QStringList rx{QStringLiteral("Set the CTCSS RX tone to use for CB channels")};
    const std::pair<QWidget*, QStringList> table[] = {
        {chkEnableCbCtcss, {QStringLiteral("Enabled CTCSS operation on CB channels")}},
        {chkCbBusyLockout, {QStringLiteral("Enable Busy lock out operation on CB channels")}},
        {chkClearPrivOnPri, {QStringLiteral("Clear Silent mode on channel recall")}},
        {cmbTxCtcss, tx},
        {lblCbCtcssTx, tx},
        {cmbRxCtcss, rx},
        {tabDuplex, {QStringLiteral("Select the CB channels in duplex memory")}},
        // Bound to the help handlers without a text of their own.
        {chkCtcssOnDup, {}},
        {GroupBox2, {}},
        {bottomPanel, {}},
    };
    help.bindRows(table);
    if (rxLabelHelp)
        help.bind(lblCbCtcssRx, rx);
    for (int m = 0; m < cb::ChannelMemories; ++m)
        help.bind(this->*Pages[m].tab, {QString::fromUtf8(cb::Memories[m].help)});
}

// Every CTCSS option follows the enable box, which itself stays usable.
void CbControls::EnableCbOptions() {
    controls::enable({chkCbBusyLockout, chkCtcssOnDup, lblCbCtcssTx, cmbTxCtcss, lblCbCtcssRx,
                      cmbRxCtcss, chkClearPrivOnPri},
                     chkEnableCbCtcss->isChecked());
}

// Matches the sender against each memory's Select All and Deselect All buttons and checks or
// clears all of that memory's boxes; any other sender changes nothing.
void CbControls::SelectFromButton(QObject* sender) {
    for (int m = 0; m < cb::ChannelMemories; ++m) {
        const bool select = sender == this->*Pages[m].selectAll;
        if (!select && sender != this->*Pages[m].deselectAll)
            continue;
        for (int k = 0; k < cb::Channels; ++k)
            memoryBoxes[m][k]->setChecked(select);
    }
}
