/*
 * Asks whether a contact may be deleted, unless the operator has switched the question off.
 * ConfirmContactDelete tests the setting and calls ask if needed; AskContactDelete runs Dialog6
 * modally and turns its result into a bool. Both buttons and a plain Escape go through answer(),
 * which stores the check box before it closes the dialog.
 */
#include "main/logcompanions/qsoedit/deleteconfirm.h"

#include "main/core/globals.h"
#include "main/core/globalsettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin {

Dialog6::Dialog6(Globals &g, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_g(g)
{
    setObjectName(QStringLiteral("Dialog6"));
    setWindowTitle(QStringLiteral("Velorin"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(QStringLiteral("Are you sure you want to delete this QSO from the log?"));
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    layout->addWidget(label);
    m_check = new QCheckBox(QStringLiteral("&Do not display this window again"));
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setChecked(g.Companions.deleteWarningSuppressed());
    layout->addWidget(m_check);
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    // Enter therefore means delete, unless the focus is on Cancel.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(5295 / TwipsPerPixel, 2760 / TwipsPerPixel);
    connect(ok, &QPushButton::clicked, this, [this] { answer(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { answer(false); });
}

void Dialog6::answer(bool remove)
{
    m_g.Companions.suppressDeleteWarning(m_check->isChecked());
    remove ? accept() : reject();
}

void Dialog6::keyPressEvent(QKeyEvent *event)
{
    // Caught before QDialog sees it: QDialog would reject at once and the state of the check box
    // would be lost.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        answer(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AskContactDelete(Globals &g, QWidget *parent)
{
    Dialog6 dialog(g, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ConfirmContactDelete(const Globals &g, const std::function<bool()> &ask)
{
    // The || stops at a suppressed question: ask is not called and the delete goes ahead.
    return g.Companions.deleteWarningSuppressed() || ask();
}

} // namespace velorin
