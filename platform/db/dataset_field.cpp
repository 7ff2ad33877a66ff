// Fields: typed reading of the current row, assignment with OnValidate/OnChange,
// calculated and lookup values, and text through the display and edit masks.
#include "platform/db/dataset_impl.h"

#include "platform/db/value.h"

#include <cmath>

namespace db {

namespace {

// Both an empty QVariant and one holding a null value count as null.
bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isCurrency(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<suite::Currency>();
}

// Bool counts as a number here, so true reads as 1 wherever numberOf is used.
bool isNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    return IsIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Bool
           || isCurrency(v);
}

// A currency gives its value, and double and float keep their fractions. Every other type, bool
// included, goes through toLongLong.
long double numberOf(const QVariant& v)
{
    if (isCurrency(v))
        return v.value<suite::Currency>().value();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return v.toDouble();
    return static_cast<long double>(v.toLongLong());
}

QString fieldTitle(const Field& f)
{
    return f.displayLabel.isEmpty() ? f.fieldName() : f.displayLabel;
}

// Throws a DbError whose context names the field by its label when it has one. Being noreturn lets
// callers end on it without a return.
[[noreturn]] void badValue(const Field& f, const QString& message)
{
    throw DbError(QStringLiteral("Campul %1").arg(fieldTitle(f)), message);
}

// A typed whole number outside what the field's column holds is refused before it is stored.
void requireInRange(const Field& f, const QVariant& v)
{
    // Only Integer fields with a range and a non-null value are checked. With a TINYINT range of
    // 0..255, 300 is refused with a message giving both bounds.
    if (!f.range || f.dataType() != FieldType::Integer || isNullValue(v))
        return;
    const qint64 n = v.toLongLong();
    if (n < f.range->low || n > f.range->high)
        throw DbError({}, QStringLiteral("Valoarea %1 nu este permisa pentru campul %2 (intre %3 si %4).")
                              .arg(n)
                              .arg(fieldTitle(f))
                              .arg(f.range->low)
                              .arg(f.range->high));
}

std::optional<long double> parseNumber(const QString& s, const suite::FormatSettings& fs)
{
    // The program's number format is tried first. The trimmed C-locale parse then accepts stored
    // text such as "1.5" where the decimal separator is a comma.
    if (auto v = suite::TryStrToFloat(s, fs))
        return v;
    // Stored text uses "."; Qt also reads "nan" and "inf", which are no values to keep.
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d))
        return d;
    return std::nullopt;
}

// Typed text as a number for `f`, refused with a message naming the field.
long double typedNumber(const Field& f, const QString& text, const char* notANumber)
{
    // When parsing fails, the text is tested for being out of range under both the program's
    // separator and '.'. That case gets the range message instead of "not a number".
    const suite::FormatSettings& fs = f.dataSet().formatSettings();
    if (auto d = parseNumber(text, fs))
        return *d;
    suite::FormatSettings stored = fs;
    stored.decimalSeparator = QLatin1Char('.');
    if (suite::NumberOutOfRange(text, fs) || suite::NumberOutOfRange(text, stored))
        throw DbError({}, suite::OutOfRangeMessage(text, fieldTitle(f)));
    badValue(f, QStringLiteral("'%1' %2").arg(text, QString::fromUtf8(notANumber)));
}

void requirePlainText(const Field& f, const QString& text)
{
    RequirePlainText(fieldTitle(f), text);
}

// A date outside the book's days is refused however it comes (typed, picked or set by a
// rule): the day's records are looked up up to the next day, which such a date lacks.
void requireBookDay(const Field& f, const QVariant& v)
{
    // Only DateTime fields holding a QDateTime are checked, which is what ConvertForField returns
    // for such fields. Invalid dates pass.
    if (f.dataType() != FieldType::DateTime || v.metaType().id() != QMetaType::QDateTime)
        return;
    const QDate d = v.toDateTime().date();
    if (d.isValid() && !suite::IsBookDay(d))
        badValue(f, suite::DayOutsideBookMessage(d.toString(QStringLiteral("dd.MM.yyyy"))));
}

