/*
 * Runs a dialog that edits a copy of a report template. It shows a page canvas, a stacked property
 * panel for the selected band or object, a variables table, and menus for files, bands and
 * objects. Every control edits the working copy in place and then calls commitEdit, which pushes
 * an EditStep holding the whole design before and after, so undo, redo and the modified mark all
 * work on template snapshots. The updating_ flag is raised while the code itself fills controls,
 * so the signals this raises neither write back nor push steps. Field lists and previews take
 * their data from the program's report, or from a separate report that a binder fills. Saving
 * hands the template back to the program's report only when the designer opened that report's own
 * file.
 */
#include "platform/reports/report_designer.h"

#include "platform/reports/barcode.h"
#include "platform/reports/design_canvas.h"
#include "platform/reports/page_setup_dialog.h"
#include "platform/reports/report_error.h"
#include "platform/reports/report_preview.h"
#include "platform/system/dialogs.h"
#include "platform/system/file_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

namespace reports {

namespace {

// Filter for the open and save dialogs: both template suffixes first, then any file.
const char* kFilter = "Sabloane de raport (*.prt *.fr3);;Toate fisierele (*)";

// Prefix handed to uniqueName for a new band of this kind; a value outside the listed cases gets
// the generic prefix.
QString namePrefix(BandKind k)
{
    switch (k) {
    case BandKind::ReportTitle: return QStringLiteral("TitluRaport");
    case BandKind::PageHeader: return QStringLiteral("AntetPagina");
    case BandKind::MasterData: return QStringLiteral("DatePrincipale");
    case BandKind::DetailData: return QStringLiteral("DateDetaliu");
    case BandKind::GroupHeader: return QStringLiteral("AntetGrup");
    case BandKind::GroupFooter: return QStringLiteral("SubsolGrup");
    case BandKind::PageFooter: return QStringLiteral("SubsolPagina");
    case BandKind::ReportSummary: return QStringLiteral("Rezumat");
    }
    return QStringLiteral("Banda");
}

// One step of the undo stack: the whole design before and after it (a template is a few
// hundred objects at most, so a copy is cheap and every kind of edit undoes the same way).
class EditStep : public QUndoCommand {
public:
    // band and object record the selection to put back when the step is undone or redone; key
    // becomes id(), the merge key.
    EditStep(ReportDesigner& d, ReportTemplate before, ReportTemplate after, int band, int object, int key, const QString& text)
        : QUndoCommand(text), d_(d), before_(std::move(before)), after_(std::move(after)), band_(band), object_(object), key_(key)
    {
    }
    // Undo puts back the whole design as it stood before the step, and the selection it had when
    // the step was pushed.
    void undo() override { d_.restore(before_, band_, object_); }
    // QUndoStack::push calls redo at once, but the designer has already changed the design by
    // then. So the first call only marks the step done, and later calls restore the after state.
    void redo() override
    {
        if (done_) // pushed after the edit was made
            d_.restore(after_, band_, object_);
        done_ = true;
    }
    // QUndoStack tries to merge only steps whose ids are equal and not -1. Keys from mergeKeyOf (1
    // to 11) and applyVariable (0x10000 plus the row) keep different kinds of edits apart.
    int id() const override { return key_; }
    // Only EditSteps are pushed on this stack, so the cast holds. The merged step keeps its own
    // before and takes the newer after. Example: typing "abc" into one object's text gives one
    // step that undoes all three letters.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const EditStep*>(other);
        // The same control on another band or object must start its own step; otherwise one undo
        // would revert changes to two objects.
        if (next->band_ != band_ || next->object_ != object_)
            return false;
        after_ = next->after_;
        return true;
    }

private:
    // The designer owns the stack that holds this step, so the reference lives as long as the step
    // does.
    ReportDesigner& d_;
    // Full copies of the template: before_ is the committed state before this step, and after_ is
    // the state after it, or after the last step merged into it.
    ReportTemplate before_, after_;
    int band_, object_, key_;
    bool done_ = false;
};

// Spin box with a range, a number of decimals and an object name. Every size, position and font
// size field is built with it.
QDoubleSpinBox* spin(double min, double max, int decimals, const QString& name)
{
    auto* s = new QDoubleSpinBox;
    s->setRange(min, max);
    s->setDecimals(decimals);
    s->setObjectName(name);
    return s;
}

} // namespace

