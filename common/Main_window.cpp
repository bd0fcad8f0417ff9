/*
 * Gives the programmer's main windows their shared frame and the helpers their forms use.
 * ProgrammerWindow sends Alt and a letter to the window's own underlined buttons, and passes
 * settings-file problems onto its own thread as message boxes. It also keeps a two-panel status
 * bar whose right panel shows a clock. BuildStatusBar must run before SetStatus, StatusText or the
 * timer slot, since it makes the panels they use. The mainwindow helpers lay out banners and
 * panels, open file boxes, read and write files and report failures, ask before a radio write, and
 * read port and file settings from the registry.
 */
#include "Main_window.h"

#include "Baud_rate.h"
#include "platform/Host.h"
#include "platform/Registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Gives Alt and a letter to the window's visible button that shows the letter underlined,
// before the shortcut of a menu title with the same letter can make the key ambiguous.
class ButtonMnemonics : public QObject {
public:
    explicit ButtonMnemonics(QWidget* window) : QObject(window), window(window) {}

protected:
    // A ShortcutOverride that is accepted keeps the key from the shortcut system and comes back as
    // a KeyPress. So both types are handled: the override only claims the key, and the press
    // clicks. Returning true stops any further handling of either event.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        QAbstractButton* button = ButtonFor(static_cast<QKeyEvent*>(event));
        if (!button)
            return false;
        event->accept(); // the override keeps the key from the shortcuts; the press clicks
        if (event->type() == QEvent::KeyPress) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        }
        return true;
    }

private:
    // Only Alt on its own counts, so Alt+Shift+S finds no button. keyCombination carries the
    // modifier, so pressing Alt+S matches a button captioned "&Save", whose mnemonic is Alt+S.
    // Buttons inside another top-level window, such as an open dialog, are skipped. The first
    // match in findChildren order wins.
    QAbstractButton* ButtonFor(const QKeyEvent* key) const {
        if (key->modifiers() != Qt::AltModifier)
            return nullptr;
        const QKeySequence pressed(key->keyCombination());
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->window() == window && button->isVisible() && button->isEnabled() &&
                QKeySequence::mnemonic(button->text()) == pressed)
                return button;
        return nullptr;
    }

    QWidget* window;
};

// The band a band byte (image byte 40) names: bit 7 set is UHF.
QString bandName(uint8_t bandByte) {
    // Only bit 7 is tested: 0x85 names UHF, and 0x05 names VHF.
    return (bandByte & 0x80) ? QStringLiteral("UHF") : QStringLiteral("VHF");
}

} // namespace

// A settings file met on another thread is told on the window's own.
ProgrammerWindow::ProgrammerWindow(QWidget* parent) : QMainWindow(parent) {
    installEventFilter(new ButtonMnemonics(this));
    // The notice may be called on another thread. invokeMethod with this window as context runs
    // the lambda on the window's thread, after the notice has returned when the threads differ.
    // That is why path and why are captured by value.
    platform::Registry::SetUnusableFileNotice([this](const QString& path,
                                                     platform::SettingsProblem why) {
        QMetaObject::invokeMethod(this,
                                  [path, why] { mainwindow::reportUnusableSettings(path, why); });
    });
}

ProgrammerWindow::~ProgrammerWindow() {
    // Clearing the notice here means no later settings problem reaches this window once it is
    // destroyed.
    platform::Registry::SetUnusableFileNotice(nullptr);
}

void ProgrammerWindow::SetStatus(const QString& text) {
    // Panel 0 is the message panel; the panels exist only once BuildStatusBar has run.
    statusPanels[0]->setText(text);
}

QString ProgrammerWindow::StatusText(int panel) const {
    // Panel 0 holds the message and panel 1 the clock.
    return statusPanels[panel]->text();
}

void ProgrammerWindow::Timer1Timer() {
    statusPanels[1]->setText(mainwindow::clockText());
}

void ProgrammerWindow::mnuFileExitClick() {
    close();
}

