/*
 * Holds the rig catalogue and the small conversions around it. RigTable::load copies the
 * capability entries into text cells, and MakerMenus arranges the same entries, with the menu-only
 * models, into one numbered menu for each maker; the model functions read those menus, and
 * lookUpRig leads from a maker and model name back to a table row. Makers, models and rows count
 * from 1, and 0 or an empty string means nothing found. The rest builds Icom CI-V addresses and
 * frames, serial status words and the CW pitch code.
 */
#include "rigserver/host/rigcatalogue.h"

#include <QSerialPort>
#include <QStringList>

#include <cmath>
#include <map>

namespace tavrix {

namespace {

template <size_t N> QString listEntry(const char *const (&list)[N], int which)
{
    if (which < 1 || which > int(N))
        return {};
    return QString::fromLatin1(list[which - 1]);
}

struct IcomAddress
{
    const char *model;
    int address;
};

// Compared in this order; the first equal entry wins.
constexpr IcomAddress kIcomAddresses[] = {
    {"756pro", 92},  {"706mkiig", 88}, {"746", 86},   {"746pro", 102}, {"910", 96},   {"756", 80},
    {"706mkii", 78}, {"821", 76},      {"706", 72},   {"775", 70},     {"738", 68},   {"820", 66},
    {"736", 64},     {"707", 62},      {"737", 60},   {"729", 58},     {"726", 48},   {"970", 46},
    {"765", 44},     {"725", 40},      {"781", 38},   {"1271", 36},    {"471", 34},   {"271", 32},
    {"761", 30},     {"751A", 28},     {"1275", 24},  {"575", 22},     {"475", 20},   {"375", 18},
    {"275", 16},     {"735", 4},       {"718", 94},   {"7800", 106},   {"7000", 112}, {"7700", 116},
    {"7600", 122},   {"7200", 118},    {"7410", 128}, {"9100", 124},   {"7300", 148},
};

// Each byte becomes one character from U+0000 to U+00FF, so a Latin-1 conversion gives the same
// bytes back. Only the low 8 bits of a value are kept.
QString bytesText(std::initializer_list<int> bytes)
{
    QString text;
    for (int b : bytes)
        text.append(QChar(b & 0xFF));
    return text;
}

} // namespace

// Clears every cell first, so a repeated load leaves nothing behind and row 0 stays empty.
void RigTable::load()
{
    for (auto &row : m_cells)
        for (auto &cell : row)
            cell.clear();
    const auto flag = [](bool yes) { return yes ? QStringLiteral("Y") : QStringLiteral("N"); };
    for (int r = 1; r <= RigSize; ++r) {
        const cat::RigCaps &caps = cat::rigCapsAt(r);
        auto &row = m_cells[r];
        row[ColModel] = QString::fromLatin1(caps.model);
        row[ColBaud] = QString::number(caps.baudRate);
        row[ColStopBits] = QString::number(caps.stopBits);
        row[ColParity] = QString(QLatin1Char(caps.parity));
        row[ColDataBits] = QString::number(caps.dataBits);
        row[ColFamily] = QString::number(caps.family);
        row[ColFixedCwPitch] = flag(caps.fixedCwPitch);
        row[ColEdsp] = flag(caps.edsp);
        // The sense is turned round here: Y means the port lines are not free.
        row[ColPortLines] = flag(!caps.portLinesFree);
        row[ColDualRx] = flag(caps.dualReceive);
        row[ColAdvancedPort] = flag(caps.advancedPortSettings);
        row[ColAdvancedRadio] = flag(caps.advancedRadioSettings);
        row[ColCopiesVfo] = flag(caps.copiesVfo);
        // This capability may be unstated; the cell then stays empty, which differs from N.
        if (caps.signalMeter)
            row[ColSignalMeter] = flag(*caps.signalMeter);
        row[ColCwSideband] = QString(QLatin1Char(char(caps.cwSideband)));
    }
}

QString RigTable::cell(int row, int column) const
{
    if (!rowInRange(row) || column < 0 || column > RigColumns)
        return {};
    return m_cells[row][column];
}

} // namespace tavrix

