#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include "main/mainwindow/help/popuptexts.h"

namespace velorin::testing {

// The named controls of a dialog with pop-up help that the operator sets or
// presses and that have no text in `texts`: each as "name (class)".
inline QStringList ControlsWithoutPopupText(const QWidget &dialog, const PopupTexts &texts)
{
    QStringList missing;
    for (const QWidget *c : dialog.findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const bool operated =
            qobject_cast<const QAbstractButton *>(c) || qobject_cast<const QLineEdit *>(c) ||
            qobject_cast<const QComboBox *>(c) || qobject_cast<const QAbstractSpinBox *>(c) ||
            qobject_cast<const QAbstractItemView *>(c) ||
            qobject_cast<const QAbstractSlider *>(c) || qobject_cast<const QPlainTextEdit *>(c) ||
            qobject_cast<const QTextEdit *>(c);
        // A combo box's own line edit is the box.
        if (operated && !qobject_cast<const QComboBox *>(c->parentWidget()) &&
            texts.text(dialog.objectName(), name).isEmpty())
            missing << name + QStringLiteral(" (") + QLatin1String(c->metaObject()->className()) +
                           QLatin1Char(')');
    }
    return missing;
}

} // namespace velorin::testing
