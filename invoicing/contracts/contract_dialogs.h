#pragma once
// The contract dialogs, created at start and kept until exit:
//   TfrmContractNou      "Contract nou": number, currency and dates of a new contract;
//   TfrmContract         "Adauga servicii pe contract": price-list products become services;
//   TfrmDetaliiContract  "Detalii contract": the contract's text, formatted.
#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DateTimePicker;
class DBGrid;
class DBNavigator;
class DBRichEdit;
class MonthCalendar;
} // namespace widgets

namespace invoicing {

class Tdm;

class TfrmContractNou : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContractNou(Tdm& dm, QWidget* parent = nullptr);

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    void FormShow();
    void BitBtn1Click(); // OK: saves the contract and closes

    QLineEdit* edNr = nullptr;
    QComboBox* wwMOneda = nullptr;
    widgets::MonthCalendar* wwdata = nullptr;
    widgets::DateTimePicker* wwDataStart = nullptr;
    widgets::DateTimePicker* wwDatAsTOP = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tdm& dm_;
};

class TfrmContract : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContract(Tdm& dm, QWidget* parent = nullptr);

    void BitBtn1Click(); // "Adauga ": the current product becomes a service

    widgets::DBGrid* wwDBGrid5 = nullptr; // categories
    widgets::DBGrid* wwDBGrid1 = nullptr; // groups
    widgets::DBGrid* wwDBGrid2 = nullptr; // products
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    widgets::DBGrid* grid(const QString& name, widgets::DataSource* source);
    Tdm& dm_;
};

class TfrmDetaliiContract : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDetaliiContract(Tdm& dm, QWidget* parent = nullptr);

    widgets::DBRichEdit* wwDBRichEdit1 = nullptr;
    widgets::DBNavigator* navigator = nullptr;
};

} // namespace invoicing
