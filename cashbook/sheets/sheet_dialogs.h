#pragma once
// The cash-sheet dialogs, made once at start and kept until exit, and their entries in
// the main window: "Fisa Noua" (then the add-operation dialog on the day taken), the
// operations' "+", "Sold fisa curenta", "Nomenclator Fise", "Cod Fisa" and "Perioada".
#include <memory>

namespace cashbook {

class SheetPrinting;
class Tdm;
class TfrmAdOp;
class TfrmFisaNoua;
class TfrmFooter;
class TfrmPerioada;
class TfrmRC;
class TfrmSold;
class TfrmTabFise;

class SheetDialogs {
public:
    SheetDialogs(Tdm& dm, TfrmRC& main, SheetPrinting& printing);
    ~SheetDialogs();
    SheetDialogs(const SheetDialogs&) = delete;
    SheetDialogs& operator=(const SheetDialogs&) = delete;

    TfrmSold& frmSold() const { return *frmSold_; }
    TfrmAdOp& frmAdOp() const { return *frmAdOp_; }
    TfrmFisaNoua& frmFisaNoua() const { return *frmFisaNoua_; }
    TfrmTabFise& frmTabFise() const { return *frmTabFise_; }
    TfrmFooter& frmFooter() const { return *frmFooter_; }
    TfrmPerioada& frmPerioada() const { return *frmPerioada_; }

private:
    void install(TfrmRC& main);

    Tdm& dm_;
    std::unique_ptr<TfrmSold> frmSold_;
    std::unique_ptr<TfrmAdOp> frmAdOp_;
    std::unique_ptr<TfrmFisaNoua> frmFisaNoua_;
    std::unique_ptr<TfrmTabFise> frmTabFise_;
    std::unique_ptr<TfrmFooter> frmFooter_;
    std::unique_ptr<TfrmPerioada> frmPerioada_;
};

} // namespace cashbook