// edit_ starts as the program's template and committed_ as that same state, which the first undo
// step will record as its before. fileName_ starts as the program's file name.
ReportDesigner::ReportDesigner(Report& report, QWidget* parent)
    : QDialog(parent), report_(report), edit_(report.layout()), committed_(edit_), fileName_(report.fileName()),
      undo_(new QUndoStack(this))
{
    setObjectName(QStringLiteral("reportDesigner"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Room for a page and the panel, within the screen of a small laptop.
    const QSize room = screen() ? screen()->availableGeometry().size() : QSize(1180, 780);
    // Example: with 1366 by 728 available on the screen, the dialog opens at 1180 by 728.
    resize(std::min(1180, room.width()), std::min(780, room.height()));

    canvas_ = new DesignCanvas(*this);
    scroll_ = new QScrollArea;
    scroll_->setWidget(canvas_);
    scroll_->setBackgroundRole(QPalette::Dark);

    // The stacked panel's pages are, in order, the hint (0), the band panel (1) and the object
    // panel (2). refreshPanel picks them by these indexes.
    auto* tabs = new QTabWidget;
    panel_ = new QStackedWidget;
    auto* empty = new QLabel(QStringLiteral("Alegeti o banda sau un obiect din pagina.\n\n"
                                            "Mutati obiectele cu mouse-ul sau cu sagetile;\n"
                                            "Shift + sageti le schimba marimea."));
    empty->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    empty->setWordWrap(true);
    panel_->addWidget(empty);
    panel_->addWidget(buildBandPanel());
    panel_->addWidget(buildObjectPanel());
    auto* panelScroll = new QScrollArea;
    panelScroll->setWidget(panel_);
    panelScroll->setWidgetResizable(true);
    tabs->addTab(panelScroll, QStringLiteral("Proprietati"));
    tabs->addTab(buildVariablesPanel(), QStringLiteral("Variabile"));
    tabs->setMinimumWidth(360);

    auto* split = new QSplitter;
    split->addWidget(scroll_);
    split->addWidget(tabs);
    // Only the canvas side grows when the dialog widens.
    split->setStretchFactor(0, 1);

    // The vertical layout must exist before buildMenus, which adds the menu bar and toolbar to it
    // ahead of the splitter.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    buildMenus();
    box->addWidget(split, 1);

    // Each layoutChanged signal commits the design as one step, then the panel and the canvas
    // re-read it.
    connect(this, &ReportDesigner::layoutChanged, this, [this] {
        commitEdit(QStringLiteral("Mutare"));
        refreshPanel();
        canvas_->relayout();
    });
    // The title's modified mark follows the undo stack's clean state, which changes with edits,
    // undo, redo and saving.
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // When there is at least one band, the first is selected so the panel shows something to edit.
    if (!layout().bands.empty())
        select(0, -1);
    refreshVariables();
    refreshPanel();
    updateTitle();
}

ReportDesigner::~ReportDesigner()
{
    // The undo stack, a child, is deleted by the widget's destructor, after this object's
    // own part is gone, and says "clean" as it goes: nothing of this object may hear it.
    undo_->disconnect(this);
}

// action() creates one named menu entry with an optional shortcut and connects it to a callable.
// The caller also adds to the toolbar the entries that should show there.
void ReportDesigner::buildMenus()
{
    auto* bar = new QMenuBar(this);
    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // QDialog::layout is named because this class's own layout() returns the design. The cast
    // relies on the constructor having set a QVBoxLayout before calling here.
    static_cast<QVBoxLayout*>(QDialog::layout())->addWidget(bar);
    static_cast<QVBoxLayout*>(QDialog::layout())->addWidget(tools);
    auto action = [this](QMenu* menu, const QString& name, const QString& text, const QKeySequence& key, auto fn) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&Fisier"));
    tools->addAction(action(file, QStringLiteral("actOpen"), QStringLiteral("Deschide..."), QKeySequence::Open, [this] { open(); }));
    tools->addAction(action(file, QStringLiteral("actSave"), QStringLiteral("Salveaza"), QKeySequence::Save, [this] { save(); }));
    action(file, QStringLiteral("actSaveAs"), QStringLiteral("Salveaza ca..."), QKeySequence::SaveAs, [this] { saveAs({}); });
    file->addSeparator();
    action(file, QStringLiteral("actPageSetup"), QStringLiteral("Setare pagina..."), QKeySequence(), [this] { pageSetup(); });
    tools->addAction(action(file, QStringLiteral("actPreview"), QStringLiteral("Previzualizare"), QKeySequence(Qt::Key_F9), [this] { preview(); }));
    file->addSeparator();
    action(file, QStringLiteral("actClose"), QStringLiteral("Inchide"), QKeySequence(), [this] { close(); });
    tools->addSeparator();

    QMenu* edit = bar->addMenu(QStringLiteral("&Editare"));
    QAction* undo = action(edit, QStringLiteral("actUndo"), QStringLiteral("Anuleaza modificarea"), QKeySequence::Undo, [this] { undo_->undo(); });
    QAction* redo = action(edit, QStringLiteral("actRedo"), QStringLiteral("Refa modificarea"), QKeySequence::Redo, [this] { undo_->redo(); });
    undo->setIconText(QStringLiteral("Anulare")); // the toolbar keeps short captions
    redo->setIconText(QStringLiteral("Refacere"));
    // Both start disabled because the stack is empty; the canUndo and canRedo signals only fire
    // when those values change.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undo_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undo_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    tools->addAction(undo);
    tools->addAction(redo);
    tools->addSeparator();

    QMenu* bands = bar->addMenu(QStringLiteral("&Benzi"));
    QMenu* add = bands->addMenu(QStringLiteral("Adauga banda"));
    // The add-band submenu lists the kinds in the order they usually stand on the page. Each
    // action's object name carries the kind's name.
    for (BandKind k : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::GroupHeader, BandKind::MasterData,
                       BandKind::DetailData, BandKind::GroupFooter, BandKind::PageFooter, BandKind::ReportSummary})
        action(add, QStringLiteral("actAddBand_") + BandKindName(k), BandKindCaption(k), QKeySequence(), [this, k] { addBand(k); });
    action(bands, QStringLiteral("actBandUp"), QStringLiteral("Muta banda mai sus"), QKeySequence(), [this] { moveBand(-1); });
    action(bands, QStringLiteral("actBandDown"), QStringLiteral("Muta banda mai jos"), QKeySequence(), [this] { moveBand(1); });
    // The toolbar opens the same submenu from a flat button.
    auto* addBandButton = new QPushButton(QStringLiteral("Banda noua"));
    addBandButton->setMenu(add);
    addBandButton->setFlat(true);
    tools->addWidget(addBandButton);

    QMenu* objects = bar->addMenu(QStringLiteral("&Obiecte"));
    tools->addAction(action(objects, QStringLiteral("actAddText"), QStringLiteral("Text"), QKeySequence(), [this] { addObject(ObjectType::Text); }));
    tools->addAction(action(objects, QStringLiteral("actAddLine"), QStringLiteral("Linie"), QKeySequence(), [this] { addObject(ObjectType::Line); }));
    tools->addAction(action(objects, QStringLiteral("actAddRect"), QStringLiteral("Dreptunghi"), QKeySequence(), [this] { addObject(ObjectType::Rectangle); }));
    tools->addAction(action(objects, QStringLiteral("actAddImage"), QStringLiteral("Imagine"), QKeySequence(), [this] { addObject(ObjectType::Image); }));
    tools->addAction(action(objects, QStringLiteral("actAddBarcode"), QStringLiteral("Cod de bare"), QKeySequence(), [this] { addObject(ObjectType::Barcode); }));
    tools->addAction(action(objects, QStringLiteral("actAddRichText"), QStringLiteral("Text formatat"), QKeySequence(),
                            [this] { addObject(ObjectType::RichText); }));
    objects->addSeparator();
    tools->addSeparator();
    // Removes the selected objects, or the selected band when no object is selected.
    tools->addAction(action(objects, QStringLiteral("actDelete"), QStringLiteral("Sterge"), QKeySequence(), [this] { deleteSelection(); }));
    for (QAction* a : {undo, redo})
        a->setShortcutContext(Qt::WindowShortcut);
}

// Builds the object page: one control per object property, and each control writes back through
// applyObjectPanel with itself as the source.
QWidget* ReportDesigner::buildObjectPanel()
{
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    objName_ = new QLineEdit;
    objName_->setObjectName(QStringLiteral("objName"));
    form->addRow(QStringLiteral("Nume"), objName_);

    objText_ = new QPlainTextEdit;
    objText_->setObjectName(QStringLiteral("objText"));
    objText_->setMinimumHeight(90);
    objText_->setToolTip(QStringLiteral("Textul tiparit. Intre paranteze drepte: campuri, variabile si formule, de ex. [Page]"));
    form->addRow(QStringLiteral("Text"), objText_);
    fieldList_ = new QComboBox;
    fieldList_->setObjectName(QStringLiteral("fieldList"));
    auto* insertField = new QPushButton(QStringLiteral("Insereaza"));
    insertField->setObjectName(QStringLiteral("insertField"));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(fieldList_, 1);
    fieldRow->addWidget(insertField);
    form->addRow(QStringLiteral("Camp"), fieldRow);
    variableList_ = new QComboBox;
    variableList_->setObjectName(QStringLiteral("variableList"));
    auto* insertVariable = new QPushButton(QStringLiteral("Insereaza"));
    insertVariable->setObjectName(QStringLiteral("insertVariable"));
    auto* varRow = new QHBoxLayout;
    varRow->addWidget(variableList_, 1);
    varRow->addWidget(insertVariable);
    form->addRow(QStringLiteral("Variabila"), varRow);
    // Each list item's data holds the bracketed text to insert, such as [Page]; the visible label
    // is only for display.
    connect(insertField, &QPushButton::clicked, this, [this] {
        if (fieldList_->currentIndex() >= 0)
            insertIntoText(fieldList_->currentData().toString());
    });
    connect(insertVariable, &QPushButton::clicked, this, [this] {
        if (variableList_->currentIndex() >= 0)
            insertIntoText(variableList_->currentData().toString());
    });

    fontFamily_ = new QFontComboBox;
    fontFamily_->setObjectName(QStringLiteral("fontFamily"));
    fontSize_ = spin(4, 96, 1, QStringLiteral("fontSize"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontFamily_, 1);
    fontRow->addWidget(fontSize_);
    form->addRow(QStringLiteral("Font"), fontRow);
    bold_ = new QCheckBox(QStringLiteral("Ingrosat"));
    bold_->setObjectName(QStringLiteral("bold"));
    italic_ = new QCheckBox(QStringLiteral("Cursiv"));
    italic_->setObjectName(QStringLiteral("italic"));
    underline_ = new QCheckBox(QStringLiteral("Subliniat"));
    underline_->setObjectName(QStringLiteral("underline"));
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(bold_);
    styleRow->addWidget(italic_);
    styleRow->addWidget(underline_);
    form->addRow(QString(), styleRow);

    align_ = new QComboBox;
    align_->setObjectName(QStringLiteral("align"));
    align_->addItems({QStringLiteral("Stanga"), QStringLiteral("Centru"), QStringLiteral("Dreapta"), QStringLiteral("Stanga-dreapta")});
    valign_ = new QComboBox;
    valign_->setObjectName(QStringLiteral("valign"));
    valign_->addItems({QStringLiteral("Sus"), QStringLiteral("Mijloc"), QStringLiteral("Jos")});
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(align_);
    alignRow->addWidget(valign_);
    form->addRow(QStringLiteral("Aliniere"), alignRow);

    auto* borderRow = new QHBoxLayout;
    // The checkbox at index i stands for bit i of an object's borders: left 1, top 2, right 4,
    // bottom 8.
    const char* sides[] = {"Stanga", "Sus", "Dreapta", "Jos"};
    const char* names[] = {"borderLeft", "borderTop", "borderRight", "borderBottom"};
    for (int i = 0; i < 4; ++i) {
        border_[i] = new QCheckBox(QString::fromLatin1(sides[i]));
        border_[i]->setObjectName(QString::fromLatin1(names[i]));
        borderRow->addWidget(border_[i]);
    }
    form->addRow(QStringLiteral("Chenar"), borderRow);

    format_ = new QComboBox;
    format_->setObjectName(QStringLiteral("format"));
    // The combo is editable, so any format can be typed; its first item is empty, for no format.
    format_->setEditable(true);
    format_->addItems({QString(), QStringLiteral("0.00"), QStringLiteral("#,##0.00"), QStringLiteral("0.0000"),
                       QStringLiteral("0"), QStringLiteral("dd.mm.yyyy"), QStringLiteral("dd.mm.yyyy hh:nn")});
    format_->setToolTip(QStringLiteral("Formatul numerelor (0.00, #,##0.00) sau al datelor (dd.mm.yyyy)"));
    form->addRow(QStringLiteral("Format"), format_);
    wrap_ = new QCheckBox(QStringLiteral("Rupe randurile lungi"));
    wrap_->setObjectName(QStringLiteral("wrap"));
    objStretch_ = new QCheckBox(QStringLiteral("Se extinde dupa text (si pe pagina urmatoare)"));
    objStretch_->setObjectName(QStringLiteral("objStretch"));
    form->addRow(QString(), wrap_);
    form->addRow(QString(), objStretch_);
    userData_ = new QLineEdit;
    userData_->setObjectName(QStringLiteral("userData"));
    form->addRow(QStringLiteral("Date utilizator"), userData_);
    imageFile_ = new QLineEdit;
    imageFile_->setObjectName(QStringLiteral("imageFile"));
    form->addRow(QStringLiteral("Fisier imagine"), imageFile_);
    barcodeKind_ = new QComboBox;
    barcodeKind_->setObjectName(QStringLiteral("barcodeKind"));
    // Each item's data is the kind's numeric value, which refreshPanel looks up with findData and
    // applyObjectPanel casts back.
    for (BarcodeKind k : {BarcodeKind::Ean13, BarcodeKind::Ean8, BarcodeKind::Code128, BarcodeKind::Qr})
        barcodeKind_->addItem(BarcodeKindCaption(k), int(k));
    barcodeText_ = new QCheckBox(QStringLiteral("Cu textul sub bare"));
    barcodeText_->setObjectName(QStringLiteral("barcodeText"));
    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(barcodeKind_);
    barcodeRow->addWidget(barcodeText_);
    form->addRow(QStringLiteral("Cod de bare"), barcodeRow);

    left_ = spin(0, 2000, 1, QStringLiteral("left"));
    top_ = spin(0, 2000, 1, QStringLiteral("top"));
    width_ = spin(0, 2000, 1, QStringLiteral("width"));
    height_ = spin(0, 2000, 1, QStringLiteral("height"));
    auto* posRow = new QHBoxLayout;
    for (auto* s : {left_, top_})
        posRow->addWidget(s);
    auto* sizeRow = new QHBoxLayout;
    for (auto* s : {width_, height_})
        sizeRow->addWidget(s);
    form->addRow(QStringLiteral("Stanga / sus"), posRow);
    form->addRow(QStringLiteral("Latime / inaltime"), sizeRow);

    // Each control writes only its own property: an object keeps every other attribute as
    // it was read, whatever the controls would round or substitute.
    auto apply = [this](QObject* source) { return [this, source] { applyObjectPanel(source); }; };
    // The name is read when editing ends, not on each keystroke, so a half-typed name never
    // renames the object.
    connect(objName_, &QLineEdit::editingFinished, this, apply(objName_));
    connect(objText_, &QPlainTextEdit::textChanged, this, apply(objText_));
    connect(fontFamily_, &QFontComboBox::currentFontChanged, this, apply(fontFamily_));
    connect(fontSize_, &QDoubleSpinBox::valueChanged, this, apply(fontSize_));
    for (QCheckBox* c : {bold_, italic_, underline_, wrap_, objStretch_, border_[0], border_[1], border_[2], border_[3]})
        connect(c, &QCheckBox::toggled, this, apply(c));
    connect(align_, &QComboBox::currentIndexChanged, this, apply(align_));
    connect(valign_, &QComboBox::currentIndexChanged, this, apply(valign_));
    connect(format_, &QComboBox::currentTextChanged, this, apply(format_));
    connect(userData_, &QLineEdit::textChanged, this, apply(userData_));
    connect(imageFile_, &QLineEdit::textChanged, this, apply(imageFile_));
    connect(barcodeKind_, &QComboBox::currentIndexChanged, this, apply(barcodeKind_));
    connect(barcodeText_, &QCheckBox::toggled, this, apply(barcodeText_));
    for (auto* s : {left_, top_, width_, height_})
        connect(s, &QDoubleSpinBox::valueChanged, this, apply(s));
    return w;
}

// Builds the band page the same way: each control passes itself to applyBandPanel.
QWidget* ReportDesigner::buildBandPanel()
{
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    bandKind_ = new QLabel;
    form->addRow(QStringLiteral("Tip"), bandKind_);
    bandName_ = new QLineEdit;
    bandName_->setObjectName(QStringLiteral("bandName"));
    form->addRow(QStringLiteral("Nume"), bandName_);
    bandDataSet_ = new QComboBox;
    bandDataSet_->setObjectName(QStringLiteral("bandDataSet"));
    // The combo is editable, so a dataset name can be typed even when the designer finds no data
    // for it.
    bandDataSet_->setEditable(true);
    bandDataSet_->setToolTip(QStringLiteral("Setul de date ale carui randuri le tipareste banda"));
    form->addRow(QStringLiteral("Set de date"), bandDataSet_);
    bandHeight_ = spin(0, 2000, 1, QStringLiteral("bandHeight"));
    form->addRow(QStringLiteral("Inaltime"), bandHeight_);
    bandStretch_ = new QCheckBox(QStringLiteral("Se extinde dupa continut"));
    bandStretch_->setObjectName(QStringLiteral("bandStretch"));
    form->addRow(QString(), bandStretch_);
    bandCondition_ = new QLineEdit;
    bandCondition_->setObjectName(QStringLiteral("bandCondition"));
    bandCondition_->setToolTip(QStringLiteral("Un grup nou incepe cand valoarea se schimba, de ex. adoStoc.\"Magaz\""));
    form->addRow(QStringLiteral("Grupare dupa"), bandCondition_);
    bandNewPage_ = new QCheckBox(QStringLiteral("Fiecare grup pe pagina noua"));
    bandNewPage_->setObjectName(QStringLiteral("bandNewPage"));
    form->addRow(QString(), bandNewPage_);
    auto apply = [this](QObject* source) { return [this, source] { applyBandPanel(source); }; };
    connect(bandName_, &QLineEdit::editingFinished, this, apply(bandName_));
    connect(bandDataSet_, &QComboBox::currentTextChanged, this, apply(bandDataSet_));
    connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, apply(bandHeight_));
    connect(bandStretch_, &QCheckBox::toggled, this, apply(bandStretch_));
    connect(bandCondition_, &QLineEdit::textChanged, this, apply(bandCondition_));
    connect(bandNewPage_, &QCheckBox::toggled, this, apply(bandNewPage_));
    return w;
}

// Builds the variables tab: a table of name, value and category flag, plus buttons. Each button
// changes the template's variable list, refreshes the table and commits one step.
QWidget* ReportDesigner::buildVariablesPanel()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* hint = new QLabel(QStringLiteral("Variabilele in ordinea lor; programele le dau valori dupa nume sau dupa pozitie "
                                           "(categoriile se numara si ele)."));
    hint->setWordWrap(true);
    v->addWidget(hint);
    variables_ = new QTableWidget(0, 3);
    variables_->setObjectName(QStringLiteral("variables"));
    variables_->setHorizontalHeaderLabels({QStringLiteral("Nume"), QStringLiteral("Valoare"), QStringLiteral("Categorie")});
    variables_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    variables_->verticalHeader()->setVisible(true);
    v->addWidget(variables_, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& text, auto fn) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, fn);
        buttons->addWidget(b);
    };
    button(QStringLiteral("addVariable"), QStringLiteral("Variabila noua"), [this] {
        Variable var;
        // Example: with three entries already in the list, the new one is named Variabila4;
        // categories count toward the number too.
        var.name = QStringLiteral("Variabila%1").arg(layout().variables.size() + 1);
        layout().variables.push_back(var);
        refreshVariables();
        // The new row is made current so it can be edited or moved at once.
        variables_->setCurrentCell(variables_->rowCount() - 1, 0);
        commitEdit(QStringLiteral("Variabila noua"));
    });
    button(QStringLiteral("addCategory"), QStringLiteral("Categorie noua"), [this] {
        Variable var;
        var.name = QStringLiteral("Categorie%1").arg(layout().variables.size() + 1);
        var.isCategory = true;
        layout().variables.push_back(var);
        refreshVariables();
        commitEdit(QStringLiteral("Categorie noua"));
    });
    button(QStringLiteral("removeVariable"), QStringLiteral("Sterge"), [this] {
        // The table rows match the variable list one to one, so the current row is the index to
        // erase. With no current row, nothing happens.
        const int row = variables_->currentRow();
        if (row < 0 || row >= int(layout().variables.size()))
            return;
        layout().variables.erase(layout().variables.begin() + row);
        refreshVariables();
        commitEdit(QStringLiteral("Stergere variabila"));
    });
    // Swaps the current variable with its neighbour. At either end, or with no current row,
    // nothing changes. A move shifts positions, which setVariableByPosition counts.
    auto moveRow = [this](int delta) {
        const int row = variables_->currentRow();
        const int to = row + delta;
        auto& vars = layout().variables;
        if (row < 0 || to < 0 || to >= int(vars.size()))
            return;
        std::swap(vars[size_t(row)], vars[size_t(to)]);
        refreshVariables();
        variables_->setCurrentCell(to, 0);
        commitEdit(QStringLiteral("Mutare variabila"));
    };
    button(QStringLiteral("variableUp"), QStringLiteral("Sus"), [moveRow] { moveRow(-1); });
    button(QStringLiteral("variableDown"), QStringLiteral("Jos"), [moveRow] { moveRow(1); });
    v->addLayout(buttons);
    // Text typed into any cell is written back one row at a time; changes made while
    // refreshVariables fills the table are ignored through updating_.
    connect(variables_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { applyVariable(item->row()); });
    return w;
}

