/*
 * Builds the about box: a 64-pixel standard style icon, the program title in bold at one and a
 * half times the default size, and an Inchide button. It holds no state; the main window makes one
 * on the stack for each showing and runs it modally.
 */
#include "cashbook/shell/about_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cashbook {

TfrmDespre::TfrmDespre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDespre"));
    setWindowTitle(QStringLiteral("Despre"));
    auto* column = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    auto* title = new QLabel(QStringLiteral("Registru de casa"), this);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* close = new QPushButton(QStringLiteral("Inchide"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    // accept() ends the modal exec() that the main window runs.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignCenter);
}

} // namespace cashbook
