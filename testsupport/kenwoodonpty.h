#pragma once

#include "rigserver/tests/radiosimulators.h"
#include "testsupport/simulatedonpty.h"

#include <QSerialPort>
#include <QString>
#include <memory>

namespace velorin::testing {

// A Kenwood radio (TS-2000) simulated on the far end of a pseudo-terminal
// pair made in `folder`; the program opens `rigEnd()`. `ready()` is false
// when the pair did not come up.
class KenwoodOnPty : public SimulatedOnPty<KenwoodSimulator>
{
public:
    explicit KenwoodOnPty(const QString &folder)
        : SimulatedOnPty(folder,
                         [](QSerialPort &far) { return std::make_unique<KenwoodSimulator>(&far); })
    {}

    KenwoodSimulator &radio() { return device(); }

    // The radio as one of the program's radio set-ups describes it: a
    // TS-2000 at 9600 baud, 8N1, on the rig end.
    template <typename RigSetup> void describe(RigSetup &rig) const
    {
        rig.CurrentRig = QStringLiteral("TS-2000");
        rig.CurrentRigManufacturer = 2;
        rig.RigPort = rigEnd();
        rig.RigBaud = QStringLiteral("9600");
        rig.RigParity = QStringLiteral("N");
        rig.RigData = QStringLiteral("8");
        rig.RigStop = QStringLiteral("1");
    }
};

} // namespace velorin::testing
