/*
 * Builds a plain-text setup report from the radio image and prints it. SetupReportLines puts
 * together a customer header, then the channel, selcall, option and button sections. Each section
 * comes from a helper that reads fixed image bytes and turns single bits or counts into sentences.
 * The dialog collects customer details and section choices. On Print it joins the lines into a
 * hidden text document, which the host prints, writing PDF bytes through a file callback. Every
 * helper reads the same image pointer and none of them writes to it.
 */
#include "Print.h"

#include "Chandata.h"
#include "Chanedit_p.h"
#include "Chdata.h"
#include "Codeword.h"
#include "Files.h"
#include "Main.h"
#include "User_btn.h"
#include "platform/Convert.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmPrint* frmPrint = nullptr;

namespace {

// Image bytes the report reads.
constexpr int BAND_BYTE = 0x28; // bit 7: UHF radio
constexpr int TIME_OUT_SECONDS = 0x36;
constexpr int MIC_KEY = 0x44;
constexpr int OPTIONS_1 = 0x46;     // bit 0 time-out timer, bit 2 S-meter
constexpr int OPTIONS_2 = 0x47;     // bit 2 key beeps
constexpr int POWER_ON = 0x48;      // bits 3-6: what power-on clears or selects
constexpr int CTCSS_OPTIONS = 0x49; // bit 0 CTCSS, 1 RPK, 5 with scan, 6 selcall match
constexpr int SELCALL = 0x4B;
constexpr int SELCALL_GROUPS = 0x4C;
constexpr int SELCALL_QUIET = 0x4D;
constexpr int ALARM_INPUT = 0x4E; // bit 5
constexpr int LEAD_IN_DELAY = 0x56;
constexpr int EMERGENCY_KEY = 0x82;
constexpr int TONES_DISPLAYED = 0x87;
constexpr int TONE_COUNTS = 0x88; // bits 7-4 predictive, 3-0 non-predictive
constexpr int TONE_PERIOD = 0x89; // milliseconds
constexpr int KEY_F5 = 0x8D;
constexpr int KEY_F6 = 0x8E;
constexpr int KEY_F1 = 0x8F;

constexpr char NAME_CAPTION[] = "Customers name:";
constexpr char DATE_CAPTION[] = "Date:";
constexpr char SERIAL_CAPTION[] = "Serial number:";

// Tests bit n of the byte at offset, counting from 0 as the lowest bit; for a byte of 0x84, bits 7
// and 2 are true and the rest are false.
bool bit(const uint8_t* image, int offset, int n) {
    return (image[offset] >> n) & 1;
}

// "Beep acknowledge is %1" -> "... is enabled" / "... is disabled".
QString onOff(const char* pattern, bool on) {
    return QString::fromLatin1(pattern).arg(on ? QStringLiteral("enabled")
                                               : QStringLiteral("disabled"));
}

QString number(int value) {
    return QString::number(value);
}

// The title comes first, then name, date and serial, each after its caption. Next come one line
// per comment line, the codeword line, and a blank line that separates the header from the first
// section. Empty comments add no lines.
QStringList headerLines(const uint8_t* image, const CustomerDetails& customer) {
    QStringList lines{QString::fromLatin1(SETUP_REPORT_TITLE)};
    lines << QStringLiteral("%1 %2").arg(QLatin1String(NAME_CAPTION), customer.name)
          << QStringLiteral("%1 %2").arg(QLatin1String(DATE_CAPTION), customer.date)
          << QStringLiteral("%1 %2").arg(QLatin1String(SERIAL_CAPTION), customer.serial);
    lines << customer.comments;
    // The codeword is computed from image bytes read through this lambda, not from any field of
    // the dialog.
    lines << QStringLiteral("Codeword: ") +
                 CodeWordText([image](int address) { return image[address]; })
          << QString();
    return lines;
}

// MHz with four decimals, as the report has always shown them.
QString frequencyText(uint32_t hz) {
    // Hertz become megahertz before formatting: 146520000 Hz gives 146.52, which the pattern lays
    // out with four decimals.
    return platform::FormatFloat(QStringLiteral("000.0000"), hz / 1e6) + QStringLiteral("Mhz");
}

// A group channel lists no frequencies or tones, only its name, its quiet-memory state and its
// squelch switch. Slot is 1-based, while the channel-name lookup takes the 0-based index.
QStringList groupChannelLines(int slot, const CH_DATA_STRUCT& raw) {
    using namespace chflags;
    return {
        QStringLiteral("Channel %1 -  %2").arg(slot).arg(frmEditChannel2->GetChannelName(slot - 1)),
        QStringLiteral("Group channel"),
        (raw.Flags7 & Quiet) ? QStringLiteral("Channel is in Quiet memory")
                             : QStringLiteral("Channel is not in Quiet memory"),
        onOff("Squelch Switch is %1", raw.Flags7 & SquelchSw)};
}

QStringList normalChannelLines(int slot, const CH_DATA_STRUCT& raw,
                               const CH_NORMAL_STRUCT& normal) {
    using namespace chflags;
    // Name, both frequencies, both tones and the two Flags6 switches always appear. Each later
    // line is added only when its flag is set, except squelch and bandwidth, which are printed
    // either way.
    QStringList lines{
        QStringLiteral("Channel %1 - %2").arg(slot).arg(frmEditChannel2->GetChannelName(slot - 1)),
        QStringLiteral("TX Frequency: ") + frequencyText(normal.TxFreq),
        QStringLiteral("RX Frequency: ") + frequencyText(normal.RxFreq),
        QStringLiteral("TX CTCSS Tone: ") + frmChannelData->ToneHzText(raw.TxTone),
        QStringLiteral("RX CTCSS Tone: ") + frmChannelData->ToneHzText(raw.RxTone),
        onOff("Talk around is %1", raw.Flags6 & TalkAround),
        onOff("Busy Lockout is %1", raw.Flags6 & BusyLockout)};
    if (raw.Flags6 & LowPower)
        lines << QStringLiteral("Channel is low TX power only");
    if (raw.Flags7 & OpenScan)
        lines << QStringLiteral("Channel is in Open Scan memory");
    if (raw.Flags7 & GroupScan)
        lines << QStringLiteral("Channel is in Group Scan memory");
    if (raw.Flags7 & Quiet)
        lines << QStringLiteral("Channel is in Quiet memory");
    lines << onOff("Squelch switch is %1", raw.Flags7 & SquelchSw);
    lines << ((raw.Flags7 & Narrow) ? QStringLiteral("Channel is enabled as narrow band")
                                    : QStringLiteral("Channel is enabled as wide band"));
    if (raw.Flags7 & CpuOffset)
        lines << QStringLiteral("CPU offset is active");
    return lines;
}

// Every enabled slot of the channel store, 1..124, each from its own record and with
// its frequencies decoded for the radio's band, as the channel table shows them.
QStringList channelLines(const uint8_t* image) {
    ChData store(CH_COUNT);
    // With bit 7 set, codec 0 is chosen, and with it clear, codec 1; this is chosen before
    // LoadFromImage is called.
    store.SetVhfCodec(bit(image, BAND_BYTE, 7) ? 0 : 1);
    store.LoadFromImage(image);
    QStringList lines;
    for (int slot = 1; slot <= CH_LAST_SLOT; ++slot) {
        CH_DATA_STRUCT raw;
        store.GetRaw(raw, slot);
        // A slot without the Enabled flag produces no lines at all.
        if (!(raw.Flags6 & chflags::Enabled))
            continue;
        // GetNormal is read only for non-group slots, since only normalChannelLines prints
        // frequencies.
        if (raw.Flags6 & chflags::Group) {
            lines << groupChannelLines(slot, raw);
        } else {
            CH_NORMAL_STRUCT normal;
            store.GetNormal(normal, slot);
            lines << normalChannelLines(slot, raw, normal);
        }
    }
    return lines;
}

// Called only when both selcall bits are set, so the first line states that transmit is enabled
// without testing a bit.
QStringList selcallTransmitLines(const uint8_t* image) {
    QStringList lines{QStringLiteral("Selcall Transmit is enabled")};
    if (bit(image, ALARM_INPUT, 5))
        lines << QStringLiteral("Alarm in is enabled");
    lines << (bit(image, SELCALL, 6) ? QStringLiteral("ANI is appended to selcalls")
                                     : QStringLiteral("ANI is not appended to selcalls"));
    lines << onOff("Lead out delay is %1 on selcall transmit", bit(image, SELCALL, 5));
    // The lead-in delay value and lead-in tone are reported only when bit 2 is set. With it clear,
    // a single disabled line stands in for all of them.
    if (bit(image, SELCALL, 2)) {
        lines << QStringLiteral("Lead in delay is enabled on selcall transmit")
              << QStringLiteral("Lead in delay: %1mS").arg(image[LEAD_IN_DELAY])
              << onOff("Lead in tone is %1 on selcall transmit", bit(image, SELCALL, 3));
    } else {
        lines << QStringLiteral("Lead in delay is disabled on selcall transmit");
    }
    // Bit 3 outranks bit 2: with both set, only the 99-call line appears.
    if (bit(image, SELCALL_GROUPS, 3))
        lines << QStringLiteral("Transmit of up to 99 group call enabled");
    else if (bit(image, SELCALL_GROUPS, 2))
        lines << QStringLiteral("Transmit of up to 9 group call enabled");
    else
        lines << QStringLiteral("Transmit group calls disabled");
    // Bit 5 outranks bit 6, and with neither set no ANI edge line is added.
    if (bit(image, SELCALL_GROUPS, 5))
        lines << QStringLiteral("ANI attached to PTT leading edge");
    else if (bit(image, SELCALL_GROUPS, 6))
        lines << QStringLiteral("ANI attached to PTT trialing edge");
    return lines;
}

// Only three periods are reported: a byte of 30 shows 20mS, exactly 40 shows 40mS, and 41 or more
// shows 100mS.
QString tonePeriodText(uint8_t period) {
    if (period < 40)
        return QStringLiteral("Tone period: 20mS");
    if (period == 40)
        return QStringLiteral("Tone period: 40mS");
    return QStringLiteral("Tone period: 100mS");
}

QStringList selcallReceiveLines(const uint8_t* image) {
    QStringList lines{QStringLiteral("Selcall Receive is enabled")};
    if (bit(image, SELCALL_GROUPS, 7))
        lines << QStringLiteral("Page mode is enabled");
    if (bit(image, CTCSS_OPTIONS, 6))
        lines << QStringLiteral("CTCSS must match for Selcall decode");
    lines << onOff("Beep acknowledge is %1", bit(image, SELCALL, 7))
          << onOff("Beep alert tones is %1", bit(image, SELCALL, 4))
          << onOff("Unmute on recipt of selcall %1", bit(image, SELCALL_QUIET, 2))
          << onOff("Re-enter quiet if no answer %1", bit(image, SELCALL_QUIET, 1))
          << onOff("Leading edge / trailing edeg ANI decode is %1", bit(image, SELCALL_GROUPS, 4));
    // Bit 1 outranks bit 0, as with the transmit group bits.
    if (bit(image, SELCALL_GROUPS, 1))
        lines << QStringLiteral("Recipt of up to 99 group call enabled");
    else if (bit(image, SELCALL_GROUPS, 0))
        lines << QStringLiteral("Recipt of up to 9 group call enabled");
    else
        lines << QStringLiteral("Group call receive disabled");
    // The count byte is split into nibbles: 0x53 reports 5 predictive and 3 non-predictive tones.
    lines << QStringLiteral("Number of Predictive tones: ") + number(image[TONE_COUNTS] >> 4)
          << QStringLiteral("Number of Non-Predictive tones: ") + number(image[TONE_COUNTS] & 0x0F)
          << QStringLiteral("Number of tones to display: ") + number(image[TONES_DISPLAYED])
          << tonePeriodText(image[TONE_PERIOD]);
    return lines;
}

QStringList selcallLines(const uint8_t* image) {
    // A blank line and a heading set the section apart from the one before; transmit lines come
    // before receive lines.
    return QStringList{QString(), QStringLiteral("Selcall Setup")} + selcallTransmitLines(image) +
           selcallReceiveLines(image);
}

QStringList optionLines(const uint8_t* image) {
    QStringList lines{QString(), QStringLiteral("Options")};
    // Each of the four power-on bits adds its line only when set; a clear bit prints nothing.
    if (bit(image, POWER_ON, 3))
        lines << QStringLiteral("Scan mode cleared on power switch on");
    if (bit(image, POWER_ON, 4))
        lines << QStringLiteral("Queit mode cleared on power switch on");
    if (bit(image, POWER_ON, 5))
        lines << QStringLiteral("Start radio on Priority channel");
    if (bit(image, POWER_ON, 6))
        lines << QStringLiteral("Squelch muted (closed) at power switch on");
    if (bit(image, OPTIONS_1, 2))
        lines << QStringLiteral("S-meter is enabled");
    // The timeout seconds byte is printed only when the timer is enabled.
    if (bit(image, OPTIONS_1, 0))
        lines << QStringLiteral("Time out timer is enabled")
              << QStringLiteral("Time out timer: %1 Seconds").arg(image[TIME_OUT_SECONDS]);
    else
        lines << QStringLiteral("Time out timer is disabled");
    // The RPK and with-scan bits are ignored while CTCSS itself is off.
    if (bit(image, CTCSS_OPTIONS, 0)) {
        lines << QStringLiteral("CTCSS is enabled");
        if (bit(image, CTCSS_OPTIONS, 1))
            lines << QStringLiteral("CTCSS RPK is enabled");
        if (bit(image, CTCSS_OPTIONS, 5))
            lines << QStringLiteral("CTCSS with scan is enabled");
    } else {
        lines << QStringLiteral("CTCSS is diabled");
    }
    lines << onOff("Buttons beeps are %1", bit(image, OPTIONS_2, 2));
    return lines;
}

QStringList buttonLines(const uint8_t* image) {
    struct Key {
        const char* caption;
        int offset;
    };
    // Table order is print order. F2 to F4 are read from the three bytes after F1, that is 0x90,
    // 0x91 and 0x92.
    static constexpr Key keys[] = {{"Button A: ", KEY_F5},        {"Button B: ", KEY_F6},
                                   {"Button F1: ", KEY_F1},       {"Button F2: ", KEY_F1 + 1},
                                   {"Button F3: ", KEY_F1 + 2},   {"Button F4: ", KEY_F1 + 3},
                                   {"Button E: ", EMERGENCY_KEY}, {"Button Mic(-): ", MIC_KEY}};
    QStringList lines{QString(), QStringLiteral("User Defined Buttons")};
    for (const Key& key : keys)
        lines << QLatin1String(key.caption) + TfrmUserButtons::FunctionName(image[key.offset]);
    return lines;
}

} // namespace

