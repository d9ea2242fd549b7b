#pragma once

#include "main/core/hookmembers.h"

#include <QList>

class QImage;
#include <QString>
#include <functional>

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::designers::qsl {

class Form28;

// What the designer needs of the log window.
struct QslDesignerServices
{
    // How many contacts the log window in use has selected.
    std::function<int()> logSelectionCount;
    // The ids of the contacts it has selected.
    std::function<QList<qint64>()> logSelectionIds;
    // Whether a system printer is installed (empty: ask the system).
    std::function<bool()> printerInstalled;
    // The entity abbreviation of a call (the Flag and Map fields).
    std::function<QString(const QString &call)> countryAbbreviation;
    using Members =
        MemberList<&QslDesignerServices::logSelectionCount, &QslDesignerServices::logSelectionIds,
                   &QslDesignerServices::printerInstalled,
                   &QslDesignerServices::countryAbbreviation>;
    using Optional = MemberList<
        // Empty: the system is asked.
        &QslDesignerServices::printerInstalled>;
};

// Registers the QSL Card Designer ("OpenQslDesigner", Form28, inside the
// frame only) with the main window's openers.
void RegisterQslDesigner(MDIForm1 &window, Globals &g, QslDesignerServices services = {});

// The log window's card request: keeps the contact and shows the designer,
// whose activation shows that contact's card.
bool RequestQslCard(MDIForm1 &window, Globals &g, const QString &call, qint32 id);

// The Photo Viewer's Print: the designer shows a card of the picture alone
// (its top left corner at the card's), ready to print. False when the
// designer could not take it.
bool PrintPictureInDesigner(MDIForm1 &window, Globals &g, const QImage &picture);

// The loaded designer, nullptr when none.
Form28 *LoadedQslDesigner(MDIForm1 &window);

} // namespace velorin::designers::qsl
