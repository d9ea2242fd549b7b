/*
 * Finds the module with the file-type writers on first need and asks its entry for a writer of the
 * wanted kind. Without the module the caller still gets an object, whose open() returns the reason
 * as text.
 */
#include "main/website/audiofilewriter.h"

#include "main/core/tracelog.h"
#include "platform/programmodule.h"

#include <QCoreApplication>

namespace velorin::website {

namespace {

constexpr char kModuleName[] = "velorin_audiowriters";
// Looked up as text at run time, so it must match the module's extern "C" function; the compiler
// cannot check it.
constexpr char kEntryName[] = "velorinMakeAudioFileWriter";

using WriterEntry = AudioFileWriter *(*)(int);

// Spares callers a null test: it takes no frames and keeps the loader's error.
class MissingWriter final : public AudioFileWriter
{
public:
    explicit MissingWriter(QString why) : m_why(std::move(why)) {}
    QString open(const QString &, int, int) override
    {
        return QStringLiteral("this file type cannot be recorded: ") + m_why;
    }
    bool write(const QByteArray &) override { return false; }
    QString finish() override { return m_why; }

private:
    QString m_why;
};

platform::ModuleEntry LoadWriters()
{
#ifdef VELORIN_AUDIOWRITERS_MODULE
    const QString builtAt = QStringLiteral(VELORIN_AUDIOWRITERS_MODULE);
#else
    const QString builtAt;
#endif
    platform::ModuleEntry entry = platform::ResolveModuleEntry(
        platform::ModuleCandidates(QCoreApplication::applicationDirPath(),
                                   QLatin1String(kModuleName), builtAt),
        kEntryName, QLatin1String(kModuleName));
    if (!entry.function)
        DebugTrace(QStringLiteral("Recorder file types module not loaded: ") + entry.error);
    return entry;
}

} // namespace

std::unique_ptr<AudioFileWriter> MakeAudioFileWriter(AudioFileKind kind)
{
    // Loaded once per run. A failed load is kept too and is not tried again.
    static const platform::ModuleEntry module = LoadWriters();
    if (!module.function)
        return std::make_unique<MissingWriter>(module.error);
    // The entry hands over ownership, which the unique_ptr takes at once.
    return std::unique_ptr<AudioFileWriter>(
        reinterpret_cast<WriterEntry>(module.function)(static_cast<int>(kind)));
}

} // namespace velorin::website