void ProgrammerWindow::BuildStatusBar(int messageWidth) {
    // The timer comes back already running at one second, so the clock panel stays empty until its
    // first timeout.
    Timer1 = mainwindow::buildStatusBar(this, statusPanels, messageWidth);
    connect(Timer1, &QTimer::timeout, this, &ProgrammerWindow::Timer1Timer);
}

void ProgrammerWindow::closeEvent(QCloseEvent* event) {
    // FormClose runs before the close is accepted, so a close by the title bar, by the menu's Exit
    // (through close()) or by the system all pass through it.
    FormClose();
    event->accept();
}

void ProgrammerWindow::CentreOnScreen() {
    // Moves the window so that its centre meets the centre of the screen's available area. For an
    // area of 1920x1040 at 0,0 the centre is (959,519). A 400x300 window has a rect centre of
    // (199,149), so it moves to (760,370).
    move(screen()->availableGeometry().center() - rect().center());
}

namespace mainwindow {

const QString MemFilter = QStringLiteral("Programming Files (*.mem)|*.mem|All Files (*.*)|*.*");
const QString ReadProblem = QStringLiteral("There is a problem reading the file");
const QString WriteProblem = QStringLiteral("There is a problem writing the file");

QFrame* panel(QWidget* parent, bool filled) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (filled) {
        frame->setAutoFillBackground(true);
        frame->setBackgroundRole(QPalette::Button);
    }
    return frame;
}

void layOutClient(QWidget* client, QWidget* banner, QWidget* editors, QWidget* helpPanel) {
    auto* lower = new QHBoxLayout;
    lower->addWidget(editors);
    lower->addWidget(helpPanel, 1);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(banner);
    layout->addLayout(lower, 1);
}

QLabel* titleLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("Korvan Programmer"), parent);
    QFont title = label->font();
    title.setPointSize(20);
    title.setBold(true);
    title.setItalic(true);
    label->setFont(title);
    return label;
}

