#pragma once
// The modem windows' function keys: F2 to F9 send macros 1 to 8, with
// Shift macros 9 to 16; with Ctrl or Alt they send nothing.
#include <QByteArray>
#include <QKeySequence>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

namespace velorin::modes::testing {

struct ModemKeyRow
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int macro; // 0: none

    std::string name() const
    {
        return QKeySequence(key | modifiers.toInt()).toString().toStdString();
    }
};

inline std::vector<ModemKeyRow> ModemFunctionKeyRows()
{
    std::vector<ModemKeyRow> rows;
    for (int n = 1; n <= 8; ++n) {
        const auto key = Qt::Key(Qt::Key_F2 + n - 1);
        rows.push_back({key, Qt::NoModifier, n});
        rows.push_back({key, Qt::ShiftModifier, n + 8});
        rows.push_back({key, Qt::ControlModifier, 0});
        rows.push_back({key, Qt::AltModifier, 0});
    }
    return rows;
}

// A macro's text of its own: "MACROA" for macro 1 up to "MACROP".
inline QString ModemMacroText(int macro)
{
    return QStringLiteral("MACRO") + QChar(u'A' + macro - 1);
}

// Types "cq", then keys held with Alt (Ctrl+Alt too when `withControl`),
// then " de" into a transmit pane. The window system gives the Alt keys
// their letter as text too; none of them is typing.
inline void TypeAroundAltKeys(QWidget *pane, bool withControl)
{
    pane->setFocus();
    QTest::keyClicks(pane, QStringLiteral("cq"));
    QTest::keyClick(pane, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(pane, Qt::Key_1, Qt::AltModifier);
    if (withControl)
        QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClicks(pane, QStringLiteral(" de"));
}

// Types "cq", takes the caret to the start of the pane with Home, then
// types "x": what goes on the air follows what was sent before.
inline void TypeAfterMovingTheCaretHome(QWidget *pane)
{
    pane->setFocus();
    QTest::keyClicks(pane, QStringLiteral("cq"));
    QTest::keyClick(pane, Qt::Key_Home);
    QTest::keyClicks(pane, QStringLiteral("x"));
    QTest::keyClick(pane, Qt::Key_Home);
    QTest::keyClick(pane, Qt::Key_Return);
}

} // namespace velorin::modes::testing
