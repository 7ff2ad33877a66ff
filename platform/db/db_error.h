#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Every database failure: names what the statement was for and what the engine said.
class DbError : public std::runtime_error {
public:
    DbError(const QString& purpose, const QString& engineMessage)
        : std::runtime_error((purpose.isEmpty() ? engineMessage : purpose + QStringLiteral(": ") + engineMessage)
                                 .toStdString()),
          purpose_(purpose), engineMessage_(engineMessage)
    {
    }
    const QString& purpose() const { return purpose_; }
    const QString& engineMessage() const { return engineMessage_; }
    QString text() const { return QString::fromStdString(what()); }

private:
    QString purpose_;
    QString engineMessage_;
};

} // namespace db
