/*
 * Builds and runs the receipt line editor: a warehouse grid on adoSort and a product grid on
 * adoToateMat, above the boxes for one line. A change to the quantity, unit price, exit price or
 * VAT rate recomputes the value without VAT, the VAT and the total. Typing a "Valoare" instead
 * derives the unit price, and that price then recomputes the line. Adding a line checks the boxes
 * and appends a row to the data module's adoTMP, taking the code, supplier and warehouse from the
 * product row the list stands on. It then reveals OK and calls onLineAdded. Every handler runs
 * through widgets::RunGuarded.
 */
#include "stock/receipts/nir_line_editor.h"

#include "platform/db/dataset.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/money_edit.h"
#include "stock/data/data_module.h"
#include "stock/receipts/named_widget.h"
#include "stock/products/product_type_ahead.h"
#include "stock/products/type_ahead_keys.h"
#include "stock/receipts/receipt_line_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace stock {

namespace {

// Connects a signal to a handler that takes no arguments, so the signal's own arguments are
// dropped. Using `context` as the receiver ends the connection when the dialog is destroyed.
template <class Sender, class Signal>
void Guard(QObject* context, Signal signal, Sender* sender, std::function<void()> handler)
{
    QObject::connect(sender, signal, context, [handler = std::move(handler)] { widgets::RunGuarded(handler); });
}

} // namespace

TfrmNomAllProd::TfrmNomAllProd(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmNomAllProd"));
    setWindowTitle(QStringLiteral("Nomenclator produse"));
    // The type-ahead works on the same dataset the product grid and numePR show, so moving it
    // moves the row the boxes are filled from.
    typeAhead_ = std::make_unique<ProductTypeAhead>(dm.adoToateMat, QStringLiteral("Denumire"));

    auto* title = new QLabel(QStringLiteral("Nomenclator produse"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    title->setFont(big);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(buildLists(), 1);
    layout->addWidget(buildBoxes());
    resize(900, 640);
}

TfrmNomAllProd::~TfrmNomAllProd() = default;

const suite::FormatSettings& TfrmNomAllProd::fs() const
{
    return dm_.fs;
}

QWidget* TfrmNomAllProd::buildLists()
{
    dsSort_ = new widgets::DataSource(&dm_.adoSort, this);
    dsToateMat_ = new widgets::DataSource(&dm_.adoToateMat, this);

    wwDBGrid1 = Named(new widgets::DBGrid(this), "wwDBGrid1");
    wwDBGrid1->setDataSource(dsSort_);
    wwDBGrid1->addColumn(QStringLiteral("Denumire"), QStringLiteral("Magazii"), 20);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);

    wwDBGrid6 = Named(new widgets::DBGrid(this), "wwDBGrid6");
    wwDBGrid6->setDataSource(dsToateMat_);
    wwDBGrid6->addColumn(QStringLiteral("Denumire"), QStringLiteral("Produs"), 30);
    wwDBGrid6->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 5);
    wwDBGrid6->addColumn(QStringLiteral("Furnizor"), QStringLiteral("Furnizor"), 18);
    wwDBGrid6->addColumn(QStringLiteral("Pret"), QStringLiteral("Pret"), 8);
    wwDBGrid6->addColumn(QStringLiteral("pretiesire"), QStringLiteral("Pretiesire"), 8);
    wwDBGrid6->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid6->setReadOnly(true);
    wwDBGrid6->setRowSelect(true);
    // Hands the typed character to the type-ahead and then clears it. The event filter below feeds
    // the same method, so both routes end in typeAhead_.
    wwDBGrid6->onKeyPress = [this](QChar& key) {
        wwDBGrid6KeyPress(key);
        key = QChar();
    };
    wwDBGrid6->installEventFilter(new TypeAheadKeys(wwDBGrid6, [this](QChar key) {
        widgets::RunGuarded([this, key] { wwDBGrid6KeyPress(key); });
    }));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(wwDBGrid1);
    split->addWidget(wwDBGrid6);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    // The initial widths follow the stretch factors of roughly 1 to 4. Without collapsing, neither
    // list can be dragged to zero width.
    split->setSizes({180, 700});
    split->setChildrenCollapsible(false);
    return split;
}

