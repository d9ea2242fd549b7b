#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::designers::qsl {

// The option lines of a QSL design template (.qtt) or card file (.qcd).
struct TemplateOptions
{
    QStringList externalFiles; // picture files, in object order
    qint32 background = 0;     // r + 256 g + 65536 b; 0 writes no line
    bool removeLines = false;
    bool removeHeaders = false;
    std::optional<int> grid; // written when the card has a report box
    double height = 3.5, width = 5.5;
    QString callFont = QStringLiteral("Arial");
    bool trimGuidesRemoved = false;
};

// The header and option lines without their leading apostrophe, as the
// canvas writes them ahead of its objects.
QStringList TemplateCommentLines(const QDate &created, const QString &myCall,
                                 const QString &makerUrl, const TemplateOptions &options);

// What the apostrophe lines of a template set. Only the comment lines ahead
// of and between the objects count, never an object's text. The last line
// of a key counts; a flag's value that does not read changes nothing, a
// background without a colour leaves none.
struct ReadOptions
{
    std::optional<qint32> background;
    std::optional<bool> removeLines, removeHeaders;
    bool trim = false;
    std::optional<int> grid;
    std::optional<int> label; // a label template's stock number
    double height = 0, width = 0;
    std::optional<QString> callFont;
};
ReadOptions ReadTemplateOptions(const QByteArray &content);

// The path with the extension of its file name forced to `extension`.
QString ForcedExtension(const QString &path, const QString &extension);

} // namespace velorin::designers::qsl
