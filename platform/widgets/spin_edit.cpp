/*
 * SpinEdit is a right-aligned QSpinBox with a range of 0 to 1000000. UpDown keeps a position
 * inside its range and mirrors it as text into an associated line edit. Each arrow click first
 * reads the edit's number back, so stepping continues from what the user typed.
 */
#include "platform/widgets/spin_edit.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 1000000);
    setAlignment(Qt::AlignRight);
}

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(17, 11);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        box->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDown::stepDown);
    setFixedWidth(17);
}

void UpDown::setAssociate(QLineEdit* edit)
{
    associate_ = edit;
    if (edit) {
        bool ok = false;
        // A number in the edit is taken and clamped; otherwise the current position stays. Either
        // way the edit is rewritten with the position.
        const int n = edit->text().trimmed().toInt(&ok);
        if (ok)
            position_ = qBound(min_, n, max_);
        edit->setText(QString::number(position_));
    }
}

void UpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    // Narrowing the range moves the position inside it and reports the change.
    setPosition(qBound(min_, position_, max_));
}

void UpDown::setPosition(int p)
{
    p = qBound(min_, p, max_);
    const bool changed = p != position_;
    position_ = p;
    if (associate_)
        associate_->setText(QString::number(p));
    if (changed)
        emit positionChanged(p);
}

void UpDown::step(int direction)
{
    // The user may have typed another number into the edit since the last step.
    if (associate_) {
        bool ok = false;
        const int n = associate_->text().trimmed().toInt(&ok);
        if (ok)
            position_ = qBound(min_, n, max_);
    }
    int p = position_ + direction * increment_;
    // Past an end the step either stops there or, with wrap, jumps to the other end: range 0 to
    // 10, position 9, increment 5 gives 14, which becomes 10, or 0 with wrap.
    if (p > max_)
        p = wrap_ ? min_ : max_;
    if (p < min_)
        p = wrap_ ? max_ : min_;
    setPosition(p);
    // Sent on every step, even one at an end that leaves the position unchanged.
    emit clicked(direction > 0);
}

} // namespace widgets
