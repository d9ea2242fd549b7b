#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

namespace velorin::testing {

struct OwnTestsRun
{
    QString output;
    int exitCode = -1; // -1 when the run did not end within its bound
};

// This test program's tests matching `filter` (disabled ones too: tests that
// run only so), in a process of its own whose environment `extra` adds to,
// for a platform or a screen this process cannot be.
inline OwnTestsRun RunOwnTests(const QString &filter, const QProcessEnvironment &extra, int boundMs)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=") + filter});
    OwnTestsRun r;
    const bool ended = run.waitForFinished(boundMs);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    r.output = QString::fromUtf8(run.readAll());
    if (ended && run.exitStatus() == QProcess::NormalExit)
        r.exitCode = run.exitCode();
    return r;
}

// The configuration file of the offscreen platform for one screen of that
// size and density.
inline QByteArray OffscreenScreen(QSize size, int dpi = 96)
{
    return QStringLiteral("{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, "
                          "\"width\": %1, \"height\": %2, \"logicalDpi\": %3, "
                          "\"logicalBaseDpi\": %3, \"dpr\": 1}]}")
        .arg(size.width())
        .arg(size.height())
        .arg(dpi)
        .toUtf8();
}

// The environment that runs a process on an offscreen screen of that file.
inline QProcessEnvironment OnOffscreenScreen(const QString &configFile)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + configFile);
    return env;
}

} // namespace velorin::testing
