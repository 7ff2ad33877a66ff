/*
 * Builds the receipt dialog, whose editors are bound through dsChitante to the data module's
 * receipts. Each editor's field link is kept in links_ so that saving can first write what is
 * still typed. On first activation the dialog appends a prepared receipt; "Salveaza" commits the
 * editors, then calls SaveReceipt and closes with accept only when the receipt was saved; "Iesire"
 * drops the receipt and rejects. ShowReceiptDialog makes one dialog on the stack, so it lives
 * exactly as long as the modal call.
 */
#include "invoicing/receipts/receipt_kind_dialog.h"

#include "invoicing/data/data_module.h"
#include "invoicing/receipts/receipt_actions.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// A word-wrapped explanatory text owned by the parent widget, so the layouts need not free it.
QLabel* Note(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Only builds the widgets: no receipt is touched here, so a caller can still set the title and
// `now` before the dialog first becomes active.
TfrmChitanta::TfrmChitanta(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmChitanta"));
    setWindowTitle(QStringLiteral("Tip incasare"));

    dsChitante = new widgets::DataSource(&dm.adoIncasari, this);
    dsChitante->setObjectName(QStringLiteral("dsChitante"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.15);
    Label1->setFont(title);
    Label1->setWordWrap(true);

    // The receipt's fields, as they appear on the receipt handed to the buyer.
    auto* fields = new QGridLayout;
    // Shared by addRow: each call puts the caption in column 0 and the editor in column 1, then
    // moves down; the note under Sumaliteral takes a row by advancing it directly.
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* editor) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(editor);
        fields->addWidget(label, row, 0);
        fields->addWidget(editor, row, 1);
        ++row;
    };
    // Every field editor is made here so its link lands in links_; an editor made another way
    // would not be committed by commitEditors, and its typed text would be lost on save.
    auto edit = [&](const char* name, const char* field) {
        auto* e = new widgets::DBEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        e->setDataSource(dsChitante);
        e->setDataField(QString::fromUtf8(field));
        links_ << &e->link();
        return e;
    };

    wwDBComboBox1 = new widgets::DBComboBox(this);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    // Not editable, so the kind is always one of ReceiptKinds, the texts IsNumberedKind checks for
    // "FISCALA".
    wwDBComboBox1->setEditable(false);
    wwDBComboBox1->setItemList(ReceiptKinds());
    wwDBComboBox1->setDataSource(dsChitante);
    wwDBComboBox1->setDataField(QStringLiteral("ModPlata"));
    links_ << &wwDBComboBox1->link();
    addRow(QStringLiteral("ModPlata"), wwDBComboBox1);

    edData = new widgets::DBDateTimePicker(this);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setDataSource(dsChitante);
    edData->setDataField(QStringLiteral("Datachitantei"));
    links_ << &edData->link();
    addRow(QStringLiteral("Data"), edData);

    // The final number comes from "Valideaza", never from typing.
    edNr = edit("edNr", "NrChit");
    edNr->setReadOnly(true);
    addRow(QStringLiteral("Nr"), edNr);
    edAmPrimitDeLa = edit("edAmPrimitDeLa", "AmPrimitDeLa");
    addRow(QStringLiteral("Am Primit De La"), edAmPrimitDeLa);
    edAdresa = edit("edAdresa", "Adresa");
    addRow(QStringLiteral("Adresa"), edAdresa);
    edSuma = edit("edSuma", "Suma");
    addRow(QStringLiteral("Suma"), edSuma);
    edSumaliteral = edit("edSumaliteral", "Sumaliteral");
    addRow(QStringLiteral("Sumaliteral"), edSumaliteral);
    fields->addWidget(Note(QStringLiteral("Suma in litere se completeaza automat din Suma"), this), row++, 1);
    edReprezentand = edit("edReprezentand", "Reprezentand");
    addRow(QStringLiteral("Reprezentand"), edReprezentand);
    edComentariu = edit("edComentariu", "Comentariu");
    addRow(QStringLiteral("Comentariu"), edComentariu);
    fields->setColumnStretch(1, 1);
    // The long text fields get room for about 70 average characters.
    for (widgets::DBEdit* e : {edAmPrimitDeLa, edAdresa, edSumaliteral, edReprezentand, edComentariu})
        e->setMinimumWidth(fontMetrics().averageCharWidth() * 70);

    auto* notes = new QVBoxLayout;
    notes->addWidget(Note(QStringLiteral("Nr final al chitantei se va stabili in momentul apasarii butonului "
                                         "Valideaza Chitanta din panoul chitante"),
                          this));
    notes->addWidget(Note(QStringLiteral("pentru ca din diverse motive s-ar putea sa nu se doreasca tiparirea "
                                         "acesteia in acest moment"),
                          this));
    notes->addWidget(Note(QStringLiteral("In acel moment se va actualiza soldul clientului."), this));

    wwDBNavigator1 = new widgets::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    // The navigator's own buttons are removed, so the only way to save goes through
    // wwDBNavigator1ButtonClick and its checks.
    wwDBNavigator1->setButtons({});
    wwDBNavigator1->addButton(QStringLiteral("wwDBNavigator1Button"), QStringLiteral("Salveaza"),
                              QStringLiteral("Salveaza incasarea"),
                              [this] { widgets::RunGuarded([this] { wwDBNavigator1ButtonClick(); }); });
    BitBtn1 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Keeps Enter typed in an editor from pressing "Iesire", which would drop the receipt.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(wwDBNavigator1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    StatusBar1 = new QLabel(QStringLiteral("Datele care apar in aceste campuri sunt cele care apar pe chitanta "
                                           "eliberata cumparatorului. (in afara de comentariu)"),
                            this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->setWordWrap(true);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addLayout(notes);
    main->addLayout(fields);
    main->addLayout(buttons);
    main->addWidget(StatusBar1);

    // Escape and the close box close the dialog and leave the receipt unsaved in the
    // receipts list (QDialog's own reject); only "Iesire" drops it.
    sys::OnActivate(this, [this] { widgets::RunGuarded([this] { FormActivate(); }); });
}

TfrmChitanta::~TfrmChitanta() = default;

void TfrmChitanta::FormActivate()
{
    // The dialog becomes active again after each message box it shows: the receipt is
    // prepared once, or every message would begin another one.
    if (prepared_)
        return;
    // Set before PrepareReceipt: when there is no invoice it shows a message, and the activation
    // that follows returns above instead of showing the message again.
    prepared_ = true;
    // Index 0 matches the kind passed below, the first of ReceiptKinds.
    wwDBComboBox1->setCurrentIndex(0);
    PrepareReceipt(dm_, ReceiptKinds().first(), now());
}

bool TfrmChitanta::commitEditors()
{
    // Only editors with changes are committed; the first refused value stops the loop, and the
    // receipt is not saved.
    for (widgets::FieldLink* link : links_)
        if (link->modified() && !link->commit())
            return false;
    return true;
}

void TfrmChitanta::wwDBNavigator1ButtonClick()
{
    // Typed text must reach the dataset before SaveReceipt checks kind and date, or a just-chosen
    // date would still read as empty.
    if (!commitEditors())
        return;
    // On a refusal (no kind or date) the dialog stays open for correction; an exception from the
    // transaction leaves through here with the receipt still unsaved.
    if (SaveReceipt(dm_))
        accept();
}

void TfrmChitanta::BitBtn1Click()
{
    // Cancels only a receipt still being edited; one already saved stays in the list.
    DiscardReceipt(dm_);
    reject();
}

int ShowReceiptDialog(Tdm& dm, QWidget* parent, const QString& title)
{
    // A stack object: the dialog and its widgets are freed when this returns, after showModal has
    // given its result.
    TfrmChitanta dialog(dm, parent);
    dialog.Label1->setText(title);
    return sys::Windows().showModal(dialog);
}

} // namespace invoicing
