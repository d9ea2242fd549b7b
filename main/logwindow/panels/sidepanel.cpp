/*
 * Builds the common frame of the side panels: a caption bar with an optional close button above an
 * empty body layout. Derived panels and the host add their controls through body(). The frame does
 * not close itself; a click on the button just emits closeRequested for the host to act on.
 */
#include "main/logwindow/panels/sidepanel.h"

#include "main/core/widgets/returnpressesbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin {

SidePanel::SidePanel(const QString &objectName, const QString &caption, bool closeButton,
                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 2, 2);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("ShortcutCaption1"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    // Keeps a long caption, such as one naming a contact, from setting a minimum width for the
    // panel; the text is cut off instead.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_caption, 1);
    // Without the button m_close stays null.
    if (closeButton) {
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("cmdClose"));
        m_close->setAutoRaise(true);
        m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        m_close->setToolTip(QStringLiteral("Close"));
        connect(m_close, &QToolButton::clicked, this, &SidePanel::closeRequested);
        bar->addWidget(m_close);
    }
    outer->addLayout(bar);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the body all height the caption bar leaves.
    outer->addLayout(m_body, 1);
    // A pane collapsed to no width lays nothing out.
    setMinimumWidth(0);
    // The log window is no dialog: its buttons would take only Space.
    LetReturnPressButtons(this);
}

void SidePanel::setCaption(const QString &text)
{
    m_caption->setText(text);
}

} // namespace velorin
