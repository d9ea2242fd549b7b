/*
 * Looks up the QSL managers of a call through a library object the caller supplies and lets the
 * operator choose one in a modal dialog. PickGoListManager makes a first lookup just to learn
 * whether anything was found; the dialog's constructor repeats the lookup for the text it shows.
 * The choice travels back through a string reference the dialog keeps, so that string must outlive
 * the dialog.
 */
#include "main/logbook/export/grids/golistpicker.h"

#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/screencentre.h"
#include "platform/golist.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velorin {

qint32 PlatformGoList::GoFindMgr(const QString &call, QString &answer)
{
    return platform::GoFindMgr(call, answer);
}

qint32 PlatformGoList::GoSetPath(const QString &folder)
{
    return platform::GoSetPath(folder);
}

namespace {

// Every call hands the library its answer buffer of 3000 blanks to write into.
qint32 FindManagers(GoListLibrary &library, const QString &call, QString &answer)
{
    answer = QString(3000, QLatin1Char(' '));
    return library.GoFindMgr(call, answer);
}

} // namespace

QString PickGoListManager(GoListLibrary &library, const QString &call, QWidget *parent)
{
    QString answer;
    // Zero alone means nothing found; a negative count still opens the dialog.
    if (FindManagers(library, call, answer) == 0)
        return QString();
    QString manager;
    Dialog19 dialog(library, call, manager, parent);
    dialog.exec();
    // The blank itself is kept: "K1ABC 2004" gives "K1ABC " with a trailing blank. A line without
    // a blank is returned whole.
    if (const qsizetype blank = manager.indexOf(QLatin1Char(' ')); blank >= 0)
        manager = manager.left(blank + 1);
    return manager;
}

QString GoListResultText(qint32 count, const QString &call)
{
    if (count == 0)
        return QStringLiteral("No QSL managers found for ") + call;
    if (count == 1 || count == -1)
        return QStringLiteral("One QSL manager found for ") + call;
    if (count >= 2 && count <= 99)
        return QString::number(count) + QStringLiteral(" QSL managers found for ") + call;
    // Counts below -1 or above 99 get no text, so the label stays blank even when lines are
    // listed.
    return {};
}

QStringList GoListManagerLines(const QString &answer, qint32 count)
{
    // Widened to 64 bits first, because the lowest qint32 has no positive counterpart in 32 bits.
    const qint64 n = qAbs(qint64(count));
    QStringList out;
    if (answer.contains(QLatin1Char('\r')) && n > 0) {
        QString copy = answer;
        // Each pass drops the text before the next CR, then the CR LF pair. With "H\r\nA\r\nB\r\n"
        // and n = 2, pass one leaves "A\r\nB\r\n" and adds "A"; pass two adds "B". The heading "H"
        // is thus skipped. A line is added only when a CR follows it.
        for (qint64 i = 0; i < n; ++i) {
            const int cr = int(copy.indexOf(QLatin1Char('\r')));
            if (cr < 0)
                continue;
            copy = copy.mid(cr);
            if (copy.size() > 3)
                copy = copy.mid(2);
            const int next = int(copy.indexOf(QLatin1Char('\r')));
            if (next >= 0)
                out << copy.left(next);
        }
        return out;
    }
    out << answer.trimmed();
    return out;
}

Dialog19::Dialog19(GoListLibrary &library, const QString &call, QString &sDXManager,
                   QWidget *parent)
    : QDialog(parent), m_manager(sDXManager)
{
    setObjectName(QStringLiteral("Dialog19"));
    setWindowTitle(QStringLiteral("GoList"));
    OpenInTheScreenCentre(*this);
    // Takes one override cursor off the stack, such as a busy cursor set before the lookup; with
    // none set it does nothing.
    QApplication::restoreOverrideCursor();
    auto *layout = new QGridLayout(this);
    auto *Label2 = NamedChild<QLabel>("Label2", "Select Manager:", this);
    Label1 = NamedChild<QLabel>("Label1", this);
    List1 = NamedChild<QListWidget>("List1", this);
    // OK takes the line shown selected: only the left button selects one.
    LeftButtonSelectsOnly(List1);
    Text1 = NamedChild<QPlainTextEdit>("Text1", this);
    Text1->setReadOnly(true);
    auto *OKButton = NamedChild<QPushButton>("OKButton", "OK", this);
    OKButton->setDefault(true);
    auto *CancelButton = NamedChild<QPushButton>("CancelButton", "Cancel", this);
    layout->addWidget(Label2, 0, 0);
    layout->addWidget(Label1, 0, 1, 1, 2);
    layout->addWidget(List1, 1, 0, 1, 3);
    layout->addWidget(Text1, 2, 0, 1, 3);
    layout->addWidget(OKButton, 3, 1);
    layout->addWidget(CancelButton, 3, 2);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, List1);
    // The first of the tab order has the focus when the dialog opens.
    OKButton->setFocus();
    // A fixed border: 6120 by 3675 twips.
    setFixedSize(408, 245);

    QString answer;
    // The answer comes back in a blank-padded buffer, hence the trimming before it is shown.
    const qint32 count = FindManagers(library, call, answer);
    Label1->setText(GoListResultText(count, call));
    Text1->setPlainText(answer.trimmed());
    List1->addItems(GoListManagerLines(answer, count));
    // Preselecting the first line lets OK, the default button, answer at once.
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    connect(OKButton, &QPushButton::clicked, this, &Dialog19::accept);
    connect(CancelButton, &QPushButton::clicked, this, &Dialog19::reject);
}

void Dialog19::accept()
{
    // The current item can be unselected, for instance after a Ctrl+click on it; OK then hands
    // back an empty text.
    const QListWidgetItem *item = List1->currentItem();
    m_manager = item && item->isSelected() ? item->text() : QString();
    QDialog::accept();
}

void Dialog19::reject()
{
    // The close box counts as Cancel: no line the operator did not choose.
    m_manager.clear();
    QDialog::reject();
}

} // namespace velorin