QWidget* TfrmNomAllProd::buildBoxes()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto edit = [&](const char* name, const QString& text = {}) {
        auto* e = Named(new QLineEdit(box), name);
        e->setText(text);
        return e;
    };
    const auto money = [&](const char* name) {
        auto* m = Named(new widgets::MoneyEdit(box), name);
        m->setFormatSettings(fs());
        m->setDecimals(2, 2); // prices keep four decimals: 0,0125 a piece
        return m;
    };
    // The search box moves the current row of the product dataset, which the grid and
    // btInsertClick read as the selected product.
    numePR = Named(new widgets::IncrementalSearch(box), "numePR");
    numePR->setDataSource(dsToateMat_);
    numePR->setSearchField(QStringLiteral("denumire"));
    numePR->setDelay(300);
    numePR->setToolTip(QStringLiteral("Numele produsului de adaugat in NIR"));
    edUM = edit("edUM", QStringLiteral("BUC"));
    edCODPR = edit("edCODPR");
    edCODPR->setMaxLength(15);
    // The code box is disabled here, so its text can only come from code, and btInsertClick writes
    // it into the line as it stands.
    edCODPR->setEnabled(false);
    edCantit = edit("edCantit", QStringLiteral("1"));
    edPretU = money("edPretU");
    Edit1 = edit("Edit1");
    // The rates a firm uses, the invoicing settings' first; any whole rate can be typed.
    cotatva = Named(new QComboBox(box), "cotatva");
    cotatva->setEditable(true);
    // NoInsert keeps typed rates out of the list. The validator allows a whole number from 0 to 99
    // and rejects anything else as it is typed.
    cotatva->setInsertPolicy(QComboBox::NoInsert);
    cotatva->lineEdit()->setValidator(new QIntValidator(0, 99, cotatva));
    // With no active, non-empty settings row, VatRates gets a null value in place of the
    // configured rate.
    cotatva->addItems(VatRates(dm_.setari.active() && !dm_.setari.isEmpty()
                                   ? dm_.setari.fieldByName(QStringLiteral("cotaTVA")).value()
                                   : QVariant()));
    edValFTVA = edit("edValFTVA", QStringLiteral("0"));
    edTotal4426 = edit("edTotal4426", QStringLiteral("0"));
    edTotal401 = edit("edTotal401", QStringLiteral("0"));
    edPretIesire = money("edPretIesire");
    dtDataExp = Named(new widgets::DateTimePicker(box), "dtDataExp");
    dtDataExp->clear();
    cb = Named(new QCheckBox(QStringLiteral("NIR pe minus"), box), "cb");

    const struct {
        const char* caption;
        QWidget* widget;
        int row, column, span;
    } cells[] = {
        {"Produsul de adaugat in NIR", numePR, 0, 0, 3}, {"UM", edUM, 0, 3, 1},
        {"Cod", edCODPR, 0, 4, 1},                        {"Cantit", edCantit, 2, 0, 1},
        {"Pret unitar", edPretU, 2, 1, 1},               {"Valoare", Edit1, 2, 2, 1},
        {"TVA %", cotatva, 2, 3, 1},                     {"Val. FTVA", edValFTVA, 4, 0, 1},
        {"Total 4426", edTotal4426, 4, 1, 1},            {"Total 401", edTotal401, 4, 2, 1},
        {"Pret iesire ftva", edPretIesire, 4, 3, 1},     {"Data expirarii", dtDataExp, 4, 4, 1},
    };
    // Each caption sits in the row above its widget, so the rows pair up as 0/1, 2/3 and 4/5. Row
    // 6 is left for the hint and row 7 for the buttons.
    for (const auto& c : cells) {
        grid->addWidget(new QLabel(QString::fromUtf8(c.caption), box), c.row, c.column, 1, c.span);
        grid->addWidget(c.widget, c.row + 1, c.column, 1, c.span);
    }
    // Row 3, column 4 is free because the row 2 captions stop at column 3, which puts the checkbox
    // beside the quantity row.
    grid->addWidget(cb, 3, 4);
    grid->addWidget(new QLabel(QStringLiteral("Pretul se poate completa plecand ori de la Pret unitar ori de la Valoare"),
                               box),
                    6, 0, 1, 5);

    btInsert = Named(new QPushButton(QStringLiteral("Adauga prod in NIR temporar"), box), "btInsert");
    btInsert->setToolTip(QStringLiteral("Adauga produsul curent in NIR-ul tmp"));
    BitBtn2 = Named(new QPushButton(QStringLiteral("Produs nou"), box), "BitBtn2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), box), "BitBtn1");
    // OK stays hidden until the first line is posted in btInsertClick, so an empty temporary list
    // cannot be confirmed from here.
    BitBtn1->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btInsert);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    grid->addLayout(buttons, 7, 0, 1, 5);

    // The exit price is not an input of the recomputation, but editing it still refreshes the
    // three totals.
    for (QLineEdit* e : {edCantit, static_cast<QLineEdit*>(edPretU), static_cast<QLineEdit*>(edPretIesire)})
        Guard(this, &QLineEdit::textChanged, e, [this] { RecalcNIRLine(); });
    Guard(this, &QComboBox::currentTextChanged, cotatva, [this] {
        // An editable combo reports empty text while the user clears it to type a new rate, and
        // that case is skipped.
        if (!cotatva->currentText().isEmpty())
            RecalcNIRLine();
    });
    // textEdited fires only on the user's own typing. Because of this, Edit1Change writing "0" or
    // a new unit price does not call it again.
    Guard(this, &QLineEdit::textEdited, Edit1, [this] { Edit1Change(); });
    Guard(this, &QCheckBox::toggled, cb, [this] { cbClick(); });
    Guard(this, &QPushButton::clicked, btInsert, [this] { btInsertClick(); });
    Guard(this, &QPushButton::clicked, BitBtn1, [this] { BitBtn1Click(); });
    Guard(this, &QPushButton::clicked, BitBtn2, [this] {
        if (onNewProduct)
            onNewProduct();
    });
    return box;
}

