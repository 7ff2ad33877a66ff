/*
 * Turns report expression text into a tree of ExprNode and computes its value against an
 * ExprContext. Lexer cuts the text into tokens, and Parser builds the tree by recursive descent,
 * one method per precedence level. Parser also checks each function's argument count and gives
 * every SUM and COUNT call an aggregate number. evalNode walks the tree, and an EvalBudget on each
 * visit limits the depth and the number of steps. The exported helpers convert, compare and format
 * the QVariant values, and ParseTextWithExpressions splits a printed text at its [ ] parts.
 */
#include "platform/reports/expression.h"

#include "platform/db/value.h"
#include "platform/reports/report_error.h"

#include <QDateTime>
#include <cmath>

namespace reports {

namespace {

// Bounds that no real template comes near; they keep a damaged or hostile template from
// exhausting the stack, the time or the memory of the program that prints it. A level of
// evaluation through a variable takes about a kilobyte of stack: 256 of them stay well
// inside the 1 MB a Windows program's main thread has.
constexpr int kMaxNesting = 200;          // parser levels (three per parenthesis)
constexpr int kMaxNodes = 400;            // terms and operators of one expression
constexpr int kMaxEvalDepth = 256;        // nodes evaluated inside one another, variables included
constexpr int kMaxEvalSteps = 100000;     // nodes evaluated for one value, variables included
constexpr qsizetype kMaxTextLength = 1000000; // characters of a text an expression builds

// pos is the index where the token starts, and Parser::fail reports it as pos + 1. For a Number
// token, number holds a qint64 or a double.
struct Token {
    enum Type { End, Number, String, QuotedName, Ident, Op } type = End;
    QString text;
    QVariant number;
    int pos = 0;
};

class Lexer {
public:
    // Keeps a reference to the string, not a copy, so that string must stay alive for as long as
    // next() is called.
    explicit Lexer(const QString& s) : s_(s) {}

    // Once the text is used up, each further call returns an End token. A number has no sign, no
    // exponent and no leading dot. If the digits overflow qint64, the value is kept as a double:
    // "99999999999999999999" fails toLongLong and becomes a double.
    Token next()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        Token t;
        t.pos = i_;
        if (i_ >= s_.size())
            return t;
        const QChar c = s_[i_];
        if (c.isDigit()) {
            int j = i_;
            while (j < s_.size() && s_[j].isDigit())
                ++j;
            bool isFloat = false;
            // A dot counts as a decimal point only when a digit follows it. In "3.x" the 3 stays
            // an integer and the dot becomes an operator token.
            if (j + 1 < s_.size() && s_[j] == QLatin1Char('.') && s_[j + 1].isDigit()) {
                isFloat = true;
                ++j;
                while (j < s_.size() && s_[j].isDigit())
                    ++j;
            }
            const QString digits = s_.mid(i_, j - i_);
            t.type = Token::Number;
            t.text = digits;
            bool ok = false;
            const qint64 asInt = isFloat ? 0 : digits.toLongLong(&ok);
            t.number = (isFloat || !ok) ? QVariant(digits.toDouble()) : QVariant(asInt);
            i_ = j;
            return t;
        }
        // Single quotes give a String token and double quotes give a QuotedName token. For
        // example, 'it''s' yields the text it's.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // '' (or "") inside the quotes stands for one quote character.
            QString text;
            int j = i_ + 1;
            for (;;) {
                if (j >= s_.size())
                    throw ReportError(QStringLiteral("Ghilimele neinchise in expresia \"%1\"").arg(ErrorExcerpt(s_)));
                if (s_[j] == c) {
                    if (j + 1 < s_.size() && s_[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s_[j++];
            }
            t.type = c == QLatin1Char('\'') ? Token::String : Token::QuotedName;
            t.text = text;
            // Steps past the closing quote, which the loop stopped on.
            i_ = j + 1;
            return t;
        }
        // The words and, or, not, div and mod also come out as Ident tokens. The parser recognises
        // them regardless of case.
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i_;
            while (j < s_.size() && (s_[j].isLetterOrNumber() || s_[j] == QLatin1Char('_')))
                ++j;
            t.type = Token::Ident;
            t.text = s_.mid(i_, j - i_);
            i_ = j;
            return t;
        }
        // The two-character operators are tried first, so "<=" is one token and not "<" followed
        // by "=".
        static const char* two[] = {"<>", "<=", ">="};
        for (const char* op : two)
            if (s_.mid(i_, 2) == QLatin1String(op)) {
                t.type = Token::Op;
                t.text = QString::fromLatin1(op);
                i_ += 2;
                return t;
            }
        if (QStringLiteral("+-*/=<>()[],.").contains(c)) {
            t.type = Token::Op;
            t.text = c;
            ++i_;
            return t;
        }
        throw ReportError(QStringLiteral("Caracter neasteptat '%1' in expresia \"%2\"").arg(c).arg(ErrorExcerpt(s_)));
    }

private:
    const QString& s_;
    int i_ = 0;
};

using NodePtr = std::unique_ptr<ExprNode>;

class Parser {
public:
    // tok_ always holds the one token of lookahead. Every parse method inspects it and calls
    // advance() once the token is consumed.
    explicit Parser(const QString& text) : text_(text), lex_(text) { advance(); }

