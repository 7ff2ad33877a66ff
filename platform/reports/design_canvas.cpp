/*
 * Provides the designer's drawing surface. Bands are stacked top to bottom, each a caption strip
 * above a white area, with template units scaled to pixels through kPxPerMm, and every object is
 * sketched roughly as it will print. A press selects objects or a band and may start a move, a
 * resize or a band-height drag. Each mouse move applies a snapped offset to the copies taken at
 * the press, and the release emits layoutChanged once. The layout and the selection live in the
 * ReportDesigner reached through d_, and the canvas edits its bands and objects in place. relayout
 * must follow any change to the number or height of bands, so the widget's fixed size fits them.
 */
#include "platform/reports/design_canvas.h"

#include "platform/reports/barcode.h"
#include "platform/reports/prepared_report.h"
#include "platform/reports/report_designer.h"
#include "platform/reports/rich_text.h"

#include <QImage>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace reports {

namespace {

QColor captionColor(BandKind k)
{
    switch (k) {
    case BandKind::ReportTitle:
    // Each pair of band kinds shares a caption colour; detail bands and every kind not listed fall
    // to the green default.
    case BandKind::ReportSummary: return QColor(0xd9, 0xe8, 0xfb);
    case BandKind::PageHeader:
    case BandKind::PageFooter: return QColor(0xe4, 0xe4, 0xe4);
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: return QColor(0xfc, 0xe8, 0xc8);
    default: return QColor(0xd5, 0xf0, 0xd5);
    }
}

// A barcode whose value comes from data shows a sample of its kind; a fixed value shows
// itself, or the mark it would print when the value is wrong.
void drawBarcodeSample(QPainter& p, const ReportObject& obj, const QRect& r)
{
    // Indexed by the kind's integer value, so the order of these samples must follow BarcodeKind.
    static const char* samples[] = {"5901234123457", "96385074", "BLM-00120", "Belmisk"};
    // Text that is empty or contains '[' is taken as coming from data, so a sample of the kind is
    // shown in its place.
    const QString value = obj.text.isEmpty() || obj.text.contains(QLatin1Char('[')) ? QString::fromLatin1(samples[int(obj.barcodeKind)]) : obj.text;
    const double k = DesignCanvas::kPxPerMm;
    const BarcodeDrawing d = EncodeBarcode(obj.barcodeKind, value, obj.barcodeText, QSizeF(r.width() / k, r.height() / k));
    DrawBarcode(d, p, QRectF(r), k, obj.color);
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The formatted text as typed (its [expressions] unevaluated), cut at the object's frame.
void drawRichTextSample(QPainter& p, const ReportObject& obj, const QRect& r)
{
    if (obj.fill.isValid())
        p.fillRect(r, obj.fill);
    const double k = DesignCanvas::kPxPerMm;
    // Laid out 1 mm narrower than the frame and drawn 0.5 mm in, leaving half a millimetre each
    // side.
    const RichTextLayout text(RichTextFragment(obj.text), obj.font, std::max(0.0, r.width() / k - 1));
    text.draw(p, QPointF(r.left() + 0.5 * k, r.top()), 0, r.height() / k, k, obj.color);
    p.setPen(QPen(QColor(0x90, 0x70, 0xb0), 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

DesignCanvas::DesignCanvas(ReportDesigner& designer) : d_(designer)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setObjectName(QStringLiteral("designCanvas"));
    relayout();
}

double DesignCanvas::unitPxX() const
{
    return d_.layout().unitWidth() * kPxPerMm;
}

double DesignCanvas::unitPxY() const
{
    return d_.layout().unitHeight() * kPxPerMm;
}

int DesignCanvas::bandTop(int band) const
{
    // Adds a gap, a caption and the rounded height for every earlier band. bandTop of the band
    // count gives the bottom that relayout uses. Each height is rounded separately, so the pixel
    // positions match bandArea exactly.
    int y = kGap;
    const auto& bands = d_.layout().bands;
    for (int i = 0; i < band && i < int(bands.size()); ++i)
        y += kCaption + int(std::lround(bands[size_t(i)].height * unitPxY())) + kGap;
    return y;
}

QRect DesignCanvas::bandArea(int band) const
{
    const auto& bands = d_.layout().bands;
    // An index out of range gives an empty rectangle, which contains no point.
    if (band < 0 || band >= int(bands.size()))
        return {};
    const int w = int(std::lround(d_.layout().page.printableWidth() * kPxPerMm));
    return QRect(kLeft, bandTop(band) + kCaption, w, int(std::lround(bands[size_t(band)].height * unitPxY())));
}

QRect DesignCanvas::objectRect(int band, int object) const
{
    const QRect area = bandArea(band);
    // The band index must be valid here, since the band list is indexed without a check.
    const auto& objs = d_.layout().bands[size_t(band)].objects;
    if (object < 0 || object >= int(objs.size()))
        return {};
    const ReportObject& o = objs[size_t(object)];
    return QRect(area.left() + int(std::lround(o.left * unitPxX())), area.top() + int(std::lround(o.top * unitPxY())),
                 int(std::lround(o.width * unitPxX())), int(std::lround(o.height * unitPxY())));
}

void DesignCanvas::relayout()
{
    // The fixed size leaves 30 px to the right of the page width and 40 px below the last band.
    const int w = kLeft + int(std::lround(d_.layout().page.printableWidth() * kPxPerMm)) + 30;
    const int h = bandTop(int(d_.layout().bands.size())) + 40;
    setFixedSize(w, h);
    update();
}

double DesignCanvas::snap(double v) const
{
    const double g = d_.gridStep();
    // Rounds to the nearest multiple of the grid step. Example: with a step of 0.5, 1.3 becomes
    // 1.5.
    return std::round(v / g) * g;
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x9a, 0x9a, 0x9a));
    const ReportTemplate& t = d_.layout();
    if (t.bands.empty()) {
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("Sablonul nu are benzi. Adaugati o banda din meniul \"Benzi\"."));
        return;
    }
    for (int b = 0; b < int(t.bands.size()); ++b) {
        const Band& band = t.bands[size_t(b)];
        const QRect area = bandArea(b);
        const QRect caption(area.left(), area.top() - kCaption, area.width(), kCaption);
        p.fillRect(caption, captionColor(band.kind));
        p.setPen(Qt::black);
        QString label = BandKindCaption(band.kind) + QStringLiteral(": ") + band.name;
        if (!band.dataSet.isEmpty())
            label += QStringLiteral("  [%1]").arg(band.dataSet);
        if (band.kind == BandKind::GroupHeader && !band.condition.isEmpty())
            label += QStringLiteral("  grup dupa %1").arg(band.condition);
        QFont cf = font();
        cf.setPixelSize(11);
        cf.setBold(b == d_.selectedBand() && d_.selectedObject() < 0);
        p.setFont(cf);
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        p.fillRect(area, Qt::white);
        // Grid: a dot every 5 units.
        p.setPen(QColor(0xc8, 0xc8, 0xc8));
        const double sx = unitPxX() * 5, sy = unitPxY() * 5;
        // A dot every 5 units along each axis, starting at the area's top-left corner.
        for (double x = area.left(); x < area.right(); x += sx)
            for (double y = area.top(); y < area.bottom(); y += sy)
                p.drawPoint(QPointF(x, y));
        if (b == d_.selectedBand() && d_.selectedObject() < 0) {
            p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 2));
            p.drawRect(area.adjusted(0, 0, -1, -1));
        }
        p.save();
        // The clip is one pixel wider than the area, so borders on its right and bottom edges
        // still show.
        p.setClipRect(area.adjusted(0, 0, 1, 1));
        for (int o = 0; o < int(band.objects.size()); ++o) {
            const ReportObject& obj = band.objects[size_t(o)];
            const QRect r = objectRect(b, o);
            QPen pen(obj.color);
            pen.setWidthF(std::max(1.0, obj.borderWidth * kPxPerMm));
            switch (obj.type) {
            case ObjectType::Text: {
                if (obj.fill.isValid())
                    p.fillRect(r, obj.fill);
                p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
                p.drawRect(r.adjusted(0, 0, -1, -1));
                // Text templates use a monospaced font sized to 0.8 of a unit row. Others use the
                // object's family, or the default FontSpec family when the name is longer than
                // kMaxFontFamilyLength, sized from points. Example: 10 pt is about 3.53 mm, times
                // kPxPerMm.
                QFont f(t.kind == TemplateKind::Text ? QStringLiteral("DejaVu Sans Mono")
                        : obj.font.family.size() <= kMaxFontFamilyLength ? obj.font.family
                                                                          : FontSpec().family);
                f.setPixelSize(std::max(1, int(std::lround(t.kind == TemplateKind::Text ? unitPxY() * 0.8
                                                                                         : obj.font.size * 25.4 / 72 * kPxPerMm))));
                f.setBold(obj.font.bold);
                f.setItalic(obj.font.italic);
                f.setUnderline(obj.font.underline);
                p.setFont(f);
                p.setPen(obj.color);
                int flags = obj.wordWrap ? Qt::TextWordWrap : 0;
                flags |= obj.align == AlignCenter ? Qt::AlignHCenter : (obj.align == AlignRight ? Qt::AlignRight : Qt::AlignLeft);
                flags |= obj.valign == AlignMiddle ? Qt::AlignVCenter : (obj.valign == AlignBottom ? Qt::AlignBottom : Qt::AlignTop);
                p.drawText(r.adjusted(2, 0, -2, 0), flags, obj.text);
                p.setPen(pen);
                DrawBorders(p, QRectF(r), obj.borders);
                break;
            }
            case ObjectType::Line:
                p.setPen(pen);
                // Runs from the top-left corner by the width and the height, so a zero height
                // draws a horizontal line.
                p.drawLine(r.topLeft(), r.topLeft() + QPoint(r.width(), r.height()));
                break;
            case ObjectType::Rectangle:
                p.setPen(pen);
                p.setBrush(obj.fill.isValid() ? QBrush(obj.fill) : QBrush(Qt::NoBrush));
                p.drawRect(r);
                p.setBrush(Qt::NoBrush);
                break;
            case ObjectType::Image: {
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.drawText(r, Qt::AlignCenter, obj.imageFile.isEmpty() ? QStringLiteral("Imagine") : obj.imageFile);
                break;
            }
            case ObjectType::Barcode:
                drawBarcodeSample(p, obj, r);
                break;
            case ObjectType::RichText:
                drawRichTextSample(p, obj, r);
                break;
            }
            if (d_.isSelected(b, o)) {
                p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
                p.drawRect(r.adjusted(-1, -1, 0, 0));
                if (o == d_.selectedObject()) // the resize handle of the object the panel shows
                    p.fillRect(QRect(r.right() - 3, r.bottom() - 3, 7, 7), QColor(0x20, 0x60, 0xd0));
            }
        }
        p.restore();
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    const QPoint pos = e->position().toPoint();
    pressPos_ = pos;
    drag_ = Drag::None;
    changed_ = false;
    const auto& bands = d_.layout().bands;
    for (int b = 0; b < int(bands.size()); ++b) {
        const QRect area = bandArea(b);
        // A press counts for a band anywhere over its caption, its area or the upper half of the
        // gap below it.
        const QRect withCaption = area.adjusted(0, -kCaption, 0, kGap / 2);
        if (!withCaption.contains(pos))
            continue;
        // Objects first, the one drawn last on top.
        for (int o = int(bands[size_t(b)].objects.size()) - 1; o >= 0; --o) {
            // Grown by 3 px on every side, so that thin lines and small objects can still be hit.
            const QRect r = objectRect(b, o).normalized().adjusted(-3, -3, 3, 3);
            if (!r.contains(pos))
                continue;
            // Ctrl+click adds to the selection or takes out; a click on a selected object
            // keeps the selection, so that the objects move together.
            if (e->modifiers() & Qt::ControlModifier) {
                d_.toggleSelected(b, o);
                return;
            }
            if (!d_.isSelected(b, o))
                d_.select(b, o);
            pressBand_ = b;
            pressObject_ = o;
            const QPoint corner = objectRect(b, o).bottomRight();
            // Only the object shown in the panel can be resized, and only by pressing within 8 px
            // (Manhattan distance) of its bottom-right corner.
            drag_ = o == d_.selectedObject() && (pos - corner).manhattanLength() <= 8 ? Drag::Resize : Drag::Move;
            orig_.clear();
            // The copies follow the order of selectedObjects, and mouseMoveEvent pairs them by
            // index, so that order must not change during a drag.
            for (int i : d_.selectedObjects())
                orig_.push_back(bands[size_t(b)].objects[size_t(i)]);
            return;
        }
        d_.select(b, -1);
        // A press within 4 px of the band's bottom edge starts changing its height.
        if (std::abs(pos.y() - area.bottom()) <= 4) {
            drag_ = Drag::BandHeight;
            origHeight_ = bands[size_t(b)].height;
        }
        return;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (drag_ == Drag::None) {
        // Show what a press would do.
        Qt::CursorShape shape = Qt::ArrowCursor;
        const auto& bands = d_.layout().bands;
        for (int b = 0; b < int(bands.size()); ++b) {
            if (std::abs(pos.y() - bandArea(b).bottom()) <= 4 && bandArea(b).left() <= pos.x() && pos.x() <= bandArea(b).right())
                shape = Qt::SizeVerCursor;
            for (int o = 0; o < int(bands[size_t(b)].objects.size()); ++o)
                if (objectRect(b, o).normalized().adjusted(-3, -3, 3, 3).contains(pos))
                    shape = (pos - objectRect(b, o).bottomRight()).manhattanLength() <= 8 ? Qt::SizeFDiagCursor : Qt::SizeAllCursor;
        }
        setCursor(shape);
        return;
    }
    // A click that shakes a pixel moves nothing, and a drag moves by whole grid steps, so
    // an object keeps its own position off the grid unless the user means to move it.
    if (!changed_ && (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Offsets are measured from the press and applied to the copies taken then, so rounding never
    // builds up. Example: 37 px at 3.78 px per unit is 9.79 units, which snaps to 10 with a step
    // of 1.
    const double dx = snap((pos.x() - pressPos_.x()) / unitPxX());
    const double dy = snap((pos.y() - pressPos_.y()) / unitPxY());
    if (drag_ == Drag::BandHeight) {
        if (Band* b = d_.currentBand())
            b->height = std::max(0.0, origHeight_ + dy);
        relayout();
    } else if (Band* band = d_.currentBand(); band && d_.currentObject()) {
        const std::vector<int> selected = d_.selectedObjects();
        for (size_t i = 0; i < selected.size() && i < orig_.size(); ++i) {
            ReportObject& o = band->objects[size_t(selected[i])];
            if (drag_ == Drag::Move) {
                // Positions and sizes stop at zero; nothing here limits them to the band's width.
                o.left = std::max(0.0, orig_[i].left + dx);
                o.top = std::max(0.0, orig_[i].top + dy);
            } else {
                o.width = std::max(0.0, orig_[i].width + dx);
                o.height = std::max(0.0, orig_[i].height + dy);
            }
        }
    }
    changed_ = true;
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*)
{
    // A drag emits layoutChanged once, at release; a plain click on one of several selected
    // objects narrows the selection to that object.
    if (changed_)
        emit d_.layoutChanged();
    else if (drag_ == Drag::Move && d_.selectedObjects().size() > 1) // a click without a drag picks one object
        d_.select(pressBand_, pressObject_);
    drag_ = Drag::None;
    changed_ = false;
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Selects as a press does, cancels the drag, then moves keyboard focus to the designer's
    // widget named "objText".
    mousePressEvent(e);
    drag_ = Drag::None;
    if (d_.currentObject())
        if (QWidget* text = d_.findChild<QWidget*>(QStringLiteral("objText")))
            text->setFocus();
}

void DesignCanvas::keyPressEvent(QKeyEvent* e)
{
    // With Shift held, the arrows change the size instead of the position, one grid step at a
    // time.
    const bool resize = e->modifiers() & Qt::ShiftModifier;
    const double step = d_.gridStep();
    switch (e->key()) {
    case Qt::Key_Left: d_.nudge(-step, 0, resize); return;
    case Qt::Key_Right: d_.nudge(step, 0, resize); return;
    case Qt::Key_Up: d_.nudge(0, -step, resize); return;
    case Qt::Key_Down: d_.nudge(0, step, resize); return;
    case Qt::Key_Delete: d_.deleteSelection(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// Right click: the commands that apply where the user clicked.
void DesignCanvas::contextMenuEvent(QContextMenuEvent* e)
{
    // A made-up right-button press reuses the selection logic, so the menu acts on what was
    // clicked; the drag it may start is cancelled next.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(e->pos()), mapToGlobal(QPointF(e->pos())), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
    drag_ = Drag::None;
    QMenu menu(this);
    // A null entry adds a separator, and an action the designer lacks is skipped.
    const char* names[] = {"actAddText",    "actAddLine", "actAddRect",  "actAddImage", "actAddBarcode", "actAddRichText",
                           nullptr,         "actBandUp",  "actBandDown", nullptr,       "actDelete"};
    for (const char* n : names) {
        if (!n) {
            menu.addSeparator();
            continue;
        }
        if (QAction* a = d_.findChild<QAction*>(QString::fromLatin1(n)))
            menu.addAction(a);
    }
    menu.exec(e->globalPos());
}

} // namespace reports
