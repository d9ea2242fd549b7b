#include "main/core/widgets/sendkeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>
#include <vector>

namespace velorin {

namespace {

struct KeyStroke
{
    int key;
    QString text;
};

std::vector<KeyStroke> parseKeys(const QString &keys)
{
    static const QHash<QString, KeyStroke> named = {
        {QStringLiteral("TAB"), {Qt::Key_Tab, QStringLiteral("\t")}},
        {QStringLiteral("ENTER"), {Qt::Key_Return, QStringLiteral("\r")}},
        {QStringLiteral("ESC"), {Qt::Key_Escape, QString()}},
        {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, QString()}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, QString()}},
    };
    std::vector<KeyStroke> out;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i + 1);
            if (end > i) {
                const QString name = keys.mid(i + 1, end - i - 1).toUpper();
                if (named.contains(name))
                    out.push_back(named.value(name));
                else if (name.size() == 1)
                    out.push_back({0, name});
                i = end;
                continue;
            }
        }
        if (c == QLatin1Char('~'))
            out.push_back(named.value(QStringLiteral("ENTER")));
        else
            out.push_back({0, QString(c)});
    }
    return out;
}

} // namespace

void SendKeysToActiveWindow(const QString &keys, bool wait)
{
    for (const KeyStroke &k : parseKeys(keys)) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        const int key = k.key ? k.key : (k.text.isEmpty() ? 0 : k.text.at(0).toUpper().unicode());
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, k.text));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, k.text));
        if (wait)
            QCoreApplication::sendPostedEvents(target);
    }
}

} // namespace velorin
