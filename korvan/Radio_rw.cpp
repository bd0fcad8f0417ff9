/*
 * Runs one read or write of an image address range as a modal progress dialog while a worker
 * carries out the job. Run checks the range, records the job and a new job number, then execs the
 * dialog. FormShow arms the read or write state, and the worker reports back through posted calls.
 * Cancel turns any active state into the cancelled value. The states and TimeoutTicks are atomics
 * shared with the worker, and posted calls carry the job number so that those from an earlier job
 * are dropped.
 */
#include "Radio_rw.h"

#include "Controls.h"
#include "Rs232_com.h"
#include "Ser_com.h"

#include "platform/Host.h"
#include "platform/RadioUpdate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

TfrmReadWrite* frmReadWrite = nullptr;

namespace {

const QString CANCEL_CAPTION = QStringLiteral("Cancel");
const QString CLOSE_CAPTION = QStringLiteral("Close");
constexpr int SETTLE_LIMIT_MS = 3000; // a cancelled job ends within a poll or a send

} // namespace

TfrmReadWrite::TfrmReadWrite(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmReadWrite"));
    setWindowTitle(QStringLiteral("Reading / writing to radio"));
    setModal(true);

    lblAction = new QLabel(this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    gaugeProgress = controls::progressBar(this);
    gaugeProgress->setObjectName(QStringLiteral("gaugeProgress"));
    btnCancel = forms::button(CANCEL_CAPTION, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAction);
    layout->addWidget(gaugeProgress);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    timer_rw = new QTimer(this);
    // Ticks every 500 ms for the dialog's whole life, not only during a job; each tick lowers
    // TimeoutTicks by one.
    timer_rw->setInterval(500);
    connect(timer_rw, &QTimer::timeout, this, &TfrmReadWrite::timer_rwTimer);
    timer_rw->start();
    forms::onClick(btnCancel, this, &TfrmReadWrite::btnCancelClick);
}

TfrmReadWrite::~TfrmReadWrite() {
    // Clears the global only while it still names this dialog, so a newer dialog's pointer
    // survives.
    if (frmReadWrite == this)
        frmReadWrite = nullptr;
}

int TfrmReadWrite::RunJob(int start, int end, int mode) {
    return Run(start, end, mode, false);
}

int TfrmReadWrite::ProbeJob(int start, int end) {
    return Run(start, end, MODE_READ, true);
}

int TfrmReadWrite::Run(int start, int end, int mode, bool probing) {
    // A bad range or mode fails at once without showing the dialog. For example, an end equal to
    // BUFFER_SIZE fails, and so does a start above the end.
    if (start < 0 || end >= BUFFER_SIZE || start > end ||
        (mode != MODE_READ && mode != MODE_WRITE)) {
        Mode = MODE_FAILED;
        return Mode;
    }
    frmSerial->EnsurePortOpen(); // a lead pulled out and back in since the last job, say
    Probing = probing;
    StartAddress = start;
    EndAddress = end;
    // The job number rises before the dialog opens, so calls posted for the previous job find a
    // different number and do nothing.
    ++jobNumber;
    Mode = mode;
    exec();
    WaitForWorker();
    return Mode;
}

void TfrmReadWrite::FormShow() {
    // A previous job may have left Close on the button; restoring Cancel lets reject cancel this
    // job.
    btnCancel->setText(CANCEL_CAPTION);
    gaugeProgress->setValue(0);
    TimeoutTicks = 0;
    RetriesLeft = 0;
    const int mode = Mode;
    if (mode == MODE_READ) {
        setWindowTitle(QStringLiteral("Reading from radio"));
        lblAction->setText(QStringLiteral("Reading data from radio."));
    } else if (mode == MODE_WRITE) {
        setWindowTitle(QStringLiteral("Writing to radio"));
        lblAction->setText(QStringLiteral("Writing data to radio."));
    }
    if (mode != MODE_READ && mode != MODE_WRITE)
        return;
    if (!rs232Thread) {
        // No port is open, so no worker will ever answer: say so at once.
        Mode = MODE_FAILED;
        ShowFailure(QStringLiteral("Can't find Radio. Check COM port and leads."), true);
        return;
    }
    (mode == MODE_READ ? ReadState : WriteState) = 1;
}

void TfrmReadWrite::timer_rwTimer() {
    int ticks = TimeoutTicks;
    // Decrements without ever going below zero, even while the worker writes the counter. A failed
    // exchange reloads ticks with the current value and tries again.
    while (ticks > 0 && !TimeoutTicks.compare_exchange_weak(ticks, ticks - 1)) {
    }
}

void TfrmReadWrite::btnCancelClick() {
    reject();
}

// Cancel, Escape and the window's close box all come here: while the job runs, every
// job state that is not idle becomes 46 and the worker ends the job.
void TfrmReadWrite::reject() {
    // After a failure or Finish the caption is Close, so closing the dialog then leaves the job
    // states alone.
    if (btnCancel->text() == CANCEL_CAPTION) {
        CancelState(ReadState);
        CancelState(WriteState);
    }
    Form::reject();
}

void TfrmReadWrite::CancelState(std::atomic<int>& state) {
    int current = state;
    // An idle 0 is left as it is. A state the worker changed between the load and the exchange is
    // reread and retried.
    while (current != 0 && !state.compare_exchange_weak(current, STATE_CANCELLED)) {
    }
}

// After the dialog closed, give the worker the moment it needs to end a cancelled job, so
// the caller sees the job's final Mode.
void TfrmReadWrite::WaitForWorker() {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(SETTLE_LIMIT_MS);
    // Polls every 2 ms and stops once the worker thread is gone, Mode has left read and write, or
    // three seconds have passed.
    while (rs232Thread && (Mode == MODE_READ || Mode == MODE_WRITE) &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void TfrmReadWrite::PostToDialog(std::function<void()> change) {
    const int job = jobNumber;
    platform::PostCall(this, [this, job, change = std::move(change)] {
        // The job number captured at posting time is compared when the call runs; if a newer job
        // has started, the change is skipped.
        if (jobNumber == job)
            change();
    });
}

void TfrmReadWrite::PostProgress(int percent) {
    PostToDialog([this, percent] { gaugeProgress->setValue(percent); });
}

void TfrmReadWrite::ShowFailure(const QString& message, bool beep) {
    PostToDialog([this, message, beep] {
        if (beep)
            platform::host().beep();
        // With Close on the button, a later reject knows there is no job left to cancel.
        btnCancel->setText(CLOSE_CAPTION);
        lblAction->setText(message);
    });
}

void TfrmReadWrite::Finish() {
    gaugeProgress->setValue(100);
    platform::host().beep();
    // Setting Close before accept means no later reject on this dialog touches the job states.
    btnCancel->setText(CLOSE_CAPTION);
    accept();
}
