#pragma once
// TfrmPF "Tip emitere": asks what to issue from the services of the client's contract,
// a proforma (the default) or an invoice. Lives until the program ends.
#include <QDialog>

class QRadioButton;

namespace invoicing {

class TfrmPF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPF(QWidget* parent = nullptr);

    bool invoiceChosen() const;

    QRadioButton* rbProforma = nullptr;
    QRadioButton* rbFactura = nullptr;
};

} // namespace invoicing
