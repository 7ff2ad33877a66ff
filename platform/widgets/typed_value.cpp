/*
 * Turns the typed edit control's classic masks into Qt input masks, filters typed keys by content
 * type, and converts text to typed QVariant values for the range check. EditMaskOf gives a type's
 * mask, and splitMask cuts it into the body and the blank character. QtInputMask rewrites the
 * body's codes for QLineEdit, and IsBlankForMask strips the body's literals from a text.
 * ConvertTypedText first asks IsBlankForMask with the type's own mask, then parses by type and
 * throws TypedValueError on failure. CheckTypedRange converts the value and both limits that way
 * and compares them with CompareTypedValues.
 */
#include "platform/widgets/typed_value.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

namespace widgets {

// The string, number and integer types fall to the default and get an empty mask. IsBlankForMask
// then counts only an empty text as blank for them.
QString EditMaskOf(TTypeForEdit type)
{
    switch (type) {
    case TTypeForEdit::teDateTime: return QStringLiteral("!99/99/9999 99:99:99;1;_");
    case TTypeForEdit::teShortDateTime: return QStringLiteral("!99/99/99 99:99:99;1;_");
    case TTypeForEdit::teDateShortTime: return QStringLiteral("!99/99/9999 99:99;1;_");
    case TTypeForEdit::teShortDateShortTime: return QStringLiteral("!99/99/99 99:99;1;_");
    case TTypeForEdit::teDate: return QStringLiteral("!99/99/9999;1;_");
    case TTypeForEdit::teShortDate: return QStringLiteral("!99/99/99;1;_");
    case TTypeForEdit::teTime: return QStringLiteral("!90:99:99;1;_");
    case TTypeForEdit::teShortTime: return QStringLiteral("!99:99;1;_");
    case TTypeForEdit::tePhone: return QStringLiteral("!\\(999\\) 999\\-9999;1;_");
    case TTypeForEdit::tePhoneExt: return QStringLiteral("!\\(999\\) 999\\-9999 \\x9999;1;_");
    case TTypeForEdit::teSocial: return QStringLiteral("!999\\-99\\-9999;1;_");
    case TTypeForEdit::teZIPCode: return QStringLiteral("!99999\\-9999;1;_");
    default: return {};
    }
}

bool IsDateOrTimeType(TTypeForEdit type)
{
    // This relies on the enum order: every type from teDateTime through teShortTime is a date or
    // time type. Inserting another type in that span, or reordering it, changes the answer.
    const int t = static_cast<int>(type);
    return t >= static_cast<int>(TTypeForEdit::teDateTime) && t <= static_cast<int>(TTypeForEdit::teShortTime);
}

namespace {

// The blank defaults to '_' when the mask has no blank field or leaves it empty.
struct MaskParts {
    QString body;
    QChar blank = QLatin1Char('_');
};

// "body;keep;blank": the last two fields are optional; a "\;" belongs to the body.
MaskParts splitMask(const QString& editMask)
{
    MaskParts parts;
    QList<qsizetype> separators;
    for (qsizetype i = 0; i < editMask.size(); ++i) {
        // An escaped character is skipped as a pair, so "\;" is never taken for a field separator.
        if (editMask[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (editMask[i] == QLatin1Char(';'))
            separators.append(i);
    }
    if (separators.isEmpty()) {
        parts.body = editMask;
        return parts;
    }
    // The body ends at the first of the (at most two) trailing field separators.
    const qsizetype bodyEnd = separators.size() >= 2 ? separators[separators.size() - 2] : separators.last();
    parts.body = editMask.left(bodyEnd);
    if (separators.size() >= 2) {
        // An empty last field, as in "99;1;", keeps the default '_'.
        const QString blankField = editMask.mid(separators.last() + 1);
        if (!blankField.isEmpty())
            parts.blank = blankField[0];
    }
    return parts;
}

// Characters that mean something in a Qt input mask and must be escaped as literals.
bool isQtMaskSpecial(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{};\\");
    return special.contains(c);
}

QString qtLiteral(QChar c)
{
    // A character Qt would read as a mask code is escaped so that it shows as itself.
    return isQtMaskSpecial(c) ? QString(QLatin1Char('\\')) + c : QString(c);
}

// The literal characters a mask body shows (separators included).
QString literalsOf(const QString& body, const suite::FormatSettings& fs)
{
    // This follows QtInputMask's mapping character for character. Mask codes add nothing, '/' and
    // ':' add the program's separators, '_' adds a space and an escaped character adds itself. The
    // result is used only as a set of characters.
    QString lits;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            lits += body[++i];
            continue;
        }
        switch (c.unicode()) {
        case '!': case '>': case '<': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        case '0': case '9': case '#':
            break;
        case '/': lits += fs.dateSeparator; break;
        case ':': lits += fs.timeSeparator; break;
        case '_': lits += QLatin1Char(' '); break;
        default: lits += c;
        }
    }
    return lits;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString typeWord(TTypeForEdit type)
{
    switch (type) {
    case TTypeForEdit::teNumber: return QStringLiteral("valid number");
    case TTypeForEdit::teInteger: return QStringLiteral("valid integer number");
    case TTypeForEdit::teDateTime:
    case TTypeForEdit::teShortDateTime:
    case TTypeForEdit::teDateShortTime:
    case TTypeForEdit::teShortDateShortTime: return QStringLiteral("valid date/time");
    case TTypeForEdit::teDate:
    case TTypeForEdit::teShortDate: return QStringLiteral("valid date");
    case TTypeForEdit::teTime:
    case TTypeForEdit::teShortTime: return QStringLiteral("valid time");
    default: return QStringLiteral("valid");
    }
}

[[noreturn]] void conversionFailed(TTypeForEdit type, const QString& text)
{
    throw TypedValueError(quoted(text) + QStringLiteral(" is not a ") + typeWord(type));
}

std::optional<QDateTime> tryStrToDateTime(const QString& text, const suite::FormatSettings& fs)
{
    // A text with no space reads as a date at 00:00. Otherwise the date is what comes before the
    // first space and the time is the rest. A failure in either part fails the whole.
    const QString s = text.trimmed();
    const qsizetype space = s.indexOf(QLatin1Char(' '));
    const auto date = suite::TryStrToDate(space < 0 ? s : s.left(space), fs);
    if (!date)
        return std::nullopt;
    if (space < 0)
        return QDateTime(*date, QTime(0, 0));
    const auto time = TryStrToTime(s.mid(space + 1), fs);
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

} // namespace

// Classic '0' (required digit) and '9' (optional digit) swap places, because Qt uses them the
// other way round. With dateSeparator '.', the body "!99/99/9999" becomes "00.00.0000", and the
// mask ends ";_".
QString QtInputMask(const QString& editMask, const suite::FormatSettings& fs)
{
    const MaskParts parts = splitMask(editMask);
    if (parts.body.isEmpty())
        return {};
    QString out;
    for (qsizetype i = 0; i < parts.body.size(); ++i) {
        const QChar c = parts.body[i];
        if (c == QLatin1Char('\\') && i + 1 < parts.body.size()) {
            // An escaped character stays escaped, so "\(" in the phone masks remains a literal
            // parenthesis in Qt.
            out += QLatin1Char('\\') + parts.body[++i];
            continue;
        }
        switch (c.unicode()) {
        case '!': break;                      // leading blanks: Qt strips blanks anyway
        case '>': case '<': out += c; break;  // letter case
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '0': out += QLatin1Char('9'); break; // required digit
        case '9': out += QLatin1Char('0'); break; // optional digit
        case '#': out += QLatin1Char('#'); break;
        case '/': out += qtLiteral(fs.dateSeparator); break;
        case ':': out += qtLiteral(fs.timeSeparator); break;
        // A classic '_' position becomes a literal space, matching the space literalsOf counts for
        // it.
        case '_': out += QStringLiteral("\\ "); break;
        default: out += qtLiteral(c);
        }
    }
    // The blank character goes after ';', as Qt's input-mask syntax expects.
    return out + QLatin1Char(';') + parts.blank;
}

bool IsBlankForMask(const QString& editMask, const QString& text, const suite::FormatSettings& fs)
{
    // An empty text is blank for every mask. A non-empty text is never blank when the mask has no
    // body.
    if (text.isEmpty())
        return true;
    const MaskParts parts = splitMask(editMask);
    if (parts.body.isEmpty())
        return false;
    const QString literals = literalsOf(parts.body, fs);
    QString rest;
    for (QChar c : text)
        if (!literals.contains(c) && c != parts.blank)
            rest += c;
    // After the literals and blank characters are removed, trimming also drops the spaces
    // QLineEdit shows in unfilled positions. For example, an empty phone box "(___) ___-____"
    // counts as blank.
    return rest.trimmed().isEmpty();
}

std::optional<QChar> FilterTypedKey(TTypeForEdit type, QChar key, const QString& currentText,
                                    const suite::FormatSettings& fs)
{
    const char16_t k = key.unicode();
    // NUL, backspace and return pass for every type, so editing and confirming keep working.
    if (k == 0 || k == u'\b' || k == u'\r')
        return key;
    const bool digit = k >= u'0' && k <= u'9';
    const bool sign = k == u'+' || k == u'-';
    switch (type) {
    case TTypeForEdit::teNumber:
        if (k == u',' || k == u'.')
            key = fs.decimalSeparator;
        // The whole current text is checked, so a second separator is refused wherever the cursor
        // is. With decimalSeparator ',' and text "3,5", typing '.' becomes ',' and is refused.
        if (key == fs.decimalSeparator)
            return currentText.contains(fs.decimalSeparator) ? std::nullopt : std::optional<QChar>(key);
        // Signs and exponent letters are accepted at any position. Only the parse in
        // ConvertTypedText judges their place.
        if (digit || sign || k == u'E' || k == u'e')
            return key;
        return std::nullopt;
    case TTypeForEdit::teInteger:
        return digit || sign ? std::optional<QChar>(key) : std::nullopt;
    default:
        // Date and time types take only digits and signs. Their separators are literals of the
        // type's mask.
        if (IsDateOrTimeType(type))
            return digit || sign ? std::optional<QChar>(key) : std::nullopt;
        // String, phone, social and ZIP types pass every key. Their masks, if any, restrict the
        // input.
        return key;
    }
}

std::optional<QTime> TryStrToTime(const QString& text, const suite::FormatSettings& fs)
{
    // The text must have two or three parts, and seconds default to 0. "9:05" with ':' gives
    // 09:05:00, while "9:5:70" fails the validity test. A one-part or four-part text fails at
    // once.
    const QStringList parts = text.trimmed().split(fs.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = parts[i].trimmed();
        bool ok = false;
        v[i] = p.toInt(&ok);
        // toInt accepts a leading sign, so the explicit sign test is what refuses "+5". The size
        // limit refuses "005".
        if (!ok || p.isEmpty() || p.size() > 2 || p.startsWith(QLatin1Char('+')) || p.startsWith(QLatin1Char('-')))
            return std::nullopt;
    }
    const QTime t(v[0], v[1], v[2]);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QVariant ConvertTypedText(TTypeForEdit type, const QString& text, const suite::FormatSettings& fs)
{
    // Types without a mask give null only for an empty text. Masked types also give null for a
    // text of placeholders and literals.
    if (IsBlankForMask(EditMaskOf(type), text, fs))
        return {};
    switch (type) {
    case TTypeForEdit::teNumber:
        if (const auto v = suite::TryStrToFloat(text, fs))
            return static_cast<double>(*v);
        break;
    case TTypeForEdit::teInteger:
        if (const auto v = suite::TryStrToInt(text))
            return static_cast<qlonglong>(*v);
        break;
    case TTypeForEdit::teDate:
    case TTypeForEdit::teShortDate:
        if (const auto d = suite::TryStrToDate(text, fs))
            return *d;
        break;
    case TTypeForEdit::teTime:
    case TTypeForEdit::teShortTime:
        if (const auto t = TryStrToTime(text, fs))
            return *t;
        break;
    case TTypeForEdit::teDateTime:
    case TTypeForEdit::teShortDateTime:
    case TTypeForEdit::teDateShortTime:
    case TTypeForEdit::teShortDateShortTime:
        if (const auto dt = tryStrToDateTime(text, fs))
            return *dt;
        break;
    default:
        // String, phone, social and ZIP types return the text unchanged, with no case change and
        // no parsing.
        return text;
    }
    // This is reached only by a break after a failed parse, and it always throws.
    conversionFailed(type, text);
}

int CompareTypedValues(const QVariant& a, const QVariant& b)
{
    // The case is chosen by a's type alone, and b is read with the same accessor. Both values
    // should therefore come from converting with one type. Strings compare by QString's ordering,
    // which is case-sensitive.
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (a.typeId()) {
    case QMetaType::Double: return sign(a.toDouble(), b.toDouble());
    case QMetaType::LongLong: return sign(a.toLongLong(), b.toLongLong());
    case QMetaType::QDate: return sign(a.toDate(), b.toDate());
    case QMetaType::QTime: return sign(a.toTime(), b.toTime());
    case QMetaType::QDateTime: return sign(a.toDateTime(), b.toDateTime());
    default: return sign(a.toString(), b.toString());
    }
}

void CheckTypedRange(TTypeForEdit type, const QString& text, const QString& minText, const QString& maxText,
                     const suite::FormatSettings& fs)
{
    // All three texts are converted before the null test. A limit that does not parse throws
    // TypedValueError even when the box is blank.
    const QVariant value = ConvertTypedText(type, text, fs);
    const QVariant low = ConvertTypedText(type, minText, fs);
    const QVariant high = ConvertTypedText(type, maxText, fs);
    if (value.isNull())
        return;
    // For teInteger with text "11" and limits "1" and "10", above is true, and the error reads
    // "Value 11 out of range 1..10". An empty limit converts to null and does not bound.
    const bool below = !low.isNull() && CompareTypedValues(value, low) < 0;
    const bool above = !high.isNull() && CompareTypedValues(value, high) > 0;
    if (below || above)
        throw RangeError(QStringLiteral("Value %1 out of range %2..%3").arg(text, minText, maxText));
}

} // namespace widgets