// Rebuilds every row from the template. A category's value cell is empty, enabled but not
// editable, and the category cell can only be checked. The method ends by refreshing the field and
// variable lists, whose variable entries come from the same list.
void ReportDesigner::refreshVariables()
{
    // was keeps an outer updating_ raised, so a refresh nested inside another does not lower the
    // flag too early; the other refresh methods follow the same pattern.
    const bool was = updating_;
    updating_ = true;
    const auto& vars = layout().variables;
    variables_->setRowCount(int(vars.size()));
    QStringList positions;
    for (int i = 0; i < int(vars.size()); ++i) {
        const Variable& var = vars[size_t(i)];
        positions << QString::number(i);
        variables_->setItem(i, 0, new QTableWidgetItem(var.name));
        auto* value = new QTableWidgetItem(var.isCategory ? QString() : var.value);
        if (var.isCategory)
            value->setFlags(Qt::ItemIsEnabled);
        variables_->setItem(i, 1, value);
        auto* cat = new QTableWidgetItem;
        cat->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        cat->setCheckState(var.isCategory ? Qt::Checked : Qt::Unchecked);
        variables_->setItem(i, 2, cat);
    }
    variables_->setVerticalHeaderLabels(positions); // rows show their positions, from 0
    updating_ = was;
    refreshFieldList();
}

