#include "platform/reports/report.h"

#include "common/path_lookup.h"
#include "platform/reports/barcode.h"
#include "platform/reports/expression.h"
#include "platform/reports/report_error.h"
#include "platform/reports/rich_text.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <cmath>
#include <set>
#include <unordered_map>

namespace reports {

namespace {

constexpr double kEps = 1e-6;
constexpr double kPad = 0.5; // mm of text inset on each side of a graphic text object

struct CompiledObject {
    const ReportObject* obj = nullptr;
    std::vector<TextPart> parts;
    std::vector<TextPart> userData; // user data may hold [expressions] too (a row's key)
    bool late = false; // prints the page count in a frame of fixed size (see LateText)
};

// The names that give the page count.
const QStringList& PageCountNames()
{
    static const QStringList names{QStringLiteral("TotalPages"), QStringLiteral("PagesCount")};
    return names;
}

bool IsPageCountName(const QStringList& chain)
{
    return chain.size() == 1 && PageCountNames().contains(chain.first(), Qt::CaseInsensitive);
}

QString NameKey(const QStringList& chain)
{
    return chain.join(QChar(0x1f));
}

// A text that prints the page count ("Pagina 3 din 12") in a frame of fixed size: the
// count changes its words, never the layout, so the report is made in one pass and the
// text is evaluated again once the count is known, from what its other names and sums
// gave when it was placed.
struct LateText {
    const CompiledObject* co = nullptr;
    std::vector<QString> texts; // per part: the text of a part that does not name the count
    QHash<QString, QVariant> names; // key: NameKey
    std::map<const ExprNode*, QVariant> aggregates;
    size_t page = 0, item = 0; // where it was placed
};

// Evaluates a late text's expressions again: every name as it was, the count as given.
class LateContext : public ExprContext {
public:
    LateContext(const LateText& late, int count, const suite::FormatSettings& fs) : late_(late), count_(count), fs_(fs) {}
    QVariant resolveName(const QStringList& chain) override
    {
        if (IsPageCountName(chain))
            return count_;
        auto it = late_.names.find(NameKey(chain));
        if (it == late_.names.end())
            throw ReportError(QStringLiteral("\"%1\" nu are valoare").arg(chain.join(QLatin1Char('.'))));
        return *it;
    }
    QVariant aggregateValue(const ExprNode& call) override
    {
        auto it = late_.aggregates.find(&call);
        if (it == late_.aggregates.end())
            throw ReportError(QStringLiteral("%1 nu are valoare").arg(call.op));
        return it->second;
    }
    const suite::FormatSettings& formatSettings() const override { return fs_; }

private:
    const LateText& late_;
    int count_;
    const suite::FormatSettings& fs_;
};

struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledObject> objects;
    std::unique_ptr<Expression> condition;
    QString defaultDataBand; // what SUM/COUNT without a band name count
    bool stretches() const
    {
        if (band->stretch)
            return true;
        for (const auto& o : objects)
            if (o.obj->stretch)
                return true;
        return false;
    }
};

struct DataNode {
    CompiledBand* band = nullptr;
    // The fields (lower case) its footers may read from the group's last row, kept as each
    // row is left: a footer prints when the next row shows the group changed.
    QSet<QString> footerFields;
    std::vector<CompiledBand*> groupHeaders;  // outermost first
    std::vector<CompiledBand*> groupFooters;  // parallel to groupHeaders (null: none)
    std::vector<CompiledBand*> bandFooters;   // footers without a group: after all rows
    std::vector<DataNode*> details;
};

struct Accumulator {
    const ExprNode* node = nullptr;
    bool isSum = true;
    long double sum = 0;
    qint64 count = 0;
};

// One part of a band ready to be placed: an object with its evaluated lines.
struct Piece {
    const ReportObject* obj = nullptr;
    double left = 0, top = 0, width = 0, height = 0; // mm, relative to the band part
    QStringList lines;
    double lineHeight = 0;
    bool splittable = false;
    QString userData;
    std::vector<bool> paragraphEnds; // per line: the last line of a paragraph (not justified)
    std::shared_ptr<const BarcodeDrawing> barcode;
    std::shared_ptr<const RichTextLayout> rich;
    double richTop = 0; // mm of the rich text above this piece (on earlier pages)
    std::shared_ptr<LateText> late;
};

struct Snapshot {
    QHash<QString, QVariant> values;
    QHash<QString, QString> texts;
};

// Fonts are measured on one reference device, so that line breaks do not depend on the
// screen, the printer or the PDF resolution.
class FontMeasure {
public:
    // `f` is an object's font, which stays where it is while pages are made: its metrics
    // are found by its address first, by its description the first time.
    const QFontMetricsF& metrics(const FontSpec& f)
    {
        auto known = byObject_.find(&f);
        if (known != byObject_.end())
            return *known->second;
        const QString key = QStringLiteral("%1|%2|%3%4%5").arg(f.family).arg(f.size).arg(f.bold).arg(f.italic).arg(f.underline);
        auto it = cache_.find(key);
        if (it == cache_.end())
            it = cache_.emplace(key, QFontMetricsF(ReportFont(f), &ReferenceDevice())).first;
        byObject_.emplace(&f, &it->second);
        return it->second;
    }
    static double toMm(double px) { return px / kDpi * 25.4; }
    static double fromMm(double mm) { return mm / 25.4 * kDpi; }

private:
    static constexpr double kDpi = 720; // the reference device's
    std::map<QString, QFontMetricsF> cache_;
    std::unordered_map<const FontSpec*, const QFontMetricsF*> byObject_;
};

QStringList splitParagraphs(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// The longest start of word.mid(from) that fits (at least one character, kept even when it
// does not fit). Probes double, then halve: the cost follows the length of the line, not
// of the word, so that a word of any length is cut in time proportional to its length.
template <typename Width>
qsizetype fittingPrefix(const QString& word, qsizetype from, Width width, double limit)
{
    const qsizetype rest = word.size() - from;
    const auto fits = [&](qsizetype n) { return width(QStringView(word).mid(from, n)) <= limit; };
    qsizetype good = 1;
    if (rest <= 1 || !fits(1))
        return 1;
    qsizetype bad = rest + 1;
    while (good < rest) {
        const qsizetype probe = std::min(good * 2, rest);
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

// Breaks one paragraph into lines no wider than `limit`; `width` measures a text. Text
// prints unshaped (see ReportFont), so widths add up: a line grows by the width of each
// word with its space, and no line is measured again for every word added to it.
template <typename Width>
void wrapParagraph(const QString& para, Width width, double limit, QStringList& out)
{
    if (width(QStringView(para)) <= limit) {
        out << para;
        return;
    }
    QString line;
    double lineWidth = 0;
    for (const QString& word : para.split(QLatin1Char(' '))) {
        const double candidate = line.isEmpty() ? width(QStringView(word)) : lineWidth + width(QString(QLatin1Char(' ') + word));
        if (candidate <= limit) {
            line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            lineWidth = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        // A word longer than the line is cut where it must be.
        qsizetype from = 0;
        for (;;) {
            const qsizetype n = fittingPrefix(word, from, width, limit);
            if (from + n >= word.size())
                break;
            out << word.mid(from, n);
            from += n;
        }
        line = word.mid(from);
        lineWidth = width(QStringView(line));
    }
    out << line;
}

} // namespace

struct Report::Impl : ExprContext, PageGenerator {
    explicit Impl(Report& r) : r(r) {}

    Report& r;
    std::vector<std::unique_ptr<CompiledBand>> bands;
    CompiledBand* title = nullptr;
    CompiledBand* pageHeader = nullptr;
    CompiledBand* pageFooter = nullptr;
    CompiledBand* summary = nullptr;
    std::vector<std::unique_ptr<DataNode>> nodes;
    std::vector<DataNode*> masters;
    std::map<const ExprNode*, Accumulator> accumulators;
    QHash<QString, std::vector<Accumulator*>> watchers;             // data band (lower) -> its aggregates
    std::map<const CompiledBand*, std::vector<Accumulator*>> owned; // band whose printing resets them
    QHash<int, std::shared_ptr<Expression>> variableExprs;
    std::set<int> evaluatingVariables;
    FontMeasure measure;
    QString templateDir;
    std::map<QString, std::shared_ptr<const QImage>> images; // by path: read once per report
    // Where the next band placed starts, for the outline (armed: waiting for it).
    struct Mark {
        bool armed = false;
        int page = 0;
        double y = 0;
        size_t item = 0;
    } mark;
    int outlineDepth = 0; // groups open in the data bands around the current one

    // Generation state.
    PreparedReport out;
    int totalPages = 0;
    int pageNo = 0;
    double y = 0;          // mm below the top margin
    double freshY = 0;     // y right after the page header: nothing else placed yet
    double bottomLimit = 0;
    int line = 0;
    std::map<const DataSource*, Snapshot> frozen;
    std::vector<std::shared_ptr<LateText>> lateTexts; // in page order

    // The sources by the names the template spells them, found once.
    QHash<QString, std::shared_ptr<DataSource>> sources;
    std::shared_ptr<DataSource> source(const QString& name)
    {
        auto it = sources.find(name);
        if (it == sources.end())
            it = sources.insert(name, r.findSource(name));
        return *it;
    }

    // ExprContext
    const suite::FormatSettings& formatSettings() const override { return r.fs_; }

    QVariant resolveName(const QStringList& chain) override
    {
        if (chain.size() == 1)
            return resolveSingle(chain.first());
        const QString field = chain.last();
        const QString dsName = chain.mid(0, chain.size() - 1).join(QLatin1Char('.'));
        const auto src = source(dsName);
        if (!src)
            throw ReportError(QStringLiteral("Setul de date \"%1\" nu este legat de raport").arg(dsName));
        auto fz = frozen.find(src.get());
        if (fz != frozen.end()) {
            auto v = fz->second.values.find(field.toLower());
            if (v != fz->second.values.end())
                return *v;
        }
        const auto v = src->value(field);
        if (!v)
            throw ReportError(QStringLiteral("Campul \"%1\" nu exista in setul de date \"%2\"").arg(field, dsName));
        return *v;
    }

    QString fieldText(const QStringList& chain)
    {
        const QString dsName = chain.mid(0, chain.size() - 1).join(QLatin1Char('.'));
        const auto src = source(dsName);
        if (!src)
            return {};
        auto fz = frozen.find(src.get());
        if (fz != frozen.end())
            return fz->second.texts.value(chain.last().toLower());
        return src->displayText(chain.last());
    }

    QVariant resolveSingle(const QString& name)
    {
        const int vi = r.tpl_.findVariable(name);
        if (vi >= 0)
            return variable(vi);
        const QString n = name.toUpper();
        if (n == QLatin1String("PAGE"))
            return pageNo;
        if (n == QLatin1String("TOTALPAGES") || n == QLatin1String("PAGESCOUNT"))
            return totalPages;
        if (n == QLatin1String("LINE"))
            return line;
        if (n == QLatin1String("DATE"))
            return QDateTime(QDate::currentDate(), QTime(0, 0));
        if (n == QLatin1String("TRUE"))
            return true;
        if (n == QLatin1String("FALSE"))
            return false;
        throw ReportError(QStringLiteral("Variabila \"%1\" nu a fost gasita").arg(name));
    }

    QVariant variable(int index)
    {
        const Variable& v = r.tpl_.variables[size_t(index)];
        if (v.isText)
            return v.value;
        if (evaluatingVariables.count(index))
            throw ReportError(QStringLiteral("Variabila \"%1\" se foloseste pe ea insasi").arg(v.name));
        auto e = variableExpr(index);
        evaluatingVariables.insert(index);
        struct Guard {
            std::set<int>& s;
            int i;
            ~Guard() { s.erase(i); }
        } guard{evaluatingVariables, index};
        return e->evaluate(*this);
    }

    std::shared_ptr<Expression> variableExpr(int index)
    {
        auto it = variableExprs.find(index);
        if (it != variableExprs.end())
            return *it;
        const Variable& v = r.tpl_.variables[size_t(index)];
        std::shared_ptr<Expression> e;
        try {
            e = std::make_shared<Expression>(v.value);
        } catch (const ReportError& err) {
            throw ReportError(QStringLiteral("Variabila \"%1\": %2").arg(v.name, err.text()));
        }
        variableExprs.insert(index, e);
        return e;
    }

    QVariant aggregateValue(const ExprNode& call) override
    {
        auto it = accumulators.find(&call);
        if (it == accumulators.end())
            throw ReportError(QStringLiteral("%1 se poate folosi doar in textul unui obiect").arg(call.op));
        const Accumulator& a = it->second;
        return a.isSum ? QVariant(double(a.sum)) : QVariant(a.count);
    }

    // ---- compiling the template -------------------------------------------------

    void compile()
    {
        const ReportTemplate& t = r.tpl_;
        templateDir = QFileInfo(r.fileName_).absolutePath();
        std::vector<CompiledBand*> pendingHeaders;
        DataNode* lastData = nullptr;
        DataNode* lastMaster = nullptr;
        for (const Band& b : t.bands) {
            auto cb = std::make_unique<CompiledBand>();
            cb->band = &b;
            try {
                for (const ReportObject& o : b.objects) {
                    CompiledObject co;
                    co.obj = &o;
                    if (HoldsText(o.type))
                        co.parts = ParseTextWithExpressions(o.text);
                    co.userData = ParseTextWithExpressions(o.userData);
                    cb->objects.push_back(std::move(co));
                }
                if (b.kind == BandKind::GroupHeader)
                    cb->condition = std::make_unique<Expression>(b.condition);
            } catch (const ReportError& e) {
                throw ReportError(QStringLiteral("Banda \"%1\": %2").arg(b.name, e.text()));
            }
            CompiledBand* p = cb.get();
            bands.push_back(std::move(cb));
            switch (b.kind) {
            case BandKind::ReportTitle: title = p; break;
            case BandKind::PageHeader: pageHeader = p; break;
            case BandKind::PageFooter: pageFooter = p; break;
            case BandKind::ReportSummary: summary = p; break;
            case BandKind::GroupHeader: pendingHeaders.push_back(p); break;
            case BandKind::MasterData:
            case BandKind::DetailData: {
                auto node = std::make_unique<DataNode>();
                node->band = p;
                node->groupHeaders = pendingHeaders;
                node->groupFooters.assign(pendingHeaders.size(), nullptr);
                pendingHeaders.clear();
                p->defaultDataBand = b.name;
                DataNode* owner = lastMaster;
                if (b.kind == BandKind::DetailData && !b.master.isEmpty()) {
                    // A detail of a detail: it runs under the data band it names.
                    owner = nullptr;
                    for (const auto& n : nodes)
                        if (n->band->band->name.compare(b.master, Qt::CaseInsensitive) == 0)
                            owner = n.get();
                    if (!owner)
                        throw ReportError(QStringLiteral("Banda \"%1\" urmeaza banda \"%2\", care nu este o banda de date "
                                                         "de deasupra ei").arg(b.name, b.master));
                }
                if (b.kind == BandKind::DetailData && owner)
                    owner->details.push_back(node.get());
                else {
                    masters.push_back(node.get());
                    lastMaster = node.get();
                }
                lastData = node.get();
                for (CompiledBand* h : lastData->groupHeaders)
                    h->defaultDataBand = b.name;
                nodes.push_back(std::move(node));
                break;
            }
            case BandKind::GroupFooter: {
                if (!lastData)
                    throw ReportError(QStringLiteral("Subsolul de grup \"%1\" nu urmeaza unei benzi de date").arg(b.name));
                p->defaultDataBand = lastData->band->band->name;
                // Footers close groups from the innermost outwards.
                bool placed = false;
                for (int i = int(lastData->groupFooters.size()) - 1; i >= 0; --i)
                    if (!lastData->groupFooters[size_t(i)]) {
                        lastData->groupFooters[size_t(i)] = p;
                        placed = true;
                        break;
                    }
                if (!placed)
                    lastData->bandFooters.push_back(p);
                break;
            }
            }
        }
        if (!pendingHeaders.empty())
            throw ReportError(QStringLiteral("Antetul de grup \"%1\" nu are o banda de date dupa el").arg(pendingHeaders.front()->band->name));
        const QString firstData = masters.empty() ? QString() : masters.front()->band->band->name;
        for (auto& cb : bands)
            if (cb->defaultDataBand.isEmpty())
                cb->defaultDataBand = firstData;
        for (auto& cb : bands)
            for (auto& co : cb->objects)
                for (auto& part : co.parts)
                    if (part.expr)
                        registerAggregates(*cb, *part.expr);
        keepFooterFields();
        // Aggregates in user data count like those in the text.
        for (auto& cb : bands)
            for (auto& co : cb->objects)
                for (auto& part : co.userData)
                    if (part.expr)
                        registerAggregates(*cb, *part.expr);
    }

    // The fields footers read from the last row of their group: named in their objects, or
    // through a variable (any variable may be printed there).
    void keepFooterFields()
    {
        QSet<QString> viaVariables;
        for (size_t i = 0; i < r.tpl_.variables.size(); ++i) {
            const Variable& v = r.tpl_.variables[i];
            if (!v.isCategory && !v.isText)
                addFieldNames(*variableExpr(int(i)), viaVariables);
        }
        for (auto& node : nodes) {
            std::vector<CompiledBand*> footers = node->bandFooters;
            for (CompiledBand* f : node->groupFooters)
                if (f)
                    footers.push_back(f);
            if (footers.empty() && node->groupHeaders.empty())
                continue;
            node->footerFields = viaVariables;
            for (CompiledBand* f : footers)
                for (const CompiledObject& co : f->objects)
                    for (const auto* parts : {&co.parts, &co.userData})
                        for (const TextPart& part : *parts)
                            if (part.expr)
                                addFieldNames(*part.expr, node->footerFields);
        }
    }

    static void addFieldNames(const Expression& e, QSet<QString>& out)
    {
        for (const ExprNode* n : e.names())
            if (n->chain.size() > 1)
                out.insert(n->chain.last().toLower());
    }

    void registerAggregates(const CompiledBand& owner, const Expression& e)
    {
        for (const ExprNode* n : e.aggregates()) {
            Accumulator a;
            a.node = n;
            a.isSum = n->op == QLatin1String("SUM");
            const size_t bandArg = a.isSum ? 1 : 0;
            const QString bandName = n->args.size() > bandArg ? n->args[bandArg]->value.toString() : owner.defaultDataBand;
            const Band* watched = r.tpl_.findBand(bandName);
            if (!watched || !IsDataBand(watched->kind))
                throw ReportError(QStringLiteral("%1 din banda \"%2\" se refera la banda de date \"%3\", care nu exista")
                                      .arg(n->op, owner.band->name, bandName));
            Accumulator* p = &accumulators.emplace(n, a).first->second;
            watchers[watched->name.toLower()].push_back(p);
            owned[&owner].push_back(p);
        }
    }

    // How the page count is printed: not at all, only in texts of a fixed frame (one
    // pass, see LateText), or where it may change the layout (counted in a first pass).
    enum class CountUse { None, LateTexts, TwoPasses };

    CountUse pageCountUse()
    {
        const CountUse use = findPageCountUse();
        if (use == CountUse::TwoPasses)
            for (auto& cb : bands)
                for (auto& co : cb->objects)
                    co.late = false;
        return use;
    }

    CountUse findPageCountUse()
    {
        const QStringList& names = PageCountNames();
        const auto mentioned = [&names](const std::vector<TextPart>& parts) {
            return std::any_of(parts.begin(), parts.end(), [&names](const TextPart& p) { return p.expr && p.expr->mentions(names); });
        };
        for (size_t i = 0; i < r.tpl_.variables.size(); ++i) {
            const Variable& v = r.tpl_.variables[i];
            if (!v.isCategory && !v.isText && variableExpr(int(i))->mentions(names))
                return CountUse::TwoPasses;
        }
        CountUse use = CountUse::None;
        for (auto& cb : bands) {
            if (cb->condition && cb->condition->mentions(names))
                return CountUse::TwoPasses;
            for (auto& co : cb->objects) {
                if (mentioned(co.userData))
                    return CountUse::TwoPasses;
                if (!mentioned(co.parts))
                    continue;
                if (co.obj->type != ObjectType::Text || co.obj->stretch)
                    return CountUse::TwoPasses;
                co.late = true;
                use = CountUse::LateTexts;
            }
        }
        return use;
    }

    // ---- evaluating and laying out objects ----------------------------------------

    // `asRich`: the text is HTML; the values put into it become HTML fragments, and a
    // template text that is not HTML itself is escaped like them.
    QString evaluateText(const CompiledObject& co, const std::vector<TextPart>& parts, bool asRich = false)
    {
        QString literals;
        if (asRich)
            for (const TextPart& part : parts)
                literals += part.literal;
        const bool literalHtml = asRich && Qt::mightBeRichText(literals);
        QString text;
        for (const TextPart& part : parts) {
            if (!part.expr) {
                text += asRich && !literalHtml ? RichTextFragment(part.literal) : part.literal;
                continue;
            }
            const QString value = partText(co, part);
            text += asRich ? RichTextFragment(value) : value;
        }
        return text;
    }

    QString partText(const CompiledObject& co, const TextPart& part)
    {
        const QVariant v = part.expr->evaluate(*this);
        const ExprNode* single = part.expr->singleName();
        if (single && single->chain.size() > 1 && co.obj->displayFormat.isEmpty()) {
            const QString shown = fieldText(single->chain);
            return shown.isEmpty() ? ValueToText(v, r.fs_) : shown;
        }
        return FormatValue(v, co.obj->displayFormat, r.fs_);
    }

    // A text that prints the page count: what it needs is kept (see LateText), and it
    // shows the pages counted so far until the count is known.
    std::shared_ptr<LateText> recordLateText(const CompiledObject& co)
    {
        auto late = std::make_shared<LateText>();
        late->co = &co;
        for (const TextPart& part : co.parts) {
            if (!part.expr) {
                late->texts.push_back(part.literal);
            } else if (!part.expr->mentions(PageCountNames())) {
                late->texts.push_back(partText(co, part));
            } else {
                late->texts.emplace_back();
                // Every name the part may read, also in a branch the count will choose; one
                // that cannot be read now raises when it is read (as it would have).
                for (const ExprNode* n : part.expr->names())
                    if (!IsPageCountName(n->chain) && !late->names.contains(NameKey(n->chain)))
                        try {
                            late->names.insert(NameKey(n->chain), resolveName(n->chain));
                        } catch (const ReportError&) {
                        }
                for (const ExprNode* a : part.expr->aggregates())
                    late->aggregates[a] = aggregateValue(*a);
            }
        }
        return late;
    }

    QString lateTextValue(const LateText& late, int count)
    {
        LateContext ctx(late, count, r.fs_);
        QString text;
        for (size_t i = 0; i < late.co->parts.size(); ++i) {
            const TextPart& part = late.co->parts[i];
            text += part.expr && part.expr->mentions(PageCountNames())
                        ? FormatValue(part.expr->evaluate(ctx), late.co->obj->displayFormat, r.fs_)
                        : late.texts[i];
        }
        return text;
    }

    void resolveLateText(const LateText& late, int count)
    {
        PreparedItem& it = out.pages[late.page].items[late.item];
        Piece p;
        p.obj = late.co->obj;
        try {
            layoutText(*p.obj, lateTextValue(late, count), p);
        } catch (const ReportError& e) {
            throw ReportError(QStringLiteral("Obiectul \"%1\": %2").arg(p.obj->name, e.text()));
        }
        it.lines = p.lines;
        it.paragraphEnds = p.paragraphEnds;
    }

    static void markParagraphEnd(Piece& piece)
    {
        piece.paragraphEnds.resize(size_t(piece.lines.size()), false);
        if (!piece.paragraphEnds.empty())
            piece.paragraphEnds.back() = true;
    }

    void layoutText(const ReportObject& o, const QString& text, Piece& piece)
    {
        const double ux = r.tpl_.unitWidth(), uy = r.tpl_.unitHeight();
        if (r.tpl_.kind == TemplateKind::Text) {
            const int chars = std::max(1, int(std::floor(o.width + kEps)));
            piece.lineHeight = uy;
            for (const QString& para : splitParagraphs(text)) {
                if (!o.wordWrap) {
                    piece.lines << para.left(chars);
                    markParagraphEnd(piece);
                } else
                    wrapParagraph(para, [](QStringView s) { return double(s.size()); }, chars, piece.lines);
                markParagraphEnd(piece);
            }
        } else {
            const QFontMetricsF& fm = measure.metrics(o.font);
            piece.lineHeight = FontMeasure::toMm(fm.lineSpacing());
            const double limit = FontMeasure::fromMm(std::max(0.0, o.width * ux - 2 * kPad));
            for (const QString& para : splitParagraphs(text)) {
                if (!o.wordWrap) {
                    piece.lines << para;
                    markParagraphEnd(piece);
                } else
                    wrapParagraph(para, [&fm](QStringView s) { return fm.horizontalAdvance(s.toString()); }, limit, piece.lines);
                markParagraphEnd(piece);
            }
        }
        const double boxHeight = o.height * uy;
        if (o.stretch) {
            piece.splittable = true;
            piece.height = std::max(boxHeight, piece.lines.size() * piece.lineHeight);
        } else {
            const int fit = std::max(1, int(std::floor(boxHeight / piece.lineHeight + 0.01)));
            while (piece.lines.size() > fit)
                piece.lines.removeLast();
            piece.paragraphEnds.resize(size_t(piece.lines.size()));
            if (!piece.paragraphEnds.empty())
                piece.paragraphEnds.back() = true;
        }
    }

    // A value the symbology refuses prints as a mark in the symbol's place: one bad code
    // must not stop a whole sheet of labels.
    void encodeBarcode(const ReportObject& o, const QString& value, Piece& piece)
    {
        piece.lines = QStringList{value};
        piece.barcode = std::make_shared<const BarcodeDrawing>(
            EncodeBarcode(o.barcodeKind, value, o.barcodeText, QSizeF(piece.width, piece.height)));
    }

    // Formatted text grows and splits between its lines as a stretching text does.
    void layoutRichText(const ReportObject& o, const QString& html, Piece& piece)
    {
        piece.rich = std::make_shared<const RichTextLayout>(html, o.font, std::max(0.0, piece.width - 2 * kPad));
        if (o.stretch) {
            piece.splittable = true;
            piece.height = std::max(piece.height, piece.rich->height());
        }
    }

    // Object callbacks run once per generated band, not again when a band that moved to
    // a new page is evaluated a second time.
    std::vector<Piece> evaluateBand(CompiledBand& cb, bool runCallbacks = true)
    {
        const double ux = r.tpl_.unitWidth(), uy = r.tpl_.unitHeight();
        std::vector<Piece> pieces;
        for (const CompiledObject& co : cb.objects) {
            const ReportObject& o = *co.obj;
            if (runCallbacks && !o.name.isEmpty()) {
                auto cbk = r.objectCallbacks_.find(o.name.toLower());
                if (cbk != r.objectCallbacks_.end() && *cbk)
                    (*cbk)();
            }
            Piece p;
            p.obj = &o;
            p.left = o.left * ux;
            p.top = o.top * uy;
            p.width = o.width * ux;
            p.height = o.height * uy;
            try {
                if (co.late) {
                    p.late = recordLateText(co);
                    layoutText(o, lateTextValue(*p.late, pageNo), p);
                } else if (o.type == ObjectType::Text)
                    layoutText(o, evaluateText(co, co.parts), p);
                else if (o.type == ObjectType::Barcode)
                    encodeBarcode(o, evaluateText(co, co.parts), p);
                else if (o.type == ObjectType::RichText)
                    layoutRichText(o, evaluateText(co, co.parts, true), p);
                p.userData = evaluateText(co, co.userData);
            } catch (const ReportError& e) {
                throw ReportError(QStringLiteral("Obiectul \"%1\": %2").arg(o.name, e.text()));
            }
            pieces.push_back(std::move(p));
        }
        return pieces;
    }

    double partHeight(const CompiledBand& cb, const std::vector<Piece>& pieces, double base)
    {
        double h = base;
        if (cb.stretches())
            for (const Piece& p : pieces)
                h = std::max(h, p.top + p.height);
        return h;
    }

    void place(const std::vector<Piece>& pieces, double atY)
    {
        const PageSetup& pg = r.tpl_.page;
        auto& items = out.pages.back().items;
        if (mark.armed) {
            mark = {false, int(out.pages.size()) - 1, pg.marginTop + atY, items.size()};
        }
        for (const Piece& p : pieces) {
            const ReportObject& o = *p.obj;
            if (p.late) {
                p.late->page = out.pages.size() - 1;
                p.late->item = items.size();
                lateTexts.push_back(p.late);
            }
            PreparedItem& it = items.emplace_back(); // built in place: a page holds hundreds
            it.type = o.type;
            it.name = o.name;
            it.rect = QRectF(pg.marginLeft + p.left, pg.marginTop + atY + p.top, p.width, p.height);
            it.lines = p.lines;
            it.paragraphEnds = p.paragraphEnds;
            it.lineHeight = p.lineHeight;
            it.font = o.font;
            it.align = o.align;
            it.valign = o.valign;
            it.borders = o.borders;
            it.borderWidth = o.borderWidth;
            it.color = o.color;
            it.fill = o.fill;
            it.userData = p.userData;
            it.barcode = p.barcode;
            if (p.rich) {
                it.richText = p.rich;
                it.richTop = p.richTop;
                for (const RichTextLine& l : p.rich->lines())
                    if (l.rect.top() >= p.richTop - kEps && l.rect.bottom() <= p.richTop + p.height + kEps)
                        it.lines << l.text;
            }
            it.monospaced = r.tpl_.kind == TemplateKind::Text;
            if (it.monospaced) {
                // One character to a cell: the size that fills the cell's width or height.
                const double cellW = r.tpl_.unitWidth(), cellH = r.tpl_.unitHeight();
                it.font.size = std::min(cellH * 0.8, cellW / 0.602) * 72 / 25.4;
            }
            if (o.type == ObjectType::Image && !o.imageFile.isEmpty()) {
                it.imagePath = QDir::isAbsolutePath(o.imageFile) ? o.imageFile : templateDir + QLatin1Char('/') + o.imageFile;
                it.image = imageAt(it.imagePath);
            }
        }
    }

    std::shared_ptr<const QImage> imageAt(const QString& path)
    {
        auto& img = images[path];
        if (!img)
            img = std::make_shared<const QImage>(path);
        return img;
    }

    // A group header in the outline, under the text it printed first (else its value).
    void generateGroupHeader(CompiledBand& h, int level, const QString& value)
    {
        mark.armed = true;
        generate(h);
        mark.armed = false;
        QString text = value;
        const auto& items = out.pages[size_t(mark.page)].items;
        for (size_t i = mark.item; i < items.size(); ++i)
            if (items[i].type == ObjectType::Text && !items[i].lines.join(QLatin1Char(' ')).trimmed().isEmpty()) {
                text = items[i].lines.join(QLatin1Char(' ')).simplified();
                break;
            }
        out.outline.push_back({text, level, mark.page, mark.y});
    }

    // Splits pieces at `avail` mm: what fits stays in `first`, the rest moves up to start
    // the next page.
    static void split(const std::vector<Piece>& pieces, double avail, std::vector<Piece>& first, std::vector<Piece>& rest)
    {
        for (const Piece& p : pieces) {
            if (p.splittable && p.rich && p.top + p.height > avail + kEps) {
                splitRichText(p, avail, first, rest);
            } else if (p.splittable && p.lineHeight > 0 && p.top + p.height > avail + kEps) {
                const int n = std::clamp(int(std::floor((avail - p.top) / p.lineHeight + kEps)), 0, int(p.lines.size()));
                if (n > 0) {
                    Piece a = p;
                    a.lines = p.lines.mid(0, n);
                    a.paragraphEnds.assign(p.paragraphEnds.begin(), p.paragraphEnds.begin() + n);
                    a.height = n * p.lineHeight;
                    first.push_back(std::move(a));
                }
                if (n < p.lines.size()) {
                    Piece b = p;
                    b.lines = p.lines.mid(n);
                    b.paragraphEnds.assign(p.paragraphEnds.begin() + n, p.paragraphEnds.end());
                    b.top = std::max(0.0, p.top - avail);
                    b.height = b.lines.size() * p.lineHeight;
                    rest.push_back(std::move(b));
                }
            } else if (p.top + p.height <= avail + kEps) {
                first.push_back(p);
            } else {
                Piece b = p;
                b.top = std::max(0.0, p.top - avail);
                rest.push_back(std::move(b));
            }
        }
    }

    static void splitRichText(const Piece& p, double avail, std::vector<Piece>& first, std::vector<Piece>& rest)
    {
        const double cut = p.rich->cutWithin(p.richTop, avail - p.top);
        const double shown = cut - p.richTop;
        if (shown > kEps) {
            Piece a = p;
            a.height = shown;
            first.push_back(a);
        }
        if (p.height - shown > kEps) {
            Piece b = p;
            b.richTop = cut;
            b.top = std::max(0.0, p.top - avail);
            b.height = p.height - shown;
            rest.push_back(std::move(b));
        }
    }

    // In a row that grew, the fixed objects that reach the band's bottom grow with it, so
    // that the cells of a bordered table row stay one height.
    static void fillRow(std::vector<Piece>& pieces, double base, double height)
    {
        if (height <= base + kEps)
            return;
        for (Piece& p : pieces)
            if (!p.splittable && p.obj->type != ObjectType::Line && std::abs(p.top + p.height - base) < kEps)
                p.height = height - p.top;
    }

    static bool splitHelps(const std::vector<Piece>& pieces, double avail)
    {
        bool someLine = false;
        for (const Piece& p : pieces) {
            if (p.splittable && p.rich) {
                if (p.rich->cutWithin(p.richTop, avail - p.top) > p.richTop + kEps)
                    someLine = true;
            } else if (p.splittable && p.lineHeight > 0) {
                if (p.top + p.lineHeight <= avail + kEps)
                    someLine = true;
            } else if (p.top + p.height > avail + kEps) {
                return false; // a fixed object would be torn from its row
            }
        }
        return someLine;
    }

    void fireBandCallback(const CompiledBand& cb)
    {
        if (cb.band->name.isEmpty())
            return;
        auto it = r.bandCallbacks_.find(cb.band->name.toLower());
        if (it != r.bandCallbacks_.end() && *it)
            (*it)();
    }

    void afterPlaced(const CompiledBand& cb)
    {
        auto w = watchers.find(cb.band->name.toLower());
        if (w != watchers.end() && IsDataBand(cb.band->kind))
            for (Accumulator* a : *w) {
                if (a->isSum)
                    a->sum += ValueToNumber(evaluateArg(*a->node));
                ++a->count;
            }
        auto o = owned.find(&cb);
        if (o != owned.end())
            for (Accumulator* a : o->second) {
                a->sum = 0;
                a->count = 0;
            }
    }

    QVariant evaluateArg(const ExprNode& call) { return EvaluateExpressionNode(*call.args[0], *this); }

    // Places a band at the top of the free space (or, for the page footer, at the bottom).
    void generateFixed(CompiledBand& cb, double atY)
    {
        fireBandCallback(cb);
        const std::vector<Piece> pieces = evaluateBand(cb);
        place(pieces, atY);
        y = atY + partHeight(cb, pieces, cb.band->height * r.tpl_.unitHeight());
        afterPlaced(cb);
    }

    // A band in the flow of the page: moves to a new page when it does not fit, and a
    // band with stretched text splits across pages.
    void generate(CompiledBand& cb)
    {
        fireBandCallback(cb);
        std::vector<Piece> pieces = evaluateBand(cb);
        double base = cb.band->height * r.tpl_.unitHeight();
        bool started = false; // part of the band is on an earlier page
        for (int guard = 0; guard < 100000; ++guard) {
            const double h = partHeight(cb, pieces, base);
            const double avail = bottomLimit - y;
            const bool fresh = y <= freshY + kEps;
            if (h <= avail + kEps) {
                fillRow(pieces, base, h);
                place(pieces, y);
                y += h;
                break;
            }
            if (cb.stretches() && splitHelps(pieces, avail)) {
                std::vector<Piece> first, rest;
                split(pieces, avail, first, rest);
                place(first, y);
                newPage();
                pieces = std::move(rest);
                base = 0;
                started = true;
                continue;
            }
            if (!fresh) {
                newPage();
                if (!started)
                    pieces = evaluateBand(cb, false); // Page and the like now read the new page
                continue;
            }
            // Taller than an empty page and not splittable: print what the page holds.
            place(pieces, y);
            y += h;
            break;
        }
        afterPlaced(cb);
    }

    // ---- pages -------------------------------------------------------------------

    void startPage()
    {
        // A page holds about as many items as the one before: room for them at once.
        const size_t before = out.pages.empty() ? 0 : out.pages.back().items.size();
        out.pages.emplace_back().items.reserve(before + before / 4);
        ++pageNo;
        y = 0;
        const double uy = r.tpl_.unitHeight();
        bottomLimit = r.tpl_.page.printableHeight() - (pageFooter ? pageFooter->band->height * uy : 0);
        if (pageNo == 1 && title)
            generateFixed(*title, y);
        if (pageHeader)
            generateFixed(*pageHeader, y);
        freshY = y;
    }

    void endPage()
    {
        if (pageFooter)
            generateFixed(*pageFooter, bottomLimit);
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // ---- walking data ------------------------------------------------------------
    // The walk is kept as a stack of frames, one per data band being run, so that it can
    // stop after any step and go on later: a band's row, a detail band's start, its end.

    struct Frame {
        enum class At { Start, Row, Details };
        DataNode* node = nullptr;
        std::shared_ptr<DataSource> src; // null: the band prints once
        At at = At::Start;
        size_t detail = 0;  // the next detail band of the row
        int rowNo = 0;
        int outerLine = 0;  // `line` of the band around, put back at the end
        int depth = 0;      // outline depth around the row
        bool begun = false; // src->begin() called, end() owed
        QStringList current; // the row's group values
        Snapshot lastRow;
    };
    std::vector<Frame> frames;
    enum class Stage { Start, Masters, Summary, Done } stage = Stage::Start;
    size_t nextMaster = 0;
    int pass = 1;       // the second of two, when the page count is counted first
    bool twoPasses = false;

    Snapshot snapshotOf(const DataSource& src, const QSet<QString>& fields)
    {
        Snapshot s;
        for (const QString& f : fields)
            if (const std::optional<QVariant> v = src.value(f)) {
                s.values.insert(f, *v);
                s.texts.insert(f, src.displayText(f));
            }
        return s;
    }

    QString groupValue(CompiledBand& header)
    {
        try {
            return ValueToText(header.condition->evaluate(*this), r.fs_);
        } catch (const ReportError& e) {
            throw ReportError(QStringLiteral("Conditia grupului \"%1\": %2").arg(header.band->name, e.text()));
        }
    }

    static bool keepsLastRow(const DataNode& node) { return !node.groupHeaders.empty() || !node.bandFooters.empty(); }

    // One step of the frame on top of the stack.
    void stepFrame()
    {
        Frame& f = frames.back();
        DataNode& node = *f.node;
        const Band& b = *node.band->band;
        switch (f.at) {
        case Frame::At::Start:
            if (b.dataSet.isEmpty()) {
                // A data band without data prints once.
                line = 1;
                generate(*node.band);
                f.at = Frame::At::Details;
                return;
            }
            f.src = source(b.dataSet);
            if (!f.src)
                throw ReportError(QStringLiteral("Setul de date \"%1\" al benzii \"%2\" nu este legat de raport").arg(b.dataSet, b.name));
            f.outerLine = line;
            f.src->begin();
            f.begun = true;
            f.src->first();
            f.at = Frame::At::Row;
            return;
        case Frame::At::Row:
            if (f.src->eof()) {
                endRows(f);
                frames.pop_back();
                return;
            }
            startRow(f);
            f.at = Frame::At::Details;
            f.detail = 0;
            return;
        case Frame::At::Details:
            if (f.detail < node.details.size()) {
                Frame d;
                d.node = node.details[f.detail++];
                frames.push_back(std::move(d)); // f is not used after this
                return;
            }
            if (!f.src) {
                for (CompiledBand* footer : node.bandFooters)
                    generate(*footer);
                frames.pop_back();
                return;
            }
            outlineDepth = f.depth;
            line = f.rowNo;
            if (keepsLastRow(node))
                f.lastRow = snapshotOf(*f.src, node.footerFields);
            f.src->next();
            f.at = Frame::At::Row;
            return;
        }
    }

    // A row of a data band: the footers of the groups it closes, the headers of those it
    // opens, then the band itself.
    void startRow(Frame& f)
    {
        DataNode& node = *f.node;
        const size_t levels = node.groupHeaders.size();
        QStringList values;
        for (CompiledBand* h : node.groupHeaders)
            values << groupValue(*h);
        size_t changed = f.rowNo == 0 ? 0 : levels;
        for (size_t i = 0; f.rowNo > 0 && i < levels; ++i)
            if (values[qsizetype(i)] != f.current[qsizetype(i)]) {
                changed = i;
                break;
            }
        if (f.rowNo > 0 && changed < levels)
            printGroupFooters(node, *f.src, f.lastRow, changed);
        for (size_t i = changed; i < levels; ++i) {
            CompiledBand& h = *node.groupHeaders[i];
            const double uy = r.tpl_.unitHeight();
            const bool fresh = y <= freshY + kEps;
            if (!fresh && h.band->newPage && f.rowNo > 0)
                newPage();
            else if (!fresh && y + (h.band->height + node.band->band->height) * uy > bottomLimit + kEps)
                newPage(); // a group header never stays alone at the foot of a page
            generateGroupHeader(h, outlineDepth + int(i), values[qsizetype(i)]);
        }
        f.current = values;
        line = ++f.rowNo;
        generate(*node.band);
        f.depth = outlineDepth;
        outlineDepth += int(levels);
    }

    // After the last row: the footers, and the user's row back.
    void endRows(Frame& f)
    {
        DataNode& node = *f.node;
        if (f.rowNo > 0) {
            printGroupFooters(node, *f.src, f.lastRow, 0);
            frozen[f.src.get()] = f.lastRow;
            for (CompiledBand* footer : node.bandFooters)
                generate(*footer);
            frozen.erase(f.src.get());
        }
        line = f.outerLine;
        f.begun = false;
        f.src->end();
    }

    // Footers of the groups from the innermost to `downTo`, showing the group's last row.
    void printGroupFooters(DataNode& node, const DataSource& src, const Snapshot& lastRow, size_t downTo)
    {
        frozen[&src] = lastRow;
        for (size_t i = node.groupFooters.size(); i-- > downTo;)
            if (node.groupFooters[i])
                generate(*node.groupFooters[i]);
        frozen.erase(&src);
    }

    void startPass()
    {
        out.pages.clear();
        out.outline.clear();
        lateTexts.clear();
        frozen.clear();
        pageNo = 0;
        line = 0;
        outlineDepth = 0;
        mark = {};
        nextMaster = 0;
        for (auto& [node, a] : accumulators) {
            a.sum = 0;
            a.count = 0;
        }
        startPage();
    }

    // ---- PageGenerator --------------------------------------------------------------

    bool step() override
    {
        try {
            return stepPass();
        } catch (const ReportError& e) {
            throw ReportError(r.fileName_.isEmpty() ? e.text() : QStringLiteral("Raportul %1: %2").arg(r.fileName_, e.text()));
        }
    }

    bool stepPass()
    {
        if (!frames.empty()) {
            stepFrame();
            return true;
        }
        switch (stage) {
        case Stage::Start:
            startPass();
            stage = Stage::Masters;
            return true;
        case Stage::Masters:
            if (nextMaster < masters.size()) {
                Frame f;
                f.node = masters[nextMaster++];
                frames.push_back(std::move(f));
            } else {
                stage = Stage::Summary;
            }
            return true;
        case Stage::Summary:
            if (summary)
                generate(*summary);
            endPage();
            if (twoPasses && pass == 1) {
                // The page count is known: the pages are made again with it.
                totalPages = int(out.pages.size());
                pass = 2;
                stage = Stage::Start;
                return true;
            }
            stage = Stage::Done;
            return false;
        case Stage::Done:
            return false;
        }
        return false;
    }

    bool canPause() const override
    {
        if (frames.empty())
            return stage != Stage::Summary;
        // Between two rows of the outermost data band that walks a source: nothing else
        // is being walked then, so the program can have its rows back.
        const Frame& top = frames.back();
        if (top.at != Frame::At::Row || !top.src || top.src->eof())
            return false;
        for (size_t i = 0; i + 1 < frames.size(); ++i)
            if (frames[i].src)
                return false;
        return true;
    }

    void suspend() override
    {
        if (!frames.empty() && frames.back().src)
            frames.back().src->suspend();
    }

    bool resume() override { return frames.empty() || !frames.back().src || frames.back().src->resume(); }

    void abandon() override
    {
        // An error while putting the user's rows back must not hide the first one.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (it->begun)
                try {
                    it->begun = false;
                    it->src->end();
                } catch (...) {
                }
        frames.clear();
        stage = Stage::Done;
    }

    int readyPages() const override
    {
        if (twoPasses && pass == 1)
            return 0;
        const int n = int(out.pages.size());
        return stage == Stage::Done ? n : std::max(0, n - 1);
    }

    PreparedReport& output() override { return out; }

    void showPageCount(int page, int count) override
    {
        auto it = std::lower_bound(lateTexts.begin(), lateTexts.end(), size_t(page),
                                   [](const std::shared_ptr<LateText>& l, size_t p) { return l->page < p; });
        for (; it != lateTexts.end() && (*it)->page == size_t(page); ++it)
            resolveLateText(**it, count);
    }

    void finishPageCounts() override
    {
        const int total = int(out.pages.size());
        for (const auto& l : lateTexts)
            resolveLateText(*l, total);
        lateTexts.clear();
    }

    void begin()
    {
        compile();
        out.page = r.tpl_.page;
        out.kind = r.tpl_.kind;
        out.title = r.tpl_.title.isEmpty() ? QFileInfo(r.fileName_).completeBaseName() : r.tpl_.title;
        out.suggestedFileName = r.suggestedFileName_;
        twoPasses = pageCountUse() == CountUse::TwoPasses;
    }
};

Report::Report() = default;

Report::~Report()
{
    // A preview may outlive the report: it keeps the pages made so far.
    dropPreparation();
}

void Report::dropPreparation()
{
    if (prep_)
        prep_->cancel();
    prep_.reset();
}

void Report::load(const QString& path)
{
    QString found = QFileInfo::exists(path) ? path : QString();
    if (found.isEmpty()) {
        const bool absolute = QDir::isAbsolutePath(path);
        found = suite::FindPathIgnoringCase(absolute ? QStringLiteral("/") : QStringLiteral("."), path);
    }
    if (found.isEmpty() || QFileInfo(found).isDir())
        throw ReportError(QStringLiteral("Nu se poate deschide fisierul %1: fisierul nu exista").arg(path));
    setLayout(LoadTemplateFile(found), found);
}

void Report::loadOrEmpty(const QString& path)
{
    const bool absolute = QDir::isAbsolutePath(path);
    const QString found = QFileInfo::exists(path) ? path
                                                  : suite::FindPathIgnoringCase(absolute ? QStringLiteral("/") : QStringLiteral("."), path);
    if (found.isEmpty()) {
        setLayout(ReportTemplate{}, path);
        return;
    }
    setLayout(LoadTemplateFile(found), found);
}

void Report::setLayout(ReportTemplate t, const QString& fileName)
{
    tpl_ = std::move(t);
    fileName_ = fileName;
    suggestedFileName_.clear();
    dropPreparation();
}

void Report::setSuggestedFileName(const QString& name)
{
    suggestedFileName_ = name;
    if (prep_)
        prep_->setSuggestedFileName(name);
}

bool Report::hasVariable(const QString& name) const
{
    return tpl_.findVariable(name) >= 0;
}

void Report::createVariable(const QString& name, const QString& text)
{
    if (hasVariable(name))
        return;
    Variable v;
    v.name = name;
    v.value = text;
    v.isText = true;
    tpl_.variables.push_back(v);
}

void Report::setVariable(const QString& name, const QString& text)
{
    const int i = tpl_.findVariable(name);
    if (i < 0)
        throw ReportError(QStringLiteral("Variabila \"%1\" nu a fost gasita in sablonul %2").arg(name, fileName_));
    tpl_.variables[size_t(i)].value = text;
    tpl_.variables[size_t(i)].isText = true;
}

void Report::setVariableByPosition(int position, const QString& expression)
{
    if (position < 0 || position >= int(tpl_.variables.size()))
        throw ReportError(QStringLiteral("Sablonul %1 nu are variabila cu pozitia %2 (lista are %3 intrari)")
                              .arg(fileName_)
                              .arg(position)
                              .arg(tpl_.variables.size()));
    Expression check(expression); // a value that does not parse fails here, not at prepare
    tpl_.variables[size_t(position)].value = expression;
    tpl_.variables[size_t(position)].isText = false;
}

QVariant Report::variableValue(const QString& name)
{
    Impl impl(*this);
    return impl.resolveSingle(name);
}

void Report::bindSource(const QString& name, std::shared_ptr<DataSource> source)
{
    sources_[name.toLower()] = std::move(source);
    if (!boundNames_.contains(name, Qt::CaseInsensitive))
        boundNames_ << name;
}

std::shared_ptr<DataSource> Report::findSource(const QString& name)
{
    QStringList candidates{name.toLower()};
    if (candidates.first().startsWith(QLatin1String("dm.")))
        candidates << candidates.first().mid(3);
    else
        candidates << QStringLiteral("dm.") + candidates.first();
    for (const QString& c : candidates) {
        auto it = sources_.find(c);
        if (it != sources_.end())
            return it->second;
    }
    if (resolver_) {
        if (auto s = resolver_(name)) {
            sources_[name.toLower()] = s;
            return s;
        }
    }
    return nullptr;
}

void Report::onBandGenerate(const QString& bandName, Callback cb)
{
    bandCallbacks_[bandName.toLower()] = std::move(cb);
}

void Report::onObjectGenerate(const QString& objectName, Callback cb)
{
    objectCallbacks_[objectName.toLower()] = std::move(cb);
}

void Report::prepare()
{
    dropPreparation();
    auto impl = std::make_unique<Impl>(*this);
    try {
        impl->begin();
    } catch (const ReportError& e) {
        if (fileName_.isEmpty())
            throw;
        throw ReportError(QStringLiteral("Raportul %1: %2").arg(fileName_, e.text()));
    }
    auto prep = std::make_shared<Preparation>(std::move(impl));
    prep->prepareFirstPage(); // raises: nothing is kept
    prep_ = std::move(prep);
    prep_->continueInBackground();
}

const PreparedReport& Report::prepared()
{
    static const PreparedReport none;
    if (!prep_)
        return none;
    if (prep_->wasCancelled())
        prepare(); // a preview closed before the end: made again
    prep_->finish();
    return prep_->pages();
}

std::shared_ptr<Preparation> Report::preparation()
{
    if (!prep_ || prep_->wasCancelled())
        prepare();
    return prep_;
}

void Report::exportPdf(const QString& path)
{
    preparation();
    prepared().exportPdf(path);
}

void Report::printToDefaultPrinter()
{
    preparation();
    prepared().printToDefaultPrinter();
}

} // namespace reports
