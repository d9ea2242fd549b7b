#pragma once

#include <QString>
#include <array>

#include "rigserver/cat/rigcaps.h"

class QSerialPort;

namespace tavrix {

// The fixed catalogue of rig models as the clients read it: rows 1..RigSize,
// columns 1..15, every cell text, written from the models' entries
// (rigcaps.h). Row 0 and column 0 exist and read as empty text.
constexpr int RigSize = cat::RigModelCount;
constexpr int RigColumns = 15;
constexpr int RotorCount = 12;

// Column numbers of the catalogue.
enum RigColumn : int {
    ColModel = 1,
    ColBaud = 2,
    ColStopBits = 3,
    ColParity = 4,
    ColDataBits = 5,
    ColFamily = 6,
    ColFixedCwPitch = 7,
    ColEdsp = 8,
    ColPortLines = 9,
    ColDualRx = 10,
    ColAdvancedPort = 11,
    ColAdvancedRadio = 12,
    ColCopiesVfo = 13,
    ColSignalMeter = 14,
    ColCwSideband = 15,
};

class RigTable
{
public:
    RigTable() { load(); }

    // Builds the catalogue anew with the same contents.
    void load();

    // The cell text; empty outside rows 0..RigSize and columns 0..15.
    QString cell(int row, int column) const;
    static bool rowInRange(int row) { return row >= 0 && row <= RigSize; }

private:
    std::array<std::array<QString, RigColumns + 1>, RigSize + 1> m_cells;
};

// Makers 1..12 ("Yaesu" .. "Fennor"); empty outside.
constexpr int ManufacturerCount = cat::MenuMakerCount;
QString rigManufacturer(int maker);

// Model lists per maker; empty text outside a list. HRD and Fennor ignore the
// number.
QString yaesuModel(int which);
QString kenwoodModel(int which);
QString icomModel(int which);
QString elecraftModel(int which);
QString collinsModel(int which);
QString tenTecModel(int which);
QString alincoModel(int which);
QString hrdModel(int which);
QString flexRadioModel(int which);
QString afreetModel(int which);
QString quorvaneModel(int which);
QString fennorModel(int which);
QString remoteModel(int which);

// Number of consecutive non-empty entries of a list from entry 1.
int countModels(QString (*list)(int));

// Model text by maker and model number; "none" for a maker outside 1..12.
QString rigModel(int maker, int model);
// Model count of a maker; 0 outside 1..12.
int rigNumberModels(int maker);

// Default CI-V address of an Icom model text with every "IC" removed; 0 when
// the text names no known model.
int icomAddressForModel(const QString &modelWithoutIc);
// Default address of a model text in upper-case hexadecimal; "00" for a model
// without "IC".
QString rigDefaultAddress(const QString &model);

// Upper-case hexadecimal without leading zeros (92 -> "5C", 0 -> "0").
QString hexNumber(int value);

// Result of the model lookup, computed without touching any running state.
struct RigLookup
{
    int row = 0;               // 0 = not found
    int family = 0;            // column 6 of the row; 0 = none
    bool searched = false;     // the maker is one that searches the catalogue
    bool isIcom = false;       // maker 3: the CI-V frames are built
    bool isOmniVIPlus = false; // maker 6 finding family 12: address 4
};
RigLookup lookUpRig(const RigTable &table, int maker, const QString &model);

// CI-V frames, one character per byte.
QString civPreamble(int address);
QString civReplyOk(int address);
QString civReplyNg(int address);

// Status text of a serial port's error and line-state bits.
QString describeCommStatus(quint32 flags);
// An open port's buffer and line-state bits in the form that text reads; 0
// for a closed port.
quint32 commStatusWord(QSerialPort &port);

// CW pitch code of a pitch in Hz: (Hz - 300) / 3 to the nearest whole number.
qint16 cwPitchCode(qint16 pitchHz);

} // namespace tavrix