    // Leftover tokens are an error. In "1 2" parsing stops after 1 and fails at the 2.
    NodePtr parseAll()
    {
        NodePtr n = parseOr();
        if (tok_.type != Token::End)
            fail(QStringLiteral("text in plus \"%1\"").arg(tok_.text));
        return n;
    }

private:
    // The reported position is 1-based and points at the current token, which is where parsing
    // stopped.
    [[noreturn]] void fail(const QString& what)
    {
        throw ReportError(QStringLiteral("Expresie gresita \"%1\" (pozitia %2): %3").arg(ErrorExcerpt(text_)).arg(tok_.pos + 1).arg(what));
    }
    void advance() { tok_ = lex_.next(); }
    bool isOp(const char* op) const { return tok_.type == Token::Op && tok_.text == QLatin1String(op); }
    bool isWord(const char* w) const
    {
        return tok_.type == Token::Ident && tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* op)
    {
        if (!isOp(op))
            fail(QStringLiteral("lipseste '%1'").arg(QLatin1String(op)));
        advance();
    }
    // Every node counts: a flat chain of terms ("1+1+...") nests its nodes as deeply as
    // parentheses would, and evaluating it recurses once per term.
    NodePtr newNode()
    {
        // Literals, names, operators and calls all count, so "1+1" uses three of the allowed
        // nodes.
        if (++nodes_ > kMaxNodes)
            fail(QStringLiteral("expresia are prea multi termeni (cel mult %1)").arg(kMaxNodes));
        return std::make_unique<ExprNode>();
    }
    // The callers loop and feed the result back in as the left operand, so chains group to the
    // left: "1-2-3" becomes (1-2)-3.
    NodePtr binary(const QString& op, NodePtr a, NodePtr b)
    {
        auto n = newNode();
        n->kind = ExprNode::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    // Deeply nested text would exhaust the stack; no real template nests this far.
    struct Depth {
        Parser& p;
        explicit Depth(Parser& p) : p(p)
        {
            if (++p.depth_ > kMaxNesting)
                p.fail(QStringLiteral("expresia este imbricata prea adanc"));
        }
        ~Depth() { --p.depth_; }
    };

    // This is the loosest level, and "and" binds tighter: "a or b and c" parses as a or (b and c).
    NodePtr parseOr()
    {
        Depth guard(*this);
        NodePtr n = parseAnd();
        while (isWord("or")) {
            advance();
            n = binary(QStringLiteral("or"), std::move(n), parseAnd());
        }
        return n;
    }
    NodePtr parseAnd()
    {
        NodePtr n = parseNot();
        while (isWord("and")) {
            advance();
            n = binary(QStringLiteral("and"), std::move(n), parseNot());
        }
        return n;
    }
    // "not" binds looser than comparisons, so "not a = b" means not (a = b). It may repeat, as in
    // "not not x".
    NodePtr parseNot()
    {
        Depth guard(*this);
        if (isWord("not")) {
            advance();
            auto n = newNode();
            n->kind = ExprNode::Unary;
            n->op = QStringLiteral("not");
            n->args.push_back(parseNot());
            return n;
        }
        return parseCompare();
    }
    // At most one comparison per level, with no chaining. In "1 < 2 < 3" the second "<" is left
    // unread, and then parseAll or the closing expect() fails.
    NodePtr parseCompare()
    {
        NodePtr n = parseAdd();
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"})
            if (isOp(op)) {
                advance();
                return binary(QString::fromLatin1(op), std::move(n), parseAdd());
            }
        return n;
    }
    NodePtr parseAdd()
    {
        NodePtr n = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = tok_.text;
            advance();
            n = binary(op, std::move(n), parseMul());
        }
        return n;
    }
    NodePtr parseMul()
    {
        NodePtr n = parseUnary();
        while (isOp("*") || isOp("/") || isWord("div") || isWord("mod")) {
            // toLower makes "DIV" and "Mod" match the lowercase names that evalBinary tests. It
            // leaves "*" and "/" as they are.
            const QString op = tok_.text.toLower();
            advance();
            n = binary(op, std::move(n), parseUnary());
        }
        return n;
    }
    // A sign binds tighter than * and /: "-2*3" is (-2)*3. Signs may stack, as in "--1".
    NodePtr parseUnary()
    {
        Depth guard(*this);
        if (isOp("-") || isOp("+")) {
            const QString op = tok_.text;
            advance();
            auto n = newNode();
            n->kind = ExprNode::Unary;
            n->op = op;
            n->args.push_back(parseUnary());
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        switch (tok_.type) {
        case Token::Number:
        case Token::String: {
            auto n = newNode();
            n->value = tok_.type == Token::Number ? tok_.number : QVariant(tok_.text);
            advance();
            return n;
        }
        case Token::QuotedName:
        case Token::Ident:
            return parseNameOrCall();
        case Token::Op:
            // Round and square brackets both group. The inner tree is returned as it is, with no
            // extra node, and the matching closing kind is required.
            if (isOp("(") || isOp("[")) {
                const bool square = isOp("[");
                advance();
                NodePtr inner = parseOr();
                expect(square ? "]" : ")");
                return inner;
            }
            break;
        case Token::End:
            fail(QStringLiteral("expresia se termina prea devreme"));
        }
        // Reached only for an operator token that cannot start a term. The End case does not fall
        // through here, because fail() never returns.
        fail(QStringLiteral("nu se asteapta \"%1\"").arg(tok_.text));
    }
    // A bare identifier followed by "(" becomes a call whose name is uppercased, so "iif(" and
    // "IIF(" are the same. A double-quoted name is never a call. Otherwise the result is a dotted
    // chain, such as "Table".Field giving chain [Table, Field].
    NodePtr parseNameOrCall()
    {
        auto n = newNode();
        const bool quoted = tok_.type == Token::QuotedName;
        n->kind = ExprNode::Name;
        n->chain << tok_.text;
        advance();
        if (!quoted && isOp("(")) {
            n->kind = ExprNode::Call;
            n->op = n->chain.first().toUpper();
            n->chain.clear();
            advance();
            if (!isOp(")")) {
                n->args.push_back(parseOr());
                while (isOp(",")) {
                    advance();
                    n->args.push_back(parseOr());
                }
            }
            expect(")");
            checkCall(*n);
            return n;
        }
        if (quoted && !isOp("."))
            return literalOf(n->chain.first()); // a lone "text" is a string
        while (isOp(".")) {
            advance();
            if (tok_.type != Token::Ident && tok_.type != Token::QuotedName)
                fail(QStringLiteral("dupa '.' se asteapta un nume"));
            n->chain << tok_.text;
            advance();
        }
        return n;
    }
    NodePtr literalOf(const QString& s)
    {
        auto n = newNode();
        n->value = s;
        return n;
    }
    // Unknown names and wrong argument counts fail here, at parse time. evalCall therefore relies
    // on the argument counts checked here. SUM and COUNT get ids 0, 1, 2 and so on, in parse order
    // within this one expression.
    void checkCall(ExprNode& n)
    {
        struct Arity {
            const char* name;
            int min, max;
        };
        static const Arity known[] = {{"IIF", 3, 3},  {"FORMATFLOAT", 2, 2}, {"FORMATDATETIME", 2, 2},
                                      {"TRIM", 1, 1}, {"COPY", 3, 3},        {"SUM", 1, 2},
                                      {"COUNT", 0, 1}};
        for (const Arity& a : known)
            if (n.op == QLatin1String(a.name)) {
                if (int(n.args.size()) < a.min || int(n.args.size()) > a.max)
                    fail(QStringLiteral("numar gresit de argumente pentru %1").arg(n.op));
                if (n.op == QLatin1String("SUM") || n.op == QLatin1String("COUNT")) {
                    n.aggregateId = nextAggregate_++;
                    // The band argument is a band name, written bare or quoted.
                    const size_t bandArg = n.op == QLatin1String("SUM") ? 1 : 0;
                    // The band argument is the second one for SUM and the first for COUNT. A
                    // one-part bare name is turned into a string literal in place. "Band" and
                    // 'Band' already are literals. Anything else, such as a.b, is rejected.
                    if (n.args.size() > bandArg) {
                        ExprNode& b = *n.args[bandArg];
                        if (b.kind == ExprNode::Name && b.chain.size() == 1)
                            b = std::move(*literalOf(b.chain.first()));
                        else if (!(b.kind == ExprNode::Literal && b.value.typeId() == QMetaType::QString))
                            fail(QStringLiteral("%1 asteapta numele unei benzi").arg(n.op));
                    }
                }
                return;
            }
        fail(QStringLiteral("functie necunoscuta %1").arg(n.op));
    }

    QString text_;
    Lexer lex_;
    Token tok_;
    int nextAggregate_ = 0;
    int depth_ = 0;
    int nodes_ = 0;
};

// Invalid (empty) variants and null ones of any type both count as null.
bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isCurrency(const QVariant& v)
{
    return v.userType() == qMetaTypeId<suite::Currency>();
}

bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// A QDate becomes midnight of that day, and a string is read as ISO text. Other types give an
// invalid QDateTime.
QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString)
        return db::FromIsoText(v.toString());
    return {};
}

// Null is false and a number is true when nonzero. Text is true only for "true" in any case, so
// the text "1" is false. Other types are false.
bool toBool(const QVariant& v)
{
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (ValueIsNumber(v))
        return ValueToNumber(v) != 0;
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return false;
}

// The checks run in order. Two numbers compare numerically, so 10 = 10.0. If either side is a
// date, both are compared as dates. Null equals null and sorts before anything else. All other
// pairs compare as case-sensitive text, so 2 against '10' compares "2" with "10" and finds 2
// greater.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (ValueIsNumber(a) && ValueIsNumber(b)) {
        const long double x = ValueToNumber(a), y = ValueToNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) || isDate(b)) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b) ? 0 : (isNull(a) ? -1 : 1);
    const QString x = a.toString(), y = b.toString();
    return x.compare(y);
}