// Selcall counts as enabled only when bits 0 and 1 of the selcall byte are both set: 0x03 passes,
// while 0x01 or 0x02 does not. The dialog uses the same test to grey out its selcall checkbox.
bool SelcallFullyEnabled(const uint8_t* image) {
    return bit(image, SELCALL, 0) && bit(image, SELCALL, 1);
}

QStringList SetupReportLines(const uint8_t* image, const CustomerDetails& customer,
                             const ReportSections& sections) {
    // Sections keep a fixed order whatever the user ticked. The selcall section also needs the
    // image test, so a ticked box alone does not print it.
    QStringList lines = headerLines(image, customer);
    if (sections.channels)
        lines << channelLines(image);
    if (sections.selcall && SelcallFullyEnabled(image))
        lines << selcallLines(image);
    if (sections.options)
        lines << optionLines(image);
    if (sections.buttons)
        lines << buttonLines(image);
    return lines;
}

TfrmPrint::TfrmPrint(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Print Setup"));
    buildCustomerGroup();
    buildSectionsGroup();
    // The memo is never shown; it only holds the text that btnPrintClick hands to the host for
    // printing.
    memoPrint = new QTextEdit(this);
    memoPrint->setReadOnly(true);
    memoPrint->hide();
    btnPrint = forms::button(QStringLiteral("Print Report"), this);
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnPrint, this, &TfrmPrint::btnPrintClick);
    forms::onClick(btnCancel, this, &Form::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpCustomer);
    layout->addWidget(grpSections);
    layout->addLayout(buttons);
    // A fixed size constraint makes the dialog take its contents' size and stops the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmPrint::buildCustomerGroup() {
    grpCustomer = new QGroupBox(QStringLiteral("Enter Customer details for the report"), this);
    lblName = new QLabel(QLatin1String(NAME_CAPTION), grpCustomer);
    txtName = new QLineEdit(grpCustomer);
    lblDate = new QLabel(QLatin1String(DATE_CAPTION), grpCustomer);
    txtDate = new QLineEdit(grpCustomer);
    lblSerial = new QLabel(QLatin1String(SERIAL_CAPTION), grpCustomer);
    txtSerial = new QLineEdit(grpCustomer);
    lblComments = new QLabel(QStringLiteral("Comments:"), grpCustomer);
    memoComments = new QPlainTextEdit(grpCustomer);
    memoComments->setTabChangesFocus(true);
    memoComments->setMinimumWidth(360);
    memoComments->setFixedHeight(100);

    auto* grid = new QGridLayout(grpCustomer);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(lblDate, 1, 0);
    grid->addWidget(txtDate, 1, 1);
    grid->addWidget(lblSerial, 2, 0);
    grid->addWidget(txtSerial, 2, 1);
    grid->addWidget(lblComments, 3, 0, Qt::AlignTop);
    grid->addWidget(memoComments, 3, 1);
}