void layOutBanner(QWidget* banner, QLabel* picture, std::initializer_list<QLabel*> lines,
                  std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    auto* layout = new QGridLayout(banner);
    // The picture spans one row for each text line in column 0. With three lines it takes rows 0
    // to 2, the labels fill rows 0 to 2 of column 1, and the button row goes on row 3 across both
    // columns. Column 1 takes the spare width.
    layout->addWidget(picture, 0, 0, int(lines.size()), 1);
    int line = 0;
    for (QLabel* label : lines)
        layout->addWidget(label, line++, 1);
    layout->addLayout(row, line, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

void stackButtons(QWidget* panel, std::initializer_list<QPushButton*> buttons) {
    auto* layout = new QVBoxLayout(panel);
    for (QPushButton* button : buttons)
        layout->addWidget(button);
    layout->addStretch(1);
}

void setUpFileBoxes(platform::FileDialogRequest& open, platform::FileDialogRequest& save) {
    open.defaultExt = save.defaultExt = QStringLiteral("*.mem");
    open.filter = save.filter = MemFilter;
    open.title = QStringLiteral("Open Programming File...");
    save.title = QStringLiteral("Save Programming File...");
    save.overwritePrompt = true;
}

void setFixedBorder(QMainWindow* window, int clientWidth, int clientHeight) {
    // The menu bar's height is added so that the area below it stays clientWidth by clientHeight.
    // The flags name no maximize button, which matches the fixed size.
    window->setFixedSize(clientWidth, clientHeight + window->menuBar()->sizeHint().height());
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
}

QTimer* buildStatusBar(QMainWindow* window, QLabel* (&panels)[2], int messageWidth) {
    // The panels are filled through the reference, so the caller's array holds the new labels. The
    // message panel keeps a fixed width, and the clock panel takes the rest with stretch 1.
    for (QLabel*& label : panels) {
        label = new QLabel(window);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    panels[0]->setFixedWidth(messageWidth);
    panels[1]->setAlignment(Qt::AlignCenter);
    window->statusBar()->addWidget(panels[0]);
    window->statusBar()->addWidget(panels[1], 1);
    window->statusBar()->setSizeGripEnabled(false);

    auto* timer = new QTimer(window);
    timer->setInterval(1000);
    timer->start();
    return timer;
}

QString clockText() {
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

void reportFileResult(FileResult result, const QString& problem, FileNotice notice, int flags) {
    // Failed is always shown. Any other result except Done, such as Missing, is shown only with
    // FileNotice::Tell. Done is never shown.
    if (result == FileResult::Failed || (result != FileResult::Done && notice == FileNotice::Tell))
        platform::host().messageBox(problem, QStringLiteral("File Error"), flags);
}

bool writeReported(const QString& name, const uint8_t* data, int size, FileNotice notice,
                   int flags) {
    const FileResult result = WriteWholeFile(name, data, size);
    reportFileResult(result, WriteProblem, notice, flags);
    return result == FileResult::Done;
}

bool readReported(const QString& name, int size, QByteArray& bytes, FileNotice notice, int flags) {
    const FileResult result = ReadFileExactly(name, size, bytes);
    reportFileResult(result, ReadProblem, notice, flags);
    return result == FileResult::Done;
}

FileResult readProgrammingFile(const QString& name, int size, QByteArray& bytes, int flags) {
    // Missing is returned with no message, whatever the caller asked, so the caller decides what a
    // missing file means. Every other result is handled as with FileNotice::Tell.
    const FileResult result = ReadFileStart(name, size, bytes);
    if (result != FileResult::Missing)
        reportFileResult(result, ReadProblem, FileNotice::Tell, flags);
    return result;
}

bool chooseFileToRead(platform::FileDialogRequest& box, const QString& current, QString& chosen) {
    box.hideReadOnly = true;
    box.fileMustExist = true;
    box.filter = MemFilter;
    box.fileName = current;
    return platform::host().openFileDialog(box, chosen);
}

bool chooseFileToWrite(platform::FileDialogRequest& box, const QString& current, QString& chosen) {
    box.filter = MemFilter;
    box.fileName = current;
    return platform::host().saveFileDialog(box, chosen);
}

bool askBeforeWrite(const QString& question) {
    return platform::host().messageBox(question, QStringLiteral("Write to radio?"),
                                       platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION) ==
           platform::IDOK;
}

bool confirmWrite(int radioReadCount, const QString& warning) {
    // The lines are joined in order, each one ending in a newline. With no read yet and an empty
    // warning, the text is "Radio has not been read.\nAll current radio data will be lost."
    return askBeforeWrite(
        (radioReadCount == 0 ? QStringLiteral("Radio has not been read.\n") : QString()) +
        (warning.isEmpty() ? QString() : warning + QLatin1Char('\n')) +
        QStringLiteral("All current radio data will be lost."));
}

void reportNoDefaultFile(const QString& name) {
    platform::host().messageBox(QStringLiteral("Default file ") + name +
                                    QStringLiteral(" does not exist."),
                                QStringLiteral("No default file"), platform::MB_ICONEXCLAMATION);
}

// What the settings message says after the file's path.
static QString settingsProblemText(platform::SettingsProblem why) {
    using platform::SettingsProblem;
    // notUsed ends in "until ", and each case below finishes the sentence with what ends the
    // problem.
    const QString notUsed = QStringLiteral(" so it is not used.\nThe default settings apply, and "
                                           "changes to them are not kept until ");
    switch (why) {
    case SettingsProblem::NoRegularFile:
        return QStringLiteral(
                   " is not a regular file (a named pipe, a device or a folder is in its "
                   "place),") +
               notUsed + QStringLiteral("it is removed.");
    case SettingsProblem::LinkLoop:
        return QStringLiteral(" is a symbolic link that leads round to itself,") + notUsed +
               QStringLiteral("the loop is broken.");
    case SettingsProblem::TooLarge:
        return QStringLiteral(" is larger than 1 MiB, far more than settings take,") + notUsed +
               QStringLiteral("it is removed.");
    case SettingsProblem::Unreadable:
        return QStringLiteral(" cannot be read,") + notUsed +
               QStringLiteral("it can be read and written.");
    case SettingsProblem::Unwritable:
        // Unwritable breaks out to the text after the switch, which also answers any value the
        // cases do not list.
        break;
    }
    return QStringLiteral(" cannot be written, nor a new one made in its folder, so changes to "
                          "the settings are not kept.");
}

void reportUnusableSettings(const QString& path, platform::SettingsProblem why) {
    platform::host().messageBox(QStringLiteral("The settings file ") + path +
                                    settingsProblemText(why),
                                QStringLiteral("Settings Not Used"), platform::MB_ICONEXCLAMATION);
}

void reportPortNotOpened(int n, const QString& caption) {
    platform::host().messageBox(QStringLiteral("Unable to open COM") + QString::number(n), caption,
                                platform::MB_ICONEXCLAMATION);
}

ImageLabels keepLabels(const QLabel* type, const QLabel* version) {
    return {type->text(), version->text()};
}

void showLabels(QLabel* type, QLabel* version, const ImageLabels& labels) {
    type->setText(labels.type);
    version->setText(labels.version);
}

QString radioTypeText(uint8_t bandByte) {
    return QStringLiteral("Korvan ") + bandName(bandByte);
}

QString bandWarning(uint8_t imageBandByte, uint8_t radioBandByte, bool calibrationWritten) {
    const QString data = bandName(imageBandByte);
    const QString radio = bandName(radioBandByte);
    // The bands are compared by name, so only bit 7 of each byte decides: 0x81 against 0x80 gives
    // no warning.
    if (data == radio)
        return QString();
    return QStringLiteral("The data was made for a %1 radio; this radio is %2.\n")
               .arg(data, radio) +
           (calibrationWritten
                ? QStringLiteral(
                      "The radio's own calibration block will be replaced by the data's.")
                : QStringLiteral("The radio keeps its own calibration block, so the channels will "
                                 "not be on the frequencies the data shows."));
}

QString versionText(const QString& radioVersion) {
    // Six characters are taken from index 7. A shorter version string gives what is left after
    // index 7, or an empty text.
    return radioVersion.mid(7, 6);
}

bool chooseDefaultFile(platform::FileDialogRequest& box, const QString& filter,
                       const QString& filesKey, QString& defaultFile) {
    box.hideReadOnly = true;
    box.fileMustExist = true;
    box.filter = filter;
    box.title = QStringLiteral("Set Default Filename.");
    box.fileName = defaultFile;
    QString chosen;
    // On cancel nothing changes: neither defaultFile nor the registry is touched.
    if (!platform::host().openFileDialog(box, chosen))
        return false;
    defaultFile = chosen;
    platform::Registry registry;
    // The name is written only if the key opens. The file stays chosen, and the load question is
    // still asked, even if the write does not happen.
    if (registry.OpenKey(filesKey, true))
        registry.WriteString(QStringLiteral("DefaultFile"), defaultFile);
    const QString question = QStringLiteral("Load file  ") + defaultFile + QStringLiteral("?\n") +
                             QStringLiteral("All current data will be lost.");
    return platform::host().messageBox(question, QStringLiteral("Load Default File."),
                                       platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
           platform::IDOK;
}

void readPortValues(const platform::Registry& registry, int& comPort, int& maxBdRate) {
    // A missing ComPort falls back to COM 1. A rate is kept only if BaudRateIndex finds it in the
    // table, so a missing or unknown stored rate becomes BaudRateTable[0].
    if (!registry.ReadInteger(QStringLiteral("ComPort"), comPort))
        comPort = 1;
    int rate = 0;
    if (!registry.ReadInteger(QStringLiteral("maxBdRate"), rate) || BaudRateIndex(rate) < 0)
        rate = BaudRateTable[0];
    maxBdRate = rate;
}

void writePortValues(platform::Registry& registry, int comPort, int maxBdRate) {
    registry.WriteInteger(QStringLiteral("ComPort"), comPort);
    registry.WriteInteger(QStringLiteral("maxBdRate"), maxBdRate);
}

void readFileNames(const platform::Registry& registry, QString& defaultFile, QString& currentFile) {
    // The read results are not checked, so the two names are left as ReadString leaves them when a
    // value is absent.
    registry.ReadString(QStringLiteral("DefaultFile"), defaultFile);
    registry.ReadString(QStringLiteral("CurrentFile"), currentFile);
}

} // namespace mainwindow