void TfrmNomAllProd::RecalcNIRLine()
{
    // When the helper returns nothing, because the texts do not give a line, the three total boxes
    // keep their previous values.
    const auto a = stock::RecalcNIRLine(edCantit->text(), edPretU->text(), cotatva->currentText(), fs());
    if (!a)
        return;
    edValFTVA->setText(a->valoareFtva);
    edTotal4426->setText(a->tva);
    edTotal401->setText(a->total);
}

void TfrmNomAllProd::Edit1Change()
{
    // Clearing the box puts "0" back and derives nothing from it.
    if (Edit1->text().isEmpty()) {
        Edit1->setText(QStringLiteral("0"));
        return;
    }
    const DerivedUnitPrice price = UnitPriceFromValue(Edit1->text(), edCantit->text(), cotatva->currentText(), fs());
    if (!price.error.isEmpty()) {
        sys::Dialogs().message(price.error, sys::MessageKind::Warning);
        return;
    }
    edPretU->setText(price.unitPrice); // its change recomputes the line
}

void TfrmNomAllProd::cbClick()
{
    // The quantity's sign follows the checkbox, and setting the text recomputes the line through
    // edCantit's textChanged.
    edCantit->setText(SignedQuantityText(edCantit->text(), cb->isChecked()));
}

void TfrmNomAllProd::wwDBGrid6KeyPress(QChar key)
{
    typeAhead_->keyPress(key);
}

