#pragma once

#include "main/core/hookmembers.h"
#include "main/logbookwindows/editor/fieldgrid.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <functional>

namespace velorin {

// A date as the operator types it, read in the operator's locale: its day,
// month and year order with any of "/", "-", "." or a blank between them,
// its own short and long forms, and the forms that cannot be misread
// (2020-02-03, 3 Feb 2020, Feb 3 2020). Invalid for anything else,
// 31-02-2020 included.
QDate ReadTypedDate(const QString &text, const QLocale &locale = QLocale());

// The number a text starts with, blanks skipped ("291abc" 291, " 0" 0,
// "abc" 0).
qint64 LeadingWholeNumber(const QString &text);

// What an entity number names; every text empty when it names none.
struct EntityFacts
{
    QString country, continent, cqZone, ituZone;
};

// What the check of typed values asks of the rest of the program.
struct FieldCheckServices
{
    std::function<EntityFacts(qint16 dxcc)> entity;
    QStringList modes; // the mode table's short names
    // The question on an unknown mode: QMessageBox::Yes, No or Cancel.
    std::function<int(const QString &mode)> askUnknownMode;
    // The Add Mode window on a proposed mode: the mode added, or empty text.
    std::function<QString(const QString &mode)> addMode;
    // A refusal: the text shown and the text spoken before it.
    std::function<void(const QString &shown, const QString &spoken)> warn;
    QLocale locale;
    using Members = MemberList<&FieldCheckServices::entity, &FieldCheckServices::modes,
                               &FieldCheckServices::askUnknownMode, &FieldCheckServices::addMode,
                               &FieldCheckServices::warn, &FieldCheckServices::locale>;
};

// Checks the typed values; true when they hold bad data and no contact may
// be changed. Rewrites modes (capitals, added or "UNK") and, from a good
// entity number, the Country, Continent, CQ Zone and ITU Zone values.
// `focusRow` gets the row to put the cursor on (-1 for none).
bool ValidateFieldGrid(QList<FieldRow> &rows, const FieldCheckServices &s, int *focusRow = nullptr);

} // namespace velorin
