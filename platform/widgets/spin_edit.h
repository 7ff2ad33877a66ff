#pragma once
// Spin box for whole numbers, and an up-down pair of arrows that steps the number
// held in an associated line edit.
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

namespace widgets {

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    void setIncrement(int step) { setSingleStep(step); }
};

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    // The edit whose number the arrows step; its text follows `position`.
    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return associate_; }
    void setRange(int min, int max);
    void setIncrement(int step) { increment_ = step; }
    // Whether stepping past an end continues from the other end.
    void setWrap(bool wrap) { wrap_ = wrap; }
    int position() const { return position_; }
    void setPosition(int p);

    // What a click on an arrow does.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

signals:
    void clicked(bool up);
    void positionChanged(int position);

private:
    void step(int direction);
    QPointer<QLineEdit> associate_;
    int min_ = 0, max_ = 100, increment_ = 1, position_ = 0;
    bool wrap_ = false;
};

} // namespace widgets