void TfrmNomAllProd::btInsertClick()
{
    NewLineBoxes boxes{numePR->text(),         edCantit->text(),    edPretU->text(),
                       edValFTVA->text(),      edTotal4426->text(), edTotal401->text(),
                       cotatva->currentText(), edPretIesire->text()};
    db::DataSet& products = dm_.adoToateMat;
    // With no products in the list there is no current row to copy, so the name is cleared for
    // CheckNewLine to see.
    if (!db::HasRows(products))
        boxes.productName.clear(); // a name typed over an empty list names no product
    if (const QString refusal = CheckNewLine(boxes, fs()); !refusal.isEmpty()) {
        sys::Dialogs().message(refusal, sys::MessageKind::Warning);
        return;
    }
    // Each conversion is done only after CheckNewLine has accepted the same texts.
    const auto number = [&](const QString& text) { return static_cast<double>(*suite::TryStrToFloat(text, fs())); };
    const double quantity = number(boxes.quantity);
    // A minus typed by hand, not through "NIR pe minus": the user says it is meant.
    if (quantity < 0 && !cb->isChecked() &&
        sys::Dialogs().askYesNo(NegativeLineQuestion(boxes.quantity)) != sys::Answer::Yes)
        return;
    const double total = number(boxes.total);
    db::DataSet& lines = dm_.adoTMP;
    try {
        // The temporary dataset may be closed, for example before the first line of a receipt.
        if (!lines.active())
            lines.open();
        lines.append();
        const auto set = [&](const char* field, const QVariant& v) { lines.fieldByName(QString::fromUtf8(field)).setValue(v); };
        // The product, supplier and warehouse all come from the product dataset's current row, not
        // from the boxes.
        const auto product = [&](const char* field) { return db::ValueOf(products, QString::fromUtf8(field)); };
        set("Denumire", product("Denumire"));
        set("codProdus", product("CODM"));
        set("UM", edUM->text());
        set("Cod", edCODPR->text());
        set("Cantit", quantity);
        set("PretUn", number(boxes.unitPrice));
        set("ValoareFTVA", number(boxes.valoareFtva));
        set("TVA", number(boxes.tva));
        set("Total", total);
        set("id_furn", product("CODF"));
        set("id_magazie", product("CAPSP"));
        set("DataExp", dtDataExp->isNull() ? QVariant() : QVariant(QDateTime(dtDataExp->date(), QTime(0, 0))));
        set("cotatva", *ParseVatRate(boxes.rate));
        set("pretiesire", boxes.exitPrice.trimmed().isEmpty() ? 0.0 : number(boxes.exitPrice));
        set("PretUnTVA", total / quantity);
        lines.post();
        BitBtn1->show();
    } catch (const std::exception&) {
        // The half-filled appended row is cancelled so the dataset is not left in insert or edit
        // state. The return that follows leaves btInsert enabled and skips onLineAdded.
        if (lines.active() && lines.state() != db::DataSetState::Browse)
            lines.cancel();
        sys::Dialogs().message(QStringLiteral("Eroare. Restartati programul, va rog."), sys::MessageKind::Error);
        return;
    }
    if (onLineAdded)
        onLineAdded();
    wwDBGrid6->setFocus();
    // Hands an Escape character to the type-ahead, as if it had been typed in the product grid
    // that now has focus.
    typeAhead_->keyPress(QChar(0x1b));
    // The hint is shown only after the first line this dialog adds successfully.
    if (!hintShown_) {
        hintShown_ = true;
        sys::Dialogs().message(QStringLiteral("Au fost adaugate produse in NIR-ul temporar. Daca nu mai aveti si alte "
                                              "produse de adaugat, click pe butonul OK "));
    }
    btInsert->setEnabled(false); // until the product list moves again
}

void TfrmNomAllProd::BitBtn1Click()
{
    // Opens the temporary dataset, if it is closed, before the confirmation set by the wiring
    // takes over.
    if (!dm_.adoTMP.active())
        dm_.adoTMP.open();
    if (onOk)
        onOk();
}

} // namespace stock
