#pragma once
// The expressions of report templates: field references ([ds."Field"], [dm.ds.Field]),
// variables and built-in names, arithmetic, comparisons, and/or/not and a small set of
// functions (IIF, FormatFloat, FormatDateTime, Trim, Copy, SUM, COUNT). There is no
// scripting: an expression only computes a value.
#include "common/format.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace reports {

struct ExprNode {
    enum Kind { Literal, Name, Unary, Binary, Call } kind = Literal;
    QVariant value;          // Literal
    QStringList chain;       // Name: "ds"."Field" or dm.ds.Field as parts
    QString op;              // Unary/Binary operator, Call function name (upper case)
    std::vector<std::unique_ptr<ExprNode>> args;
    int aggregateId = -1;    // SUM/COUNT: numbered per parsed expression owner
};

// What names and aggregates mean while a report is generated.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    virtual QVariant resolveName(const QStringList& chain) = 0; // raises ReportError when unknown
    virtual QVariant aggregateValue(const ExprNode& call) = 0;  // SUM/COUNT nodes
    virtual const suite::FormatSettings& formatSettings() const = 0;
};

class Expression {
public:
    Expression() = default;
    // Raises ReportError with the text and the position of the fault.
    explicit Expression(const QString& text);
    QVariant evaluate(ExprContext& ctx) const;
    const QString& text() const { return text_; }
    bool isEmpty() const { return root_ == nullptr; }
    // The node when the whole expression is one name (a field or a variable), else null.
    const ExprNode* singleName() const;
    // Every SUM/COUNT call in the expression.
    std::vector<const ExprNode*> aggregates() const;
    // Every name the expression reads (fields, variables, built-ins), but inside SUM/COUNT.
    std::vector<const ExprNode*> names() const;
    // Whether the expression mentions one of the names (ignoring case).
    bool mentions(const QStringList& names) const;

private:
    QString text_;
    std::shared_ptr<ExprNode> root_;
};

// A text with embedded [expressions]: "Total: [SUM(ds."Suma")] lei".
struct TextPart {
    QString literal;
    std::shared_ptr<Expression> expr; // null for a literal part
};
std::vector<TextPart> ParseTextWithExpressions(const QString& text); // raises ReportError

// Evaluates one node of a parsed expression (the argument of an aggregate).
QVariant EvaluateExpressionNode(const ExprNode& node, ExprContext& ctx);

// Value conversions shared by the engine and the functions.
QString ValueToText(const QVariant& v, const suite::FormatSettings& fs);
QString FormatValue(const QVariant& v, const QString& mask, const suite::FormatSettings& fs);
bool ValueIsNumber(const QVariant& v);
long double ValueToNumber(const QVariant& v);

} // namespace reports
