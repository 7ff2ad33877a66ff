#pragma once
// What the login window needs of the operators table `Angajati`: the names to pick
// from, which one is current (the operator written on every document) and the stored
// password of the current one.
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace invoicing {

struct OperatorName {
    QString nume;
    QString prenume;
};

class OperatorList {
public:
    virtual ~OperatorList() = default;
    // Every operator, in the table's order.
    virtual QList<OperatorName> names() const = 0;
    // The current operator's row (0-based); -1 when there is none.
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // `Parola` of the current operator; nullopt when there is no operator.
    virtual std::optional<QString> currentParola() const = 0;
};

// The operators read straight from produse.db, in id order.
class AngajatiTable : public OperatorList {
public:
    // Reads the table; a closed connection gives an empty list.
    explicit AngajatiTable(db::Connection& cnc);
    void reload();

    QList<OperatorName> names() const override;
    int currentRow() const override { return current_; }
    void setCurrentRow(int row) override;
    std::optional<QString> currentParola() const override;
    // `id` of the current operator; 0 when there is none.
    qint64 currentId() const;

private:
    struct Row {
        qint64 id;
        OperatorName name;
        QString parola;
    };
    db::Connection& cnc_;
    QList<Row> rows_;
    int current_ = -1;
};

} // namespace invoicing
