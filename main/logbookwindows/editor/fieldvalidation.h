#pragma once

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
class FieldCheckServices
{
public:
    virtual ~FieldCheckServices() = default;
    virtual EntityFacts entity(qint16 dxcc) const = 0;
    // The mode table's short names.
    virtual const QStringList &modes() const = 0;
    // The question on an unknown mode: QMessageBox::Yes, No or Cancel.
    virtual int askUnknownMode(const QString &mode) const = 0;
    // The Add Mode window on a proposed mode: the mode added, or empty text.
    virtual QString addMode(const QString &mode) const = 0;
    // A refusal: the text shown and the text spoken before it.
    virtual void warn(const QString &shown, const QString &spoken) const = 0;
    // The dates are typed in this locale's order.
    virtual QLocale locale() const { return QLocale(); }
};

// Checks the typed values; true when they hold bad data and no contact may
// be changed. Rewrites modes (capitals, added or "UNK") and, from a good
// entity number, the Country, Continent, CQ Zone and ITU Zone values.
// `focusRow` gets the row to put the cursor on (-1 for none).
bool ValidateFieldGrid(QList<FieldRow> &rows, const FieldCheckServices &s, int *focusRow = nullptr);

// The fields that follow the entity and the grid does not show (continent,
// zones), as rows to write beside the grid's own, when the grid gives an
// entity number: an entity changed takes its continent and zones along.
QList<FieldRow> EntityFollowerRows(const QList<FieldRow> &rows, const FieldCheckServices &s);

} // namespace velorin
