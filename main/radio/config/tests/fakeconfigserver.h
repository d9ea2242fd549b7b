/*
 * Stands in for the radio server while the settings window is tested. Questions are answered from
 * a small editable catalogue, while commands only append a line of text to a shared log, so a test
 * can compare what was sent and in what order. Questions leave no line there, so an empty log
 * means that no command was sent. A model is found by position: arrayPos makes the number, and
 * rigData and defaults take it back.
 */
#pragma once

#include <QMap>
#include <QStringList>

#include "main/radio/config/configserver.h"

namespace velorin::radio::config {

// A small catalogue and a log of the calls the window makes.
class FakeConfigServer : public ConfigServer
{
public:
    QStringList calls;
    // A maker's number is its place here plus one: Yaesu is 1, Icom 3, Quorvane 11. The keys of
    // modelsOf use the same numbers, so inserting a name in the middle breaks the pairing.
    QStringList makers{
        QStringLiteral("Yaesu"),    QStringLiteral("Kenwood"),  QStringLiteral("Icom"),
        QStringLiteral("Elecraft"), QStringLiteral("Collins"),  QStringLiteral("Ten-Tec"),
        QStringLiteral("Alinco"),   QStringLiteral("HRD"),      QStringLiteral("FlexRadio"),
        QStringLiteral("Afreet"),   QStringLiteral("Quorvane"), QStringLiteral("Fennor")};
    QMap<int, QStringList> modelsOf{{1, {QStringLiteral("FT1000mp"), QStringLiteral("FTdx5000")}},
                                    {3, {QStringLiteral("IC7300"), QStringLiteral("IC756")}},
                                    {4, {QStringLiteral("K3"), QStringLiteral("K2")}},
                                    {5, {QStringLiteral("KWM380")}},
                                    {11, {QStringLiteral("Velorin VP")}}};

    QStringList manufacturers() override { return makers; }
    // A maker without an entry, such as 2, gets an empty list.
    QStringList models(int m) override { return modelsOf.value(m); }
    // Counts lookups, also those that find nothing; tests compare it before and after a click to
    // see how many model choices the click made.
    int arrayPosAsked = 0;
    int arrayPos(int m, const QString &model) override
    {
        ++arrayPosAsked;
        const int at = modelsOf.value(m).indexOf(model);
        // IC756 is the second model of maker 3, so 3 * 10 + 1 + 1 = 32; an unknown model gives 0.
        // Positions stay unique up to ten models a maker, since an eleventh would run into the
        // next maker's first.
        return at < 0 ? 0 : m * 10 + at + 1;
    }
    QString rigData(int pos, int column) override
    {
        // Undoes arrayPos by trying every model: 32 gives IC756 back. A position that matches none
        // falls through to "N".
        if (column == 1)
            for (auto it = modelsOf.cbegin(); it != modelsOf.cend(); ++it)
                for (int i = 0; i < it->size(); ++i)
                    if (it.key() * 10 + i + 1 == pos)
                        return it->at(i);
        return column == 11 ? QStringLiteral("Y") : QStringLiteral("N");
    }
    SerialDefaults defaults(int pos) override
    {
        // The first value depends on the position, so a test can tell whose defaults were taken:
        // FTdx5000 is at 12 and gives "1200".
        return {QString::number(pos * 100), QStringLiteral("E"), QStringLiteral("7"),
                QStringLiteral("1")};
    }
    int currentRigNumber() override { return 0; }
    bool dualRx = false;
    bool rigHasDualRx() override { return dualRx; }
    QString defaultAddress(const QString &) override { return QStringLiteral("94"); }
    QStringList parallelPorts() override { return {QStringLiteral("LPT1:")}; }
    QStringList rotors{QStringLiteral("Rotor-EZ"), QStringLiteral("M2")};
    QStringList rotorModels() override { return rotors; }

    void setCWKeyer(int k) override { calls << QStringLiteral("SetCWKeyer %1").arg(k); }
    void cwSame(bool s) override { calls << QStringLiteral("CWSame %1").arg(s); }
    void cwSerialInit(const QString &p, const QString &b, const QString &, int) override
    {
        // The last two arguments are not logged.
        calls << QStringLiteral("CWSerialInit %1 %2").arg(p, b);
    }
    void cwParallelInit(const QString &p) override
    {
        calls << QStringLiteral("CWParallelInit ") + p;
    }
    void setCWLine(const QString &l) override { calls << QStringLiteral("SetCWLine ") + l; }
    void setCWWinKeyer(const QString &t) override { calls << QStringLiteral("SetCWWinKeyer ") + t; }
    void sendCW(const QString &t) override { calls << QStringLiteral("SendCW ") + t; }
    void keyDown() override { calls << QStringLiteral("KeyDown"); }
    void keyUp() override { calls << QStringLiteral("KeyUp"); }
    void controlParallelInit(const QString &p) override
    {
        calls << QStringLiteral("ControlParallelInit ") + p;
    }
    void setBandRelay(const QString &band, int d) override
    {
        // Without a band only the number is logged, as in "SetBandRelay 1".
        calls << (band.isEmpty() ? QStringLiteral("SetBandRelay %1").arg(d)
                                 : QStringLiteral("SetBandRelay %1 %2").arg(band).arg(d));
    }
    void setPassiveCWPitch(int p) override
    {
        calls << QStringLiteral("SetPassiveCWPitch %1").arg(p);
    }
    void setSignalMeterOn(bool on) override
    {
        calls << QStringLiteral("SetSignalMeterOn %1").arg(on);
    }
    void setBWChoices(const QString &c) override { calls << QStringLiteral("SetBWChoices ") + c; }
    void setCWSideband(const QString &s) override { calls << QStringLiteral("SetCWSideband ") + s; }
    void rigComm(bool on) override { calls << QStringLiteral("RigComm %1").arg(on); }
    void setPort(const QString &p, const QString &params) override
    {
        // One call adds two entries, so the log's size is not the number of calls.
        calls << QStringLiteral("PortNo ") + p << QStringLiteral("PortParams ") + params;
    }
    void setRigHandshaking(const QString &h) override
    {
        calls << QStringLiteral("SetRigHandshaking ") + h;
    }
    void setRigAddress(int a) override { calls << QStringLiteral("SetRigAddress %1").arg(a); }
    void rigInit(int m, const QString &model) override
    {
        calls << QStringLiteral("RigInit %1 %2").arg(m).arg(model);
    }
};

} // namespace velorin::radio::config