// Integral results stay qint64 while inside its range, 9e18 being just below the limit. For
// example, 7 div 2 gives trunc(3.5) = 3 as qint64. Larger values become double.
QVariant numberVariant(long double v, bool integral)
{
    if (integral && std::fabs(v) < 9e18L)
        return QVariant(qint64(v));
    return QVariant(double(v));
}

QVariant evalNode(const ExprNode& n, ExprContext& ctx);

// How deep and how long the current value's evaluation has gone. Variables evaluate their
// own expressions inside the one that names them, so a template could otherwise chain or
// double them (v2 = v1 + v1, v3 = v2 + v2, ...) past any stack or any time.
struct EvalBudget {
    // steps is reset only by the outermost node of a value, when depth is 0. Nested nodes,
    // including variables' expressions evaluated through ctx, therefore share one count. The
    // limits throw before ++depth, and a throwing constructor runs no destructor, so depth stays
    // balanced.
    EvalBudget()
    {
        if (depth == 0)
            steps = 0;
        if (depth >= kMaxEvalDepth)
            throw ReportError(QStringLiteral("Expresia se evalueaza prea adanc (peste %1 niveluri de expresii si variabile)").arg(kMaxEvalDepth));
        if (++steps > kMaxEvalSteps)
            throw ReportError(QStringLiteral("Expresia cere prea multi pasi de calcul (peste %1)").arg(kMaxEvalSteps));
        ++depth;
    }
    ~EvalBudget() { --depth; }
    EvalBudget(const EvalBudget&) = delete;
    EvalBudget& operator=(const EvalBudget&) = delete;

