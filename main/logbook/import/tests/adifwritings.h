#pragma once

// ADIF files as other programs write them: lengths counted in bytes (as the
// format counts them) or in characters, non-ASCII text in any field.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace velorin::testing {

// How a writer counts a value's length.
enum class AdifCount { Bytes, Characters };

struct AdifScript
{
    const char *name;
    QString text;
};

// Texts of the scripts operators write in, each long enough that its
// slices end at every distance from a record's end.
inline const std::vector<AdifScript> &AdifScripts()
{
    static const std::vector<AdifScript> scripts = {
        {"Cyrillic", QStringLiteral("Привет из Москвы, связь отличная, до встречи в эфире, Саша")},
        {"CJK", QStringLiteral("東京都千代田区丸の内一丁目北京市朝阳区上海市浦东新区大阪府堺市")},
        {"accented Latin",
         QStringLiteral("Zoë à São Paulo, garçon über Kraków, señor Ångström, Øresund")},
        {"Greek", QStringLiteral("Χαιρετισμούς από την Αθήνα, καλή επικοινωνία και τα λέμε")},
        {"emoji",
         QStringLiteral(
             "73 🙂📻 good signal 🌍✨ see you 🎉 Grüße 🚀 de 🛰️ QRZ 🌞")},
    };
    return scripts;
}

// Up to `characters` characters of the text from `from` on, round the
// text's end, with no blanks at either end (the reader trims values).
inline QString AdifScriptSlice(const QString &text, int from, int characters)
{
    const QList<uint> points = text.toUcs4();
    QList<uint> slice;
    for (int k = 0; k < characters; ++k)
        slice << points[(from + k) % points.size()];
    const QString out =
        QString::fromUcs4(reinterpret_cast<const char32_t *>(slice.constData()), slice.size())
            .trimmed();
    return out.isEmpty() ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&points[0]), 1)
                         : out;
}

inline QByteArray WrittenAdifField(const QByteArray &tag, const QString &value, AdifCount count)
{
    const QByteArray utf8 = value.toUtf8();
    const qsizetype n = count == AdifCount::Bytes ? utf8.size() : value.toUcs4().size();
    return "<" + tag + ":" + QByteArray::number(n) + ">" + utf8;
}

// The call of the i-th contact of a written file, each one its own.
inline QString WrittenAdifCall(int i)
{
    return QStringLiteral("K%1%2%3%4")
        .arg(i / 676 % 10)
        .arg(QChar(u'A' + i % 26))
        .arg(QChar(u'A' + i / 26 % 26))
        .arg(QChar(u'A' + i / 3 % 26));
}

struct WrittenAdif
{
    QByteArray bytes;
    QStringList calls; // of the contacts, in order
    QStringList texts; // the script's text of each contact
};

// A file of `records` contacts, each with a slice of `script` of up to
// `longest` characters in the field `tag` at `position` among its six fields
// (0 first, 5 last; one fewer without a CALL), lengths counted as `count`
// says, lines ended by `lineEnd`.
inline WrittenAdif WriteAdifWithText(const QString &script, const QByteArray &tag, int position,
                                     AdifCount count, const QByteArray &lineEnd, int records,
                                     int longest = 45, bool withCall = true)
{
    WrittenAdif out;
    out.bytes = "Written by a logger" + lineEnd + "<ADIF_VER:5>3.1.4 <EOH>" + lineEnd;
    for (int i = 0; i < records; ++i) {
        const QString call = WrittenAdifCall(i);
        // Every length in turn, so the character reading of a length in
        // bytes ends at every distance past the value.
        const QString text = AdifScriptSlice(script, i, 1 + i * 7 % longest);
        QList<QByteArray> fields = {
            WrittenAdifField("CALL", call, count),
            WrittenAdifField("QSO_DATE", QStringLiteral("20240115"), count),
            WrittenAdifField("TIME_ON",
                             QStringLiteral("%1%2")
                                 .arg(i / 60 % 24, 2, 10, QChar(u'0'))
                                 .arg(i % 60, 2, 10, QChar(u'0')),
                             count),
            WrittenAdifField("BAND", QStringLiteral("20M"), count),
            WrittenAdifField("MODE", QStringLiteral("CW"), count),
        };
        if (!withCall)
            fields.removeFirst();
        fields.insert(qMin<qsizetype>(position, fields.size()), WrittenAdifField(tag, text, count));
        // Some writers put a blank between fields, some a line end.
        out.bytes += fields.join(i % 3 == 0 ? lineEnd : QByteArray(" ")) + "<EOR>" + lineEnd;
        out.calls << (withCall ? call : QStringLiteral("BadCall"));
        out.texts << text;
    }
    return out;
}

} // namespace velorin::testing
