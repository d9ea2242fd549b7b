/*
 * Puts topic texts on a dialog's controls as their What's This? help and watches the dialog's
 * events. The constructor does it once and the event filter again at each Show, so controls may be
 * added in between. The object is the dialog's child and goes with it.
 */
#include "main/mainwindow/help/popuphelp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

#include "main/mainwindow/help/contexthelp.h"

namespace velorin {

PopupHelp::PopupHelp(QWidget *dialog, PopupTexts texts)
    : QObject(dialog), m_dialog(dialog), m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("PopupHelp"));
    if (dialog->isWindow() && !(dialog->windowFlags() & Qt::WindowContextHelpButtonHint)) {
        // New flags make the window anew; a place the dialog chose stays.
        const bool placed = dialog->testAttribute(Qt::WA_Moved);
        const QRect at = dialog->geometry();
        dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
        if (placed)
            dialog->setGeometry(at);
    }
    dialog->installEventFilter(this);
    apply();
}

// The caller need not delete the result, since the dialog owns it.
PopupHelp *PopupHelp::attach(QWidget *dialog)
{
    const QString folder = FindHelpFolder(QCoreApplication::applicationDirPath());
    return new PopupHelp(dialog, PopupTexts::fromFile(PopupTextPath(folder)));
}

void PopupHelp::apply()
{
    const QString form = m_dialog->objectName();
    const QList<QWidget *> controls = m_dialog->findChildren<QWidget *>();
    // A control without a text keeps the What's This? it already has.
    for (QWidget *control : controls) {
        const QString text = m_texts.text(form, control->objectName());
        if (!text.isEmpty())
            control->setWhatsThis(text);
    }
}

bool PopupHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_dialog)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        apply();
        break;
    case QEvent::Hide:
        // The mode is the application's, not the dialog's, and would otherwise outlast it.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        QWhatsThis::hideText();
        break;
    case QEvent::KeyPress: {
        // Shift+F1 that no control took (the control with the focus has no
        // text): let the operator point at one.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier) {
            if (!QWhatsThis::inWhatsThisMode())
                QWhatsThis::enterWhatsThisMode();
            // Ends the key here; the other cases return false, so the dialog handles those events
            // as well.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace velorin