    static thread_local int depth;
    static thread_local int steps;
};
thread_local int EvalBudget::depth = 0;
thread_local int EvalBudget::steps = 0;

// The combined length is checked before the new string is built.
QString concatenated(const QString& a, const QString& b)
{
    if (a.size() + b.size() > kMaxTextLength)
        throw ReportError(QStringLiteral("Textul calculat depaseste %1 de caractere").arg(kMaxTextLength));
    return a + b;
}

// "and" and "or" short-circuit, so the right side is not evaluated when the left decides. Both
// return a bool. Every other operator evaluates both sides, left first.
QVariant evalBinary(const ExprNode& n, ExprContext& ctx)
{
    const QString& op = n.op;
    if (op == QLatin1String("and"))
        return toBool(evalNode(*n.args[0], ctx)) && toBool(evalNode(*n.args[1], ctx));
    if (op == QLatin1String("or"))
        return toBool(evalNode(*n.args[0], ctx)) || toBool(evalNode(*n.args[1], ctx));
    const QVariant a = evalNode(*n.args[0], ctx);
    const QVariant b = evalNode(*n.args[1], ctx);
    if (op == QLatin1String("="))
        return compareValues(a, b) == 0;
    if (op == QLatin1String("<>"))
        return compareValues(a, b) != 0;
    if (op == QLatin1String("<"))
        return compareValues(a, b) < 0;
    if (op == QLatin1String(">"))
        return compareValues(a, b) > 0;
    if (op == QLatin1String("<="))
        return compareValues(a, b) <= 0;
    if (op == QLatin1String(">="))
        return compareValues(a, b) >= 0;
    // "+" joins text when either side is text: 1 + 'a' gives "1a", and '2' + 3 gives "23", not 5.
    // The other operators convert text to a number, so '2' * 3 gives 6.0.
    const bool text = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    if (op == QLatin1String("+") && text)
        return concatenated(ValueToText(a, ctx.formatSettings()), ValueToText(b, ctx.formatSettings()));
    // Text that holds a number (a variable set by a program) counts as that number.
    const auto number = [&op](const QVariant& v) {
        try {
            return ValueToNumber(v);
        } catch (const ReportError&) {
            throw ReportError(QStringLiteral("Operatia '%1' nu se aplica textului \"%2\"").arg(op, ErrorExcerpt(v.toString())));
        }
    };
    // The result stays integral only when both operands are integer types. Text, Bool, Currency
    // and double operands all make a double.
    const long double x = number(a), y = number(b);
    const bool integral = isInteger(a) && isInteger(b);
    if (op == QLatin1String("+"))
        return numberVariant(x + y, integral);
    if (op == QLatin1String("-"))
        return numberVariant(x - y, integral);
    if (op == QLatin1String("*"))
        return numberVariant(x * y, integral);
    // Only /, div and mod reach this check. For example, 7 / 2 is always the double 3.5, and -7
    // div 2 truncates to -3. mod keeps the dividend's sign, so -7 mod 2 gives -1.
    if (y == 0)
        throw ReportError(QStringLiteral("Impartire la zero in expresia cu '%1'").arg(op));
    if (op == QLatin1String("/"))
        return numberVariant(x / y, false);
    if (op == QLatin1String("div"))
        return numberVariant(std::trunc(x / y), true);
    return numberVariant(std::fmod(x, y), integral);
}

