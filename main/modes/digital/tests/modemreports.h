#pragma once
// The modem windows' report boxes typed into as the operator does: his
// report "57" and my report "44", each the start of a listed report.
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

// Types the reports, then clicks the window's Log button.
inline ::testing::AssertionResult LogTypedReports(QWidget *window, const char *logButton)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return ::testing::AssertionFailure() << "the window is not active";
    for (const auto &[name, typed] : {std::pair{"ComboBox3", "57"}, std::pair{"ComboBox2", "44"}}) {
        auto *report = window->findChild<QComboBox *>(QLatin1String(name));
        if (!report)
            return ::testing::AssertionFailure() << "no " << name;
        report->setFocus();
        if (!QTest::qWaitFor([report] { return report->hasFocus(); }, 5000))
            return ::testing::AssertionFailure() << name << " takes no focus";
        report->lineEdit()->selectAll();
        QTest::keyClicks(report->lineEdit(), QLatin1String(typed));
    }
    auto *log = window->findChild<QPushButton *>(QLatin1String(logButton));
    if (!log)
        return ::testing::AssertionFailure() << "no " << logButton;
    log->click();
    return ::testing::AssertionSuccess();
}

} // namespace velorin::modes::testing
