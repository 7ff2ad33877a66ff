#pragma once
// The programs' file dialogs: the toolkit's own dialog (never the desktop's, which would
// speak the desktop's language), with its texts in Romanian, sizes in KB and MB with the
// decimal comma and dates as "dd.mm.yyyy hh:mm".
#include <QString>

class QFileDialog;
class QWidget;

namespace sys {

// The path chosen to save a file, starting at `proposed` (a folder and a file name);
// empty when the user gives up.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter);
// The existing file chosen, starting in `folder`; empty when the user gives up.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

// Gives a file dialog the programs' form (the two functions above use it).
void MakeRomanian(QFileDialog& dialog);

// A file size as the dialogs show it: "512 octeti", "1,5 KB", "2,0 MB".
QString FileSizeText(qint64 bytes);

} // namespace sys
