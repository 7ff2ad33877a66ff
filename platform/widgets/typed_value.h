#pragma once
// The content types of the typed edit control and the rules that do not need a
// window: the edit mask of each type, the key filter, the conversion of a text to a
// typed value and the comparison used by the range check.
#include "common/format.h"

#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace widgets {

enum class TTypeForEdit {
    teString = 0,
    teStringUpper,
    teStringLower,
    teNumber,
    teInteger,
    teDateTime,
    teShortDateTime,
    teDateShortTime,
    teShortDateShortTime,
    teDate,
    teShortDate,
    teTime,
    teShortTime,
    tePhone,
    tePhoneExt,
    teSocial,
    teZIPCode,
};

// A text that does not convert to the control's type ("\"x\" is not a valid number").
class TypedValueError : public std::runtime_error {
public:
    explicit TypedValueError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A value outside MinValue..MaxValue ("Value 11 out of range 1..10").
class RangeError : public std::runtime_error {
public:
    explicit RangeError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The edit mask of a type in the classic notation ("!99/99/9999;1;_": "9" an optional
// digit, "0" a required one, "/" and ":" the date and time separators, "\" a literal,
// then the keep-literals flag and the blank character). Empty for types 0 to 4.
QString EditMaskOf(TTypeForEdit type);

// The same mask as a QLineEdit input mask, with the program's separators in place of
// "/" and ":". Empty for an empty mask.
QString QtInputMask(const QString& editMask, const suite::FormatSettings& fs);

bool IsDateOrTimeType(TTypeForEdit type);

// True when the text holds nothing but the mask's literal and blank characters
// (for the types without a mask: when the text is empty).
bool IsBlankForMask(const QString& editMask, const QString& text, const suite::FormatSettings& fs);

// The key filter applied to one typed character. Returns the character to insert
// (the decimal separator in place of "," or "." for numbers), or nothing when the
// character is refused.
std::optional<QChar> FilterTypedKey(TTypeForEdit type, QChar key, const QString& currentText,
                                    const suite::FormatSettings& fs);

// The typed value of a text: a null QVariant for a blank text, else QString, double,
// qlonglong, QDate, QTime or QDateTime by type. Throws TypedValueError.
QVariant ConvertTypedText(TTypeForEdit type, const QString& text, const suite::FormatSettings& fs);

// Time text "hh:nn" or "hh:nn:ss" with the program's time separator.
std::optional<QTime> TryStrToTime(const QString& text, const suite::FormatSettings& fs);

// Compares two typed values of one type: <0, 0, >0.
int CompareTypedValues(const QVariant& a, const QVariant& b);

// The range check of a converted value: a null value or a null limit is not compared
// (an empty box holds no value to refuse; a missing limit does not bound).
// Throws RangeError naming the text and both limits.
void CheckTypedRange(TTypeForEdit type, const QString& text, const QString& minText, const QString& maxText,
                     const suite::FormatSettings& fs);

} // namespace widgets
