/*
 * Builds a temporary spot list and band plan for each test and lets the tests work the editor's
 * dialogs through their widgets. SetUp creates the tables, points the globals at both files and
 * sets the options that the tests rely on; a test then adds rules by SQL and reads whole rows
 * back. The free functions find widgets by object name, leave a dialog in a chosen way and click
 * links in the description.
 */
#pragma once

#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/tests/rulefixture.h"
#include "testsupport/tempfolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantHash>
#include <gtest/gtest.h>

// A spot list with its rule tables and folders, a band plan with a few
// prefixes, and the globals the rule editor reads.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CreateSpotList comes first because the two calls after it work on its tables. A failed
        // ASSERT in SetUp makes gtest skip the test body.
        ASSERT_TRUE(velorin::CreateSpotList(spotList()));
        velorin::UpdateDatabaseFields(spotList(), QString());
        QString error;
        ASSERT_TRUE(velorin::spots::MigrateRuleTables(spotList(), &error)) << error.toStdString();
        // The rows are out of country order and one dxcc has blanks around it, so a test sees both
        // the sorting and the trimming: ' 291 ' must come back as "291: United States".
        exec(bandPlan(), QStringLiteral("CREATE TABLE prefixes (country TEXT, prefix TEXT, "
                                        "continent TEXT, dxcc TEXT)"));
        exec(bandPlan(), QStringLiteral("INSERT INTO prefixes VALUES "
                                        "('United States', 'K', 'NA', ' 291 '), "
                                        "('Canada', 'VE', 'NA', '1'), "
                                        "('Sardinia: IS0', 'IS0', 'EU', '225'), "
                                        "('Austria', 'OE', 'EU', '206')"));
        g.DataPath = tmp.path();
        g.SpotListDb = spotList();
        g.BandPlanDb = bandPlan();
        // A new rule is expected to carry this profile in Expansion4.
        g.NotifyRules.chooseProfile(QStringLiteral("Contest"));
        g.DisplayToolTips = true;
        g.KM = true;
    }

    QString spotList() const { return tmp.file(QStringLiteral("SpotList.db")); }
    QString bandPlan() const { return tmp.file(QStringLiteral("BandPlan.db")); }

    static void exec(const QString &path, const QString &sql, const QVariantList &binds = {})
    {
        fakes::RuleFixture::exec(path, sql, binds);
    }

    qint64 addRule(const QVariantHash &values)
    {
        return fakes::RuleFixture::insert(spotList(), QStringLiteral("response"), values);
    }

    // Every column of one row of response, by name.
    QVariantHash row(qint64 id) const
    {
        velorin::DbConnection c(spotList());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT * FROM response WHERE ID1 = ?"));
        q.addBindValue(id);
        QVariantHash out;
        // An id with no row gives an empty hash, whose values read as "" and 0.
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i));
        return out;
    }

    int ruleCount() const
    {
        velorin::DbConnection c(spotList());
        QSqlQuery q(c.db());
        // A failed query gives -1, so a lost table cannot pass for an empty one.
        return q.exec(QStringLiteral("SELECT count(*) FROM response")) && q.next()
                   ? q.value(0).toInt()
                   : -1;
    }

    // Declared before g, so the folder outlives the globals that hold its paths.
    velorin::testing::TempFolder tmp;
    velorin::Globals g;
};

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

// How the operator leaves a value dialog.
// EnterOnCancel: Return on a focused Cancel.
enum class Leave { Ok, Cancel, CloseBox, Escape, EnterOnCancel };

// Shows the dialog and leaves it as told. Esc that does nothing is followed
// by the close box, so the dialog always ends closed.
inline void LeaveDialog(QDialog &d, Leave how, const char *ok = "Command1",
                        const char *cancel = "Command2")
{
    d.show();
    switch (how) {
    case Leave::Ok:
        d.findChild<QAbstractButton *>(QLatin1String(ok))->click();
        break;
    case Leave::Cancel:
        d.findChild<QAbstractButton *>(QLatin1String(cancel))->click();
        break;
    case Leave::CloseBox:
        d.close();
        break;
    case Leave::Escape:
        QTest::keyClick(&d, Qt::Key_Escape);
        if (d.isVisible())
            d.close();
        break;
    case Leave::EnterOnCancel: {
        // Focus can be checked only in an active window; elsewhere focusWidget() would not be the
        // button.
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto *button = d.findChild<QAbstractButton *>(QLatin1String(cancel));
        button->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        if (d.isVisible())
            d.close();
        break;
    }
    }
}

template <typename T = QAbstractButton> T *Child(QWidget &w, const char *name)
{
    // EXPECT records the missing name but does not stop the test, and the null pointer is still
    // returned.
    T *c = w.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
}

inline void SetText(QWidget &w, const char *name, const QString &text)
{
    Child<QLineEdit>(w, name)->setText(text);
}

// Clicks the middle of the link `href` in the description, as the operator does.
inline bool ClickLink(QTextBrowser *browser, const QString &href,
                      Qt::MouseButton button = Qt::LeftButton)
{
    QTextDocument *doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref() != href)
                continue;
            // A fragment at position 10 with 8 characters is clicked at 14. The rectangle is in
            // viewport coordinates, hence the click on the viewport.
            QTextCursor c(doc);
            c.setPosition(f.position() + f.length() / 2);
            const QPoint at = browser->cursorRect(c).center();
            QTest::mouseClick(browser->viewport(), button, {}, at);
            // Leaves at once, since the click may have rebuilt the document under the block and
            // the iterator.
            return true;
        }
    return false;
}
