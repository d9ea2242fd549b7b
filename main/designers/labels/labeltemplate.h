#pragma once

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::printing {
struct LabelStockLayout;
}

namespace velorin::designers::labels {

// The option lines of a label template (.lbt).
struct LabelTemplateOptions
{
    QStringList externalFiles; // picture files, in object order
    qint32 background = 0;     // RGB; 0 writes no line
    std::optional<int> grid;   // written when the label has a report block
    int labelStock = 0;        // 0 writes no line
    bool removeLines = false;
    bool removeHeaders = false;
    QString callFont;
};

// The header lines, the lone apostrophe and the option lines, each without
// its leading apostrophe, as the canvas writes them ahead of its objects.
QStringList LabelTemplateCommentLines(const QDate &created, const QString &myCall,
                                      const QString &makerUrl, const LabelTemplateOptions &options);

// Save's target for a chosen name: ".lbt" appended when the file name holds
// no "." (the folder's dots do not count).
QString LabelSaveTarget(const QString &chosen);

// The name Save As proposes for the open template: its file name cut after
// the first "." with "lbt", or with ".lbt" appended.
QString LabelSaveAsSuggestion(const QString &templateFile);

// The stock a template leaves in force: its own when the sheet's table
// knows it, else the current one (`unknown` set).
struct StockChoice
{
    int stock = 0;
    bool unknown = false;
};
StockChoice LabelStockOfTemplate(std::optional<int> templateStock, int currentStock, int sheetSize);

// A label picture's file name in `folder`: the call with "/" and "\" as
// "-" and the extension; a taken name gets 1, 2 ... before the extension
// ("call-P.jpg", then "call-P1.jpg").
QString FreeLabelPictureName(const QString &call, const QString &extension, const QString &folder);

// The label web page showing the pictures (bare file names), CR LF lines.
QByteArray LabelWebPage(const QStringList &pictures);

} // namespace velorin::designers::labels
