#pragma once
// Client states (`Clienti.Stare`, codes 0 to 9) and the pick lists of a client's data.
// The client list and the new-client dialog name the states alike except codes 5 to 7,
// which the dialog spells as the action taken ("Suspendare ...").

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace invoicing {

enum ClientState {
    StareOpritNeplata = 0,
    StareActiv = 1,
    StareDecablatLaCerere = 2,
    StareDecablatDefinitiv = 3,
    StareAmanatPlata = 4,
    StareSuspendatInternet = 5,
    StareSuspendatTV = 6,
    StareSuspendatInternetTV = 7,
    StareNotificarePlata = 8,
    StareReziliat = 9,
};

// Labels by code, 0 to 9 (the position in the list is the code).
const QStringList& ClientListStateLabels();
const QStringList& NewClientStateLabels();
// The client list's label of a code ("" for a code outside 0 to 9).
QString ClientStateLabel(int code);
// Code and label pairs for a grid column that shows codes as labels.
QList<QPair<QString, QString>> ClientStateCodeLabels();

// Pick lists of the client's data.
const QStringList& Counties();           // "Judet": "-", the counties, the six sectors after "Bucuresti"
QString DefaultCounty();                 // "Bucuresti"
const QStringList& OwnershipForms();     // "Forma proprietate"
const QStringList& EquipmentKinds();     // "Echipament"
const QStringList& BillingPrograms();    // "Program"
const QStringList& Zones();              // preset "Zona" names (any text may be typed)

} // namespace invoicing
