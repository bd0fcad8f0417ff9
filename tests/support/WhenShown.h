#pragma once
// Answering the program's next modal dialog once it shows.

#include "support/Waits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Runs `act` on the next modal dialog of class D once it shows; fails (and closes whatever
// is open) when none shows within the wait limit. The watch ends with `owner`.
template <class D> void WhenShown(QObject* owner, std::function<void(D*)> act) {
    auto* timer = new QTimer(owner);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<D*>(modal)) {
            timer->stop();
            act(dialog);
        } else if (waited->elapsed() > WAIT_LIMIT_MS) {
            timer->stop();
            ADD_FAILURE() << "expected dialog " << D::staticMetaObject.className();
            if (auto* open = qobject_cast<QDialog*>(modal))
                open->reject();
        }
    });
    timer->start(5);
}

} // namespace testsupport