// Writes one table row back to its variable. An empty name keeps the old one. A value is taken
// only when the row is not a category and the text differs, and it then counts as an expression,
// not a text.
void ReportDesigner::applyVariable(int row)
{
    auto& vars = layout().variables;
    // updating_ is raised while the table is rebuilt, so only the user's edits get past this
    // check. The row checks guard against a table and a list of different lengths.
    if (updating_ || row < 0 || row >= int(vars.size()) || row >= variables_->rowCount())
        return;
    Variable& var = vars[size_t(row)];
    const QString name = variables_->item(row, 0) ? variables_->item(row, 0)->text().trimmed() : QString();
    if (!name.isEmpty() && name != var.name.trimmed())
        var.name = name;
    const bool cat = variables_->item(row, 2) && variables_->item(row, 2)->checkState() == Qt::Checked;
    const QString value = variables_->item(row, 1) ? variables_->item(row, 1)->text() : QString();
    if (!cat && value != var.value) {
        var.value = value; // typed in the designer: an expression, as in the template file
        var.isText = false;
    }
    var.isCategory = cat;
    // Key 0x10000 plus the row merges edits to one row into one step and stays clear of the
    // control keys 1 to 11.
    commitEdit(QStringLiteral("Variabila"), 0x10000 + row);
    QTimer::singleShot(0, this, [this] { refreshVariables(); }); // not from inside the table's own signal
}

