#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velorin::designers::log {

// The font of one printed element, sizes in whole points.
struct LogElementFont
{
    QString sName = QStringLiteral("Arial");
    qint16 iSize = 12;
    qint32 lColor = 0;
    bool bBold = false;
    bool bItalic = false;
    bool bStrike = false;
    bool bUnderline = false;
};

// The fixed entries of the designer's item list, in list order.
const QStringList &LogDesignFixedItems();

// One page design as a log design file (.ldf) holds it.
struct LogDesign
{
    QStringList checkedItems; // checked item-list entries, in list order
    bool bHeaderCall = true, bHeaderLogName = true, bHeaderPageNumber = true;
    bool bTitle = true, bIntro = true, bLog = true;
    LogElementFont fntHeader, fntTitle{QStringLiteral("Arial"), 14},
        fntIntro{QStringLiteral("Arial"), 14}, fntLog{QStringLiteral("Arial"), 6};
    QString title;
    int orientation = 0; // 0 portrait, 1 landscape
    int paper = 1;       // Windows paper code
};

// The file's text: CR LF after every line, UTF-8.
QByteArray LogDesignFileText(const LogDesign &design);
// Writes the file whole or not at all; false with the reason otherwise.
bool WriteLogDesignFile(const QString &path, const LogDesign &design, QString *error);

// Reads a design's lines over `start`: the entries named by "List " lines
// become `checkedItems` (the caller checks those its list holds, exact
// case), font, title, orientation and paper lines replace what they name,
// anything else is passed over. Lines longer than 64 KiB are passed over.
LogDesign ReadLogDesignText(const QByteArray &text, const LogDesign &start);

// Applies one "Font..." line (key in any case); false when it named nothing
// or its value did not convert.
bool ApplyLogDesignFontKey(LogDesign &design, const QString &line);

// The design name a file shows in the caption: its name cut before the first ".".
QString LogDesignName(const QString &path);

} // namespace velorin::designers::log
