/*
 * Builds the page setup dialog and checks what it returns: a preset or custom paper size,
 * orientation, four margins and, for a character-grid page, its columns and rows. The constructor
 * fills each editor from the given PageSetup, result() copies the editors back onto a copy of it,
 * and accept() keeps the dialog open while the margins leave too little room to print.
 */
#include "platform/reports/page_setup_dialog.h"

#include "platform/system/dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace reports {

namespace {

// Paper presets in millimetres, given upright; orientation is chosen separately.
const struct {
    const char* name;
    double w, h;
} kPapers[] = {{"A4 (210 x 297 mm)", 210, 297}, {"A5 (148 x 210 mm)", 148, 210}, {"A3 (297 x 420 mm)", 297, 420}, {"Letter", 215.9, 279.4}};

// Less than this between the margins is no page to print on.
constexpr double kMinPrintable = 10;

// The range is set before the value because a new QDoubleSpinBox allows at most 99.99, which would
// clamp a width of 210 to 99.99.
QDoubleSpinBox* Millimetres(double min, double max, double value, const char* name)
{
    auto* s = new QDoubleSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    // One decimal keeps sizes such as Letter's 215.9 mm exact.
    s->setDecimals(1);
    s->setValue(value);
    return s;
}

QSpinBox* Count(int value, const char* name)
{
    auto* s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, 1000);
    s->setValue(value);
    return s;
}

} // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& pg, bool characterGrid, QWidget* parent) : QDialog(parent), current_(pg)
{
    setObjectName(QStringLiteral("pageSetupDialog"));
    setWindowTitle(QStringLiteral("Setare pagina"));
    auto* form = new QFormLayout(this);
    paper_ = new QComboBox;
    paper_->setObjectName(QStringLiteral("paper"));
    for (const auto& p : kPapers)
        paper_->addItem(QString::fromLatin1(p.name), QSizeF(p.w, p.h));
    // The last entry, with an empty size, stands for any size that matches no preset.
    paper_->addItem(QStringLiteral("Personalizat"), QSizeF());
    width_ = Millimetres(20, 2000, pg.width, "pageWidth");
    height_ = Millimetres(20, 2000, pg.height, "pageHeight");
    // The paper defaults to the custom entry, and the loop below then selects a preset only when
    // both sizes equal the page's exactly, e.g. 210 x 297 selects A4.
    paper_->setCurrentIndex(paper_->count() - 1);
    for (int i = 0; i < paper_->count() - 1; ++i)
        if (paper_->itemData(i).toSizeF() == QSizeF(pg.width, pg.height))
            paper_->setCurrentIndex(i);
    // Connected only after the initial selection, so opening the dialog never overwrites the
    // page's own sizes; choosing the custom entry leaves the typed sizes as they are.
    connect(paper_, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QSizeF s = paper_->itemData(i).toSizeF();
        if (!s.isEmpty()) {
            width_->setValue(s.width());
            height_->setValue(s.height());
        }
    });
    orientation_ = new QComboBox;
    orientation_->setObjectName(QStringLiteral("orientation"));
    orientation_->addItems({QStringLiteral("Portret"), QStringLiteral("Peisaj")});
    orientation_->setCurrentIndex(pg.landscape ? 1 : 0);
    form->addRow(QStringLiteral("Hartie"), paper_);
    form->addRow(QStringLiteral("Latime (mm)"), width_);
    form->addRow(QStringLiteral("Inaltime (mm)"), height_);
    form->addRow(QStringLiteral("Orientare"), orientation_);
    const char* names[] = {"marginLeft", "marginTop", "marginRight", "marginBottom"};
    const char* labels[] = {"Margine stanga (mm)", "Margine sus (mm)", "Margine dreapta (mm)", "Margine jos (mm)"};
    const double values[] = {pg.marginLeft, pg.marginTop, pg.marginRight, pg.marginBottom};
    for (int i = 0; i < 4; ++i) {
        margins_[i] = Millimetres(0, 200, values[i], names[i]);
        form->addRow(QString::fromLatin1(labels[i]), margins_[i]);
    }
    // Columns and rows exist only here; result() tests columns_ to know whether to read them.
    if (characterGrid) {
        columns_ = Count(pg.columns, "columns");
        rows_ = Count(pg.rows, "rows");
        form->addRow(QStringLiteral("Coloane (caractere)"), columns_);
        form->addRow(QStringLiteral("Randuri"), rows_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Renunta"));
    // Connected to this class's accept() so that OK goes through the printable-area check.
    connect(buttons, &QDialogButtonBox::accepted, this, &PageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PageSetup PageSetupDialog::result() const
{
    // Starting from the given setup keeps every field the dialog does not edit.
    PageSetup p = current_;
    p.width = width_->value();
    p.height = height_->value();
    p.landscape = orientation_->currentIndex() == 1;
    p.marginLeft = margins_[0]->value();
    p.marginTop = margins_[1]->value();
    p.marginRight = margins_[2]->value();
    p.marginBottom = margins_[3]->value();
    if (columns_) {
        p.columns = columns_->value();
        p.rows = rows_->value();
    }
    return p;
}

void PageSetupDialog::accept()
{
    const PageSetup p = result();
    // Below 10 mm of printable width or height the dialog warns and stays open.
    if (p.printableWidth() < kMinPrintable || p.printableHeight() < kMinPrintable) {
        sys::Dialogs().message(QStringLiteral("Marginile nu lasa loc pe pagina."), sys::MessageKind::Warning);
        return;
    }
    QDialog::accept();
}

} // namespace reports