// Text as a date: the stored ISO form, or the program's short date with an optional time.
std::optional<QDateTime> parseDate(const QString& text, const suite::FormatSettings& fs)
{
    // The stored ISO form is tried first. Otherwise the text splits at the first space: the part
    // before it is read with the program's short date format, and the rest must be H:mm:ss or
    // H:mm. So a date followed by "9:30" gives 09:30:00, while one followed by "noon" fails the
    // whole parse.
    const QString s = text.trimmed();
    std::int64_t secs = 0;
    const QByteArray utf = s.toUtf8();
    if (rows::ParseIsoDate(utf.constData(), static_cast<std::size_t>(utf.size()), secs))
        return rows::SecondsDate(secs);
    const int space = s.indexOf(QLatin1Char(' '));
    const QString datePart = space > 0 ? s.left(space) : s;
    const auto d = suite::TryStrToDate(datePart, fs);
    if (!d)
        return std::nullopt;
    QTime t(0, 0);
    if (space > 0) {
        const QString tp = s.mid(space + 1).trimmed();
        t = QTime::fromString(tp, QStringLiteral("H:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(tp, QStringLiteral("H:mm"));
        if (!t.isValid())
            return std::nullopt;
    }
    return QDateTime(*d, t);
}

// Milliseconds are dropped so the value matches the whole seconds a date is stored as.
QDateTime wholeSeconds(const QDateTime& dt)
{
    const QTime t = dt.time();
    return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace

// The cell's tag tells how the value was stored, and the field type decides the variant returned.
// An Int cell of 5 gives true for Boolean, 5.0 for Float, a Currency of 5 whole units for
// Currency, "5" for String or Memo, and qint64 5 otherwise.
QVariant TypedCell(FieldType type, const rows::Cell& c)
{
    using namespace rows;
    switch (c.tag) {
    case Null:
        return {};
    case Int: {
        const qint64 v = c.integer();
        switch (type) {
        case FieldType::Boolean:
            return v != 0;
        case FieldType::Float:
            return static_cast<double>(v);
        case FieldType::Currency:
            return CurrencyVariant(suite::Currency::fromCount(v * suite::Currency::Scale));
        case FieldType::String:
        case FieldType::Memo:
            return QString::number(v);
        default:
            return QVariant::fromValue<qint64>(v);
        }
    }
    case Double: {
        const double v = c.real();
        switch (type) {
        case FieldType::Integer:
            // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
            return QVariant::fromValue<qint64>(std::llround(v));
        case FieldType::Boolean:
            return v != 0;
        case FieldType::Currency:
            return CurrencyVariant(suite::Currency::fromValue(v));
        default:
            return v;
        }
    }
    case Money: {
        // A Money cell holds the currency's scaled count; only a Float field sees it as a double.
        const auto cur = suite::Currency::fromCount(c.integer());
        if (type == FieldType::Float)
            return static_cast<double>(cur.value());
        return CurrencyVariant(cur);
    }
    case Date:
        if (type == FieldType::String || type == FieldType::Memo)
            return ToIsoText(SecondsDate(c.integer()));
        return SecondsDate(c.integer());
    case Text: {
        // ISO text in a DateTime field becomes a date; text that does not parse comes back as
        // text.
        if (type == FieldType::DateTime) {
            std::int64_t secs = 0;
            if (ParseIsoDate(reinterpret_cast<const char*>(c.p), c.len, secs))
                return SecondsDate(secs);
        }
        return QString::fromUtf8(reinterpret_cast<const char*>(c.p), static_cast<qsizetype>(c.len));
    }
    case Blob:
        return QByteArray(reinterpret_cast<const char*>(c.p), static_cast<qsizetype>(c.len));
    }
    return {};
}

// Works as the inverse of TypedCell: the variant's own type chooses the cell kind. The field type
// matters only when a whole number goes into a Currency field, where 7 is stored as 7 units scaled
// by Currency::Scale.
void EncodeValue(rows::Builder& b, FieldType type, const QVariant& v)
{
    if (isNullValue(v)) {
        b.null();
        return;
    }
    if (isCurrency(v)) {
        b.money(v.value<suite::Currency>().count);
        return;
    }
    if (IsIntegerType(v.metaType().id())) {
        if (type == FieldType::Currency)
            b.money(v.toLongLong() * suite::Currency::Scale);
        else
            b.integer(v.toLongLong());
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        b.integer(v.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        b.real(v.toDouble());
        return;
    case QMetaType::QDateTime:
        b.date(rows::DateSeconds(v.toDateTime()));
        return;
    // A bare date is stored as its midnight.
    case QMetaType::QDate:
        b.date(rows::DateSeconds(QDateTime(v.toDate(), QTime(0, 0))));
        return;
    case QMetaType::QByteArray: {
        const QByteArray a = v.toByteArray();
        b.blob(a.constData(), static_cast<std::size_t>(a.size()));
        return;
    }
    // Every other type is stored as the UTF-8 of its text form.
    default: {
        const QByteArray a = v.toString().toUtf8();
        b.text(a.constData(), static_cast<std::size_t>(a.size()));
        return;
    }
    }
}

// Turns any value into the variant type the field stores, raising a DbError naming the field when
// it cannot. Text is read with the program's format settings, and blank text clears every field
// except String and Memo. A combination no case handles, such as a QDateTime given to an Integer
// field, reaches the final error.
QVariant ConvertForField(const Field& f, const QVariant& v)
{
    if (isNullValue(v))
        return {};
    const suite::FormatSettings& fs = f.dataSet().formatSettings();
    const bool isText = v.metaType().id() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    if (isText && text.trimmed().isEmpty() && f.dataType() != FieldType::String && f.dataType() != FieldType::Memo)
        return {};
    switch (f.dataType()) {
    case FieldType::Integer: {
        if (isText) {
            // Text that TryStrToInt rejects is refused. Numbers are rounded, so 2.5, or a Currency
            // of 2.5, gives 3.
            if (auto i = suite::TryStrToInt(text))
                return QVariant::fromValue<qint64>(*i);
            badValue(f, QStringLiteral("'%1' nu este un numar intreg valid.").arg(text));
        }
        if (isNumber(v))
            return QVariant::fromValue<qint64>(static_cast<qint64>(std::llround(static_cast<double>(numberOf(v)))));
        break;
    }
    case FieldType::Float: {
        if (isText)
            return static_cast<double>(typedNumber(f, text, "nu este un numar valid."));
        if (isNumber(v))
            return static_cast<double>(numberOf(v));
        break;
    }
    case FieldType::Currency: {
        if (isText) {
            // A number too large for a Currency raises MoneyError, which is reported as out of
            // range.
            const long double d = typedNumber(f, text, "nu este o suma valida.");
            try {
                return CurrencyVariant(suite::Currency::fromValue(d));
            } catch (const suite::MoneyError&) {
                throw DbError({}, suite::OutOfRangeMessage(text, fieldTitle(f)));
            }
        }
        try {
            // Whole numbers, bool included, are taken as whole units, so 7 becomes 7 × Scale
            // counts.
            if (isCurrency(v))
                return v;
            if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                return CurrencyVariant(suite::Currency::fromValue(static_cast<long double>(v.toDouble())));
            if (isNumber(v))
                return CurrencyVariant(suite::Currency::fromCount(v.toLongLong() * suite::Currency::Scale));
        } catch (const suite::MoneyError& e) {
            badValue(f, QString::fromStdString(e.what()));
        }
        break;
    }
    case FieldType::DateTime: {
        // Text whose first word is a day outside the book gets that message; any other text that
        // fails to parse is reported as not a valid date.
        if (v.metaType().id() == QMetaType::QDateTime)
            return wholeSeconds(v.toDateTime());
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (isText) {
            if (auto d = parseDate(text, fs))
                return *d;
            if (suite::DateOutsideBook(text.trimmed().section(QLatin1Char(' '), 0, 0), fs))
                badValue(f, suite::DayOutsideBookMessage(text));
            badValue(f, QStringLiteral("'%1' nu este o data valida.").arg(text));
        }
        break;
    }
    case FieldType::Boolean: {
        // Text is matched against fixed yes and no words after trimming and lower-casing. Numbers
        // are true when nonzero.
        if (isText) {
            const QString t = text.trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("da") || t == QLatin1String("1") || t == QLatin1String("yes"))
                return true;
            if (t == QLatin1String("false") || t == QLatin1String("nu") || t == QLatin1String("0") || t == QLatin1String("no"))
                return false;
            badValue(f, QStringLiteral("'%1' nu este o valoare Da/Nu.").arg(text));
        }
        if (isNumber(v))
            return numberOf(v) != 0;
        break;
    }
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown: {
        // Text passes RequirePlainText unchanged. Other values become text: dates in ISO form,
        // money and floats in the program's format, and bool as "True" or "False".
        if (isText) {
            requirePlainText(f, text);
            return v;
        }
        if (v.metaType().id() == QMetaType::QDateTime)
            return ToIsoText(v.toDateTime());
        if (v.metaType().id() == QMetaType::QDate)
            return ToIsoText(v.toDate());
        if (isCurrency(v))
            return suite::CurrToStr(v.value<suite::Currency>().count, fs);
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return suite::FloatToStr(v.toDouble(), fs);
        if (v.metaType().id() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return v.toString();
    }
    case FieldType::Blob:
        // Bytes stay as they are; anything else is stored as the UTF-8 of its text.
        if (v.metaType().id() == QMetaType::QByteArray)
            return v;
        return v.toString().toUtf8();
    }
    badValue(f, QStringLiteral("Valoarea '%1' nu se potriveste tipului campului.").arg(v.toString()));
}

// Returns -1, 0 or 1. Null sorts before any value, and two nulls are equal. Two currencies compare
// by exact count, two non-double numbers as qint64 and other number pairs as long double. Two
// dates compare by seconds, and everything else as text under the case rule given.
int CompareValues(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        if (isCurrency(a) && isCurrency(b)) {
            const auto x = a.value<suite::Currency>().count, y = b.value<suite::Currency>().count;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const bool ints = !isCurrency(a) && !isCurrency(b) && a.metaType().id() != QMetaType::Double
                          && b.metaType().id() != QMetaType::Double;
        if (ints) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const long double x = numberOf(a), y = numberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime) {
        const auto x = rows::DateSeconds(a.toDateTime()), y = rows::DateSeconds(b.toDateTime());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// Reading

const rows::Cell DataSet::Impl::currentCell(const rows::Row& row, int column)
{
    // The CellOffsets of the last row read are kept and recomputed only when a different row
    // address comes in. Reading many fields of one row therefore walks it once.
    if (offRow != &row) {
        rows::CellOffsets(row, static_cast<int>(cols.size()), offsets);
        offRow = &row;
    }
    return rows::CellAt(row, offsets[static_cast<std::size_t>(column)]);
}

const rows::Row* DataSet::Impl::rowForRead(bool& editing) const
{
    // A readRow of 0 or more redirects reads to that row. editing is true only when the row read
    // is the current one in Edit or Insert. A row index out of range, including a cur of -1, gives
    // null.
    const int r = readRow >= 0 ? readRow : cur;
    editing = (state == DataSetState::Edit || state == DataSetState::Insert) && r == cur;
    if (r < 0 || r >= static_cast<int>(rows.size()))
        return nullptr;
    return rows[static_cast<std::size_t>(r)].get();
}

QVariant DataSet::Impl::storedValue(int field, const rows::Row& row)
{
    // Calculated and lookup fields have no column and read as null here.
    const int col = fieldColumn[static_cast<std::size_t>(field)];
    if (col < 0)
        return {};
    return TypedCell(fields[static_cast<std::size_t>(field)]->dataType(), rows::CellOf(row, col));
}

QVariant DataSet::Impl::fieldValue(const Field& f)
{
    if (state == DataSetState::Inactive)
        throw DbError(purpose(QStringLiteral("Citirea campului %1").arg(f.fieldName())),
                      QStringLiteral("Setul de date este inchis."));
    const int i = f.index();
    // A retired field has index -1, and a replaced one no longer sits at its index, so both are
    // refused.
    if (i < 0 || i >= static_cast<int>(fields.size()) || fields[static_cast<std::size_t>(i)].get() != &f)
        throw DbError(purpose(QStringLiteral("Citirea campului %1").arg(f.fieldName())),
                      QStringLiteral("Campul nu mai face parte din setul de date."));
    // While OnValidate runs for this field, reading it on the current row returns the value being
    // validated, not the stored one.
    if (validatingField == i && (readRow < 0 || readRow == cur))
        return validatingValue;
    switch (f.kind()) {
    case FieldKind::Data: {
        const int col = fieldColumn[static_cast<std::size_t>(i)];
        bool editing = false;
        const rows::Row* row = rowForRead(editing);
        // In edit mode a changed column reads from the edit buffer. Unchanged columns read the
        // stored row, through the offset cache for the current row and directly for a redirected
        // one.
        if (editing && changed[static_cast<std::size_t>(col)])
            return buf[static_cast<std::size_t>(col)];
        if (!row)
            return {};
        return TypedCell(f.dataType(), readRow >= 0 ? rows::CellOf(*row, col) : currentCell(*row, col));
    }
    case FieldKind::Calculated: {
        // Inside OnCalcFields, a calculated field reads its slot in the vector being filled for
        // the row under calculation.
        if (calculating && calcTarget)
            return (*calcTarget)[static_cast<std::size_t>(calcSlot[static_cast<std::size_t>(i)])];
        bool fresh = false;
        std::vector<QVariant>& vals = calcValues(fresh);
        const int slot = calcSlot[static_cast<std::size_t>(i)];
        // A slot outside the cached vector reads as null.
        return slot >= 0 && slot < static_cast<int>(vals.size()) ? vals[static_cast<std::size_t>(slot)] : QVariant();
    }
    case FieldKind::Lookup:
        return lookupValue(f);
    }
    return {};
}

// Calculated values are cached per row address, with a separate cache for the row being edited.
// The edit cache is marked stale by each assignment and by addExtra. fresh tells the caller
// whether the handler ran during this call.
std::vector<QVariant>& DataSet::Impl::calcValues(bool& fresh)
{
    // This empty vector is returned when there is no row to read.
    static std::vector<QVariant> none;
    bool editing = false;
    const rows::Row* row = rowForRead(editing);
    fresh = false;
    if (editing) {
        if (!editCalcValid) {
            editCalcValid = true;
            runCalc(editCalc);
            fresh = true;
        }
        return editCalc;
    }
    if (!row)
        return none;
    auto it = calc.find(row);
    if (it != calc.end())
        return it->second;
    std::vector<QVariant>& vals = calc[row];
    runCalc(vals);
    fresh = true;
    return calc[row];
}

void DataSet::Impl::runCalc(std::vector<QVariant>& target)
{
    // The vector is sized from the highest slot plus one. With no handler or no calculated field,
    // every slot is null.
    int n = 0;
    for (int s : calcSlot)
        n = std::max(n, s + 1);
    target.assign(static_cast<std::size_t>(n), QVariant());
    if (!self.onCalcFields || n == 0)
        return;
    // The handler reads and writes the row being calculated.
    std::vector<QVariant> work(static_cast<std::size_t>(n));
    // The previous target, flag and row are saved so a calculation started inside another one
    // unwinds back to it. On an exception they are restored before rethrowing, and target keeps
    // the nulls assigned above.
    std::vector<QVariant>* oldTarget = calcTarget;
    const bool oldCalculating = calculating;
    const int keepRow = readRow >= 0 ? readRow : cur;
    const int oldRead = readRow;
    // Reads during the handler go to the row being calculated. readRow is cleared for the current
    // row so edits in progress show, and kept for any other row.
    readRow = keepRow == cur ? -1 : keepRow;
    calcTarget = &work;
    calculating = true;
    try {
        fire(EvCalcFields, self.onCalcFields);
    } catch (...) {
        calcTarget = oldTarget;
        calculating = oldCalculating;
        readRow = oldRead;
        throw;
    }
    calcTarget = oldTarget;
    calculating = oldCalculating;
    readRow = oldRead;
    // Values reach target only after the handler returns.
    target = std::move(work);
}

QVariant DataSet::Impl::lookupValue(const Field& f)
{
    // An unset or closed lookup dataset gives null.
    if (!f.lookupDataSet || !f.lookupDataSet->active())
        return {};
    // Key field names are separated by ';', with empty parts skipped and names trimmed. A key name
    // this dataset lacks throws from fieldByName.
    const QStringList keys = f.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVariantList values;
    for (const QString& k : keys)
        values << self.fieldByName(k.trimmed()).value();
    return f.lookupDataSet->lookup(f.lookupKeyFields, values, f.lookupResultField);
}

// ---------------------------------------------------------------------------------------
// Assignment

void DataSet::Impl::assign(Field& f, const QVariant& v)
{
    // The checks run in a fixed order: membership, calculated and lookup kinds, edit state,
    // read-only, conversion, range for typed text, then book day. After that, OnValidate sees the
    // proposed value, the value is stored, observers are told, and OnChange runs last.
    const int i = f.index();
    if (i < 0 || i >= static_cast<int>(fields.size()) || fields[static_cast<std::size_t>(i)].get() != &f)
        badValue(f, QStringLiteral("Campul nu mai face parte din setul de date."));
    if (f.kind() == FieldKind::Calculated) {
        // A calculated field is written only during OnCalcFields, into the work vector.
        if (!calculating || !calcTarget)
            badValue(f, QStringLiteral("Un camp calculat se completeaza doar la calcularea randului."));
        (*calcTarget)[static_cast<std::size_t>(calcSlot[static_cast<std::size_t>(i)])] = ConvertForField(f, v);
        return;
    }
    if (f.kind() == FieldKind::Lookup)
        badValue(f, QStringLiteral("Campul nu poate fi modificat."));
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        throw DbError(purpose(QStringLiteral("Modificarea campului %1").arg(f.fieldName())),
                      QStringLiteral("Setul de date nu este in modul de editare."));
    if (f.readOnly)
        badValue(f, QStringLiteral("Campul nu poate fi modificat."));
    const QVariant nv = ConvertForField(f, v);
    if (v.metaType().id() == QMetaType::QString)
        requireInRange(f, nv); // typed text; numbers the rules compute are theirs to keep
    requireBookDay(f, nv);
    const auto col = static_cast<std::size_t>(fieldColumn[static_cast<std::size_t>(i)]);
    const auto fi = static_cast<std::size_t>(i);
    // addExtra grows the field list without these flags, so they are resized here first.
    if (fieldBusy.size() != fields.size()) {
        fieldBusy.assign(fields.size(), 0);
        fieldNested.assign(fields.size(), 0);
    }
    const bool busy = fieldBusy[fi] != 0;
    if (busy) {
        // Assigned again from its own OnValidate/OnChange: stored, the handlers do not re-enter.
        buf[col] = nv;
        changed[col] = 1;
        modified = true;
        editCalcValid = false;
        // This lets a still-running OnValidate read the value its own nested assignment stored.
        if (validatingField == i)
            validatingValue = nv;
        // Marks the field so the outer assignment below does not overwrite the value stored here.
        // If OnValidate for a typed 12 sets the field to 10, 10 stays.
        fieldNested[fi] = 1;
        notify(DataEvent::RowChanged, &f);
        return;
    }
    // If OnValidate changes generation or leaves edit mode, the value is dropped without error.
    const quint64 gen = generation;
    fieldBusy[fi] = 1;
    fieldNested[fi] = 0;
    if (f.onValidate) {
        const int oldField = validatingField;
        const QVariant oldValue = validatingValue;
        validatingField = i;
        validatingValue = nv;
        try {
            f.onValidate(f);
        } catch (...) {
            validatingField = oldField;
            validatingValue = oldValue;
            // The handler may have rebuilt the field list, so the index is checked before the flag
            // is cleared.
            if (fi < fieldBusy.size())
                fieldBusy[fi] = 0;
            throw;
        }
        validatingField = oldField;
        validatingValue = oldValue;
    }
    if ((state != DataSetState::Edit && state != DataSetState::Insert) || generation != gen) {
        if (fi < fieldBusy.size())
            fieldBusy[fi] = 0;
        return;
    }
    if (!fieldNested[fi])
        buf[col] = nv;
    changed[col] = 1;
    modified = true;
    editCalcValid = false;
    // Observers hear of the change before OnChange runs. The busy flag is cleared whether OnChange
    // returns or throws.
    notify(DataEvent::RowChanged, &f);
    try {
        if (f.onChange)
            f.onChange(f);
    } catch (...) {
        if (fi < fieldBusy.size())
            fieldBusy[fi] = 0;
        throw;
    }
    if (fi < fieldBusy.size())
        fieldBusy[fi] = 0;
}

// ---------------------------------------------------------------------------------------
// Field

Field::Field(DataSet& owner, QString name, FieldType type, FieldKind kind)
    : owner_(&owner), name_(std::move(name)), type_(type), kind_(kind)
{
}

// Throws when the dataset is closed or the field no longer belongs to it.
QVariant Field::value() const
{
    return owner_->impl().fieldValue(*this);
}

bool Field::isNull() const
{
    return isNullValue(value());
}

// Null gives empty text. Money and floats use the program's format, dates the "c" pattern, and
// bool "True" or "False".
QString Field::asString() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    const suite::FormatSettings& fs = owner_->formatSettings();
    if (isCurrency(v))
        return suite::CurrToStr(v.value<suite::Currency>().count, fs);
    switch (v.metaType().id()) {
    case QMetaType::Double:
        return suite::FloatToStr(v.toDouble(), fs);
    case QMetaType::QDateTime:
        return suite::FormatDateTime(QStringLiteral("c"), v.toDateTime(), fs);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// Null gives 0, numbers are rounded half away from zero, and text is parsed as a number; anything
// else throws.
qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (isNumber(v))
        return static_cast<qint64>(std::llround(static_cast<double>(numberOf(v))));
    if (auto d = parseNumber(v.toString(), owner_->formatSettings()))
        return static_cast<qint64>(std::llround(static_cast<double>(*d)));
    badValue(*this, QStringLiteral("'%1' nu este un numar intreg valid.").arg(v.toString()));
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (isNumber(v))
        return static_cast<double>(numberOf(v));
    if (auto d = parseNumber(v.toString(), owner_->formatSettings()))
        return static_cast<double>(*d);
    badValue(*this, QStringLiteral("'%1' nu este un numar valid.").arg(v.toString()));
}

// Null gives a default Currency. A double goes through fromValue, other numbers count as whole
// units, and text is parsed. A value beyond Currency's range is reported with MoneyError's
// message.
suite::Currency Field::asCurrency() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    if (isCurrency(v))
        return v.value<suite::Currency>();
    try {
        if (v.metaType().id() == QMetaType::Double)
            return suite::Currency::fromValue(v.toDouble());
        if (isNumber(v))
            return suite::Currency::fromCount(v.toLongLong() * suite::Currency::Scale);
        if (auto d = parseNumber(v.toString(), owner_->formatSettings()))
            return suite::Currency::fromValue(*d);
    } catch (const suite::MoneyError& e) {
        badValue(*this, QString::fromStdString(e.what()));
    }
    badValue(*this, QStringLiteral("'%1' nu este o suma valida.").arg(v.toString()));
}

// Text is read as ISO or as the program's short date with an optional time.
QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (auto d = parseDate(v.toString(), owner_->formatSettings()))
        return *d;
    badValue(*this, QStringLiteral("'%1' nu este o data valida.").arg(v.toString()));
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return false;
    if (isNumber(v))
        return numberOf(v) != 0;
    // Only "true", "da" and "1" read as true; any other text reads as false without an error.
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("da") || t == QLatin1String("1");
}

void Field::setValue(const QVariant& v)
{
    owner_->impl().assign(*this, v);
}

// Clearing goes through assign like any other value, so OnValidate and OnChange run with null.
void Field::clear()
{
    setValue(QVariant());
}

// Passing text means the range check and the program's number and date parsing apply.
void Field::setAsString(const QString& s)
{
    setValue(s);
}

void Field::setAsInteger(qint64 v)
{
    setValue(QVariant::fromValue<qint64>(v));
}

void Field::setAsFloat(double v)
{
    setValue(v);
}

void Field::setAsCurrency(suite::Currency v)
{
    setValue(CurrencyVariant(v));
}

void Field::setAsDateTime(const QDateTime& v)
{
    // An invalid date-time clears the field.
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

void Field::setAsBoolean(bool v)
{
    setValue(v);
}

namespace {

// Null gives empty text, and numbers use the mask through FormatFloat when one is set. A bool mask
// with two parts, such as "Yes;No", picks the display text, while edit text stays "True" or
// "False", which ConvertForField reads back. Dates use the mask, or the "c" pattern when there is
// none.
QString formatted(const Field& f, const QVariant& v, const QString& mask, bool forEdit)
{
    const suite::FormatSettings& fs = f.dataSet().formatSettings();
    if (isNullValue(v))
        return {};
    if (isNumber(v) && v.metaType().id() != QMetaType::Bool) {
        if (!mask.isEmpty())
            return suite::FormatFloat(mask, numberOf(v), fs);
        if (isCurrency(v))
            return suite::CurrToStr(v.value<suite::Currency>().count, fs);
        if (v.metaType().id() == QMetaType::Double)
            return suite::FloatToStr(v.toDouble(), fs);
        return QString::number(v.toLongLong());
    }
    if (v.metaType().id() == QMetaType::Bool) {
        const QStringList parts = mask.split(QLatin1Char(';'));
        if (!forEdit && parts.size() == 2)
            return v.toBool() ? parts[0] : parts[1];
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    QDateTime dt;
    if (v.metaType().id() == QMetaType::QDateTime)
        dt = v.toDateTime();
    else if (!mask.isEmpty() && v.metaType().id() == QMetaType::QString) {
        // A stored date in a text column still shows through a date mask.
        const QByteArray utf = v.toString().toUtf8();
        std::int64_t secs = 0;
        if (rows::ParseIsoDate(utf.constData(), static_cast<std::size_t>(utf.size()), secs))
            dt = rows::SecondsDate(secs);
    }
    if (dt.isValid())
        return suite::FormatDateTime(mask.isEmpty() ? QStringLiteral("c") : mask, dt, fs);
    return v.toString();
}

} // namespace

QString Field::displayText() const
{
    return formatted(*this, value(), displayFormat, false);
}

QString Field::displayTextOf(const QVariant& v) const
{
    return formatted(*this, v, displayFormat, false);
}

// Without an edit mask the text is the plain value, which setAsString reads back.
QString Field::editText() const
{
    return formatted(*this, value(), editFormat, true);
}

// ---------------------------------------------------------------------------------------
// DataSet's field list

int DataSet::fieldCount() const
{
    return static_cast<int>(d_->fields.size());
}

// An index out of range throws instead of returning null.
Field& DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(d_->purpose(QStringLiteral("Campurile")), QStringLiteral("Campul %1 nu exista.").arg(index));
    return *d_->fields[static_cast<std::size_t>(index)];
}

// Names resolve as in findFieldIndex, so qualified names such as "Orders.Total" also work.
// fieldByName throws where findField gives null.
Field* DataSet::findField(const QString& name) const
{
    const int i = d_->findFieldIndex(name);
    return i >= 0 ? d_->fields[static_cast<std::size_t>(i)].get() : nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DbError(d_->purpose(QStringLiteral("Campurile")), QStringLiteral("Campul '%1' nu exista.").arg(name));
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> out;
    for (const auto& f : d_->fields)
        out << f.get();
    return out;
}

namespace {

// A name already found, qualified forms included, is refused. A calculated field takes the slot
// after the highest in use, starting at 0. The per-row calc caches are dropped because their
// vectors no longer match the slot count, and the caller sets index_.
Field& addExtra(DataSet& ds, DataSet::Impl& d, const QString& name, FieldType type, FieldKind kind)
{
    if (ds.findField(name))
        throw DbError(d.purpose(QStringLiteral("Campurile")), QStringLiteral("Campul '%1' exista deja.").arg(name));
    d.fields.push_back(std::make_unique<Field>(ds, name, type, kind));
    Field& f = *d.fields.back();
    int slot = -1;
    if (kind == FieldKind::Calculated) {
        slot = 0;
        for (int s : d.calcSlot)
            slot = std::max(slot, s + 1);
    }
    d.fieldColumn.push_back(-1);
    d.calcSlot.push_back(slot);
    d.byName.insert(name.toLower(), static_cast<int>(d.fields.size()) - 1);
    d.calc.clear();
    d.editCalcValid = false;
    return f;
}

} // namespace

Field& DataSet::addCalculatedField(const QString& name, FieldType type)
{
    Field& f = addExtra(*this, *d_, name, type, FieldKind::Calculated);
    f.index_ = static_cast<int>(d_->fields.size()) - 1;
    return f;
}

Field& DataSet::addLookupField(const QString& name, FieldType type, DataSet* lookup, const QString& keyFields,
                               const QString& lookupKeyFields, const QString& resultField)
{
    Field& f = addExtra(*this, *d_, name, type, FieldKind::Lookup);
    f.index_ = static_cast<int>(d_->fields.size()) - 1;
    f.lookupDataSet = lookup;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    return f;
}

// Returns the same placeholder for any spelling of the name, creating it with type Unknown on
// first use. describe and buildFields apply it when a column with that name is read.
Field& DataSet::fieldDefaults(const QString& name)
{
    auto& slot = d_->defaults[name.toLower()];
    if (!slot)
        slot = std::make_unique<Field>(*this, name, FieldType::Unknown, FieldKind::Data);
    return *slot;
}

} // namespace db
