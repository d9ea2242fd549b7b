#pragma once
// The modem windows' lists typed into as the operator does; the reports
// typed are his "57" and my "44", each the start of a listed report.
#include "main/logbook/tests/dbtestutil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace velorin::modes::testing {

// The reports of each contact logged, his then mine, "57 44" for those typed.
inline QStringList LoggedReports(const QString &logbook)
{
    return velorin::testing::Column(logbook,
                                    QStringLiteral("SELECT his_rst || ' ' || my_rst FROM MainLog"));
}

// Types over the whole text of the window's list `name`, keys as the
// operator presses them, the window shown and active.
inline ::testing::AssertionResult TypeInto(QWidget *window, const char *name, const char *typed)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return ::testing::AssertionFailure() << "the window is not active";
    auto *list = window->findChild<QComboBox *>(QLatin1String(name));
    if (!list)
        return ::testing::AssertionFailure() << "no " << name;
    list->setFocus();
    if (!QTest::qWaitFor([list] { return list->hasFocus(); }, 5000))
        return ::testing::AssertionFailure() << name << " takes no focus";
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QLatin1String(typed));
    return ::testing::AssertionSuccess();
}

// Types the reports, then clicks the window's Log button.
inline ::testing::AssertionResult LogTypedReports(QWidget *window, const char *logButton)
{
    for (const auto &[name, typed] : {std::pair{"ComboBox3", "57"}, std::pair{"ComboBox2", "44"}}) {
        if (auto typing = TypeInto(window, name, typed); !typing)
            return typing;
    }
    auto *log = window->findChild<QPushButton *>(QLatin1String(logButton));
    if (!log)
        return ::testing::AssertionFailure() << "no " << logButton;
    log->click();
    return ::testing::AssertionSuccess();
}

} // namespace velorin::modes::testing
