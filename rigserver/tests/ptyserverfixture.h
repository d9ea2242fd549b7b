#pragma once

#include <QSerialPort>
#include <memory>

#include "rigserver/host/tavrixserver.h"
#include "rigserver/links/stationlinks.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

// A Tavrix server in its own folder beside a pseudo-terminal pair: the
// device under test opens the pair's rig end, `far` is the other side.
struct PtyServerFixture
{
    PtyServerFixture() : pty(folder.path())
    {
        options.logFolder = folder.path();
        options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
        server = std::make_unique<tavrix::clsTavrix>(options);
        far.setPortName(pty.farEnd());
        far.open(QIODevice::ReadWrite);
    }
    tavrix::links::RigStationLinks &links()
    {
        return dynamic_cast<tavrix::links::RigStationLinks &>(server->stationLinks());
    }
    velorin::testing::TempFolder folder;
    velorin::testing::PtyPair pty;
    tavrix::TavrixOptions options;
    std::unique_ptr<tavrix::clsTavrix> server;
    QSerialPort far;
};
