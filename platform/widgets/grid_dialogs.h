#pragma once
// The grid pack's dialogs on a dataset: record view, filter, locate and search.
// Each is shown modally through the window runner by its Show function.
#include "platform/widgets/data_source.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace widgets {

class DBGrid;
class DBNavigator;
class IncrementalSearch;
class RecordViewPanel;

// The current row's fields in labelled editors, with moves; OK posts a pending edit,
// "Renunta" cancels it.
class RecordViewDialog : public QDialog {
    Q_OBJECT
public:
    RecordViewDialog(DataSource& source, const QStringList& fields, QWidget* parent = nullptr);
    static int Show(DataSource& source, const QStringList& fields = {}, QWidget* parent = nullptr);
    RecordViewPanel* panel() const { return panel_; }
    DBNavigator* navigator() const { return navigator_; }
    void accept() override;
    void reject() override;

private:
    DataSource& source_;
    RecordViewPanel* panel_;
    DBNavigator* navigator_;
};

// A value per field; OK filters the dataset to the rows matching all of them.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    enum class Match { Start, Anywhere, Exact };
    explicit FilterDialog(DataSource& source, QWidget* parent = nullptr);
    static int Show(DataSource& source, QWidget* parent = nullptr);

    void setValue(const QString& fieldName, const QString& value);
    void setMatch(Match m);
    // The filter expression the values make ("" when none is given).
    QString expression() const;
    void accept() override;
    // "Anuleaza filtrul": the whole dataset again.
    void clearFilter();

private:
    DataSource& source_;
    QTableWidget* values_;
    QRadioButton* start_;
    QRadioButton* anywhere_;
    QRadioButton* exact_;
};

// Finds a row by one field's value: first match, then the next ones.
class LocateDialog : public QDialog {
    Q_OBJECT
public:
    explicit LocateDialog(DataSource& source, QWidget* parent = nullptr);
    static int Show(DataSource& source, QWidget* parent = nullptr);

    void setField(const QString& fieldName);
    void setValue(const QString& value);
    void setPartial(bool on);
    void setCaseInsensitive(bool on);
    bool findFirst();
    bool findNext();

private:
    bool find(int fromRow);
    DataSource& source_;
    QComboBox* field_;
    QLineEdit* value_;
    QCheckBox* partial_;
    QCheckBox* caseInsensitive_;
};

// Type-ahead search in a list of the rows; OK keeps the row found, "Renunta" goes back.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SearchDialog(DataSource& source, QWidget* parent = nullptr);
    static int Show(DataSource& source, QWidget* parent = nullptr);
    void setField(const QString& fieldName);
    IncrementalSearch* searchBox() const { return search_; }
    DBGrid* grid() const { return grid_; }
    void reject() override;

private:
    DataSource& source_;
    QComboBox* field_;
    IncrementalSearch* search_;
    DBGrid* grid_;
    db::Bookmark start_;
};

} // namespace widgets
