#pragma once
// The delivery notes' dialogs, created at start and kept until the program ends:
//   TfrmProfNoua    "Aviz nou": the date and currency of a new note for the current client;
//   TfrmDetaliiAviz "Detalii aviz": the current note, and the delegates list from which
//                   "<--" puts a driver on it.
#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace widgets {
class DataSource;
class DBEdit;
class DBGrid;
class DBNavigator;
class MonthCalendar;
class RecordViewPanel;
} // namespace widgets

namespace invoicing {

class Tdm;

class TfrmProfNoua : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProfNoua(Tdm& dm, QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click(); // OK
    void BitBtn2Click(); // cancel

    // After the note is written: the line entry on it (mode and caption).
    std::function<void(int lineEntryMode, const QString& caption)> showLineEntry;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    widgets::MonthCalendar* wwdata = nullptr;
    widgets::DBEdit* wwDBEdit1 = nullptr; // the client's name
    QComboBox* wwMOneda = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tdm& dm_;
};

class TfrmDetaliiAviz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDetaliiAviz(Tdm& dm, QWidget* parent = nullptr);

    void BitBtn1Click(); // "<--"

    widgets::RecordViewPanel* details = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr; // delegates
    widgets::DBNavigator* delegatesNavigator = nullptr;
    QPushButton* BitBtn1 = nullptr; // "<--"
    QPushButton* BitBtn2 = nullptr; // OK
    QPushButton* BitBtn3 = nullptr; // close

private:
    Tdm& dm_;
};

} // namespace invoicing
