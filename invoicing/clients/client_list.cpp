#include "invoicing/clients/client_list.h"

#include "invoicing/data/data_module.h"
#include "platform/system/dialogs.h"

#include <exception>

namespace invoicing {

namespace {

const QString AllClients = QStringLiteral("Select * from Clienti Order By Cumparator COLLATE ROCASE");
const QString ClientsNamed = QStringLiteral("Select * from Clienti Where Cumparator like :nume ESCAPE '\\'");

void Reload(db::DataSet& clients, const QString& sql)
{
    clients.close();
    clients.setSql(sql);
    clients.open();
}

} // namespace

QString ContainsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void ShowAllClients(Tdm& dm)
{
    Reload(dm.adoClienti, AllClients);
    dm.adoClienti.setFiltered(false);
    dm.adoClienti.setFilter(QString());
}

void SearchClients(Tdm& dm, const QString& text)
{
    try {
        dm.adoClienti.close();
        dm.adoClienti.setSql(ClientsNamed);
        dm.adoClienti.setParam(QStringLiteral("nume"), ContainsPattern(text));
        dm.adoClienti.open();
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        ShowAllClients(dm);
    }
}

} // namespace invoicing
