/*
 * Builds the modal about box entirely in its constructor: widgets first, then the nested layouts,
 * then the language hook. Translatable widgets get only a text number as their tag, while the
 * program name, version and author are set directly and carry none. The hook has to run last, when
 * the tagged widgets exist. The dialog is the parent of its widgets and deletes them.
 */
#include "ui/dialogs/AboutDialog.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/support/ItemIcons.h"

namespace mv::ui {

namespace {

QLabel* numberedLabel(QWidget* parent, const char* name, int number) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // No text is set here; the label carries just its number, for the language hook to work from.
    setTag(*label, number);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// CustomizeWindowHint switches off the default title bar hints, so only the title and the close
// button named here are requested.
frmAbout::frmAbout(LanguageHook applyLanguage, const QString& version, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setTag(*this, 1501);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(appIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblProgram = new QLabel(QString::fromLatin1(ProgramName), this);
    lblProgram->setObjectName(QStringLiteral("lblProgram"));
    // A copy of the label's font, so the changes show only after setFont(); 10 points become 14.
    QFont big = lblProgram->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblProgram->setFont(big);

    lblDescription = numberedLabel(this, "lblDescription", 1502);
    lblVersionCaption = numberedLabel(this, "lblVersionCaption", 1503);
    lblVersion = new QLabel(version, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblAuthorCaption = numberedLabel(this, "lblAuthorCaption", 1504);
    lblAuthor = new QLabel(QStringLiteral("Veltrix"), this);
    lblAuthor->setObjectName(QStringLiteral("lblAuthor"));
    lblFreeware = numberedLabel(this, "lblFreeware", 1505);
    lblTrademark = numberedLabel(this, "lblTrademark", 1506);

    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    setTag(*cmdOk, 1507);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* facts = new QFormLayout;
    facts->addRow(lblVersionCaption, lblVersion);
    facts->addRow(lblAuthorCaption, lblAuthor);

    auto* text = new QVBoxLayout;
    text->addWidget(lblProgram);
    text->addWidget(lblDescription);
    text->addSpacing(8);
    text->addLayout(facts);
    text->addSpacing(8);
    text->addWidget(lblFreeware);
    text->addWidget(lblTrademark);

    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: the user cannot resize it, and it follows the texts when
    // they change. The minimum width below keeps the wrapped description from becoming a narrow
    // column.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblDescription->setMinimumWidth(320);

    ApplyLanguageHook(*this, applyLanguage);
}

}  // namespace mv::ui
