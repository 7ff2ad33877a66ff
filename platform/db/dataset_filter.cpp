// Client-side filter expressions: comparisons of fields with literals joined by and/or/not,
// parentheses, null, and '%'/'*' wildcards; "like 'pattern' escape 'c'" takes a character
// after c as itself. The text is parsed into a tree and evaluated on the rows in memory;
// nothing of it ever reaches SQL.
#include "platform/db/dataset_impl.h"
#include "platform/db/sql_functions.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

// Tree built by Parser and walked by EvalFilter. A Compare node takes one of three forms: a field
// against a converted literal, a field against a field (rightField >= 0), or a field against a
// wildcard pattern (pattern true). An IsNull node uses only field and negate.
struct FilterNode {
    enum Kind { And, Or, Not, Compare, IsNull } kind = Compare;
    // And/Or: every term of the chain, side by side, so that a long "a or b or c ..." is
    // walked in a loop, not one nested call per term. Not: its one operand.
    std::vector<std::shared_ptr<FilterNode>> terms;
    // Compare / IsNull
    int field = -1;          // the field side
    // For a pattern node this holds the raw pattern text, not a converted value.
    QVariant literal;        // the literal side, converted to the field's type
    bool literalNull = false;
    // Set when the literal is written first, as in "5 < Qty". EvalFilter then passes the literal
    // first to CompareValues, so the operator keeps its written sense: with Qty 7 the comparison
    // is negative and "<" holds.
    bool fieldOnRight = false;
    int rightField = -1;     // field = field
    QString op;              // = <> < > <= >= like
    bool pattern = false;    // '=' or like with wildcards
    WildcardPattern wildcard;
    // Also set for a '<>' pattern and for "<> null".
    bool negate = false;     // is not null
};

namespace {

// Parentheses and "not" nest the parser's calls; far more than any filter a user builds
// or a program composes, and far less than would exhaust the stack.
constexpr int kMaxNesting = 200;

// For String tokens, text is the content without the quotes and with doubled quotes collapsed. For
// Date and bracketed Ident tokens, it is the text between the delimiters.
struct Token {
    enum Type { End, Ident, String, Number, Date, Op, LParen, RParen } type = End;
    QString text;
};

// Tokenizes the whole text in the constructor, so lexical errors are thrown before parsing starts.
// Recursive descent runs parseOr, then parseAnd, then parseNot, then parseComparison, so "and"
// binds tighter than "or".
class Parser {
public:
    Parser(const DataSet& ds, const QString& text) : ds_(ds), text_(text) { tokenize(); }

    std::shared_ptr<FilterNode> parse()
    {
        auto node = parseOr();
        // Anything left after the top-level chain, such as a stray ')', is an error rather than
        // being ignored.
        if (peek().type != Token::End)
            error(QStringLiteral("Text neasteptat: '%1'.").arg(peek().text));
        return node;
    }

private:
    // Throws a DbError tagged with the data set's name. Callers rely on it never returning: the
    // default branch of parseOperand and the catch in literalFor have no return after it.
    [[noreturn]] void error(const QString& message) const
    {
        // The start of a long filter is enough to recognise it.
        constexpr qsizetype kShown = 200;
        // A 500-character filter is shown as its first 200 characters followed by "...".
        const QString shown = text_.size() <= kShown ? text_ : text_.left(kShown) + QStringLiteral("...");
        throw DbError(QStringLiteral("Filtrul (%1)").arg(ds_.name()), message + QStringLiteral(" Filtru: ") + shown);
    }