// Refills three lists. The field list gets every field of each dataset name that has data. The
// variable list gets the non-category variables plus a few built-in expressions. The band dataset
// list gets an empty entry first, so a band can be left without data. All of it runs under
// updating_, because clearing bandDataSet_ changes its text, which would otherwise write back to
// the selected band.
void ReportDesigner::refreshFieldList()
{
    const bool was = updating_;
    updating_ = true;
    fieldList_->clear();
    const QStringList names = dataSetNames();
    for (const QString& ds : names)
        for (const QString& f : dataReport().fieldsOf(ds))
            fieldList_->addItem(QStringLiteral("%1.\"%2\"").arg(ds, f), QStringLiteral("[%1.\"%2\"]").arg(ds, f));
    variableList_->clear();
    for (const Variable& v : layout().variables)
        if (!v.isCategory)
            variableList_->addItem(v.name, QStringLiteral("[%1]").arg(v.name));
    const std::pair<const char*, const char*> builtins[] = {
        {"Page (pagina curenta)", "[Page]"},        {"TotalPages (numarul de pagini)", "[TotalPages]"},
        {"Line (numarul randului)", "[Line]"},      {"Date (data de azi)", "[FormatDateTime('dd.mm.yyyy', Date)]"},
    };
    for (const auto& [label, text] : builtins)
        variableList_->addItem(QString::fromLatin1(label), QString::fromLatin1(text));
    bandDataSet_->clear();
    bandDataSet_->addItem(QString());
    bandDataSet_->addItems(names);
    updating_ = was;
}

// A new binder drops the report the previous one filled; the next dataReport call builds a fresh
// one.
void ReportDesigner::setDataBinder(std::function<void(Report&)> binder)
{
    binder_ = std::move(binder);
    bound_.reset();
    refreshFieldList();
}

// Returns the report that supplies data. That is the program's own report when the designer edits
// that report's file or has no binder. Otherwise it is a separate report, built on first use, that
// takes the program's format settings and is bound by the binder.
Report& ReportDesigner::dataReport()
{
    if (editsReport_ || !binder_)
        return report_;
    if (!bound_) {
        bound_ = std::make_unique<Report>();
        bound_->setFormatSettings(report_.formatSettings());
        binder_(*bound_);
    }
    return *bound_;
}

QStringList ReportDesigner::dataSetNames()
{
    // The names the design already spells (bands, and fields: name."field", dm.name.field),
    // then the names the program binds itself; a name that finds no data is left out.
    static const QRegularExpression field(QStringLiteral("([A-Za-z_]\\w*(?:\\.[A-Za-z_]\\w*)?)\\.(?=\"|[A-Za-z_])"));
    QStringList candidates;
    auto scan = [&](const QString& text) {
        for (auto it = field.globalMatch(text); it.hasNext();)
            candidates << it.next().captured(1);
    };
    // Band datasets come first, then names in group conditions and object texts, then names in
    // variable values; this order is the order of the final list.
    for (const Band& b : edit_.bands) {
        candidates << b.dataSet;
        scan(b.condition);
        for (const ReportObject& o : b.objects)
            scan(o.text);
    }
    for (const Variable& v : edit_.variables)
        scan(v.value);
    Report& data = dataReport();
    candidates << data.boundDataSetNames();
    QStringList names, tried;
    // Each spelling is tried once, ignoring case, and the first spelling met is the one listed.
    for (const QString& n : candidates) {
        if (n.isEmpty() || tried.contains(n, Qt::CaseInsensitive))
            continue;
        tried << n;
        if (!data.fieldsOf(n).isEmpty())
            names << n;
    }
    return names;
}

// Inserts at the text editor's cursor; the editor's textChanged then writes the text to the object
// and commits it. Objects that hold no text ignore the request.
void ReportDesigner::insertIntoText(const QString& s)
{
    if (!currentObject() || !HoldsText(currentObject()->type))
        return;
    objText_->insertPlainText(s);
    objText_->setFocus();
}

// Returns null when no band or no object is selected, or when an index is out of range, so callers
// can test it before use.
ReportObject* ReportDesigner::currentObject()
{
    Band* b = currentBand();
    if (!b || object_ < 0 || object_ >= int(b->objects.size()))
        return nullptr;
    return &b->objects[size_t(object_)];
}

Band* ReportDesigner::currentBand()
{
    if (band_ < 0 || band_ >= int(layout().bands.size()))
        return nullptr;
    return &layout().bands[size_t(band_)];
}

// Makes one band and at most one object (-1 for none) the selection, dropping any extra selected
// objects.
void ReportDesigner::select(int band, int object)
{
    band_ = band;
    object_ = object;
    others_.clear();
    refreshPanel();
    canvas_->update();
}

// Adds an object to, or removes it from, a multiple selection. object_ is the one the panel shows
// and others_ holds the rest. Example: with 2 current and others {5, 7}, toggling 5 drops it;
// toggling 2 then makes 7 current and leaves {5}; toggling 2 when it is alone does nothing.
void ReportDesigner::toggleSelected(int band, int object)
{
    if (band != band_ || object_ < 0) { // a selection holds objects of one band
        select(band, object);
        return;
    }
    if (object == object_) {
        if (others_.empty())
            return;
        object_ = others_.back(); // the panel shows another selected object
        others_.pop_back();
    } else if (auto it = std::find(others_.begin(), others_.end(), object); it != others_.end()) {
        others_.erase(it);
    } else {
        others_.push_back(object);
    }
    refreshPanel();
    canvas_->update();
}

bool ReportDesigner::isSelected(int band, int object) const
{
    return band == band_ && object >= 0 && (object == object_ || std::find(others_.begin(), others_.end(), object) != others_.end());
}

// Returns the current object first, then the others in the order they were added. The result is
// empty when only a band is selected.
std::vector<int> ReportDesigner::selectedObjects() const
{
    std::vector<int> all;
    if (object_ < 0)
        return all;
    all.push_back(object_);
    all.insert(all.end(), others_.begin(), others_.end());
    return all;
}

