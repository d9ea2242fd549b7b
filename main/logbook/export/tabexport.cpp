#include "main/logbook/export/tabexport.h"

#include "main/logbook/mainlogdates.h"

#include <QSaveFile>

namespace velorin {

namespace {

const QLatin1String LeftOut("recordingimagecommentlive_audio");

} // namespace

QString TabHeaderLine(const ExportSet &set)
{
    QString line;
    for (const QString &f : set.fields)
        line += f + QLatin1Char('\t');
    line.replace(QLatin1String("ID"), QLatin1String("REF"));
    return line;
}

QString TabContactLine(const ExportSet &set, int row)
{
    QString line;
    for (int i = 0; i < set.fields.size(); ++i) {
        const QString name = set.fields.at(i).toLower();
        if (LeftOut.contains(name))
            continue;
        const QVariant v = set.value(row, i);
        const QString text = v.isNull() ? QString() : v.toString();
        if (name.contains(QLatin1String("time")) || name.contains(QLatin1String("date"))) {
            const QDateTime t = ParseMainLogDateTime(text);
            line += (t.isValid() ? t.toString(QStringLiteral("yyyyMMdd")) : QString()) +
                    QLatin1Char('\t');
            if (name.contains(QLatin1String("time")))
                line += (t.isValid() ? t.toString(QStringLiteral("hhmm")) : QString()) +
                        QLatin1Char('\t');
            continue;
        }
        line += text + QLatin1Char('\t');
    }
    return line;
}

qint32 WriteTabDelimitedExport(const QString &path, const ExportSet &set, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return -1;
    }
    const char crLf[] = "\r\n";
    QByteArray bytes = TabHeaderLine(set).toUtf8() + crLf;
    bool ok = true;
    for (int r = 0; r < set.size() && ok; ++r) {
        bytes += TabContactLine(set, r).toUtf8() + crLf;
        if (bytes.size() > (1 << 20)) {
            ok = file.write(bytes) == bytes.size();
            bytes.clear();
        }
    }
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (!ok || !file.commit()) {
        *error = file.errorString();
        return -1;
    }
    return set.size();
}

} // namespace velorin
