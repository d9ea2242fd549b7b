#pragma once

#include "rigserver/tests/radiosimulators.h"
#include "testsupport/simulatedonpty.h"

#include <QSerialPort>
#include <QString>
#include <memory>

namespace velorin::testing {

// A Yaesu GS-232 rotor controller ('A' or 'B', as Gs232Simulator answers)
// simulated on the far end of a pseudo-terminal pair made in `folder`; the
// program opens `rigEnd()`, and `rotor().received` holds every byte it wrote.
class Gs232OnPty : public SimulatedOnPty<Gs232Simulator>
{
public:
    Gs232OnPty(const QString &folder, char model)
        : SimulatedOnPty(folder, [model](QSerialPort &far) {
              return std::make_unique<Gs232Simulator>(far, model);
          })
    {}

    Gs232Simulator &rotor() { return device(); }
};

} // namespace velorin::testing