// Shows the object page when an object is selected, else the band page when a band is, else the
// hint. The page's controls are filled from the design under updating_.
void ReportDesigner::refreshPanel()
{
    const bool was = updating_;
    updating_ = true;
    const double maxW = 2000;
    if (ReportObject* o = currentObject()) {
        panel_->setCurrentIndex(2);
        objName_->setText(o->name);
        // Setting the editor's text would move its cursor to the start, so an unchanged text is
        // left alone.
        if (objText_->toPlainText() != o->text)
            objText_->setPlainText(o->text);
        fontFamily_->setCurrentFont(QFont(o->font.family));
        fontSize_->setValue(o->font.size);
        bold_->setChecked(o->font.bold);
        italic_->setChecked(o->font.italic);
        underline_->setChecked(o->font.underline);
        align_->setCurrentIndex(o->align);
        valign_->setCurrentIndex(o->valign);
        for (int i = 0; i < 4; ++i)
            border_[i]->setChecked(o->borders & (1 << i));
        format_->setCurrentText(o->displayFormat);
        wrap_->setChecked(o->wordWrap);
        objStretch_->setChecked(o->stretch);
        userData_->setText(o->userData);
        imageFile_->setText(o->imageFile);
        // findData returns -1 for a kind not in the list, which leaves no item selected.
        barcodeKind_->setCurrentIndex(barcodeKind_->findData(int(o->barcodeKind)));
        barcodeText_->setChecked(o->barcodeText);
        left_->setRange(0, maxW);
        left_->setValue(o->left);
        top_->setValue(o->top);
        width_->setValue(o->width);
        height_->setValue(o->height);
        // Controls that do not apply to the type are disabled but still show the stored values.
        // The text lists are enabled for any type that holds text, font controls for plain and
        // rich text, alignment and wrap only for plain text, and the format for text and barcodes.
        const bool text = o->type == ObjectType::Text, rich = o->type == ObjectType::RichText;
        for (QWidget* w : std::initializer_list<QWidget*>{objText_, fieldList_, variableList_})
            w->setEnabled(HoldsText(o->type));
        for (QWidget* w : std::initializer_list<QWidget*>{fontFamily_, fontSize_, bold_, italic_, underline_, objStretch_})
            w->setEnabled(text || rich);
        for (QWidget* w : std::initializer_list<QWidget*>{align_, valign_, wrap_})
            w->setEnabled(text);
        format_->setEnabled(text || o->type == ObjectType::Barcode);
        imageFile_->setEnabled(o->type == ObjectType::Image);
        barcodeKind_->setEnabled(o->type == ObjectType::Barcode);
        barcodeText_->setEnabled(o->type == ObjectType::Barcode);
    } else if (Band* b = currentBand()) {
        panel_->setCurrentIndex(1);
        bandKind_->setText(BandKindCaption(b->kind));
        bandName_->setText(b->name);
        bandDataSet_->setCurrentText(b->dataSet);
        // Only data bands take a dataset, and only group headers take a condition and a new-page
        // flag.
        bandDataSet_->setEnabled(IsDataBand(b->kind));
        bandHeight_->setValue(b->height);
        bandStretch_->setChecked(b->stretch);
        bandCondition_->setText(b->condition);
        bandCondition_->setEnabled(b->kind == BandKind::GroupHeader);
        bandNewPage_->setChecked(b->newPage);
        bandNewPage_->setEnabled(b->kind == BandKind::GroupHeader);
    } else {
        panel_->setCurrentIndex(0);
    }
    updating_ = was;
}

// Typing into one field, or stepping one spin box, of one object is one undo step.
int ReportDesigner::mergeKeyOf(QObject* source) const
{
    // Keys are the position in this list plus one (objText_ 1 through bandHeight_ 11). Every other
    // control gives -1, so each change to a name, font family, style, alignment, border, barcode
    // setting or band dataset is its own step.
    const QObject* merging[] = {objText_, userData_, imageFile_, format_, left_, top_, width_, height_, fontSize_, bandCondition_, bandHeight_};
    for (int i = 0; i < int(std::size(merging)); ++i)
        if (merging[i] == source)
            return i + 1;
    return -1;
}

// Copies the one property the source control holds into the current object, commits it and redraws
// the canvas. Nothing happens while controls are being filled or when no object is selected.
void ReportDesigner::applyObjectPanel(QObject* source)
{
    ReportObject* o = currentObject();
    if (updating_ || !o)
        return;
    if (source == objName_) {
        const QString name = objName_->text().trimmed();
        // An empty or unchanged name is ignored and commits nothing.
        if (name.isEmpty() || name == o->name)
            return;
        o->name = name;
    } else if (source == objText_) {
        o->text = objText_->toPlainText();
    } else if (source == barcodeKind_) {
        o->barcodeKind = BarcodeKind(barcodeKind_->currentData().toInt());
    } else if (source == barcodeText_) {
        o->barcodeText = barcodeText_->isChecked();
    } else if (source == format_) {
        o->displayFormat = format_->currentText().trimmed();
    } else if (source == fontFamily_) {
        o->font.family = fontFamily_->currentFont().family();
    } else if (source == fontSize_) {
        o->font.size = fontSize_->value();
    } else if (source == bold_ || source == italic_ || source == underline_) {
        // The source picks which of the three style flags to set.
        bool& flag = source == bold_ ? o->font.bold : source == italic_ ? o->font.italic : o->font.underline;
        flag = static_cast<QCheckBox*>(source)->isChecked();
    } else if (source == objStretch_) {
        o->stretch = objStretch_->isChecked();
    } else if (source == align_) {
        o->align = HAlign(align_->currentIndex());
    } else if (source == valign_) {
        o->valign = VAlign(valign_->currentIndex());
    } else if (source == wrap_) {
        o->wordWrap = wrap_->isChecked();
    } else if (source == userData_) {
        o->userData = userData_->text();
    } else if (source == imageFile_) {
        o->imageFile = imageFile_->text().trimmed();
    } else if (source == left_ || source == top_ || source == width_ || source == height_) {
        double& v = source == left_ ? o->left : source == top_ ? o->top : source == width_ ? o->width : o->height;
        v = static_cast<QDoubleSpinBox*>(source)->value();
    } else {
        // Only the border checkboxes are left. The one matching the source sets or clears its bit;
        // for example, checking the right side (index 2) turns borders 1 into 5.
        for (int i = 0; i < 4; ++i)
            if (source == border_[i])
                o->borders = border_[i]->isChecked() ? (o->borders | (1 << i)) : (o->borders & ~(1 << i));
    }
    // Only the current object receives the value, even when more objects are selected.
    commitEdit(QStringLiteral("Proprietate"), mergeKeyOf(source));
    canvas_->update();
}

// Writes one band property the same way. Because height or dataset may have changed, the canvas is
// laid out again and the dataset lists are refilled.
void ReportDesigner::applyBandPanel(QObject* source)
{
    Band* b = currentBand();
    if (updating_ || !b)
        return;
    if (source == bandName_) {
        const QString name = bandName_->text().trimmed();
        if (name.isEmpty() || name == b->name)
            return;
        b->name = name;
    } else if (source == bandDataSet_) {
        if (!IsDataBand(b->kind))
            return;
        b->dataSet = bandDataSet_->currentText().trimmed();
    } else if (source == bandHeight_) {
        b->height = bandHeight_->value();
    } else if (source == bandStretch_) {
        b->stretch = bandStretch_->isChecked();
    } else if (source == bandCondition_) {
        b->condition = bandCondition_->text().trimmed();
    } else if (source == bandNewPage_) {
        b->newPage = bandNewPage_->isChecked();
    }
    commitEdit(QStringLiteral("Banda"), mergeKeyOf(source));
    canvas_->relayout();
    // refreshFieldList empties and refills the dataset combo, so the band's own text is set back
    // under updating_, which keeps it from writing back again.
    const bool was = updating_;
    updating_ = true;
    refreshFieldList();
    bandDataSet_->setCurrentText(b->dataSet);
    updating_ = was;
}

