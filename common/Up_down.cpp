/*
 * Provides SpinButton, a pair of auto-repeating arrow buttons, and UpDown, a vertical slider over
 * 0 to 255 that shows its value in an optional associated line edit. An arrow click or a wheel
 * turn steps the value by one from what the box holds, writes it back to the box and emits Click.
 * Any other value change rewrites the box through sliderChange, so the box and the value stay
 * paired.
 */
#include "Up_down.h"

#include "Form.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The arrows take no focus, so clicking them leaves the keyboard focus in the associated box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(18, 11);
    return button;
}

} // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up(arrowButton(this, Qt::UpArrow)), down(arrowButton(this, Qt::DownArrow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    forms::onClick(up, this, &SpinButton::UpClick);
    forms::onClick(down, this, &SpinButton::DownClick);
}

UpDown::UpDown(QWidget* parent) : QAbstractSlider(parent), arrows(new SpinButton(this)) {
    setOrientation(Qt::Vertical);
    setRange(0, 255);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(arrows);
    connect(arrows, &SpinButton::UpClick, this, [this] { step(+1); });
    connect(arrows, &SpinButton::DownClick, this, [this] { step(-1); });
}

QSize UpDown::sizeHint() const {
    return arrows->sizeHint();
}

void UpDown::setAssociate(QLineEdit* edit) {
    buddy = edit;
    showPosition();
}

void UpDown::setPosition(int position) {
    setValue(position);
    // The box is set here as well because setValue reports no change, and so does not refresh the
    // box, when the value already equals position.
    if (buddy)
        buddy->setText(QString::number(position));
}

int UpDown::Position() {
    if (buddy) {
        bool isNumber = false;
        // A typed number becomes the value first, clamped to the range by setValue: typed 300
        // gives 255. Text that is no number leaves the value as it was.
        const int typed = buddy->text().trimmed().toInt(&isNumber);
        if (isNumber)
            setValue(typed);
    }
    return value();
}

void UpDown::step(int delta) {
    setValue(Position() + delta);
    showPosition();
    emit Click();
}

void UpDown::showPosition() {
    if (buddy)
        buddy->setText(QString::number(value()));
}

void UpDown::sliderChange(SliderChange change) {
    if (change == SliderValueChange)
        showPosition();
    QAbstractSlider::sliderChange(change);
}

void UpDown::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0)
        step(delta > 0 ? +1 : -1);
    event->accept();
}
