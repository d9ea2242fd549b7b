/*
 * Compares the slots, signals and scriptable properties that clsTavrix publishes through Qt's
 * meta-object with fixed lists of names. The position of a name counts as much as its spelling, so
 * a member that is renamed, removed or inserted in the middle makes a test fail. No server object
 * is created: the static meta-object holds all that is needed. Slots and signals are collected by
 * one helper, and properties are read in their own test.
 */
#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <gtest/gtest.h>

#include "rigserver/host/tavrixserver.h"

using tavrix::clsTavrix;

namespace {

// The published methods in their fixed order (the property accessors and the
// three written properties sit between them in the client's table).
const char *const kMethods[] = {"SetTimeOutMode",
                                "SetBandwidth",
                                "SetBandwidthB",
                                "SetRxDual",
                                "SetMode",
                                "SetRigAntenna",
                                "CWParallelInit",
                                "PTTParallelInit",
                                "PTTSerialInit",
                                "CWSerialInit",
                                "RotorInit",
                                "RotorPortInit",
                                "RotorPortInitOLD",
                                "OmniInit",
                                "SetCurrentRig",
                                "RigInit",
                                "GetSignalLevel",
                                "GetCWPitch",
                                "CloseRig",
                                "SetFreq",
                                "SetFreqOffset",
                                "SetFreqTXOffset",
                                "GetMode",
                                "KeyDown",
                                "KeyUp",
                                "PTTOn",
                                "PTTOff",
                                "CopyAtoB",
                                "SetEDSP",
                                "SetPTTCustom",
                                "SetPTT",
                                "RigComm",
                                "SetSplitFreq",
                                "CWSame",
                                "SetSignalMeterOn",
                                "SetPassiveCWPitch",
                                "SetCWLine",
                                "EndSplitFreq",
                                "GetRigSize",
                                "GetRotorSize",
                                "SetRotorCW",
                                "SetRotorCCW",
                                "InitRotor",
                                "SetRotorStop",
                                "SetRotorAzimuth",
                                "GetRigData",
                                "TavrixOK",
                                "GetRigNumber",
                                "GetRigHasDualRx",
                                "SetRigTimeoutTimer",
                                "SetTrackRotor",
                                "GetRotorName",
                                "SetBWChoices",
                                "SetNoRigTimeout",
                                "SetBWDefaults",
                                "GetRigManufacturer",
                                "GetNumberOfManufacturers",
                                "GetHRDModel",
                                "GetFlexRadioModel",
                                "GetIcomModel",
                                "GetIcomNumberModels",
                                "GetCollinsNumberModels",
                                "GetCollinsModel",
                                "GetTenTecNumberModels",
                                "GetAlincoNumberModels",
                                "GetRemoteNumberModels",
                                "GetTenTecModel",
                                "GetAlincoModel",
                                "GetRemoteModel",
                                "GetElecraftModel",
                                "GetElecraftNumberModels",
                                "GetAfreetModel",
                                "GetQuorvaneModel",
                                "GetYaesuModel",
                                "GetYaesuNumberModels",
                                "GetKenwoodModel",
                                "GetKenwoodNumberModels",
                                "GetRigModel",
                                "GetRigNumberModels",
                                "SetSplit",
                                "SetRigRefreshFactor",
                                "SetCWSideband",
                                "GetRigArrayPos",
                                "GetRigDefaultBaud",
                                "GetRigDefaultStop",
                                "GetRigDefaultParity",
                                "GetRigDefaultBits",
                                "GetRigAddress",
                                "GetRigCWUSB",
                                "SetRigAddress",
                                "GetRigDefaultAddress",
                                "GetRigArrayPosBeforeInit",
                                "GetNumberSerialPorts",
                                "GetIsPortUsed",
                                "GetSerialPortName",
                                "ListSerialPorts",
                                "ListParallelPorts",
                                "GetVersion",
                                "SetDevel",
                                "SetRigHandshaking",
                                "SendCW",
                                "SetMyCall",
                                "ShutDownRig",
                                "SetSidetoneMode",
                                "SetMobile",
                                "SetCWInterval",
                                "SetFastCWInterval",
                                "SetFarnsworthOn",
                                "SetSend0AsT",
                                "SetSerialNumber",
                                "SetDXCall",
                                "SetOperatingSystem",
                                "GetRotorBearing",
                                "GetRotorPosition",
                                "MixWAlwaysOnTop",
                                "RunMixW",
                                "IsMixWOpen",
                                "IsARSWINOpen",
                                "RemoteTelnetConnect",
                                "ServerTelnetConnect",
                                "RemoteSend",
                                "RemoteRigNumber",
                                "SetRemoteOn",
                                "TAPISpeak",
                                "TAPIPreferences",
                                "SetModemOpen",
                                "SetTenTecControlPath",
                                "SetRemoteClose",
                                "SetMasterSlave",
                                "SetPassword",
                                "SetTestTelnetCommand",
                                "SetWatchDogHandle",
                                "SetRigHold",
                                "SetRotorPortNumber",
                                "ControlParallelInit",
                                "SetBandRelay",
                                "GetOK",
                                "SetCWKeyer",
                                "SetCWWinKeyer",
                                "SetAllowEvents",
                                "xxxGetRotorPosition",
                                "LoadTCP",
                                "SetCWisCRW",
                                "SetSelectedRigNumber",
                                "SendRadioCommand",
                                "InitRadioSocket",
                                "SetCloseRigPort",
                                "SmartSDRUseTX",
                                "SmartSDRUsingSliceB",
                                "GetFennorModel"};

// The signals in their published order, matched by position. The test that reads this table fixes
// the count at 33, so a new signal needs both a new name here and a new count there.
const char *const kEvents[] = {
    "CWDone",        "NewCWSpeed",      "NewCWBuffer",        "SendMacro",
    "NewRemoteData", "NewFrequency",    "NewSplitFrequency",  "RigFault",
    "RigStatus",     "RigSplit",        "RigSignalStrength",  "NewCWPitch",
    "RigMode",       "TavrixOK",        "RigCheckEXETimeout", "RotorPosition",
    "RotorStatus",   "CWCharacterSent", "CWSerialNumberSent", "CWFarnsworthState",
    "CWSending",     "NewLogRecord",    "NewLogRecordPlus",   "NewLogRecordPlusSplit",
    "NewDXFocus",    "MixWClosed",      "MixWMode",           "TelnetState",
    "TAPIMessage",   "TAPIControl",     "WinKeyerStatus",     "RigStatusAfterInit",
    "RigChanged"};

// Lists the public members of one kind that clsTavrix declares itself, in the order of the
// meta-object, which follows their declaration in the class. Functions marked Q_INVOKABLE are of a
// third kind and appear in neither list.
QList<QByteArray> ownMethods(QMetaMethod::MethodType type)
{
    const QMetaObject &meta = clsTavrix::staticMetaObject;
    QList<QByteArray> names;
    // Starting at methodOffset() leaves out what the class inherits, such as deleteLater() and
    // destroyed() from QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // The type has to be checked because signals and slots share one index range, and a name
        // can be in both: "TavrixOK" is in both tables. A slot with a default argument has an
        // extra entry under the same name for the shorter call, so adding a default would shift
        // the names after it.
        if (method.methodType() == type && method.access() == QMetaMethod::Public)
            names << method.name();
    }
    return names;
}

