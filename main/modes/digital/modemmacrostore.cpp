/*
 * Keeps the macros of each modem engine in that engine's INI file and converts macro numbers to
 * captions and command ids. A store settles its file path once, when constructed; each later call
 * maps the macro number to a section and key and goes straight to the file. On writing, a text is
 * escaped to one line and then quoted if its ends need it; reading returns the escaped form, which
 * text() in the header unescapes. CopyMacrosBack works on two such files directly, without a
 * store.
 */
#include "main/modes/digital/modemmacrostore.h"

#include "main/core/inifile.h"
#include "main/core/tracelog.h"
#include "platform/filecase.h"

#include <QDir>
#include <QFileInfo>

namespace velorin::modes {

namespace {

constexpr auto Encoding = IniEncoding::Windows1252;

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The INI file's existing spelling in the folder, or nothing.
QString ExistingIni(const QString &folder, const QString &name)
{
    const QString found = platform::FindPathAnyCase(WithSlash(folder) + name);
    // The isFile test turns a path that does not exist, or that names a folder, into the empty
    // string callers check for.
    return QFileInfo(found).isFile() ? found : QString();
}

// The INI reader trims a value and drops quotes around it: a value with
// blanks or quotes at its ends goes in quotes, so it comes back whole.
QString WholeIniValue(const QString &value)
{
    // The length test keeps a lone quote mark, which is both first and last character, from
    // counting as a quoted value. A value already in quotes gets a second pair: the reader drops
    // the outer one and the value's own remain.
    const bool quoted =
        value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    if (!quoted && value.trimmed() == value)
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString EscapeMacroText(const QString &text)
{
    QString s = text;
    // Backslashes must be doubled first; done later, this would also double those that the next
    // two steps insert. A break of CR LF after "CQ" is stored as `CQ\r\n`, spelled out as
    // characters.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

QString UnescapeMacroText(const QString &stored)
{
    QString s = stored;
    s.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

QString WithCrLf(const QString &text)
{
    QString s = text;
    // Pairs collapse to LF before single CRs are converted, or each CR LF would turn into two
    // breaks. Once each kind of break is an LF, the last step expands them all: "a\r\nb\rc"
    // becomes "a\r\nb\r\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

// Macro 1 is on F2, hence the + 1; macro 9 is on Shift+F2, hence the - 7. This has to agree with
// MacroOfFunctionKey, which maps the keys back to the same numbers.
QString MacroCaptionPrefix(int macro)
{
    if (macro >= 1 && macro <= 8)
        return QStringLiteral("F%1: ").arg(macro + 1);
    if (macro >= 9 && macro <= 16)
        return QStringLiteral("S+F%1: ").arg(macro - 7);
    return {};
}

namespace {

// Indexed by macro number minus 1. The ids do not run in step with the macros (macro 5 has 1075,
// macro 8 has 1072) and leave gaps, so they cannot be computed from the number.
constexpr int EditMacroCommands[16] = {1059, 1060, 1061, 1062, 1075, 1074, 1073, 1072,
                                       1077, 1079, 1080, 1081, 1082, 1083, 1084, 1085};

} // namespace

int EditMacroCommand(int macro)
{
    return macro >= 1 && macro <= 16 ? EditMacroCommands[macro - 1] : 0;
}

int MacroOfCommand(int id)
{
    // Searches the table that EditMacroCommand indexes, so the two stay inverse as long as no id
    // appears twice: 1079 is found at index 9 and gives macro 10.
    for (int n = 0; n < 16; ++n)
        if (EditMacroCommands[n] == id)
            return n + 1;
    return 0;
}

QString EngineFilesFolder(ModemEngine engine, const QString &programPath, const QString &dataPath)
{
    const QString ini = ModemMacroStore::fileName(engine);
    // A path that is not absolute (a Windows path, a bare name) would name
    // the current folder: it never counts.
    if (QDir::isAbsolutePath(programPath)) {
        const QFileInfo info(programPath);
        const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        // The program's folder counts only when the INI file is already there; otherwise the data
        // folder is used and the program's folder is left untouched.
        if (!ExistingIni(folder, ini).isEmpty())
            return WithSlash(folder);
    }
    const QString own =
        WithSlash(dataPath) +
        (engine == ModemEngine::Rtty ? QStringLiteral("MMTTY") : QStringLiteral("MMVARI"));
    const QString found = platform::FindPathAnyCase(own);
    // A failed mkpath is only traced. The path is returned all the same, so a caller cannot take
    // the result as proof that the folder exists.
    if (!QFileInfo(found).isDir() && !QDir().mkpath(found))
        DebugTrace(QStringLiteral("Could not make the engine folder ") + found);
    return WithSlash(found);
}

ModemMacroStore::ModemMacroStore(ModemEngine engine, const QString &folder) : m_engine(engine)
{
    // An existing file is used under its own spelling, so that a case-sensitive file system does
    // not end up with a second INI file beside it. Nothing is created here.
    const QString existing = ExistingIni(folder, fileName(engine));
    m_file = existing.isEmpty() ? WithSlash(folder) + fileName(engine) : existing;
}

QString ModemMacroStore::fileName(ModemEngine engine)
{
    return engine == ModemEngine::Rtty ? QStringLiteral("Mmtty.ini") : QStringLiteral("Mmvari.ini");
}

// Guards the macro readers and writers below, so that a number the engine lacks never reaches the
// file: for PSK, 100 would otherwise name a section "MB100".
bool ModemMacroStore::hasMacro(int macro) const
{
    return (macro >= 1 && macro <= 16) ||
           (macro == LinePreambleMacro && m_engine == ModemEngine::Rtty);
}

// The engines lay out their entries differently. RTTY tells text from name by section and uses the
// same key for both, so macro 3 is M3 in "Macro" and in "MacroName". PSK has one section per
// macro, "MB3", and tells them apart by key. The section and key functions must therefore change
// together.
QString ModemMacroStore::textSection(int macro) const
{
    if (m_engine == ModemEngine::Psk)
        return QStringLiteral("MB") + QString::number(macro);
    return macro == LinePreambleMacro ? QStringLiteral("InBtn") : QStringLiteral("Macro");
}

QString ModemMacroStore::nameSection(int macro) const
{
    if (m_engine == ModemEngine::Psk)
        return QStringLiteral("MB") + QString::number(macro);
    return macro == LinePreambleMacro ? QStringLiteral("InBtnName") : QStringLiteral("MacroName");
}

QString ModemMacroStore::textKey(int macro) const
{
    return m_engine == ModemEngine::Psk ? QStringLiteral("Text")
                                        : QStringLiteral("M") + QString::number(macro);
}

QString ModemMacroStore::nameKey(int macro) const
{
    return m_engine == ModemEngine::Psk ? QStringLiteral("Name")
                                        : QStringLiteral("M") + QString::number(macro);
}

QString ModemMacroStore::storedText(int macro) const
{
    if (!hasMacro(macro))
        return {};
    return ReadIniString(textSection(macro), textKey(macro), m_file, Encoding);
}

QString ModemMacroStore::name(int macro) const
{
    if (!hasMacro(macro))
        return {};
    return ReadIniString(nameSection(macro), nameKey(macro), m_file, Encoding);
}

QString ModemMacroStore::editorName(int macro) const
{
    const QString stored = name(macro);
    // The hasMacro test keeps an unknown number empty instead of giving it a made-up name such as
    // "Macro 17".
    if (!stored.isEmpty() || m_engine == ModemEngine::Psk || !hasMacro(macro))
        return stored;
    return macro == LinePreambleMacro ? QStringLiteral("Wrap")
                                      : QStringLiteral("Macro ") + QString::number(macro);
}

bool ModemMacroStore::setText(int macro, const QString &text) const
{
    // Escaping comes before quoting, so line breaks at the ends are already visible characters
    // when WholeIniValue looks for blanks to protect. For an unknown macro, && stops before the
    // write and the answer is false.
    return hasMacro(macro) &&
           WriteIniString(textSection(macro), textKey(macro), WholeIniValue(EscapeMacroText(text)),
                          m_file, Encoding);
}

bool ModemMacroStore::setName(int macro, const QString &name) const
{
    // A name is one line: a line break would end the entry.
    QString plain = name;
    // CR and LF are replaced one by one, so a CR LF pair leaves two blanks. Unlike a text, a name
    // is not escaped, and its backslashes are stored as they are.
    plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return hasMacro(macro) && WriteIniString(nameSection(macro), nameKey(macro),
                                             WholeIniValue(plain), m_file, Encoding);
}

QString ModemMacroStore::value(const QString &section, const QString &key) const
{
    return ReadIniString(section, key, m_file, Encoding);
}

bool ModemMacroStore::setValue(const QString &section, const QString &key,
                               const QString &value) const
{
    return WriteIniString(section, key, value, m_file, Encoding);
}

bool CopyMacrosBack(const QString &copyPath, const QString &iniPath)
{
    if (!QFileInfo(copyPath).isFile())
        return true;
    bool ok = true;
    for (int block = 0; block < 4; ++block) {
        for (const char *section : {"Macro", "MacroName"}) {
            // Each block covers four macros, texts before names: block 0 writes M1 to M4, block 3
            // writes M13 to M16.
            for (int n = block * 4 + 1; n <= block * 4 + 4; ++n) {
                const QString key = QStringLiteral("M") + QString::number(n);
                const QString s = QString::fromLatin1(section);
                ok =
                    WriteIniString(s, key, WholeIniValue(ReadIniString(s, key, copyPath, Encoding)),
                                   iniPath, Encoding) &&
                    ok;
            }
        }
    }
    const QString port =
        ReadIniString(QStringLiteral("Radio"), QStringLiteral("PortName"), copyPath, Encoding);
    return WriteIniString(QStringLiteral("Radio"), QStringLiteral("PortName"), port, iniPath,
                          Encoding) &&
           ok;
}

} // namespace velorin::modes
