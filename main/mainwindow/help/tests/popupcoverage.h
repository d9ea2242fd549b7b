#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include "main/mainwindow/help/popuptexts.h"

namespace velorin::testing {

// The named controls of a dialog that the operator sets or presses (a combo
// box's own line edit is the box).
inline QList<const QWidget *> OperatedControls(const QWidget &dialog)
{
    QList<const QWidget *> controls;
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
        if (operated && !qobject_cast<const QComboBox *>(c->parentWidget()))
            controls << c;
    }
    return controls;
}

// The operated controls of a dialog with pop-up help that have no text in
// `texts`, and those whose name another of them carries too (they would share
// one text): each as "name (class)".
inline QStringList ControlsWithoutPopupText(const QWidget &dialog, const PopupTexts &texts)
{
    QStringList missing;
    QSet<QString> seen;
    for (const QWidget *c : OperatedControls(dialog)) {
        const QString name = c->objectName();
        const QString shown = name + QStringLiteral(" (") +
                              QLatin1String(c->metaObject()->className()) + QLatin1Char(')');
        if (texts.text(dialog.objectName(), name).isEmpty())
            missing << shown;
        else if (seen.contains(name))
            missing << shown + QStringLiteral(" twice");
        seen.insert(name);
    }
    return missing;
}

// The topics of the topic file's text `topicFile` for the dialog that name no
// control of it: a control renamed or gone.
inline QStringList PopupTopicsWithoutControl(const QWidget &dialog, const QString &topicFile)
{
    const QRegularExpression topic(
        QStringLiteral("^\\.topic\\s+") + QRegularExpression::escape(dialog.objectName()) +
            QStringLiteral("\\.(\\S+)"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList orphans;
    for (auto m = topic.globalMatch(topicFile); m.hasNext();) {
        const QString name = m.next().captured(1);
        if (!dialog.findChild<QWidget *>(name))
            orphans << name;
    }
    return orphans;
}

} // namespace velorin::testing