// Inserts a new band of the given kind with a unique name and a height of 1 in a text template or
// 10 otherwise, commits it and selects it.
void ReportDesigner::addBand(BandKind kind)
{
    auto& bands = layout().bands;
    Band b;
    b.kind = kind;
    b.name = layout().uniqueName(namePrefix(kind));
    b.height = layout().kind == TemplateKind::Text ? 1 : 10;
    // Title and page header go to the top, page footer and summary to the end; the others
    // after the chosen band.
    int at = int(bands.size());
    if (kind == BandKind::ReportTitle)
        at = 0;
    else if (kind == BandKind::PageHeader)
        at = (!bands.empty() && bands.front().kind == BandKind::ReportTitle) ? 1 : 0;
    else if (kind != BandKind::PageFooter && kind != BandKind::ReportSummary) {
        // Example: with bands Title, Header, Master, PageFooter, Summary and Summary (4) selected,
        // a new detail band starts at 5, steps back past Summary and PageFooter, and lands at 3,
        // before the footer.
        at = band_ >= 0 ? band_ + 1 : int(bands.size());
        while (at > 0 && at <= int(bands.size()) && at - 1 >= 0
               && (bands[size_t(at - 1)].kind == BandKind::PageFooter || bands[size_t(at - 1)].kind == BandKind::ReportSummary))
            --at;
    }
    // A page footer goes at the end, but before any summaries already there.
    if (kind == BandKind::PageFooter)
        while (at > 0 && bands[size_t(at - 1)].kind == BandKind::ReportSummary)
            --at;
    bands.insert(bands.begin() + at, b);
    commitEdit(QStringLiteral("Banda noua"));
    canvas_->relayout();
    refreshFieldList();
    select(at, -1);
}

// Adds an object of the given type to the selected band, sized for a text or graphic template,
// then selects and commits it. An object that holds text gets the editor's focus with its text
// selected, so typing replaces the placeholder.
void ReportDesigner::addObject(ObjectType type)
{
    Band* b = currentBand();
    if (!b) {
        sys::Dialogs().message(QStringLiteral("Alegeti intai banda in care puneti obiectul."), sys::MessageKind::Warning);
        return;
    }
    const bool textKind = layout().kind == TemplateKind::Text;
    ReportObject o;
    o.type = type;
    // Liberation Sans has Arial's metrics: a design drawn in Arial keeps its line breaks.
    o.font.family = QStringLiteral("Liberation Sans");
    o.font.size = 10;
    // The array is indexed by the type's numeric value, so its order must follow ObjectType's.
    static const char* prefixes[] = {"Text", "Linie", "Dreptunghi", "Imagine", "CodBare", "TextFormatat"};
    o.name = layout().uniqueName(QString::fromLatin1(prefixes[int(type)]));
    o.width = textKind ? 20 : 40;
    // Example: a 3-unit band in a graphic template gives a text object a height of min(5, max(1,
    // 3)) = 3; a line has no height.
    o.height = type == ObjectType::Line ? 0 : std::min(textKind ? 1.0 : 5.0, std::max(1.0, b->height));
    if (type == ObjectType::Text)
        o.text = QStringLiteral("Text");
    if (type == ObjectType::Image || type == ObjectType::Barcode)
        o.height = std::min(type == ObjectType::Image ? 20.0 : 15.0, std::max(1.0, b->height));
    if (type == ObjectType::RichText) {
        o.text = QStringLiteral("Text <b>formatat</b>");
        o.stretch = true;
    }
    // Next to the band's last object when there is room, so that new objects do not hide
    // each other.
    const double room = layout().page.printableWidth() / layout().unitWidth();
    double right = 0;
    for (const ReportObject& other : b->objects)
        right = std::max(right, other.left + other.width);
    if (right + o.width <= room)
        o.left = right;
    b->objects.push_back(o);
    // The object is selected before the commit, so the step records it as the selection to
    // restore.
    select(band_, int(b->objects.size()) - 1);
    commitEdit(QStringLiteral("Obiect nou"));
    if (HoldsText(type)) {
        objText_->setFocus();
        objText_->selectAll();
    }
}

// Deletes the selected objects, or, when only a band is selected, the band itself (asking first if
// it has objects). It then commits, lays out the canvas again, refreshes the lists and reselects.
void ReportDesigner::deleteSelection()
{
    Band* b = currentBand();
    if (!b)
        return;
    if (object_ >= 0) {
        std::vector<int> gone = selectedObjects();
        // Erasing from the highest index down keeps the lower indexes valid: deleting 2 and 5
        // erases 5 first.
        std::sort(gone.rbegin(), gone.rend());
        for (int o : gone)
            b->objects.erase(b->objects.begin() + o);
        object_ = -1;
        others_.clear();
    } else {
        if (!b->objects.empty()
            && sys::Dialogs().askYesNo(QStringLiteral("Stergeti banda \"%1\" cu obiectele ei?").arg(b->name)) != sys::Answer::Yes)
            return;
        layout().bands.erase(layout().bands.begin() + band_);
        // The next band takes the deleted one's place. Deleting the last band selects the one
        // before it, and deleting the only band leaves -1.
        band_ = std::min(band_, int(layout().bands.size()) - 1);
    }
    commitEdit(QStringLiteral("Stergere"));
    canvas_->relayout();
    refreshFieldList();
    select(band_, object_);
}

// Swaps the selected band with its neighbour delta away (-1 up, 1 down), and does nothing at
// either end. The selection follows the band before the commit, so undo reselects it.
void ReportDesigner::moveBand(int delta)
{
    auto& bands = layout().bands;
    const int to = band_ + delta;
    if (band_ < 0 || to < 0 || to >= int(bands.size()))
        return;
    std::swap(bands[size_t(band_)], bands[size_t(to)]);
    select(to, -1);
    commitEdit(QStringLiteral("Mutare banda"));
    canvas_->relayout();
}

// Arrow-key edits: every selected object moves or resizes by dx and dy, never below 0. A band
// alone only changes its height, so a horizontal step or a move does nothing to it.
void ReportDesigner::nudge(double dx, double dy, bool resize)
{
    if (currentObject()) {
        for (int i : selectedObjects()) {
            ReportObject& o = currentBand()->objects[size_t(i)];
            if (resize) {
                o.width = std::max(0.0, o.width + dx);
                o.height = std::max(0.0, o.height + dy);
            } else {
                o.left = std::max(0.0, o.left + dx);
                o.top = std::max(0.0, o.top + dy);
            }
        }
    } else if (Band* b = currentBand()) {
        if (!resize || dy == 0)
            return;
        b->height = std::max(0.0, b->height + dy);
        canvas_->relayout();
    } else {
        return;
    }
    commitEdit(resize ? QStringLiteral("Marime") : QStringLiteral("Mutare"));
    refreshPanel();
    canvas_->update();
}

// Records an edit already made in edit_. The previous committed state becomes the step's before, a
// copy of edit_ its after, and committed_ moves forward. Nothing is pushed while the code itself
// fills controls, so those changes never become steps.
void ReportDesigner::commitEdit(const QString& text, int mergeKey)
{
    if (updating_)
        return;
    ReportTemplate before = std::move(committed_);
    committed_ = edit_;
    undo_->push(new EditStep(*this, std::move(before), edit_, band_, object_, mergeKey, text));
}

// Puts a whole template in place as both the working and the committed state, then reselects
// within range. Example: band 4 in a design that now has 3 bands becomes band 2, and an object
// index past that band's objects becomes -1.
void ReportDesigner::restore(const ReportTemplate& t, int band, int object)
{
    edit_ = t;
    committed_ = t;
    const int bands = int(edit_.bands.size());
    band_ = bands == 0 ? -1 : std::clamp(band, 0, bands - 1);
    object_ = band_ >= 0 && object < int(edit_.bands[size_t(band_)].objects.size()) ? object : -1;
    others_.clear();
    canvas_->relayout();
    refreshVariables();
    refreshPanel();
}

// Modified means the undo stack has moved away from the state marked clean when the design was
// last saved or opened.
bool ReportDesigner::isModified() const
{
    return !undo_->isClean();
}