// SUM and COUNT are not computed here. ctx.aggregateValue receives the whole node, aggregate id
// included. IIF evaluates only the branch it picks. FORMATFLOAT and FORMATDATETIME take the mask
// first and the value second, and the value is evaluated first. A null date formats as empty text.
QVariant evalCall(const ExprNode& n, ExprContext& ctx)
{
    const QString& f = n.op;
    const auto& fs = ctx.formatSettings();
    if (f == QLatin1String("SUM") || f == QLatin1String("COUNT"))
        return ctx.aggregateValue(n);
    if (f == QLatin1String("IIF"))
        return toBool(evalNode(*n.args[0], ctx)) ? evalNode(*n.args[1], ctx) : evalNode(*n.args[2], ctx);
    if (f == QLatin1String("FORMATFLOAT")) {
        const QVariant v = evalNode(*n.args[1], ctx);
        return suite::FormatFloat(ValueToText(evalNode(*n.args[0], ctx), fs), ValueToNumber(v), fs);
    }
    if (f == QLatin1String("FORMATDATETIME")) {
        const QVariant v = evalNode(*n.args[1], ctx);
        return isNull(v) ? QString() : suite::FormatDateTime(ValueToText(evalNode(*n.args[0], ctx), fs), toDateTime(v), fs);
    }
    if (f == QLatin1String("TRIM"))
        return ValueToText(evalNode(*n.args[0], ctx), fs).trimmed();
    // COPY(text, start, count): 1-based, as the templates' authors count.
    const QString s = ValueToText(evalNode(*n.args[0], ctx), fs);
    const qint64 start = qint64(ValueToNumber(evalNode(*n.args[1], ctx)));
    const qint64 count = qint64(ValueToNumber(evalNode(*n.args[2], ctx)));
    // COPY is the only name left, since checkCall admits no others. For example, COPY('abcdef', 2,
    // 3) gives "bcd". A start of 0 or less acts as 1, and a start past the end gives empty text.
    if (count <= 0 || start > s.size())
        return QString();
    const qint64 from = std::max<qint64>(start, 1) - 1;
    return s.mid(from, count);
}

