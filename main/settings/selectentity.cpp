/*
 * Asks the operator to pick one entity from a list and answers its DXCC number. Each change of the
 * current row records that row's number, so the answer is ready however the dialog closes. The
 * dialog also pushes an override cursor when built, and a flag makes sure it is popped exactly
 * once, by done() or by the destructor.
 */
#include "main/settings/selectentity.h"

#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/rowgrid.h"
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::settings {

Form55::Form55(const QList<Choice> &choices, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form55"));
    setWindowTitle(QStringLiteral("Select Entity"));
    setModal(true);
    // The saving window usually shows the hourglass; the choice needs the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_cursorSet = true;

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("This callsign can be assigned to one of several "
                                            "entities.  Please select the correct entity from the "
                                            "list below."),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    layout->addWidget(m_list);
    auto *ok = NamedChild<QPushButton>("Command1", "OK", this);
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before the list is filled, so that setCurrentRow(0) below already records the
    // first entity; closing without touching the list then answers that one, not 0.
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { select(item); });
    LeftButtonSelectsOnly(m_list);
    LeftDoubleClickOnly(*m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        select(item);
        accept();
    });

    for (const Choice &c : choices) {
        auto *item = new QListWidgetItem(c.country, m_list);
        item->setData(Qt::UserRole, int(c.dxcc));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

Form55::~Form55()
{
    // Covers a dialog destroyed without passing through done(). Override cursors form a stack, so
    // a second restore would pop the caller's own cursor.
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void Form55::select(QListWidgetItem *item)
{
    // The list reports a null item when nothing is current; the last number is kept then.
    if (item)
        m_selectedDxcc = static_cast<qint16>(item->data(Qt::UserRole).toInt());
}

void Form55::done(int result)
{
    // Accept and reject both end here. The cursor goes back before the base class finishes the
    // dialog, so the caller's cursor is in place when exec() returns.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    QDialog::done(result);
}

qint16 SelectEntity(const QList<Form55::Choice> &choices, QWidget *parent)
{
    if (choices.isEmpty())
        return 0;
    Form55 dialog(choices, parent);
    dialog.exec();
    return dialog.selectedDxcc();
}

} // namespace velorin::settings
