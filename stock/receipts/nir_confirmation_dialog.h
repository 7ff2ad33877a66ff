#pragma once
// TfrmNIR, "Confirmati datele": the receipt's header as it will be written and its
// temporary lines, which can still be corrected or deleted. "Confirma acest NIR" writes
// the receipt; closing the window in any way empties the temporary lines.
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DateTimePicker;
class DBEdit;
class DBGrid;
class DBNavigator;
} // namespace widgets

namespace stock {

class Tdm;
struct ConfirmedReceipt;

class TfrmNIR : public QDialog {
    Q_OBJECT
public:
    TfrmNIR(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmNIR() override;

    void HideNIRLines();
    void ShowNIRLines(); // the grid and "<--   Inapoi" come back with the editor's OK
    void Button1Click(); // "<"
    void Button2Click(); // ">"
    void btUpdateClick();
    void BitBtn5Click(); // "Preview"

    // Set by the wiring: back to the line editor, what follows a confirmation (the header
    // window proposes the next receipt), and the print of a confirmed receipt by its
    // number and year.
    std::function<void()> onBack;
    std::function<void(const ConfirmedReceipt&)> onConfirmed;
    std::function<void(qint64 nr, int year)> onPreview;
    // The number the header proposed for this new receipt (see ReceiptHeaderBoxes).
    std::optional<QString> proposedNumber;

    widgets::DBEdit* wwDBEdit3 = nullptr; // supplier
    QLineEdit* edNR = nullptr;
    QPushButton* Button1 = nullptr; // "<"
    QPushButton* Button2 = nullptr; // ">"
    widgets::DateTimePicker* wwdata = nullptr;
    QLineEdit* edFactura = nullptr;
    QLineEdit* edSerieFact = nullptr;
    widgets::DateTimePicker* wwdatafact = nullptr;
    QLineEdit* edAuto = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "<--   Inapoi"
    QPushButton* btUpdate = nullptr; // "Confirma acest NIR"
    QPushButton* BitBtn5 = nullptr;  // "Preview"
    QPushButton* BitBtn4 = nullptr;  // "Iesire"

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void emptyLines();
    void bindLineRules();

    Tdm& dm_;
    widgets::DataSource* dsTMP_ = nullptr;
    widgets::DataSource* dsToateMat_ = nullptr;
    std::optional<std::pair<qint64, int>> confirmed_; // number and year of the last receipt confirmed
};

} // namespace stock