QVariant evalNode(const ExprNode& n, ExprContext& ctx)
{
    // Every node visited takes one step and one level from the shared budget.
    const EvalBudget budget;
    switch (n.kind) {
    case ExprNode::Literal:
        return n.value;
    case ExprNode::Name:
        return ctx.resolveName(n.chain);
    case ExprNode::Unary: {
        const QVariant v = evalNode(*n.args[0], ctx);
        if (n.op == QLatin1String("not"))
            return !toBool(v);
        // Unlike the binary operators, a sign does not convert text. A null operand passes
        // through, so +null stays null.
        if (!ValueIsNumber(v) && !isNull(v))
            throw ReportError(QStringLiteral("Semnul '%1' nu se aplica textului \"%2\"").arg(n.op, ErrorExcerpt(v.toString())));
        return n.op == QLatin1String("-") ? numberVariant(-ValueToNumber(v), isInteger(v)) : v;
    }
    case ExprNode::Binary:
        return evalBinary(n, ctx);
    case ExprNode::Call:
        return evalCall(n, ctx);
    }
    return {};
}

// Walks pre-order and also descends into aggregate arguments, so aggregates come out in the order
// they appear in the text, nested ones included.
void collect(const ExprNode& n, std::vector<const ExprNode*>& out)
{
    if (n.kind == ExprNode::Call && n.aggregateId >= 0)
        out.push_back(&n);
    for (const auto& a : n.args)
        collect(*a, out);
}

void collectNames(const ExprNode& n, std::vector<const ExprNode*>& out)
{
    if (n.kind == ExprNode::Name)
        out.push_back(&n);
    // The aggregate call itself is not a Name, so it adds nothing, and its arguments are skipped.
    if (n.kind == ExprNode::Call && n.aggregateId >= 0)
        return; // an aggregate's argument is read row by row, not where the text prints
    for (const auto& a : n.args)
        collectNames(*a, out);
}

// Only one-part names match, without regard to case. The search does descend into aggregate
// arguments.
bool mentionsNode(const ExprNode& n, const QStringList& names)
{
    if (n.kind == ExprNode::Name && n.chain.size() == 1 && names.contains(n.chain.first(), Qt::CaseInsensitive))
        return true;
    for (const auto& a : n.args)
        if (mentionsNode(*a, names))
            return true;
    return false;
}

} // namespace

// Blank text leaves no tree, and evaluate() then gives empty text. Syntax errors throw ReportError
// from here.
Expression::Expression(const QString& text) : text_(text)
{
    if (!text.trimmed().isEmpty())
        root_ = Parser(text).parseAll();
}

QVariant Expression::evaluate(ExprContext& ctx) const
{
    return root_ ? evalNode(*root_, ctx) : QVariant(QString());
}

// A lone double-quoted text is not a name here, because the parser made it a string literal.
const ExprNode* Expression::singleName() const
{
    return root_ && root_->kind == ExprNode::Name ? root_.get() : nullptr;
}

std::vector<const ExprNode*> Expression::aggregates() const
{
    std::vector<const ExprNode*> out;
    if (root_)
        collect(*root_, out);
    return out;
}

