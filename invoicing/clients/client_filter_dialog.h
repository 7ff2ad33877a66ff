#pragma once
// TfrmFilt "Filtrare clienti": quick filters of the main window's client list (all
// clients, by balance, by address, by the paid-until date, by state). Made once and
// kept until the program ends, so it remembers its last choice and inputs.
//
// Every value the user gives (the address text, the dates) is bound as a parameter;
// a statement the list cannot open is reported and the full list comes back.
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateTimePicker;
class RadioGroup;
}

namespace invoicing {

class Tdm;
class ClientRegisterHost;

// The choices of the radio group, by position.
enum QuickFilter {
    FilterAll = 0,
    FilterAdvanced = 1,
    FilterSoldPositive = 2,
    FilterSoldNegative = 3,
    FilterByAddress = 4,
    FilterSoldNotNegative = 5,
    FilterPaidUntilAtMost = 6,
    FilterPaidAfter = 7,
    FilterActiveWithServices = 8,
    FilterActive = 9,
    FilterDisconnectedOnRequest = 10,
    FilterDisconnectedForGood = 11,
    FilterStoppedForNonPayment = 12,
    FilterWithServices = 13,
    FilterActiveNotPaidAhead = 14,
    FilterPaidAhead = 15,
};

// A client-list statement with its parameters.
struct ClientListStatement {
    QString sql;
    QVariantMap params;
};

// The statement of a choice that replaces the list's statement (none for the advanced
// filter and the two choices not built yet). `address` is the text of "Zona (Sediu):",
// `date` the dialog's date, `workingDate` the main window's.
std::optional<ClientListStatement> QuickFilterStatement(int choice, const QString& address, const QDate& date,
                                                        const QDateTime& workingDate);

class TfrmFilt : public QDialog {
    Q_OBJECT
public:
    TfrmFilt(Tdm& dm, ClientRegisterHost& host, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);

    // ---- Handlers ----------------------------------------------------------------------
    void rgfiltClick();
    void BitBtn1Click(); // "Aplica filtru"
    void BitBtn2Click(); // "Iesire"
    void FormActivate();
    void FormClose();

    // ---- Controls ----------------------------------------------------------------------
    widgets::RadioGroup* rgfilt = nullptr; // "Criteriu filtrare rapida"
    QLabel* Label1 = nullptr; // "Zona (Sediu):"
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr; // "Data"
    widgets::DateTimePicker* dtDAta = nullptr;
    QLabel* Label3 = nullptr; // "Scrieti codul serviciilor"
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void hideEvent(QHideEvent* e) override; // every way the dialog closes

private:
    // Replaces the client list's statement; false when the list could not be opened.
    bool showClients(const ClientListStatement& statement);

    Tdm& dm_;
    ClientRegisterHost& host_;
};

} // namespace invoicing
