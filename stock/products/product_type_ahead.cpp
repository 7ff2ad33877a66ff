#include "stock/products/product_type_ahead.h"

#include "platform/db/dataset.h"

namespace stock {

namespace {

bool IsSearchKey(QChar key)
{
    const char16_t c = key.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

void ProductTypeAhead::keyPress(QChar key)
{
    if (key == QLatin1Char('\b')) {
        text_.chop(1);
        return;
    }
    if (key == QChar(0x1b)) {
        text_.clear();
        return;
    }
    if (!IsSearchKey(key))
        return;
    text_ += key;
    positionOnText();
}

void ProductTypeAhead::positionOnText()
{
    // A list that is closed, empty or being edited cannot be searched: the text starts over.
    if (!products_.active() || products_.isEmpty() || products_.state() != db::DataSetState::Browse) {
        text_.clear();
        return;
    }
    try {
        // No product beginning with the text leaves the list where it was.
        products_.locate(field_, {text_}, db::LocateCaseInsensitive | db::LocatePartialKey);
    } catch (const std::exception&) {
        text_.clear();
    }
}

} // namespace stock
