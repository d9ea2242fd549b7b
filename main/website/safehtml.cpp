#include "main/website/safehtml.h"

#include "main/core/textencoders.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace velorin::website {

namespace {

// What a biography may hold: text formatting, paragraphs, lists, tables,
// links and pictures. Everything else loses its tags and keeps its text.
const QSet<QString> &AllowedElements()
{
    static const QSet<QString> set = {
        QStringLiteral("a"),       QStringLiteral("b"),          QStringLiteral("i"),
        QStringLiteral("u"),       QStringLiteral("em"),         QStringLiteral("strong"),
        QStringLiteral("small"),   QStringLiteral("big"),        QStringLiteral("sub"),
        QStringLiteral("sup"),     QStringLiteral("s"),          QStringLiteral("strike"),
        QStringLiteral("font"),    QStringLiteral("p"),          QStringLiteral("br"),
        QStringLiteral("hr"),      QStringLiteral("div"),        QStringLiteral("span"),
        QStringLiteral("center"),  QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("code"),    QStringLiteral("tt"),         QStringLiteral("h1"),
        QStringLiteral("h2"),      QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),         QStringLiteral("ul"),
        QStringLiteral("ol"),      QStringLiteral("li"),         QStringLiteral("dl"),
        QStringLiteral("dt"),      QStringLiteral("dd"),         QStringLiteral("table"),
        QStringLiteral("thead"),   QStringLiteral("tbody"),      QStringLiteral("tfoot"),
        QStringLiteral("tr"),      QStringLiteral("td"),         QStringLiteral("th"),
        QStringLiteral("caption"), QStringLiteral("img"),        QStringLiteral("body"),
    };
    return set;
}

bool IsVoid(const QString &name)
{
    return name == QLatin1String("br") || name == QLatin1String("hr") ||
           name == QLatin1String("img");
}

// Elements whose content is script, style, a frame's or a form's: dropped
// with the element.
bool DropsContent(const QString &name)
{
    static const QSet<QString> set = {
        QStringLiteral("script"),  QStringLiteral("style"),    QStringLiteral("iframe"),
        QStringLiteral("frame"),   QStringLiteral("frameset"), QStringLiteral("noscript"),
        QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("object"),
        QStringLiteral("applet"),  QStringLiteral("embed"),    QStringLiteral("textarea"),
        QStringLiteral("title"),   QStringLiteral("xmp"),      QStringLiteral("template"),
        QStringLiteral("svg"),     QStringLiteral("math"),     QStringLiteral("select"),
        QStringLiteral("form"),    QStringLiteral("button"),   QStringLiteral("plaintext"),
    };
    return set.contains(name);
}

// Presentational attributes; no style (it can load pictures and run
// animations), no id (the page's own script finds its parts by id).
bool AllowedAttribute(const QString &name)
{
    static const QSet<QString> set = {
        QStringLiteral("align"),       QStringLiteral("valign"),      QStringLiteral("width"),
        QStringLiteral("height"),      QStringLiteral("color"),       QStringLiteral("bgcolor"),
        QStringLiteral("face"),        QStringLiteral("size"),        QStringLiteral("border"),
        QStringLiteral("cellspacing"), QStringLiteral("cellpadding"), QStringLiteral("colspan"),
        QStringLiteral("rowspan"),     QStringLiteral("title"),       QStringLiteral("alt"),
        QStringLiteral("nowrap"),      QStringLiteral("dir"),         QStringLiteral("lang"),
        QStringLiteral("clear"),       QStringLiteral("start"),       QStringLiteral("type"),
        QStringLiteral("text"),        QStringLiteral("link"),        QStringLiteral("vlink"),
        QStringLiteral("alink"),
    };
    return set.contains(name);
}

