#pragma once
// Data-aware check box: ticked when the field's text equals valueChecked ("1", "True",
// "Da"...), otherwise unticked; a click stores valueChecked or valueUnchecked
// (a Boolean field stores true/false).
#include "platform/widgets/field_link.h"

#include <QCheckBox>

namespace widgets {

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    DBCheckBox(const QString& caption, QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    QString dataField() const { return link_->fieldName(); }
    FieldLink& link() { return *link_; }
    void setReadOnly(bool ro) { readOnly_ = ro; }
    bool isReadOnly() const { return readOnly_; }

    QString valueChecked = QStringLiteral("True");
    QString valueUnchecked = QStringLiteral("False");
    void setValues(const QString& checked, const QString& unchecked);

    // Whether a field value counts as ticked (Boolean fields and "1"/"True" texts too).
    static bool IsTicked(const QVariant& value, const QString& valueChecked);

protected:
    void nextCheckState() override;

private:
    void refresh();
    FieldLink* link_;
    bool readOnly_ = false;
};

} // namespace widgets
