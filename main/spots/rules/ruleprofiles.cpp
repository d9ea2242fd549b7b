/*
 * Reads the distinct profile names from the rules of the spot list database into a list and lets
 * the user add a name to them. The result travels in one string: the caller passes it in, a button
 * may change it, and the caller reads it back once the dialog has closed. Nothing is written to
 * the database here.
 */
#include "main/spots/rules/ruleprofiles.h"

#include "main/logbook/dbconnection.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace velorin::spots {

Dialog20::Dialog20(const QString &spotListPath, const QString &carry, QWidget *parent)
    : QDialog(parent), m_carry(carry)
{
    setObjectName(QStringLiteral("Dialog20"));
    setWindowTitle(QStringLiteral("Rule Profiles"));
    setModal(true);
    // A profile has no table of its own. It is listed as long as some rule carries its name, and a
    // rule with a NULL name shows up as an empty line.
    ForEachRow(spotListPath, QStringLiteral("select distinct expansion4 from response"), {},
               [this](const QSqlQuery &q) { m_profiles << q.value(0).toString(); });
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->addItems(m_profiles);
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton *add = button("Command1", QStringLiteral("New..."));
    QPushButton *copy = button("Command2", QStringLiteral("Copy"));
    QPushButton *rename = button("Command3", QStringLiteral("Rename..."));
    QPushButton *remove = button("Command4", QStringLiteral("Remove"));
    QPushButton *ok = button("OKButton", QStringLiteral("OK"));
    QPushButton *cancel = button("CancelButton", QStringLiteral("Cancel"));
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {add, copy, rename, remove, ok, cancel})
        side->addWidget(b);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);

    // getText gives a null string on Cancel, so newProfile() treats a cancelled prompt like an
    // empty entry.
    askName = [this] {
        return QInputDialog::getText(this, QStringLiteral("New Profile"),
                                     QStringLiteral("Enter new profile name:"));
    };
    inform = [this](const QString &text) {
        QMessageBox::information(this, QStringLiteral("Velorin"), text);
    };
    connect(add, &QPushButton::clicked, this, &Dialog20::newProfile);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The carry is emptied before reject(), so code that runs on the dialog's end already reads it
    // empty.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_carry.clear();
        reject();
    });
}

void Dialog20::newProfile()
{
    m_entered = askName ? askName() : QString();
    if (m_entered.isEmpty())
        return;
    // Letter case counts, as it does when LoadActiveRules() compares profiles: "contest" is
    // accepted beside "Contest".
    if (m_profiles.contains(m_entered, Qt::CaseSensitive)) {
        if (inform)
            inform(QStringLiteral("Profile name ") + m_entered +
                   QStringLiteral(" is already used."));
        return;
    }
    m_carry = m_entered;
    accept();
}

} // namespace velorin::spots
