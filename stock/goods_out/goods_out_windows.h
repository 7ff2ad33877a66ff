#pragma once
// The goods-out road of the stock program, four windows created once and kept until the
// program ends: the question (TfrmIesireMarfa), the voucher's number and date
// (TfrmBCNou), the product picker (TfrmBcALLPROD) and the review with its confirmation
// (TfrmBCFinal). The rules they run are in voucher.h; the windows only read the boxes and
// show the answers.
#include "platform/widgets/title_sort.h"

#include <QDateTime>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}
namespace widgets {
class DataSource;
class DateTimePicker;
class DBGrid;
class DBNavigator;
class MonthCalendar;
} // namespace widgets

namespace stock {

class Tdm;
class ProductTypeAhead;

// "Doriti sa scoateti marfa?"
class TfrmIesireMarfa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIesireMarfa(QWidget* parent = nullptr);
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // "Iesire"
};

// The voucher's number (proposed for the year of the calendar's date) and date.
class TfrmBCNou : public QDialog {
    Q_OBJECT
public:
    TfrmBCNou(Tdm& dm, QWidget* parent = nullptr);
    void start(const QDateTime& now, const QString& warehouse); // before it is shown
    void proposeNumber();                                        // FormShow, wwdataChange
    QTime time() const { return time_; }
    qint64 proposed() const { return proposed_; } // the number last proposed

    QLabel* lbBC = nullptr;
    QLabel* lbMagazie = nullptr; // hidden: the current warehouse
    QLineEdit* edNR = nullptr;
    widgets::MonthCalendar* wwdata = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // "Iesire"

private:
    Tdm& dm_;
    QTime time_;
    qint64 proposed_ = 0;
};

// "Toate produsele": the products in stock of the current warehouse.
class TfrmBcALLPROD : public QWidget {
    Q_OBJECT
public:
    TfrmBcALLPROD(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmBcALLPROD() override;
    void BitBtn1Click(); // add the product to the voucher
    void wwDBGrid1TitleButtonClick(const QString& field);

    widgets::DBGrid* wwDBGrid1 = nullptr; // products
    widgets::DBGrid* wwDBGrid4 = nullptr; // "Magazii"
    QLineEdit* edCantit = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Adauga produsul in BC-ul temporar"
    QPushButton* BitBtn3 = nullptr; // "CONFIRM"
    QPushButton* BitBtn2 = nullptr; // "Iesire"
    QLineEdit* edNR = nullptr;      // hidden: the number
    QDateTime wwdata;               // the date
    std::optional<qint64> proposedNumber;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afterScroll();
    Tdm& dm_;
    widgets::DataSource* dsPSCOS_;
    widgets::DataSource* dsSort_;
    widgets::TitleSort sort_;
    std::unique_ptr<ProductTypeAhead> typeAhead_;
};

// "Kestova-iesire marfa": the voucher's lines, editable, and its confirmation.
class TfrmBCFinal : public QWidget {
    Q_OBJECT
public:
    TfrmBCFinal(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmBCFinal() override;
    void openLines(); // reads the lines again
    bool hasLines() const;
    void BitBtn1Click(); // "Da, confirm iesirile"
    void BitBtn2Click(); // "Iesire": empties the lines and closes

    QLabel* Label1 = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    QLineEdit* edNR = nullptr;
    QLineEdit* edPac = nullptr;
    widgets::DateTimePicker* wwdata = nullptr;
    QTime time; // of the date chosen when the voucher was started
    std::optional<qint64> proposedNumber; // the number proposed when the voucher was started
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr; // "<--Inapoi"
    QPushButton* BitBtn2 = nullptr; // "Iesire"
    std::function<void()> afterConfirm; // closes the picker

private:
    void RefreshAfterIssue(qint64 productId);
    Tdm& dm_;
    std::unique_ptr<db::DataSet> BCTMP_;
    widgets::DataSource* dsBCTmp_;
};

// The four windows and the road between them.
class GoodsOut {
public:
    explicit GoodsOut(Tdm& dm);
    ~GoodsOut();
    void BitBtn1Click(); // the main window's "Iesire marfa" and "Adauga BC"

    std::unique_ptr<TfrmIesireMarfa> frmIesireMarfa;
    std::unique_ptr<TfrmBCNou> frmBCNou;
    std::unique_ptr<TfrmBCFinal> frmBCFinal;
    std::unique_ptr<TfrmBcALLPROD> frmBcALLPROD;
    // Run after a voucher was written (the main window's month totals count it).
    std::function<void()> onIssued;

private:
    void BCNouOk();
    void confirmClick();
    Tdm& dm_;
};

} // namespace stock
