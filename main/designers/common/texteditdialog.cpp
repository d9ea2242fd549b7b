/*
 * Runs a small modal dialog for one line of text. The result lives in m_text, not in the line
 * edit: it begins as the starting text, OK copies the typed text into it and Cancel empties it, so
 * text() gives the right answer however the dialog was left. Edit wraps one whole run and does not
 * look at the code exec returns.
 */
#include "main/designers/common/texteditdialog.h"

#include "main/core/widgets/namedchild.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace velorin::designers {

namespace {

// Twips of the dialog's design at 15 twips a pixel.
QRect Twips(int left, int top, int width, int height)
{
    // Whole-number division drops the fraction: 4095 twips make 273 pixels, and 712 make 47.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

Form29::Form29(const QString &startText, bool toolTips, QWidget *parent)
    : QDialog(parent), m_text(startText)
{
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("Text Edit"));
    setFixedSize(4680 / 15, 1290 / 15);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips(240, 240, 4095, 285));
    if (toolTips)
        Text1->setToolTip(QStringLiteral("Text to be added to canvas"));
    Text1->setText(startText);
    // A starting text is selected, so typing replaces it.
    Text1->setSelection(0, int(std::min<qsizetype>(startText.size(), 1000)));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(Twips(240, 712, 4200, 30));

    Command2 = NamedChild<QPushButton>("Command2", "OK", this);
    Command2->setGeometry(Twips(2280, 840, 975, 375));
    Command2->setDefault(true);
    Command1 = NamedChild<QPushButton>("Command1", "Cancel", this);
    Command1->setGeometry(Twips(3360, 840, 975, 375));
    setTabOrder(Text1, Command2);
    setTabOrder(Command2, Command1);

    connect(Command2, &QPushButton::clicked, this, [this] {
        m_text = Text1->text();
        accept();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        m_text.clear();
        reject();
    });
    Text1->setFocus();
}

void Form29::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through the Cancel button so that m_text is emptied. QDialog's own handling only
    // rejects, which would leave the starting text as the result.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString Form29::Edit(QWidget *parent, const QString &startText, bool toolTips)
{
    Form29 dialog(startText, toolTips, parent);
    dialog.exec();
    return dialog.text();
}

} // namespace velorin::designers
