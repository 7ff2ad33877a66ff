#pragma once
// Record-view panel: labelled editors for a list of fields of the current row, laid out
// in aligned label/editor columns (Boolean fields as check boxes, dates as date pickers,
// memos as multi-line boxes, the rest as edits; pick lists as combo boxes).
#include "platform/widgets/data_source.h"

#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

class QGridLayout;
class QLabel;

namespace widgets {

class RecordViewPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit RecordViewPanel(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    // Entries "Field" or "Field<TAB>Label"; a name that is no field is matched against the
    // fields' display labels. Empty: every visible field.
    void setFields(const QStringList& entries);
    // Label/editor pairs side by side (1 or more columns).
    void setColumnCount(int columns);
    void setPickList(const QString& fieldName, const QStringList& values);

    QWidget* editorFor(const QString& fieldName) const;
    QLabel* labelFor(const QString& fieldName) const;
    QStringList shownFields() const { return shown_; }
    // Rebuilds the editors (after the dataset reopened with other fields).
    void rebuild();

private:
    QWidget* makeEditor(db::Field& f);
    QPointer<DataSource> source_;
    QStringList entries_;
    QStringList shown_;
    QMap<QString, QStringList> pickLists_;
    QMap<QString, QWidget*> editors_;
    QMap<QString, QLabel*> labels_;
    int columns_ = 1;
    QWidget* body_ = nullptr;
    bool built_ = false;
};

} // namespace widgets
