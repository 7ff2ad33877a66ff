/*
 * Builds the programs' file dialogs on QFileDialog. MakeRomanian switches to Qt's own widget,
 * layers RomanianColumns over its file model to rewrite sizes and dates, and widens the date
 * column. Ask runs the dialog modally and yields the first chosen path or an empty string, and
 * FileSizeText does the size arithmetic for each painted row.
 */
#include "platform/system/file_dialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QLocale>

namespace sys {
namespace {

// The size and date columns of the dialog's file list, written as the programs write
// them (the toolkit writes them in the system's language).
class RomanianColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display text of the size and date columns changes; any other role, column or
        // model passes through.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSize)
                return files->isDir(source) ? QString() : FileSizeText(files->size(source));
            if (index.column() == kDate)
                return files->lastModified(source).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // Column numbers of QFileSystemModel: name 0, size 1, type 2, date 3.
    static constexpr int kSize = 1; // the file system model's columns
    static constexpr int kDate = 3;
};

QString Ask(QFileDialog& dialog)
{
    MakeRomanian(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected.
    return dialog.selectedFiles().value(0);
}

} // namespace

void MakeRomanian(QFileDialog& dialog)
{
    // A proxy model applies only to Qt's own dialog, so this must come before setProxyModel.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and deletes it with itself.
    dialog.setProxyModel(new RomanianColumns(&dialog));
    // The date column holds a whole date and time.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics m(details->font());
        // Sized for the widest date text plus 24 pixels of room; if the detail view is not found,
        // the column keeps its width.
        details->header()->resizeSection(3, m.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 24);
    }
}

QString FileSizeText(qint64 bytes)
{
    // Asked for every file row the dialog paints.
    static const QLocale romanian = [] {
        QLocale l(QLocale::Romanian, QLocale::Romania);
        // Without this, 1048000 bytes, which is 1023,4 KB, would read 1.023,4 KB.
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    // Below 1024 bytes the exact count is shown, e.g. 512 octeti.
    if (bytes < 1024)
        return QStringLiteral("%1 octeti").arg(bytes);
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // Divides until the value drops under 1024, stopping at TB: 1536 bytes give 1,5 KB, 5000000
    // give 4,8 MB, and a size past 1024 TB stays in TB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return romanian.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    return Ask(dialog);
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Ask(dialog);
}

} // namespace sys