bool Space(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool Letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString Escaped(const QString &value)
{
    QString s = value;
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'"', QLatin1String("&quot;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    return s;
}

// A file beside the page ("images/x.gif", "./iLink.htm#top"): no scheme,
// no way up or out of the page's folder.
bool OwnFile(const QString &url)
{
    static const QRegularExpression own(
        QStringLiteral("^(\\./)?[A-Za-z0-9_][A-Za-z0-9_./-]*(#[A-Za-z0-9_-]*)?$"));
    return own.match(url).hasMatch() && !url.contains(QLatin1String("..")) &&
           !url.contains(QLatin1String("//"));
}

// The value an address attribute may keep, empty when it may not.
QString SafeAddress(const QString &element, const QString &attribute, const QString &raw)
{
    const QString url = DecodeCharacterReferences(raw).trimmed();
    if (OwnFile(url))
        return url;
    if (element == QLatin1String("a") && attribute == QLatin1String("href")) {
        static const QRegularExpression fragment(QStringLiteral("^#[A-Za-z0-9_-]*$"));
        if (fragment.match(url).hasMatch())
            return url;
        return SafeWebUrl(url); // pictures from elsewhere are not fetched
    }
    return {};
}

bool AddressAttribute(const QString &element, const QString &attribute)
{
    return (element == QLatin1String("a") && attribute == QLatin1String("href")) ||
           (element == QLatin1String("img") && attribute == QLatin1String("src")) ||
           attribute == QLatin1String("background");
}

// Elements that are never opened: no content, no end tag.
bool HasNoContent(const QString &name)
{
    return name == QLatin1String("embed") || name == QLatin1String("frame");
}

// Foreign elements end at a "/>" of their own; an HTML element ignores it.
bool EndsSelfClosed(const QString &name)
{
    return name == QLatin1String("svg") || name == QLatin1String("math");
}

struct Tag
{
    QString name;
    bool end = false;
    bool selfClosed = false;                   // ends in "/>"
    QList<QPair<QString, QString>> attributes; // values as written
};

// Reads a tag from just after its "<"; false when the text ends inside it
// (what a browser then drops too). `at` ends after its ">".
bool ReadTag(const QString &s, qsizetype &at, Tag &tag)
{
    const qsizetype n = s.size();
    while (at < n && !Space(s[at]) && s[at] != u'/' && s[at] != u'>')
        tag.name += s[at++].toLower();
    for (;;) {
        bool slash = false;
        while (at < n && (Space(s[at]) || s[at] == u'/'))
            slash = s[at++] == u'/';
        if (at >= n)
            return false;
        if (s[at] == u'>') {
            tag.selfClosed = slash;
            ++at;
            return true;
        }
        QString name(s[at++]); // a first "=" belongs to the name
        while (at < n && !Space(s[at]) && s[at] != u'/' && s[at] != u'>' && s[at] != u'=')
            name += s[at++];
        while (at < n && Space(s[at]))
            ++at;
        QString value;
        if (at < n && s[at] == u'=') {
            ++at;
            while (at < n && Space(s[at]))
                ++at;
            if (at < n && (s[at] == u'"' || s[at] == u'\'')) {
                const QChar quote = s[at++];
                const qsizetype close = s.indexOf(quote, at);
                if (close < 0)
                    return false;
                value = s.mid(at, close - at);
                at = close + 1;
            } else {
                while (at < n && !Space(s[at]) && s[at] != u'>')
                    value += s[at++];
            }
        }
        tag.attributes.append({name.toLower(), value});
    }
}

// Skips past the end tag of `name`, or to the end of the text.
qsizetype SkipContent(const QString &s, qsizetype at, const QString &name)
{
    const QString closer = QStringLiteral("</") + name;
    for (;;) {
        const qsizetype hit = s.indexOf(closer, at, Qt::CaseInsensitive);
        if (hit < 0)
            return s.size();
        const qsizetype after = hit + closer.size();
        if (after >= s.size() || Space(s[after]) || s[after] == u'/' || s[after] == u'>') {
            const qsizetype gt = s.indexOf(u'>', after);
            return gt < 0 ? s.size() : gt + 1;
        }
        at = after;
    }
}

QString StartTag(const Tag &tag)
{
    QString out = QLatin1Char('<') + tag.name;
    // Its colours and background would be the whole page's.
    if (tag.name == QLatin1String("body"))
        return out + QLatin1Char('>');
    QSet<QString> seen;
    for (const auto &[name, raw] : tag.attributes) {
        if (seen.contains(name))
            continue; // the first of a name counts, as in a browser
        seen.insert(name);
        QString value;
        if (AddressAttribute(tag.name, name)) {
            value = SafeAddress(tag.name, name, raw);
            if (value.isEmpty())
                continue;
        } else if (AllowedAttribute(name)) {
            value = DecodeCharacterReferences(raw);
        } else {
            continue;
        }
        out += QLatin1Char(' ') + name + QStringLiteral("=\"") + Escaped(value) + QLatin1Char('"');
    }
    return out + QLatin1Char('>');
}

} // namespace

QString SafeWebUrl(const QString &url)
{
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        u.host().isEmpty())
        return {};
    QString encoded = QString::fromLatin1(u.toEncoded());
    encoded.replace(u'\'', QLatin1String("%27"));
    encoded.replace(u'"', QLatin1String("%22"));
    return encoded;
}