std::vector<const ExprNode*> Expression::names() const
{
    std::vector<const ExprNode*> out;
    if (root_)
        collectNames(*root_, out);
    return out;
}

bool Expression::mentions(const QStringList& names) const
{
    return root_ && mentionsNode(*root_, names);
}

// Evaluates any node of a parsed tree, such as one returned by aggregates() or names(). It runs
// under the same budget as a whole expression.
QVariant EvaluateExpressionNode(const ExprNode& node, ExprContext& ctx)
{
    return evalNode(node, ctx);
}

// Every '[' opens an expression, and there is no escape for a literal bracket. "Total: [a+b] lei"
// gives the literal "Total: ", the expression a+b and the literal " lei". Literal parts carry no
// expression and expression parts carry empty text. "[]" yields an expression that evaluates to
// empty text.
std::vector<TextPart> ParseTextWithExpressions(const QString& text)
{
    std::vector<TextPart> parts;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // Find the matching ']' (brackets nest; quoted text may hold brackets).
        int depth = 0;
        int j = i;
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            // Quotes are only tracked inside the brackets. A doubled quote closes and reopens the
            // quoting, so it still scans correctly.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(']') && --depth == 0)
                break;
        }
        if (j >= text.size())
            throw ReportError(QStringLiteral("Paranteza '[' neinchisa in textul \"%1\"").arg(ErrorExcerpt(text)));
        if (!literal.isEmpty()) {
            parts.push_back({literal, nullptr});
            literal.clear();
        }
        parts.push_back({QString(), std::make_shared<Expression>(text.mid(i + 1, j - i - 1))});
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({literal, nullptr});
    return parts;
}

// Bool and text are not numbers here, although ValueToNumber accepts both. A null numeric variant
// is not a number either.
bool ValueIsNumber(const QVariant& v)
{
    if (isCurrency(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return !v.isNull();
    default:
        return false;
    }
}

long double ValueToNumber(const QVariant& v)
{
    if (isNull(v))
        return 0;
    if (isCurrency(v))
        return v.value<suite::Currency>().value();
    if (isInteger(v))
        return (long double)v.toLongLong();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    // The trimmed text is first read with a dot ("4.5"), then with the system's settings. If both
    // fail, it throws.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
        // Programs hand numbers over as text with the decimal comma ("4,5").
        if (auto n = suite::TryStrToFloat(v.toString(), suite::FormatSettings::system()))
            return *n;
        throw ReportError(QStringLiteral("Valoarea \"%1\" nu este un numar").arg(ErrorExcerpt(v.toString())));
    }
    return v.toDouble();
}

// Null gives empty text. Integers print plain digits with no grouping, and Bool prints "True" or
// "False".
QString ValueToText(const QVariant& v, const suite::FormatSettings& fs)
{
    if (isNull(v))
        return {};
    if (isCurrency(v))
        return suite::CurrToStr(v.value<suite::Currency>().count, fs);
    if (isInteger(v))
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return suite::FloatToStr(v.toDouble(), fs);
    if (v.typeId() == QMetaType::QDate)
        return suite::DateToStr(v.toDate(), fs);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight prints as the date alone.
        if (dt.time() == QTime(0, 0))
            return suite::DateToStr(dt.date(), fs);
        return suite::FormatDateTime(fs.shortDateFormat + QStringLiteral(" ") + fs.longTimeFormat, dt, fs);
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// An empty mask or a null value gives the plain text. Dates take the mask as a date format, and
// numbers take it as a number format.
QString FormatValue(const QVariant& v, const QString& mask, const suite::FormatSettings& fs)
{
    if (mask.isEmpty() || isNull(v))
        return ValueToText(v, fs);
    if (isDate(v))
        return suite::FormatDateTime(mask, toDateTime(v), fs);
    if (ValueIsNumber(v))
        return suite::FormatFloat(mask, ValueToNumber(v), fs);
    // Unlike ValueToNumber, this parses with the report's own settings, not the system's. Text
    // that is not a number prints unchanged.
    if (v.typeId() == QMetaType::QString) {
        // Numbers that reach a report as text (a variable set from a program) still take the mask.
        if (auto n = suite::TryStrToFloat(v.toString(), fs))
            return suite::FormatFloat(mask, *n, fs);
    }
    return ValueToText(v, fs);
}

} // namespace reports
