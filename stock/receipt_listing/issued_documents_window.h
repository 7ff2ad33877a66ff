#pragma once
// TfrmNIRemise, "ACTE emise": the issued documents panel. Page "NIR-uri": every receipt
// header, the lines of the current one and their total; page "BC-uri": the lines of a
// consumption voucher chosen by number and year. Headers and lines can be corrected or
// deleted one row at a time (the stock layers and the running totals stay as they are).
//
// Opened from the menu it is a listing; opened by the new-receipt window's "!" it is also
// where the user picks the issued receipt to continue: only then does each receipt moved
// to fill the new-receipt window.
#include "platform/widgets/title_sort.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DBGrid;
class DBNavigator;
class PageControl;
class SpinEdit;
} // namespace widgets

namespace stock {

class Tdm;

// What a picked receipt copies into the new-receipt window.
struct IssuedReceiptHeader {
    QString nr;
    QString autoText;
    QString factNr;
    QString factSerie;
    QDate data;
    QDate dataFact;
};

class TfrmNIRemise : public QDialog {
    Q_OBJECT
public:
    TfrmNIRemise(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmNIRemise() override;

    // " NIR-uri si BC-uri emise": the headers opened, the panel shown modally.
    void ShowFromMenu();
    // "!" of the new-receipt window: the panel shown without waiting, the headers read
    // again; every receipt moved to is handed to onReceiptPicked.
    void ShowToContinue();
    bool picksReceipt() const { return picksReceipt_; }

    void adoNIRemiseAfterScroll();
    void wwDBGrid1TitleButtonClick(const QString& fieldName);
    void VoucherChange();     // spNRBC or adAnBC changed
    void adoPrpeBCAfterOpen();
    void BitBtn3Click();      // "Actualizeaza" of the receipts
    void BitBtn2Click();      // "Actualizeaza" of the voucher

    std::function<void(const IssuedReceiptHeader&)> onReceiptPicked;

    QLabel* Label1 = nullptr; // "Panou administrativ."
    QPushButton* BitBtn1 = nullptr; // close
    widgets::PageControl* PageControl1 = nullptr;
    // Page "NIR-uri".
    widgets::DBGrid* wwDBGrid1 = nullptr; // headers
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    widgets::DBGrid* wwDBGrid2 = nullptr; // lines of the current header
    widgets::DBNavigator* wwDBNavigator2 = nullptr;
    QLineEdit* Edit1 = nullptr; // total
    QPushButton* BitBtn3 = nullptr;
    // Page "BC-uri".
    widgets::SpinEdit* spNRBC = nullptr;
    widgets::SpinEdit* adAnBC = nullptr;
    widgets::DBGrid* wwDBGrid3 = nullptr;
    widgets::DBNavigator* wwDBNavigator3 = nullptr;
    QLineEdit* Edit2 = nullptr; // total with VAT
    QPushButton* BitBtn2 = nullptr;

    widgets::TitleSort headerSort; // the headers' own direction

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* buildReceiptsPage();
    QWidget* buildVouchersPage();
    void openHeaders();

    Tdm& dm_;
    widgets::DataSource* dsNIRemis_;
    widgets::DataSource* dsadoPrpeNIR_;
    widgets::DataSource* dsadoPrpeBC_;
    bool picksReceipt_ = false;
};

} // namespace stock
