/*
 * Builds each client-state label list and pick list once, as a function-local static, and returns
 * references that stay valid until the program ends. The position of a label in
 * ClientListStateLabels is the state code. ClientStateLabel and ClientStateCodeLabels both index
 * that list directly. NewClientStateLabels starts from a copy of it and renames only codes 5 to 7,
 * so the two lists can never disagree on the other codes.
 */
#include "invoicing/clients/client_states.h"

namespace invoicing {

const QStringList& ClientListStateLabels()
{
    // Order is the code: index 0 is "Oprit neplata", 1 is "Activ", and so on to 9, "Reziliat",
    // matching the ten ClientState values. Moving or inserting an entry changes the meaning of
    // every stored `Stare` value.
    static const QStringList labels = {
        QStringLiteral("Oprit neplata"),      QStringLiteral("Activ"),
        QStringLiteral("Decablat la cerere"), QStringLiteral("Decablat definitiv"),
        QStringLiteral("Amanat plata"),       QStringLiteral("Suspendat internet"),
        QStringLiteral("Suspendat televiziune"), QStringLiteral("Suspendat internet+CATV"),
        QStringLiteral("Notificare plata"),   QStringLiteral("Reziliat"),
    };
    return labels;
}

const QStringList& NewClientStateLabels()
{
    // Filled on first call by an immediately invoked lambda. Because it begins as a copy of the
    // list labels, a change to any code other than 5, 6 or 7 in ClientListStateLabels carries over
    // here.
    static const QStringList labels = [] {
        QStringList l = ClientListStateLabels();
        l[StareSuspendatInternet] = QStringLiteral("Suspendare internet");
        l[StareSuspendatTV] = QStringLiteral("Suspendare TV");
        l[StareSuspendatInternetTV] = QStringLiteral("Suspendare Internet+TV");
        return l;
    }();
    return labels;
}

QString ClientStateLabel(int code)
{
    // QStringList::value gives an empty QString for an index outside the list, so codes such as -1
    // or 10 yield "" instead of failing.
    return ClientListStateLabels().value(code);
}

QList<QPair<QString, QString>> ClientStateCodeLabels()
{
    QList<QPair<QString, QString>> pairs;
    const QStringList& labels = ClientListStateLabels();
    // One pair per label, with the code as text: code 5 gives ("5", "Suspendat internet"), ten
    // pairs in all.
    for (int code = 0; code < labels.size(); ++code)
        pairs.append({QString::number(code), labels[code]});
    return pairs;
}

const QStringList& Counties()
{
    // Index 0, "-", is the no-county choice; the six sectors come right after "Bucuresti".
    static const QStringList counties = {
        QStringLiteral("-"),          QStringLiteral("Alba"),          QStringLiteral("Arad"),
        QStringLiteral("Arges"),      QStringLiteral("Bacau"),         QStringLiteral("Bihor"),
        QStringLiteral("Bistrita Nasaud"), QStringLiteral("Botosani"), QStringLiteral("Braila"),
        QStringLiteral("Brasov"),     QStringLiteral("Bucuresti"),     QStringLiteral("Sect 1"),
        QStringLiteral("Sect 2"),     QStringLiteral("Sect 3"),        QStringLiteral("Sect 4"),
        QStringLiteral("Sect 5"),     QStringLiteral("Sect 6"),        QStringLiteral("Buzau"),
        QStringLiteral("Calarasi"),   QStringLiteral("Caras Severin"), QStringLiteral("Cluj"),
        QStringLiteral("Constanta"),  QStringLiteral("Covasna"),       QStringLiteral("Dambovita"),
        QStringLiteral("Dolj"),       QStringLiteral("Galati"),        QStringLiteral("Giurgiu"),
        QStringLiteral("Gorj"),       QStringLiteral("Harghita"),      QStringLiteral("Hunedoara"),
        QStringLiteral("Ialomita"),   QStringLiteral("Iasi"),          QStringLiteral("Ilfov"),
        QStringLiteral("Maramures"),  QStringLiteral("Mehedinti"),     QStringLiteral("Mures"),
        QStringLiteral("Neamt"),      QStringLiteral("Olt"),           QStringLiteral("Prahova"),
        QStringLiteral("Salaj"),      QStringLiteral("Satu Mare"),     QStringLiteral("Sibiu"),
        QStringLiteral("Suceava"),    QStringLiteral("Teleorman"),     QStringLiteral("Timis"),
        QStringLiteral("Tulcea"),     QStringLiteral("Valcea"),        QStringLiteral("Vaslui"),
        QStringLiteral("Vrancea"),
    };
    return counties;
}

QString DefaultCounty()
{
    // Returned as text, so it is matched against Counties by value, not by position.
    return QStringLiteral("Bucuresti");
}

const QStringList& OwnershipForms()
{
    static const QStringList forms = {QStringLiteral("Chirias"), QStringLiteral("Proprietar"), QStringLiteral("Firma")};
    return forms;
}

const QStringList& EquipmentKinds()
{
    static const QStringList kinds = {QStringLiteral("Switch"),       QStringLiteral("Router"),
                                      QStringLiteral("Sw+router"),    QStringLiteral("Amplificator"),
                                      QStringLiteral("Amplif+switch"), QStringLiteral("Nu are")};
    return kinds;
}

const QStringList& BillingPrograms()
{
    static const QStringList programs = {QStringLiteral("Lunar"), QStringLiteral("Trimestrial"),
                                         QStringLiteral("Semestrial"), QStringLiteral("Anual")};
    return programs;
}

const QStringList& Zones()
{
    static const QStringList zones = {QStringLiteral("Centru"), QStringLiteral("Str. Garii"),
                                      QStringLiteral("Str. Scolii"), QStringLiteral("Str. Morii"),
                                      QStringLiteral("Str. Viilor")};
    return zones;
}

} // namespace invoicing
