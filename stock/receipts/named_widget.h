#pragma once
// The receipt windows give every control its designer name, by which the data module
// reaches it and the tests find it.
#include <QString>

namespace stock {

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

} // namespace stock