void TfrmPrint::buildSectionsGroup() {
    grpSections =
        new QGroupBox(QStringLiteral("Select the information to print for the report"), this);
    chkChannel = new QCheckBox(QStringLiteral("Channel setup"), grpSections);
    chkSelcall = new QCheckBox(QStringLiteral("Selcall setup"), grpSections);
    chkOptions = new QCheckBox(QStringLiteral("Option setup"), grpSections);
    chkButtons = new QCheckBox(QStringLiteral("User defined button setup"), grpSections);
    // Only the channel section starts ticked.
    chkChannel->setChecked(true);

    auto* grid = new QGridLayout(grpSections);
    grid->addWidget(chkChannel, 0, 0);
    grid->addWidget(chkSelcall, 0, 1);
    grid->addWidget(chkOptions, 1, 0);
    grid->addWidget(chkButtons, 1, 1);
}

void TfrmPrint::FormShow() {
    // Each show overwrites the date field with today's date in the system's short format,
    // replacing whatever was typed before.
    txtDate->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    const bool selcall = SelcallFullyEnabled(frmBelmar->RadioData);
    // When selcall is not fully enabled, the box is greyed and unticked, so sections() reports it
    // as not chosen.
    chkSelcall->setEnabled(selcall);
    if (!selcall)
        chkSelcall->setChecked(false);
}

