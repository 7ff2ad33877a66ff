#pragma once
// The main window's line buffer: up to 300 document lines held in memory, through which
// one document's lines are copied into another (an invoice into a delivery note, an
// order into an invoice or a delivery note). Slots are numbered 1 to 300; a slot with an
// empty name is free. The buffer lives until the program ends.
#include "common/money.h"

#include <QString>
#include <array>

namespace invoicing {

struct LineBufferSlot {
    QString Denumire;            // empty: a free slot
    double Cantitate = 0;        // as on the document it came from (2.5 kg stays 2.5)
    QString UM;                  // at most 10 characters
    suite::Currency PretUnitar;
    suite::Currency Valoare;
    suite::Currency ValoareTVA;
    QString categorie;           // at most 50 characters
    int id_magazie = -1;         // -1: none
    int codm = -1;               // -1: none
    QString Serie;

    bool used() const { return !Denumire.isEmpty(); }
};

class LineBuffer {
public:
    static constexpr int Slots = 300;

    // Slot n, 1 <= n <= 300 (anything else throws std::out_of_range).
    LineBufferSlot& operator[](int n);
    const LineBufferSlot& operator[](int n) const;

    // Stores a slot, cutting UM and categorie to their sizes.
    void set(int n, const LineBufferSlot& slot);

    // Empties every slot; `Serie` keeps its text.
    void ClearLineBuffer();
    // Empties every slot, `Serie` included (the order conversions' variant).
    void ClearLineBufferWithSeries();

    int usedCount() const;

private:
    std::array<LineBufferSlot, Slots> slots_{};
};

} // namespace invoicing
