/*
 * Holds 300 line slots in a fixed array numbered from 1, with every access going through IndexOf's
 * range check. set copies a whole slot and then trims UM and categorie. The two clear methods
 * reset every slot and differ only in whether Serie survives.
 */
#include "invoicing/lines/line_buffer.h"

#include <stdexcept>

namespace invoicing {

namespace {

void Empty(LineBufferSlot& s, bool withSeries)
{
    // Serie is saved before the reset, because assigning a default slot empties it too.
    const QString serie = s.Serie;
    s = LineBufferSlot{};
    if (!withSeries)
        s.Serie = serie;
}

int IndexOf(int n)
{
    // Slot 1 maps to index 0 and slot 300 to index 299; 0 or 301 throws.
    if (n < 1 || n > LineBuffer::Slots)
        throw std::out_of_range("line buffer slot out of range");
    return n - 1;
}

} // namespace

LineBufferSlot& LineBuffer::operator[](int n)
{
    return slots_[IndexOf(n)];
}

const LineBufferSlot& LineBuffer::operator[](int n) const
{
    return slots_[IndexOf(n)];
}

void LineBuffer::set(int n, const LineBufferSlot& slot)
{
    LineBufferSlot& s = (*this)[n];
    s = slot;
    s.UM = s.UM.left(10);
    s.categorie = s.categorie.left(50);
}

void LineBuffer::ClearLineBuffer()
{
    for (LineBufferSlot& s : slots_)
        Empty(s, false);
}

void LineBuffer::ClearLineBufferWithSeries()
{
    for (LineBufferSlot& s : slots_)
        Empty(s, true);
}

int LineBuffer::usedCount() const
{
    int n = 0;
    for (const LineBufferSlot& s : slots_)
        n += s.used() ? 1 : 0;
    return n;
}

} // namespace invoicing