QString SafeHtml(const QString &html)
{
    QString s = html;
    s.remove(QChar(0));
    QString out;
    QStringList open; // the allowed elements left open, innermost last
    const qsizetype n = s.size();
    qsizetype at = 0;
    while (at < n) {
        const QChar c = s[at];
        if (c == u'>') {
            out += QLatin1String("&gt;");
            ++at;
            continue;
        }
        if (c != u'<') {
            out += c;
            ++at;
            continue;
        }
        const QChar next = at + 1 < n ? s[at + 1] : QChar();
        if (s.mid(at, 4) == QLatin1String("<!--")) {
            // A comment, whatever it holds; "<!-->" ends at once.
            qsizetype end = s.indexOf(QLatin1String("-->"), at + 2);
            at = end < 0 ? n : end + 3;
            continue;
        }
        if (next == u'!' || next == u'?' ||
            (next == u'/' && at + 2 < n && !Letter(s[at + 2]) && s[at + 2] != u'>')) {
            const qsizetype gt = s.indexOf(u'>', at);
            at = gt < 0 ? n : gt + 1;
            continue;
        }
        if (next == u'/' && at + 2 < n && s[at + 2] == u'>') {
            at += 3;
            continue;
        }
        const bool end = next == u'/';
        if (!Letter(end ? (at + 2 < n ? s[at + 2] : QChar()) : next)) {
            out += QLatin1String("&lt;");
            ++at;
            continue;
        }
        qsizetype p = at + (end ? 2 : 1);
        Tag tag;
        tag.end = end;
        if (!ReadTag(s, p, tag))
            break; // the text ends inside a tag
        at = p;
        if (!end && DropsContent(tag.name)) {
            if (HasNoContent(tag.name) || (tag.selfClosed && EndsSelfClosed(tag.name)))
                continue; // what follows is the page's again
            at = tag.name == QLatin1String("plaintext") ? n : SkipContent(s, at, tag.name);
            continue;
        }
        if (!AllowedElements().contains(tag.name))
            continue;
        if (end) {
            const qsizetype i = open.lastIndexOf(tag.name);
            if (i < 0)
                continue;
            while (open.size() > i)
                out += QStringLiteral("</") + open.takeLast() + QLatin1Char('>');
            continue;
        }
        // A picture without a source of its own is left out whole.
        if (tag.name == QLatin1String("img")) {
            const QString start = StartTag(tag);
            if (!start.contains(QLatin1String(" src=\"")))
                continue;
            out += start;
            continue;
        }
        out += StartTag(tag);
        if (!IsVoid(tag.name))
            open << tag.name;
    }
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + QLatin1Char('>');
    return out;
}

} // namespace velorin::website