TEST(TavrixInterface, MembersKeepTheirOrder)
{
    // The published table first; what was added for the suite's own windows
    // (the catalogue in one call, whether CW can go out) only after it.
    const QList<QByteArray> members = ownMethods(QMetaMethod::Slot);
    // Must be fatal: the loop and the index below would otherwise read past the end of a list that
    // came out too short. The 2 stands for the two additions checked last; another slot needs a
    // higher number here and its name in that list.
    ASSERT_EQ(members.size(), int(std::size(kMethods)) + 2);
    // The index is printed with a failure. When a slot is inserted in the middle, the names from
    // there on are all off by one, and the first index reported is the place of the insertion.
    for (int i = 0; i < int(std::size(kMethods)); ++i)
        EXPECT_EQ(members[i], QByteArray(kMethods[i])) << i;
    // Pins the end of the published table by name, so it cannot be extended to take in one of the
    // additions without this line failing.
    EXPECT_EQ(members[int(std::size(kMethods)) - 1], QByteArray("GetFennorModel"));
    // Additions are checked in order as well, so a further one belongs after "CanSendCW" and not
    // between the two.
    EXPECT_EQ(members.mid(int(std::size(kMethods))),
              (QList<QByteArray>{"GetRigCatalogue", "CanSendCW"}));
}

TEST(TavrixInterface, EventsKeepTheirOrder)
{
    const QList<QByteArray> signalNames = ownMethods(QMetaMethod::Signal);
    // Guards the loop, which runs over the signals found: with more than 33 it would read past the
    // end of kEvents.
    ASSERT_EQ(signalNames.size(), 33);
    for (int i = 0; i < signalNames.size(); ++i)
        EXPECT_EQ(signalNames[i], QByteArray(kEvents[i])) << i;
}

// Properties follow the same rule as the members: these names, in this order, and no others that
// are scriptable.
TEST(TavrixInterface, PropertiesOfTheInterface)
{
    const QMetaObject &meta = clsTavrix::staticMetaObject;
    QList<QByteArray> names;
    // propertyOffset() skips the inherited objectName, which would otherwise be the first name in
    // the list.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        // A property declared with SCRIPTABLE false is passed over, so the class can have such
        // properties, at any position, without changing the result.
        if (meta.property(i).isScriptable())
            names << meta.property(i).name();
    }
    // Compares the whole list at once, so a missing, extra or moved property fails alike. The
    // parentheses around the list are needed because the macro would otherwise take its commas as
    // separators between arguments.
    EXPECT_EQ(names, (QList<QByteArray>{"iTimeoutTimer", "bTimeoutTimerSet", "bTimeoutOn", "PortNo",
                                        "PortParams", "MainFrequency"}));
}

} // namespace
