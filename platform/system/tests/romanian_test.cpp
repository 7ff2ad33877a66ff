// The toolkit's standard windows speak Romanian once the program asks for it.
#include "platform/system/romanian.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList ButtonTexts(const QWidget& w)
{
    QStringList texts;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (!b->text().isEmpty())
            texts << b->text();
    return texts;
}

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
    sys::SpeakRomanian();

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Save);
    const QStringList texts = ButtonTexts(buttons);
    for (const char* expected : {"Renunta", "&Da", "&Nu", "Salveaza"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << texts.join('|').toStdString();

    // The export's save dialog, as the toolkit draws it.
    QFileDialog save(nullptr, QStringLiteral("Export PDF"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_TRUE(LabelTexts(save).contains(QStringLiteral("Cauta in:")));
    EXPECT_TRUE(LabelTexts(save).contains(QStringLiteral("Fisiere de tipul:")));
    EXPECT_TRUE(ButtonTexts(save).contains(QStringLiteral("&Salveaza")));
    EXPECT_TRUE(ButtonTexts(save).contains(QStringLiteral("Renunta")));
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
    EXPECT_EQ(calendar.locale().monthName(1), QStringLiteral("ianuarie"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

    QLocale::setDefault(QLocale::c());
}
