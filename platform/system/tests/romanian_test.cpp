// The toolkit's standard windows speak Romanian once the program asks for it.
#include "platform/system/romanian.h"
#include "platform/system/file_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Collects the texts of every button below the widget, skipping buttons with no text.
QStringList ButtonTexts(const QWidget& w)
{
    QStringList texts;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (!b->text().isEmpty())
            texts << b->text();
    return texts;
}

// Unlike ButtonTexts, this keeps empty label texts too; the checks only look for known entries.
QStringList LabelTexts(const QWidget& w)
{
    QStringList texts;
    for (const QLabel* l : w.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

} // namespace

TEST(Romanian, StandardDialogsMenusAndCalendarsSpeakRomanian)
{
    // Called before any widget below is built.
    sys::SpeakRomanian();

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Save);
    const QStringList texts = ButtonTexts(buttons);
    // Only these four standard buttons are checked; Ok's text is not.
    for (const char* expected : {"Renunta", "&Da", "&Nu", "Salveaza"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << texts.join('|').toStdString();

    // The export's save dialog, as the toolkit draws it.
    QFileDialog save(nullptr, QStringLiteral("Export PDF"));
    // Forces Qt's own widget dialog, whose labels and buttons exist as child widgets that
    // findChildren can reach.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_TRUE(LabelTexts(save).contains(QStringLiteral("Cauta in:")));
    EXPECT_TRUE(LabelTexts(save).contains(QStringLiteral("Fisiere de tipul:")));
    EXPECT_TRUE(ButtonTexts(save).contains(QStringLiteral("&Salveaza")));
    EXPECT_TRUE(ButtonTexts(save).contains(QStringLiteral("Renunta")));
    // No English text may be left among the labels and buttons.
    for (const QString& t : LabelTexts(save) + ButtonTexts(save))
        EXPECT_FALSE(t.contains(QLatin1String("Look in")) || t == QLatin1String("Cancel")) << t.toStdString();

    QLineEdit edit(QStringLiteral("text"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList entries;
    for (const QAction* a : menu->actions())
        entries << a->text().section(QLatin1Char('\t'), 0, 0); // "&Copiaza\tCtrl+C"
    EXPECT_TRUE(entries.contains(QStringLiteral("&Copiaza"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("&Lipeste")));

    // Calendars name months and days in Romanian; numbers keep the Romanian comma.
    QCalendarWidget calendar;
    // monthName(1) is January, taken from the calendar's locale.
    EXPECT_EQ(calendar.locale().monthName(1), QStringLiteral("ianuarie"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

    // Restores the C locale so later tests do not inherit Romanian formats.
    QLocale::setDefault(QLocale::c());
}

// The file dialog of the exports lists sizes and dates as the programs write them, and
// gives back the name the user types.
TEST(Romanian, TheFileDialogListsSizesAndDatesInRomanian)
{
    sys::SpeakRomanian();
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("vechi.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x')); // 1536 / 1024 = 1,5 KB
    file.close();
    // setFileTime needs an open file. The time is set after the written data was closed, so
    // closing after the write cannot overwrite it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(10, 5)), QFileDevice::FileModificationTime));
    file.close();
    QFile small(folder.filePath(QStringLiteral("mic.pdf")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    // This file keeps its real modification time, so the expected line below reads that time back
    // from the file.
    small.write(QByteArray(512, 'x'));
    small.close();

    QStringList shown, headers;
    // AskSaveFileName blocks in the dialog's own loop; a zero-delay timer runs this once that loop
    // is running.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QAbstractItemModel* model = details->model();
        const QModelIndex root = details->rootIndex();
        // The dialog's model loads the folder asynchronously; wait up to 5 s for both files to be
        // listed.
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(root), 2, 5000);
        for (int row = 0; row < model->rowCount(root); ++row) {
            QStringList cells;
            // Columns 0, 1 and 3 are name, size and modification time; column 2, the type, is
            // skipped.
            for (int column : {0, 1, 3})
                cells << model->index(row, column, root).data().toString();
            shown << cells.join(QLatin1Char('|'));
        }
        for (int column = 0; column < 4; ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        // The date column must be at least as wide as a full date-and-time text.
        EXPECT_GE(details->header()->sectionSize(3),
                  details->fontMetrics().horizontalAdvance(QStringLiteral("13.12.2026 10:05")))
            << "the date is not cut";
        // Typing a name into the focused widget and pressing Return accepts the dialog, which ends
        // AskSaveFileName.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nou"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const QString chosen = sys::AskSaveFileName(nullptr, QStringLiteral("Export PDF"), folder.filePath(QString()),
                                                QStringLiteral("Fisiere PDF (*.pdf)"));
    shown.sort();
    // 512 bytes are shown in bytes, while 1536 bytes are shown in KB with a decimal comma.
    EXPECT_EQ(shown, QStringList({"mic.pdf|512 octeti|" + QFileInfo(small).lastModified().toString("dd.MM.yyyy HH:mm"),
                                  "vechi.pdf|1,5 KB|13.12.2026 10:05"}));
    EXPECT_EQ(headers, QStringList({"Nume", "Marime", "Tip", "Data modificarii"}));
    EXPECT_EQ(QFileInfo(chosen).fileName(), "nou");
    // The returned path lies in the folder the dialog started in.
    EXPECT_EQ(QFileInfo(chosen).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // Resets the default locale as the first test does.
    QLocale::setDefault(QLocale::c());
}
