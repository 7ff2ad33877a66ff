#include "platform/db/sql_functions.h"

#include "common/format.h"
#include "platform/db/stored_date.h"
#include "platform/db/value.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <sqlite3.h>

namespace db {

namespace {

QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The stored date of an argument, read from its text. Integers and reals are not dates.
bool storedDate(sqlite3_value* v, StoredDate& out)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL || type == SQLITE_BLOB)
        return type == SQLITE_BLOB && ParseStoredDate(argText(v).trimmed(), out);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return ParseStoredDate(text, static_cast<std::size_t>(sqlite3_value_bytes(v)), out);
}

template <int Part>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    StoredDate d;
    if (!storedDate(argv[0], d)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? d.year : Part == 1 ? d.month : d.day);
}

void formatFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    static const suite::FormatSettings fs = suite::FormatSettings::invoicing();
    const QString mask = argText(argv[1]);
    StoredDate d;
    QString out;
    if (storedDate(argv[0], d)) {
        // The stored day and time as they stand: a fixed-offset value asks nothing of the
        // time zone, and a time the clocks skip in spring is written as it was stored.
        out = suite::FormatDateTime(mask, QDateTime(d.date(), d.time(), Qt::UTC), fs);
    } else if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        out = suite::FormatFloat(mask, sqlite3_value_double(argv[0]), fs);
    } else {
        out = argText(argv[0]);
    }
    const QByteArray b = out.toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

template <bool Upper>
void caseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString t = argText(argv[0]);
    const QByteArray b = (Upper ? t.toUpper() : t.toLower()).toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// ş ţ Ş Ţ written with a cedilla, as older keyboards and files have them, become the
// comma-below ș ț Ș Ț: both spellings are one letter.
QString UnifiedCedillas(QString s)
{
    for (QChar& c : s) {
        switch (c.unicode()) {
        case 0x015E: c = QChar(0x0218); break; // Ş
        case 0x015F: c = QChar(0x0219); break; // ş
        case 0x0162: c = QChar(0x021A); break; // Ţ
        case 0x0163: c = QChar(0x021B); break; // ţ
        default: break;
        }
    }
    return s;
}

void deleteText(void* p)
{
    delete static_cast<QString*>(p);
}

// The searched part is the same on every row of a statement: it is prepared once and
// kept with the statement, so a search over a long list only reads each row's text.
void rocontainsFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString* part = static_cast<const QString*>(sqlite3_get_auxdata(ctx, 1));
    QString fresh;
    if (!part) {
        fresh = UnifiedCedillas(argText(argv[1]));
        sqlite3_set_auxdata(ctx, 1, new QString(fresh), deleteText);
        part = &fresh;
    }
    sqlite3_result_int(ctx, UnifiedCedillas(argText(argv[0])).contains(*part, Qt::CaseInsensitive) ? 1 : 0);
}

void deletePattern(void* p)
{
    delete static_cast<WildcardPattern*>(p);
}

// Like rocontains, the pattern is compiled once per statement.
void rowildcardFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<const WildcardPattern*>(sqlite3_get_auxdata(ctx, 1));
    WildcardPattern fresh;
    if (!pattern) {
        fresh = WildcardPattern(argText(argv[1]));
        sqlite3_set_auxdata(ctx, 1, new WildcardPattern(fresh), deletePattern);
        pattern = &fresh;
    }
    sqlite3_result_int(ctx, pattern->matches(argText(argv[0])) ? 1 : 0);
}