CustomerDetails TfrmPrint::customer() const {
    // Comments start as an empty list. An empty memo keeps it empty, so the header gains no
    // comment lines; "a\nb" gives two lines, and a trailing newline adds an empty one.
    CustomerDetails details{txtName->text(), txtDate->text(), txtSerial->text(), {}};
    const QString comments = memoComments->toPlainText();
    if (!comments.isEmpty())
        details.comments = comments.split(QLatin1Char('\n'));
    return details;
}

ReportSections TfrmPrint::sections() const {
    return {chkChannel->isChecked(), chkSelcall->isChecked(), chkOptions->isChecked(),
            chkButtons->isChecked()};
}

QStringList TfrmPrint::ReportLines() const {
    // Reads the main form's RadioData at the moment of the call, with the section and customer
    // choices as they stand then.
    return SetupReportLines(frmBelmar->RadioData, customer(), sections());
}

void TfrmPrint::btnPrintClick() {
    memoPrint->clear();
    memoPrint->setPlainText(ReportLines().join(QLatin1Char('\n')));
    // The host receives the document, the report title and a writer for PDF output. The writer
    // reports success only when WriteWholeFile returns FileResult::Done.
    platform::host().printDocument(
        *memoPrint->document(), QString::fromLatin1(SETUP_REPORT_TITLE),
        [](const QString& path, const QByteArray& pdf) {
            return WriteWholeFile(path, reinterpret_cast<const uint8_t*>(pdf.constData()),
                                  pdf.size()) == FileResult::Done;
        });
    // The dialog closes once the document has been handed over, whatever the outcome of printing.
    close();
}
