#pragma once

#include "main/awards/awardcontext.h"
#include "main/awards/dxccawardcontroller.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QTemporaryDir>

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

class QListWidget;

namespace velorin {
struct Globals;
}

namespace velorin::awards::testing {

// Runs a test's hook when it is set.
template <class Hook, class... Args> void Call(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// The busy pointer is up for the whole program.
inline bool BusyPointerShown()
{
    return QApplication::overrideCursor() &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// A window's messages as a test records them; unset, they go nowhere.
template <class Services> struct TestInform final : Services
{
    struct
    {
        std::function<void(const QString &text)> inform;
    } on;
    void inform(const QString &text) override { Call(on.inform, text); }
    // Each window takes a copy of its own.
    std::unique_ptr<Services> copy() const { return std::make_unique<TestInform>(*this); }
};

// The award prompts as a test answers them; unanswered, OK.
struct TestAwardPrompts final : AwardPrompts
{
    struct
    {
        std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString &text,
                                                  QMessageBox::StandardButtons buttons)>
            message;
    } on;
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons) override
    {
        return on.message ? on.message(icon, text, buttons) : QMessageBox::Ok;
    }
};

// A contact as the fixture logs it; a null QVariant stores NULL.
struct Qso
{
    QString call = QStringLiteral("K1ABC");
    QVariant dxcc = 291;
    QVariant band = QStringLiteral("20M");
    QVariant mode = QStringLiteral("CW");
    QVariant start = QStringLiteral("2020-05-01T12:00:00Z");
    QVariant power = QStringLiteral("100");
    QVariant satellite;
    QVariant qsl = QStringLiteral("Y");
    QVariant qslType;
    QString log = QStringLiteral("Main");
    QString country;
    QVariant state;
    QVariant qslSent;
    QVariant cqzone;
};

// An award link as the fixture writes it.
struct Link
{
    Link(qint32 slot, qint64 callLink, const QString &log = QStringLiteral("Main"),
         bool sub = false, const QVariant &subDate = {}, bool chk = false,
         const QVariant &chkDate = {}, bool multi = false)
        : slot(slot), callLink(callLink), log(log), sub(sub), subDate(subDate), chk(chk),
          chkDate(chkDate), multi(multi)
    {}
    qint32 slot;
    qint64 callLink;
    QString log;
    bool sub;
    QVariant subDate;
    bool chk;
    QVariant chkDate;
    bool multi;
};

// A fresh logbook and a small band plan: four current entities, one
// deleted, and the modes CW, USB, SSB, RTTY, FT8 with their award groups
// and SSTV without one.
class AwardFixture
{
public:
    AwardFixture();

    QString logbook;
    QString bandPlan;

    void addEntity(int dxcc, const QString &prefix, const QString &country, bool deleted = false);
    void addMode(const QString &shortName, const QVariant &awardName);
    // The contact's id.
    qint64 addContact(const Qso &qso);
    // The next contact logged takes this id, as in a logbook numbered that far.
    void numberContactsFrom(qint64 id);
    void addLink(const Link &link);
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {}) const;

    AwardContext context(bool worked = false, bool allLogs = false,
                         const QString &current = QStringLiteral("Main"),
                         const QString &allSelected = QStringLiteral("Main|Other|")) const;

private:
    // On a memory file system where there is one: the award tests write many
    // small transactions and test the logic, not the disk.
    QTemporaryDir m_dir;
};

// Runs one statement on the fixture's band plan; a failure fails the test.
void BandPlanExec(const AwardFixture &f, const QString &sql);

// The program's state over the fixture's databases: log "Main", no All
// Logs choice, station W1AW.
void UseFixtureDatabases(velorin::Globals &g, const AwardFixture &f);

// A contact on a band and mode with its QSL sent and received marks.
Qso QslContact(const QVariant &dxcc, const char *band, const char *mode, const QVariant &sent,
               const QVariant &received, const QString &log);

// Shortcuts the rest of the program would hold on the same keys (the main
// window's menus), active in `window`, counting how often they fire.
struct OtherShortcuts
{
    OtherShortcuts(QWidget &window, const QList<QKeySequence> &keys)
    {
        action.setShortcuts(keys);
        QObject::connect(&action, &QAction::triggered, [this] { ++taken; });
        window.addAction(&action);
    }
    int taken = 0;
    QAction action;
};

// Middle and right clicks and double clicks on `row` of a shown list: it
// stays shown, with its current row and selection as they were.
::testing::AssertionResult OtherButtonsLeaveTheList(QListWidget &list, int row);

} // namespace velorin::awards::testing