namespace tavrix {

QString rigManufacturer(int maker)
{
    static const char *const makers[] = {"Yaesu",     "Kenwood", "Icom",     "Elecraft",
                                         "Collins",   "Ten-Tec", "Alinco",   "HRD",
                                         "FlexRadio", "Afreet",  "Quorvane", "Fennor"};
    return listEntry(makers, maker);
}

namespace {

// Each maker's model menu in its order, built once from the models' entries.
const std::array<QStringList, ManufacturerCount + 1> &MakerMenus()
{
    static const std::array<QStringList, ManufacturerCount + 1> menus = [] {
        // The map sorts each menu by place, and gaps close up when it is copied to a list: places
        // 1, 2 and 5 become entries 1, 2 and 3. If two models claim one place the later wins, so a
        // menu-only model replaces one from the table.
        std::array<std::map<int, QString>, ManufacturerCount + 1> placed;
        for (int row = 1; row <= RigSize; ++row) {
            const cat::RigCaps &caps = cat::rigCapsAt(row);
            if (caps.menu.maker > 0)
                placed[caps.menu.maker][caps.menu.place] = QString::fromLatin1(caps.model);
        }
        for (const cat::MenuOnlyModel &only : cat::menuOnlyModels())
            placed[only.menu.maker][only.menu.place] = QString::fromLatin1(only.model);
        std::array<QStringList, ManufacturerCount + 1> lists;
        for (int maker = 1; maker <= ManufacturerCount; ++maker)
            for (const auto &[place, model] : placed[maker])
                lists[maker] << model;
        return lists;
    }();
    return menus;
}

// The maker must lie within 0 to ManufacturerCount, as it indexes the array unchecked; a number
// past the end of the menu gives an empty string.
QString menuEntry(int maker, int which)
{
    return which >= 1 ? MakerMenus()[maker].value(which - 1) : QString();
}

} // namespace

QString yaesuModel(int which)
{
    return menuEntry(1, which);
}

QString kenwoodModel(int which)
{
    return menuEntry(2, which);
}

QString icomModel(int which)
{
    return menuEntry(3, which);
}

QString elecraftModel(int which)
{
    return menuEntry(4, which);
}

QString collinsModel(int which)
{
    return menuEntry(5, which);
}

QString tenTecModel(int which)
{
    return menuEntry(6, which);
}

QString alincoModel(int which)
{
    return menuEntry(7, which);
}

// The one model whatever the number.
QString hrdModel(int)
{
    return menuEntry(8, 1);
}

QString flexRadioModel(int which)
{
    return menuEntry(9, which);
}

QString afreetModel(int which)
{
    return menuEntry(10, which);
}

QString quorvaneModel(int which)
{
    return menuEntry(11, which);
}

QString fennorModel(int)
{
    return menuEntry(12, 1);
}

QString remoteModel(int)
{
    return {};
}

// Counts up to the first empty answer, so the list must have an end. hrdModel and fennorModel
// ignore their number and would keep this running; rigNumberModels takes the menu's size instead.
int countModels(QString (*list)(int))
{
    int n = 0;
    while (!list(n + 1).isEmpty())
        ++n;
    return n;
}

QString rigModel(int maker, int model)
{
    switch (maker) {
    case 8:
        return hrdModel(model);
    case 12:
        return fennorModel(model);
    default:
        if (maker < 1 || maker > ManufacturerCount)
            return QStringLiteral("none");
        return menuEntry(maker, model);
    }
}

int rigNumberModels(int maker)
{
    if (maker < 1 || maker > ManufacturerCount)
        return 0;
    return int(MakerMenus()[maker].size());
}

int icomAddressForModel(const QString &modelWithoutIc)
{
    for (const IcomAddress &entry : kIcomAddresses) {
        if (modelWithoutIc.compare(QLatin1String(entry.model), Qt::CaseInsensitive) == 0)
            return entry.address;
    }
    return 0;
}

QString hexNumber(int value)
{
    return QString::number(value, 16).toUpper();
}

// The test for IC is case-sensitive. IC706MKIIG loses its IC, matches 706mkiig with address 88 and
// gives 58; a name with IC but no entry gives 0, and one without IC gives 00.
QString rigDefaultAddress(const QString &model)
{
    if (!model.contains(QLatin1String("IC")))
        return QStringLiteral("00");
    QString rest = model;
    rest.remove(QLatin1String("IC"));
    return hexNumber(icomAddressForModel(rest.toLower()));
}

// Finds the table row by model name, ignoring case. The maker does not narrow the search but
// decides whether there is one: maker 10 and unknown numbers return the untouched result with
// searched not set.
RigLookup lookUpRig(const RigTable &table, int maker, const QString &model)
{
    RigLookup result;
    switch (maker) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
        result.searched = true;
        for (int row = 1; row <= RigSize; ++row) {
            if (table.cell(row, ColModel).compare(model, Qt::CaseInsensitive) == 0) {
                result.row = row;
                result.family = table.cell(row, ColFamily).toInt();
                break;
            }
        }
        result.isOmniVIPlus = maker == 6 && result.family == 12;
        break;
    case 3: {
        result.searched = true;
        result.isIcom = true;
        int fallback = 0;
        for (int row = 1; row <= RigSize; ++row) {
            const QString text = table.cell(row, ColModel);
            if (text.compare(model, Qt::CaseInsensitive) == 0) {
                result.row = row;
                break;
            }
            // The first generic row is only remembered, because an exact match further down still
            // has to win.
            if (fallback == 0 && text.toLower() == QLatin1String("icom generic"))
                fallback = row;
        }
        if (result.row == 0)
            result.row = fallback;
        result.family = table.cell(result.row, ColFamily).toInt();
        break;
    }
    default:
        break;
    }
    return result;
}