    void tokenize()
    {
        const QString& s = text_;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                // Either quote character opens a string, and only the same character closes it.
                // That character doubled inside stands for one, so 'it''s' gives it's, while the
                // other quote character is ordinary text.
                QString v;
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    if (s[i] == c) {
                        if (i + 1 < s.size() && s[i + 1] == c) {
                            v += c;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    v += s[i++];
                }
                if (!closed)
                    error(QStringLiteral("Text fara ghilimele de inchidere."));
                tokens_.push_back({Token::String, v});
            } else if (c == QLatin1Char('#')) {
                const qsizetype end = s.indexOf(QLatin1Char('#'), i + 1);
                if (end < 0)
                    error(QStringLiteral("Data fara '#' de inchidere."));
                // The date text between the '#' signs is kept verbatim and converted only when it
                // meets a field.
                tokens_.push_back({Token::Date, s.mid(i + 1, end - i - 1)});
                i = end + 1;
            } else if (c == QLatin1Char('[')) {
                const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
                if (end < 0)
                    error(QStringLiteral("Lipseste ']'."));
                // Brackets allow names with spaces. The name runs to the first ']', so it cannot
                // contain one.
                tokens_.push_back({Token::Ident, s.mid(i + 1, end - i - 1)});
                i = end + 1;
            } else if (c == QLatin1Char('(')) {
                tokens_.push_back({Token::LParen, QStringLiteral("(")});
                ++i;
            } else if (c == QLatin1Char(')')) {
                tokens_.push_back({Token::RParen, QStringLiteral(")")});
                ++i;
            } else if (QStringLiteral("=<>!").contains(c)) {
                const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
                // Two characters are taken when '=' follows or for "<>", e.g. "<=", ">=", "==",
                // "!=". "!=" and "==" are then rewritten so that later code checks only "<>" and
                // "=".
                const int len = next == QLatin1Char('=') || (c == QLatin1Char('<') && next == QLatin1Char('>')) ? 2 : 1;
                QString op = s.mid(i, len);
                if (op == QLatin1String("!"))
                    error(QStringLiteral("Operator necunoscut '!'."));
                if (op == QLatin1String("!="))
                    op = QStringLiteral("<>");
                if (op == QLatin1String("=="))
                    op = QStringLiteral("=");
                tokens_.push_back({Token::Op, op});
                i += len;
            } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < s.size() && s[i + 1].isDigit())) {
                qsizetype j = i + 1;
                while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                    ++j;
                tokens_.push_back({Token::Number, s.mid(i, j - i)});
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                qsizetype j = i + 1;
                // Dots are part of an identifier, so a dotted name stays one token. Keywords such
                // as and, or, not, like, is and null are also Ident tokens, recognised by
                // position.
                while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.')))
                    ++j;
                tokens_.push_back({Token::Ident, s.mid(i, j - i)});
                i = j;
            } else {
                error(QStringLiteral("Caracter neasteptat '%1'.").arg(c));
            }
        }
        // The End token is always last, and take never moves past it, so peek cannot index beyond
        // the vector.
        tokens_.push_back({Token::End, QString()});
    }

    const Token& peek() const { return tokens_[pos_]; }
    // On the last token this returns End without advancing, so taking at the end repeatedly is
    // harmless.
    Token take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool keyword(const char* k) const
    {
        return peek().type == Token::Ident && peek().text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<FilterNode> parseOr() { return parseChain("or", FilterNode::Or, &Parser::parseAnd); }
    std::shared_ptr<FilterNode> parseAnd() { return parseChain("and", FilterNode::And, &Parser::parseNot); }

    // term (keyword term)*: one node holding every term.
    std::shared_ptr<FilterNode> parseChain(const char* word, FilterNode::Kind kind, std::shared_ptr<FilterNode> (Parser::*term)())
    {
        auto first = (this->*term)();
        if (!keyword(word))
            return first;
        auto n = std::make_shared<FilterNode>();
        n->kind = kind;
        n->terms.push_back(std::move(first));
        while (keyword(word)) {
            take();
            n->terms.push_back((this->*term)());
        }
        return n;
    }

    // RAII depth guard entered by every parseNot call, so both "not" and parentheses count.
    // "((a=1))" reaches depth 3.
    struct Nesting {
        Parser& p;
        explicit Nesting(Parser& p) : p(p)
        {
            if (++p.depth_ > kMaxNesting)
                p.error(QStringLiteral("Filtrul are paranteze sau 'not' imbricate prea adanc."));
        }
        ~Nesting() { --p.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    };

    std::shared_ptr<FilterNode> parseNot()
    {
        const Nesting nesting(*this);
        if (keyword("not")) {
            take();
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Not;
            // Recursion, so "not not a=1" becomes two nested Not nodes.
            n->terms.push_back(parseNot());
            return n;
        }
        if (peek().type == Token::LParen) {
            take();
            auto inner = parseOr();
            if (peek().type != Token::RParen)
                error(QStringLiteral("Lipseste ')'."));
            take();
            return inner;
        }
        return parseComparison();
    }

    // field >= 0 marks a field reference. Otherwise token is a literal, and isNull marks the word
    // null.
    struct Operand {
        int field = -1;
        Token token;
        bool isNull = false;
    };

    Operand parseOperand()
    {
        Operand o;
        o.token = take();
        switch (o.token.type) {
        case Token::Ident: {
            const QString lower = o.token.text.toLower();
            // null, true and false are recognised before field lookup, so these words are never
            // looked up as fields.
            if (lower == QLatin1String("null")) {
                o.isNull = true;
                return o;
            }
            if (lower == QLatin1String("true") || lower == QLatin1String("false"))
                return o;
            const Field* f = ds_.findField(o.token.text);
            if (!f)
                error(QStringLiteral("Campul '%1' nu exista.").arg(o.token.text));
            // Any field kind other than FieldKind::Data is refused.
            if (f->kind() != FieldKind::Data)
                error(QStringLiteral("Nu se poate filtra dupa campul '%1'.").arg(o.token.text));
            o.field = f->index();
            return o;
        }
        case Token::String:
        case Token::Number:
        case Token::Date:
            return o;
        default:
            error(QStringLiteral("Lipseste o valoare sau un camp."));
        }
    }

    // true and false become a bool whatever the field type. Other tokens go through
    // ConvertForField, and a conversion DbError is rethrown as a parser error naming the value and
    // the field.
    QVariant literalFor(const Field& f, const Operand& o) const
    {
        if (o.token.type == Token::Ident) // true / false
            return o.token.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        try {
            return ConvertForField(f, o.token.text);
        } catch (const DbError&) {
            error(QStringLiteral("Valoarea '%1' nu se potriveste campului '%2'.").arg(o.token.text, f.fieldName()));
        }
    }

    std::shared_ptr<FilterNode> parseComparison()
    {
        Operand left = parseOperand();
        auto n = std::make_shared<FilterNode>();
        if (keyword("is")) {
            take();
            n->kind = FilterNode::IsNull;
            if (keyword("not")) {
                take();
                n->negate = true;
            }
            if (!keyword("null"))
                error(QStringLiteral("Dupa 'is' trebuie 'null'."));
            take();
            // "is null" needs a field on its left. "5 is null" is rejected.
            if (left.field < 0)
                error(QStringLiteral("'is null' se aplica unui camp."));
            n->field = left.field;
            return n;
        }
        QString op;
        if (peek().type == Token::Op)
            op = take().text;
        else if (keyword("like"))
            op = (take(), QStringLiteral("like"));
        else
            error(QStringLiteral("Lipseste operatorul de comparare."));
        Operand right = parseOperand();
        // like 'pattern' escape 'c': after c a wildcard character stands for itself.
        QChar escape;
        // escape is read only after like. After '=', the escape tokens stay unread, and parse()
        // then reports them as unexpected text.
        if (op == QLatin1String("like") && keyword("escape")) {
            take();
            const Token e = take();
            if (e.type != Token::String || e.text.size() != 1)
                error(QStringLiteral("Dupa 'escape' trebuie un singur caracter intre ghilimele."));
            escape = e.text.at(0);
        }
        n->op = op;
        // At least one side must be a field, so "1 = 1" is rejected.
        if (left.field < 0 && right.field < 0)
            error(QStringLiteral("Comparatia trebuie sa contina un camp."));
        // A field against a field gets no literal conversion. EvalFilter compares them using the
        // left field's type.
        if (left.field >= 0 && right.field >= 0) {
            n->field = left.field;
            n->rightField = right.field;
            return n;
        }
        const Operand& fieldSide = left.field >= 0 ? left : right;
        const Operand& valueSide = left.field >= 0 ? right : left;
        n->field = fieldSide.field;
        n->fieldOnRight = left.field < 0;
        // "= null" becomes an IsNull node and "<> null" a negated one. Every other operator with
        // null is an error.
        if (valueSide.isNull) {
            if (op != QLatin1String("=") && op != QLatin1String("<>"))
                error(QStringLiteral("null se compara doar cu = sau <>."));
            n->kind = FilterNode::IsNull;
            n->negate = op == QLatin1String("<>");
            return n;
        }
        const Field& f = ds_.field(fieldSide.field);
        const bool textValue = valueSide.token.type == Token::String;
        // Only quoted text can be a pattern. Name = 'A%' becomes a pattern, Name = 'A' a plain
        // comparison, and Name < 'A%' compares the text as written.
        const bool hasWildcard = textValue && (valueSide.token.text.contains(QLatin1Char('%')) || valueSide.token.text.contains(QLatin1Char('*')));
        if (op == QLatin1String("like") || (op == QLatin1String("=") && hasWildcard)
            || (op == QLatin1String("<>") && hasWildcard)) {
            n->pattern = true;
            n->negate = op == QLatin1String("<>");
            n->wildcard = WildcardPattern(valueSide.token.text, escape);
            // The raw text is kept unconverted, so a pattern on a non-text field matches against
            // the value's string form.
            n->literal = valueSide.token.text;
            return n;
        }
        // The literal is converted once at parse time, not once per row.
        n->literal = literalFor(f, valueSide);
        return n;
    }

    const DataSet& ds_;
    QString text_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// c is the sign from CompareValues. The final return handles ">=".
bool compareWith(const QString& op, int c)
{
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0; // ">="
}

// An invalid variant (no value at all) and a null variant both count as null.
bool nullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

// Blank or whitespace-only text gives nullptr, which callers treat as no filter tree.
std::shared_ptr<FilterNode> ParseFilter(const DataSet& ds, const QString& text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    return Parser(ds, text).parse();
}

// valueOf maps a field index to the current row's value, so the same tree serves any row source.
// all_of and any_of stop at the first term that decides the result.
bool EvalFilter(const FilterNode& n, const std::function<QVariant(int)>& valueOf, const DataSet& ds)
{
    switch (n.kind) {
    case FilterNode::And:
        return std::all_of(n.terms.begin(), n.terms.end(), [&](const auto& t) { return EvalFilter(*t, valueOf, ds); });
    case FilterNode::Or:
        return std::any_of(n.terms.begin(), n.terms.end(), [&](const auto& t) { return EvalFilter(*t, valueOf, ds); });
    case FilterNode::Not:
        return !EvalFilter(*n.terms.front(), valueOf, ds);
    case FilterNode::IsNull:
        // Example: a null value with negate false gives true != false, which is true.
        return nullValue(valueOf(n.field)) != n.negate;
    case FilterNode::Compare:
        break;
    }
    const QVariant v = valueOf(n.field);
    // A null value fails every comparison, including '<>': "Qty <> 5" drops rows whose Qty is
    // null, and "not Qty = 5" keeps them.
    if (nullValue(v))
        return false;
    if (n.pattern) {
        const Field& f = ds.field(n.field);
        QString text = v.toString();
        // A date-time value is formatted with "c" and the data set's format settings, so the
        // pattern matches that text rather than QVariant's default string.
        if (f.dataType() == FieldType::DateTime && v.metaType().id() == QMetaType::QDateTime)
            text = suite::FormatDateTime(QStringLiteral("c"), v.toDateTime(), ds.formatSettings());
        return n.wildcard.matches(text) != n.negate;
    }
    const FieldType type = ds.field(n.field).dataType();
    if (n.rightField >= 0) {
        const QVariant r = valueOf(n.rightField);
        // A null on either side of a field-to-field comparison also fails.
        if (nullValue(r))
            return false;
        return compareWith(n.op, CompareValues(v, r, type, true));
    }
    const int c = n.fieldOnRight ? CompareValues(n.literal, v, type, true) : CompareValues(v, n.literal, type, true);
    return compareWith(n.op, c);
}

bool DataSet::Impl::passesStreamFilter(const rows::Row& row)
{
    // Checks a stored row against streamFilter, reading each value through storedValue.
    return EvalFilter(*streamFilter, [&](int f) { return storedValue(f, row); }, self);
}

namespace {

// A filter put on or changed on a list not read whole, or taken off one read through a
// filter, reads the statement again: the rows the filter lets through come first, without
// reading the whole list. A filter taken off keeps the row that was current (it is among
// the rows again); a new filter starts on its first row, as a sort read from SQL does.
void rereadForFilter(DataSet::Impl& d, bool keepCurrent)
{
    QVariant key;
    // The key is taken before load replaces the rows. It needs a current row and a key column.
    if (keepCurrent && d.cur >= 0 && d.keyColumn >= 0)
        key = KeyOf(d, *d.rows[static_cast<std::size_t>(d.cur)]);
    // load gets 0 and the key when a key was captured, otherwise -1 and an invalid key.
    d.load(key.isValid() ? 0 : -1, key);
    d.notify(DataEvent::DataChanged);
    d.afterMove(DataSet::Impl::Scroll::OntoRow);
}

} // namespace

// Parsing happens only when the data set is active and before any state changes, so a syntax error
// leaves the old filter in place. Before open, only the text is stored.
void DataSet::setFilter(const QString& expression)
{
    Impl& d = *d_;
    std::shared_ptr<FilterNode> tree;
    if (active())
        tree = ParseFilter(*this, expression); // before open, the columns are not known yet
    // If the pending edit cannot be settled, the call returns silently and the old filter stays.
    if (active() && d.filterOn && !d.checkBrowseMode())
        return;
    const QString oldText = d.filterText;
    const std::shared_ptr<FilterNode> oldTree = d.filterTree;
    // The new text and tree are stored before rereading because the reread uses them. They are
    // restored if it throws.
    d.filterText = expression;
    d.filterTree = tree;
    if (!active() || !d.filterOn)
        return;
    if (d.filterNeedsRereading()) {
        try {
            // A null tree means the filter was cleared, so the current row is kept. A new filter
            // starts on its first row.
            rereadForFilter(d, !tree);
        } catch (...) {
            d.filterText = oldText;
            d.filterTree = oldTree;
            throw;
        }
        return;
    }
    // The current row is held across rebuildView so that applyView can find it again in the new
    // view.
    const rows::RowPtr keep = d.cur >= 0 ? d.rows[static_cast<std::size_t>(d.cur)] : nullptr;
    d.rebuildView();
    d.applyView(keep);
}

const QString& DataSet::filter() const
{
    return d_->filterText;
}

void DataSet::setFiltered(bool on)
{
    Impl& d = *d_;
    if (d.filterOn == on)
        return;
    // Text set before open is parsed here the first time the filter is switched on.
    if (on && active() && !d.filterTree && !d.filterText.trimmed().isEmpty())
        d.filterTree = ParseFilter(*this, d.filterText);
    if (active() && !d.checkBrowseMode())
        return;
    d.filterOn = on;
    // Streamed filtering, or pending rows with a filter tree, needs a fresh read instead of a
    // rebuilt view. Switching off keeps the current row.
    if (active() && (d.streamFiltered || (d.pending && d.filterTree))) {
        try {
            rereadForFilter(d, !on);
        } catch (...) {
            // Only the flag is reverted. A tree parsed above stays for the next attempt.
            d.filterOn = !on;
            throw;
        }
        return;
    }
    if (active()) {
        const rows::RowPtr keep = d.cur >= 0 ? d.rows[static_cast<std::size_t>(d.cur)] : nullptr;
        d.rebuildView();
        d.applyView(keep);
    }
}

bool DataSet::filtered() const
{
    return d_->filterOn;
}

} // namespace db
