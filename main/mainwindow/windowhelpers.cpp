#include "main/mainwindow/windowhelpers.h"

#include "main/core/tracelog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <stdexcept>

namespace velorin {

void ApplySkinStyle(qint32 skinIndex)
{
    if (skinIndex < 0 || skinIndex > 7)
        return;
    static const QString systemStyle = QApplication::style()->name();
    if (skinIndex == 0) {
        QApplication::setStyle(QStyleFactory::create(systemStyle));
        QApplication::setPalette(QApplication::style()->standardPalette());
        return;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = QApplication::style()->standardPalette();
    if (skinIndex == 2) { // the dark one
        p.setColor(QPalette::Window, QColor(45, 45, 48));
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Base, QColor(30, 30, 30));
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Button, QColor(60, 60, 64));
        p.setColor(QPalette::ButtonText, Qt::white);
    } else if (skinIndex == 3 || skinIndex == 5 || skinIndex == 6) { // the blue ones
        p.setColor(QPalette::Window, QColor(214, 226, 240));
        p.setColor(QPalette::Button, QColor(200, 216, 236));
    } else if (skinIndex == 4) { // silver
        p.setColor(QPalette::Window, QColor(222, 224, 228));
    }
    QApplication::setPalette(p);
}

QAction *AddCommandBarControl(QWidget *controls, qint32 type, qint32 id, const QString &caption,
                              bool beginGroup, const QString &description, qint32 style,
                              const QString &category)
{
    if (!controls)
        return nullptr;
    if (beginGroup) {
        auto *sep = new QAction(controls);
        sep->setSeparator(true);
        controls->addAction(sep);
    }
    auto *a = new QAction(caption, controls);
    a->setProperty("commandId", id);
    a->setProperty("controlType", type);
    a->setProperty("controlStyle", style);
    a->setProperty("category", category);
    a->setStatusTip(description);
    controls->addAction(a);
    return a;
}

qint32 SplitFileIntoParts(const QString &path, qint32 partSize)
{
    if (partSize <= 0)
        return 0;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        DebugTrace(QStringLiteral("File split error for file ") + path + QStringLiteral(": ") +
                   source.errorString());
        return 0;
    }
    qint32 parts = 0;
    for (;;) {
        const QByteArray chunk = source.read(partSize);
        if (chunk.isEmpty())
            break;
        const QString partName = path + QLatin1Char('.') + QString::number(parts + 1);
        QFile::remove(partName);
        QFile part(partName);
        if (!part.open(QIODevice::WriteOnly) || part.write(chunk) != chunk.size() || !part.flush())
            return 0;
        part.close();
        ++parts;
    }
    return parts;
}

qint32 GetScrollThumb(const QPlainTextEdit *box)
{
    return box ? box->verticalScrollBar()->value() : 0;
}

qint32 SetScrollThumb(QPlainTextEdit *box, qint32 position)
{
    if (position < -32768 || position > 32767)
        throw std::overflow_error("scroll position out of range");
    if (!box)
        return 0;
    box->verticalScrollBar()->setValue(position);
    return 0;
}

void SetWindowTopmost(QWidget *window, bool topmost)
{
    if (!window)
        return;
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    window->show();
}

bool RunProgramAndWait(const QString &commandLine, qint32 windowStyle, QWidget *owner,
                       const std::function<void()> &finished)
{
    Q_UNUSED(windowStyle); // the started program places its own windows
    static const QString runName = QStringLiteral("RunProgramAndWait");
    // One run per window: a second request while the first runs is refused.
    if (owner)
        for (const QProcess *running : owner->findChildren<QProcess *>(runName))
            if (running->state() != QProcess::NotRunning)
                return false;
    const auto tell = [owner](const QString &error) {
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Error"),
                                    QStringLiteral("Error starting task Export Error:\n") + error,
                                    QMessageBox::Ok, owner);
        box->setObjectName(QStringLiteral("RunProgramError"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty()) {
        tell(QStringLiteral("No program given"));
        return false;
    }
    // The window thread goes on; the end of the program comes as a signal.
    auto *process = new QProcess(owner);
    process->setObjectName(runName);
    QObject::connect(process, &QProcess::finished, process, [process, finished] {
        process->deleteLater();
        if (finished)
            finished();
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, tell](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         tell(process->errorString());
                         process->deleteLater();
                     });
    const QString program = args.takeFirst();
    process->start(program, args);
    return true;
}

bool SplitColor(qint32 colour, qint16 &red, qint16 &green, qint16 &blue)
{
    qint32 c = colour;
    red = qint16(c % 256);
    c /= 256;
    green = qint16(c % 256);
    c /= 256;
    blue = qint16(c % 256);
    return true;
}

bool ProgramFileExists(const QString &commandLine)
{
    const qsizetype at = commandLine.indexOf(QStringLiteral(".exe "));
    const QString path = at >= 0 ? commandLine.left(at + 4) : commandLine;
    return QFileInfo(path).isFile();
}

bool PrintActiveWindow(QMdiArea *mdi)
{
    const QMdiSubWindow *sub = mdi ? mdi->activeSubWindow() : nullptr;
    QObject *window = sub ? sub->widget() : nullptr;
    if (!window)
        return false;
    const QMetaObject *meta = window->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name().startsWith("Printme") && m.parameterCount() == 0)
            return m.invoke(window);
    }
    return false;
}

bool CheckFileExists(const QString &path)
{
    // An unchecked path is no file: the load must not go on as if it were.
    if (path.trimmed().isEmpty() || path.contains(QChar(0)))
        return false;
    return QFileInfo(path).isFile();
}

} // namespace velorin
