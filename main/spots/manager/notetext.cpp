#include "main/spots/manager/notetext.h"

#include <QStringList>

namespace velorin::spots::manager {

QString NoteToRtf(const QString &plain)
{
    QString body;
    for (const QChar c : plain) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            body += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            body += QStringLiteral("\\par\r\n");
        else if (c == QLatin1Char('\r'))
            continue;
        else if (c == QLatin1Char('\t'))
            body += QStringLiteral("\\tab ");
        else if (u > 127)
            body += QStringLiteral("\\u%1?").arg(qint16(u));
        else
            body += c;
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                          "\\viewkind4\\uc1\\pard\\f0\\fs20 ") +
           body + QStringLiteral("\\par\r\n}");
}

QString RtfToNote(const QString &rtf)
{
    if (!rtf.startsWith(QLatin1String("{\\rtf")))
        return rtf; // a note stored as plain text stays as it was
    static const QStringList skipped = {
        QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
        QStringLiteral("info"),    QStringLiteral("pict"),     QStringLiteral("header"),
        QStringLiteral("footer"),  QStringLiteral("object"),   QStringLiteral("generator")};
    QString out;
    QList<bool> skip{false};
    int ucSkip = 1, pendingSkip = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            skip.append(skip.last());
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (skip.size() > 1)
                skip.removeLast();
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (!skip.last())
                out += c;
            continue;
        }
        if (i + 1 >= n)
            break;
        const QChar next = rtf.at(i + 1);
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            if (!skip.last())
                out += next;
            ++i;
            continue;
        }
        if (next == QLatin1Char('*')) {
            skip.last() = true;
            ++i;
            continue;
        }
        if (next == QLatin1Char('\'')) {
            const bool ok = i + 3 < n;
            if (ok && !skip.last()) {
                const int code = rtf.mid(i + 2, 2).toInt(nullptr, 16);
                out += QString::fromLatin1(QByteArray(1, char(code)));
            }
            i += 3;
            continue;
        }
        if (!next.isLetter()) {
            ++i; // a control symbol such as "\~"
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && rtf.at(j).isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (rtf.at(k) == QLatin1Char('-') || rtf.at(k).isDigit()))
            ++k;
        while (k < n && rtf.at(k).isDigit())
            ++k;
        const QString param = rtf.mid(j, k - j);
        if (k < n && rtf.at(k) == QLatin1Char(' '))
            ++k;
        i = k - 1;
        if (skipped.contains(word)) {
            skip.last() = true;
        } else if (skip.last()) {
            continue;
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            out += QLatin1Char('\n');
        } else if (word == QLatin1String("tab")) {
            out += QLatin1Char('\t');
        } else if (word == QLatin1String("uc")) {
            ucSkip = param.toInt();
        } else if (word == QLatin1String("u")) {
            int code = param.toInt();
            if (code < 0)
                code += 65536;
            out += QChar(char16_t(code));
            pendingSkip = ucSkip;
        }
    }
    // The last paragraph mark ends the document, not a line.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

namespace {

// The number of the leading digits (rounded: there are only digits).
qint32 LeadingNumber(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.left(end).toInt();
}

} // namespace

NoteTune TuneFromNoteLine(const QString &line)
{
    NoteTune out;
    QString work = line;
    while (work.size() >= 2) {
        if (work.startsWith(QLatin1String("DX: ")) || work.startsWith(QLatin1String("Log: "))) {
            work = work.mid(work.indexOf(QLatin1Char(' ')) + 1);
            const qsizetype blank = work.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                out.call = work.left(blank);
        } else if (const qsizetype blank = work.indexOf(QLatin1Char(' ')); blank >= 0) {
            const QString token = work.left(blank + 1);
            if (token.count(QLatin1Char('.')) == 2) {
                work = QString(token).remove(QLatin1Char('.'));
                out.frequency = LeadingNumber(work);
                work.clear();
            } else {
                work = work.mid(blank + 1);
            }
        } else {
            if (work.count(QLatin1Char('.')) == 2)
                out.frequency = LeadingNumber(QString(work).remove(QLatin1Char('.')));
            work.clear();
        }
    }
    static const char *const modes[] = {"USB", "LSB", "CW", "AM", "FM", "RTTY"};
    for (const char *mode : modes)
        if (line.contains(QLatin1Char(' ') + QLatin1String(mode))) {
            out.mode = QLatin1String(mode);
            break;
        }
    return out;
}

} // namespace velorin::spots::manager
