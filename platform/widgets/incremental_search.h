#pragma once
// Search box bound to a field: a short pause after typing makes current the first row
// whose field starts with the typed text (ignoring letter case).
#include "platform/widgets/data_source.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace widgets {

class IncrementalSearch : public QLineEdit {
    Q_OBJECT
public:
    explicit IncrementalSearch(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { source_ = source; }
    DataSource* dataSource() const { return source_; }
    void setSearchField(const QString& fieldName) { field_ = fieldName; }
    const QString& searchField() const { return field_; }
    void setDelay(int ms) { timer_.setInterval(ms); }
    int delay() const { return timer_.interval(); }

    // Locates now (what the pause after typing does); false when nothing matches.
    bool searchNow();

signals:
    void searched(bool found);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPointer<DataSource> source_;
    QString field_;
    QTimer timer_;
};

} // namespace widgets
