#pragma once
// TfrmDespre, the about box: the program's picture, its title and a close button.
#include <QDialog>

namespace cashbook {

class TfrmDespre : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDespre(QWidget* parent = nullptr);
};

} // namespace cashbook