// Starts a frame to the radio: address 88 gives FE FE 58 E0.
QString civPreamble(int address)
{
    return bytesText({0xFE, 0xFE, address, 0xE0});
}

// In a reply the two addresses change places: address 88 gives FE FE E0 58 FB FD.
QString civReplyOk(int address)
{
    return bytesText({0xFE, 0xFE, 0xE0, address, 0xFB, 0xFD});
}

QString civReplyNg(int address)
{
    return bytesText({0xFE, 0xFE, 0xE0, address, 0xFA, 0xFD});
}

// Texts follow the order of the list, not of the bits, so 256 comes before 32. A value of 65568
// gives the transmit buffer and CTS texts; bits without an entry are ignored.
QString describeCommStatus(quint32 flags)
{
    static const struct
    {
        quint32 bit;
        const char *text;
    } bits[] = {
        {1, "Input buffer Overflow; "},
        {2, "Character buffer Overrun; "},
        {4, "Parity error; "},
        {8, "Framing error; "},
        {16, "Break Condition; "},
        {256, "Output buffer full; "},
        {32, "Transmit buffer empty; "},
        {64, "Receive buffer empty; "},
        {512, "Transmission awaiting CTS; "},
        {65536, "CTS is ON; "},
        {131072, "DSR is ON; "},
    };
    QString text;
    for (const auto &b : bits) {
        if (flags & b.bit)
            text += QLatin1String(b.text);
    }
    return text;
}

// Builds a word for describeCommStatus from what the port can tell: buffers and two input lines,
// not errors. An idle port with CTS on gives 32 + 64 + 65536 = 65632.
quint32 commStatusWord(QSerialPort &port)
{
    if (!port.isOpen())
        return 0;
    quint32 word = 0;
    if (port.bytesToWrite() == 0)
        word |= 32;
    if (port.bytesAvailable() == 0)
        word |= 64;
    const QSerialPort::PinoutSignals lines = port.pinoutSignals();
    if (lines & QSerialPort::ClearToSendSignal)
        word |= 65536;
    if (lines & QSerialPort::DataSetReadySignal)
        word |= 131072;
    return word;
}

// Counts steps of 3 Hz above 300 Hz: 600 gives 100, 302 gives 1, and a pitch well below 300 gives
// a negative code.
qint16 cwPitchCode(qint16 pitchHz)
{
    const qint16 offset = qint16(pitchHz - 300);
    // Round half to even, as the automation conversion does.
    return qint16(std::nearbyint(offset / 3.0));
}

} // namespace tavrix
