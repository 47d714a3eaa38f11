/*
 * A pale message bar that stays hidden until Offer fills in its text and shows it. Each button
 * hides the bar again and emits one of two signals: UseRequested with the stored code page, or
 * KeepRequested.
 */
#include "main/UCodePageBar.h"

#include "settings/UCodePageNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TCodePageBar::TCodePageBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlCodePageBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // An own palette with black text keeps the message readable on the light background, whatever
    // the window colours are.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 244, 206));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblCodePageMessage"));
    lblMessage->setWordWrap(true);
    btnUse = new QPushButton(this);
    btnUse->setObjectName(QStringLiteral("btnUseCodePage"));
    btnKeep = new QPushButton(tr("&Keep the current code page"), this);
    btnKeep->setObjectName(QStringLiteral("btnKeepCodePage"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(lblMessage, 1);
    layout->addWidget(btnUse);
    layout->addWidget(btnKeep);

    // The bar hides before it emits. A handler that calls Offer again therefore leaves the bar
    // shown instead of having it hidden afterwards.
    connect(btnUse, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT UseRequested(FCodePage);
    });
    connect(btnKeep, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT KeepRequested();
    });
    hide();
}

// FCodePage is stored first, so the Use button emits the code page last offered. A second Offer
// replaces the first one's text and value.
void TCodePageBar::Offer(int codePage) {
    FCodePage = codePage;
    const QString name = CodePageDisplayName(codePage);
    lblMessage->setText(
        tr("The channel names look as if they were written in the code page %1. Nothing in the "
           "file is changed either way.")
            .arg(name));
    btnUse->setText(tr("&Use %1").arg(name));
    show();
}
