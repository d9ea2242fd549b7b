#include "netservers/common/nodetext.h"

#include <QList>
#include <QStringDecoder>

namespace velorin::netservers {

namespace {

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that is not a
// lead byte.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence still missing
// its last bytes.
qsizetype unfinishedTail(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[n - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const int length = sequenceLength(byte);
        return length > back ? back : 0;
    }
    return 0;
}

bool isCharacter(char32_t c)
{
    return !(c >= 0xFDD0 && c <= 0xFDEF) && (c & 0xFFFE) != 0xFFFE;
}

} // namespace

QString TextFromBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString BusSafeText(QString text)
{
    bool clean = true;
    for (const QChar c : text) {
        if (c.isNull() || c.isSurrogate() || !isCharacter(c.unicode())) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString out;
    out.reserve(text.size());
    const auto codePoints = text.toUcs4();
    for (const char32_t c : codePoints) {
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || !isCharacter(c))
            continue;
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QString NodeTextDecoder::decode(const QByteArray &chunk)
{
    QByteArray bytes = m_held + chunk;
    m_held.clear();
    const qsizetype tail = unfinishedTail(bytes);
    if (tail > 0) {
        // Held back only while the text before it reads as UTF-8; after
        // Latin-1 text the byte is a letter of its own.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString head = utf8.decode(QByteArrayView(bytes).chopped(tail));
        if (!utf8.hasError()) {
            m_held = bytes.right(tail);
            return BusSafeText(head);
        }
    }
    return BusSafeText(TextFromBytes(bytes));
}

QString NodeLineText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7F && !(u >= 0x80 && u <= 0x9F))
            out.append(c);
    }
    return out;
}

} // namespace velorin::netservers