// Decodes UTF-8 like QString::fromUtf8 (which drops a byte-order mark only at the start of
// a text), into a buffer on the stack for names of usual length.
using TextBuffer = QVarLengthArray<QChar, 256>;
QStringView decodeUtf8(const unsigned char* s, int n, bool atStart, TextBuffer& buf)
{
    QStringDecoder dec(QStringDecoder::Utf8, atStart ? QStringDecoder::Flag::Stateless
                                                     : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    buf.resize(dec.requiredSpace(n));
    const QChar* end = dec.appendToBuffer(buf.data(), QByteArrayView(s, n));
    return QStringView(buf.data(), end - buf.data());
}

int compareDecoded(const unsigned char* a, int n1, const unsigned char* b, int n2, bool atStart)
{
    TextBuffer bufA, bufB;
    return decodeUtf8(a, n1, atStart, bufA).compare(decodeUtf8(b, n2, atStart, bufB), Qt::CaseInsensitive);
}

// The next character when it is well-formed UTF-8 and one UTF-16 unit; -1 otherwise.
int nextBmpChar(const unsigned char* s, int n, int& length)
{
    const int c = s[0];
    if (c < 0x80) {
        length = 1;
        return c;
    }
    const auto tail = [&](int k) { return k < n && (s[k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF && tail(1)) {
        length = 2;
        return ((c & 0x1F) << 6) | (s[1] & 0x3F);
    }
    if (c >= 0xE0 && c <= 0xEF && tail(1) && tail(2)) {
        const int ch = ((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        length = 3;
        return ch >= 0x800 && (ch < 0xD800 || ch > 0xDFFF) ? ch : -1;
    }
    return -1;
}

int folded(int ch)
{
    if (ch < 0x80)
        return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
    return static_cast<int>(QChar::toCaseFolded(static_cast<char32_t>(ch)));
}

bool startsWithBom(const unsigned char* s, int n)
{
    return n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
}

// The order of QString::compare ignoring case (each UTF-16 unit folded), without building
// strings: sorting a long client list calls this for every comparison. Characters of one
// UTF-16 unit are folded in place; from the first other one on (or a leading byte-order
// mark, which QString drops), the rests are decoded and compared by Qt itself.
int rocase(void*, int n1, const void* s1, int n2, const void* s2)
{
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    if (startsWithBom(a, n1) || startsWithBom(b, n2))
        return compareDecoded(a, n1, b, n2, true);
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        int la = 0, lb = 0;
        const int ca = nextBmpChar(a + i, n1 - i, la);
        const int cb = nextBmpChar(b + j, n2 - j, lb);
        if (ca < 0 || cb < 0)
            return compareDecoded(a + i, n1 - i, b + j, n2 - j, false);
        const int d = ca == cb ? 0 : folded(ca) - folded(cb);
        if (d != 0)
            return d;
        i += la;
        j += lb;
    }
    return (i < n1 ? 1 : 0) - (j < n2 ? 1 : 0); // what is left decodes to at least one character
}

} // namespace

WildcardPattern::WildcardPattern(const QString& pattern, QChar escape)
{
    QString piece;
    bool afterWildcard = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
            piece += pattern[++i]; // the escaped character itself
            afterWildcard = false;
        } else if (c == QLatin1Char('%') || c == QLatin1Char('*')) {
            if (!wildcards_ && pieces_.isEmpty() && piece.isEmpty())
                leading_ = true;
            if (!piece.isEmpty()) // "%%%" means what "%" means
                pieces_ << piece;
            piece.clear();
            wildcards_ = true;
            afterWildcard = true;
        } else {
            piece += c;
            afterWildcard = false;
        }
    }
    trailing_ = afterWildcard;
    if (!piece.isEmpty() || !wildcards_)
        pieces_ << piece;
}

bool WildcardPattern::matches(QStringView text) const
{
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (!wildcards_)
        return text.compare(pieces_.front(), cs) == 0;
    qsizetype pos = 0, end = text.size();
    qsizetype first = 0, last = pieces_.size();
    if (!leading_ && first < last) {
        if (!text.startsWith(pieces_[first], cs))
            return false;
        pos = pieces_[first++].size();
    }
    if (!trailing_ && first < last) {
        const QString& suffix = pieces_[--last];
        if (end - pos < suffix.size() || !text.endsWith(suffix, cs))
            return false;
        end -= suffix.size();
    }
    // The pieces between, each found as early as it can be: any later place would leave
    // less room for the ones after it.
    for (qsizetype i = first; i < last; ++i) {
        const qsizetype at = text.left(end).indexOf(pieces_[i], pos, cs);
        if (at < 0)
            return false;
        pos = at + pieces_[i].size();
    }
    return true;
}

void RegisterSqlFunctions(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "year", 1, flags, nullptr, datePart<0>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "month", 1, flags, nullptr, datePart<1>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "day", 1, flags, nullptr, datePart<2>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "format", 2, flags, nullptr, formatFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, caseFn<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, caseFn<false>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "rocontains", 2, flags, nullptr, rocontainsFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "rowildcard", 2, flags, nullptr, rowildcardFn, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(h, "ROCASE", SQLITE_UTF8, nullptr, rocase, nullptr);
}

} // namespace db