void ReportDesigner::updateTitle()
{
    const QString file = fileName_.isEmpty() ? QStringLiteral("(sablon nou)") : fileName_;
    setWindowTitle(QStringLiteral("Proiectare raport - %1%2").arg(file, isModified() ? QStringLiteral(" *") : QString()));
}

// Compares file suffixes, ignoring case; with no current suffix (a new design), any path matches.
// Example: while editing stocuri.prt, a .fr3 path does not match.
bool ReportDesigner::kindMatches(const QString& path) const
{
    const QString current = QFileInfo(fileName_).suffix();
    return current.isEmpty() || QFileInfo(path).suffix().compare(current, Qt::CaseInsensitive) == 0;
}

// Returns the folder of the open file, or templateFolder_ for a design that has no file yet.
QString ReportDesigner::dialogFolder() const
{
    return fileName_.isEmpty() ? templateFolder_ : QFileInfo(fileName_).absolutePath();
}

// Writes the design to path. On failure it shows why and returns false, leaving the name and clean
// state unchanged.
bool ReportDesigner::saveTo(const QString& path)
{
    try {
        SaveTemplateFile(edit_, path);
    } catch (const ReportError&) {
        sys::Dialogs().message(QStringLiteral("Sablonul nu a putut fi salvat in %1.\n"
                                              "Verificati daca folderul exista si daca aveti drept de scriere in el.")
                                   .arg(QDir::toNativeSeparators(path)),
                               sys::MessageKind::Error);
        return false;
    }
    // The program prints from now on what was saved of its own template.
    if (editsReport_)
        report_.setLayout(edit_, path);
    fileName_ = path;
    undo_->setClean();
    // Called directly because the file name may change while the stack was already clean, and then
    // cleanChanged does not fire.
    updateTitle();
    return true;
}

// With a handler, the name the program gives is saved to as is only when it is absolute and of the
// same kind. Otherwise the save dialog opens, proposing that name only if its kind matches.
void ReportDesigner::save()
{
    if (fileNameHandler_) {
        // A name the program hands over is used only for a template of the same kind.
        const QString name = fileNameHandler_();
        if (name.isEmpty() || !QFileInfo(name).isAbsolute() || !kindMatches(name))
            saveAs(kindMatches(name) ? name : QString());
        else
            saveTo(name);
        return;
    }
    // A new design (its file does not exist yet) is saved where the user chooses.
    if (fileName_.isEmpty() || !QFileInfo::exists(fileName_))
        saveAs();
    else
        saveTo(fileName_);
}

void ReportDesigner::saveAs(const QString& proposed)
{
    QString start = fileName_.isEmpty() ? templateFolder_ : fileName_;
    if (!proposed.isEmpty())
        start = QFileInfo(proposed).isAbsolute() ? proposed : dialogFolder() + QLatin1Char('/') + QFileInfo(proposed).fileName();
    QString path = sys::AskSaveFileName(this, QStringLiteral("Salveaza sablonul"), start, QString::fromLatin1(kFilter));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets the current file's suffix, or .prt for a new design.
    if (QFileInfo(path).suffix().isEmpty())
        path += QFileInfo(fileName_).suffix().isEmpty() ? QStringLiteral(".prt") : QLatin1Char('.') + QFileInfo(fileName_).suffix();
    saveTo(path);
}

bool ReportDesigner::openFile(const QString& path)
{
    // Read through a report of its own: the program's report keeps its template.
    Report opened;
    try {
        opened.load(path);
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
        return false;
    }
    fileName_ = opened.fileName();
    // editsReport_ is set only when the opened file is the program's own template file, so saves
    // reach that report only then.
    editsReport_ = !report_.fileName().isEmpty() && QFileInfo(fileName_) == QFileInfo(report_.fileName());
    const bool was = updating_;
    updating_ = true;
    // The new design is put in place under updating_, so it pushes no step; clearing the stack
    // then makes it the clean state.
    restore(opened.layout(), 0, -1);
    updating_ = was;
    undo_->clear();
    updateTitle();
    return true;
}

// Returns true when the caller may drop the current design: it is unmodified, it was saved, or the
// user declined to save. Cancel returns false.
bool ReportDesigner::keepOrDropWork()
{
    if (!isModified())
        return true;
    switch (sys::Dialogs().askYesNoCancel(QStringLiteral("Sablonul a fost modificat. Salvati modificarile?"))) {
    case sys::Answer::Yes:
        save();
        return !isModified(); // not saved (cancelled or failed): stay
    case sys::Answer::No: return true;
    default: return false;
    }
}

// Asks first about unsaved work. A name from the handler opens directly when it is absolute and
// exists; any other name only seeds the open dialog, in the dialog folder.
void ReportDesigner::open()
{
    if (!keepOrDropWork())
        return;
    QString path = fileNameHandler_ ? fileNameHandler_() : QString();
    if (path.isEmpty() && openProposal_)
        path = QFileInfo(openProposal_()).fileName(); // proposed in the dialog, never opened unasked
    if (path.isEmpty() || !QFileInfo(path).isAbsolute() || !QFileInfo::exists(path)) {
        // The dialog proposes the name the program keeps, if any.
        QString start = dialogFolder();
        if (!path.isEmpty())
            start += QLatin1Char('/') + QFileInfo(path).fileName();
        path = sys::AskOpenFileName(this, QStringLiteral("Deschide un sablon"), start, QString::fromLatin1(kFilter));
    }
    if (!path.isEmpty())
        openFile(path);
}

// A cancelled dialog changes nothing; an accepted one replaces the page settings as one step.
void ReportDesigner::pageSetup()
{
    PageSetupDialog dlg(layout().page, layout().kind == TemplateKind::Text, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    layout().page = dlg.result();
    commitEdit(QStringLiteral("Setare pagina"));
    canvas_->relayout();
}

// Previews the current design with real data. The data report takes the design in order to
// prepare, and gets back its own template and file name on both the success path and the error
// path.
void ReportDesigner::preview()
{
    Report& data = dataReport();
    // The program's report lends its data to the design for the preview and gets its own
    // template back afterwards; a binder's report is the designer's own.
    ReportTemplate own = data.layout();
    const QString ownFile = data.fileName();
    data.setLayout(edit_, fileName_);
    try {
        data.prepare();
        ReportPreview w(data.prepared(), this);
        data.setLayout(std::move(own), ownFile);
        w.exec();
    } catch (const ReportError& e) {
        data.setLayout(std::move(own), ownFile);
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
    }
}

// The dialog stays open when the user cancels, or when saving is chosen but does not happen.
void ReportDesigner::reject()
{
    // Close, Escape and the window's X all come here; "Nu" drops the copy, the file and
    // the program's report stay as they were.
    if (keepOrDropWork())
        QDialog::reject();
}

// Loads the template into a report of its own: a missing file either starts an empty design or
// makes load raise ReportError. The registry is bound when one is given, and the designer then
// runs modally. The designer's saves update this local report, which is dropped on return, so only
// the saved file remains.
void EditReportTemplate(const QString& path, QWidget* parent, const db::DataSetRegistry* registry, MissingTemplate missing)
{
    Report report;
    if (missing == MissingTemplate::EmptyDesign)
        report.loadOrEmpty(path);
    else
        report.load(path);
    if (registry)
        report.bindRegistry(*registry);
    ReportDesigner designer(report, parent);
    designer.exec();
}

} // namespace reports
