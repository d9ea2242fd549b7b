#pragma once

#include <memory>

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
class QslDesignerServices
{
public:
    virtual ~QslDesignerServices() = default;
    // How many contacts the log window in use has selected.
    virtual int logSelectionCount() = 0;
    // The ids of the contacts it has selected.
    virtual QList<qint64> logSelectionIds() = 0;
    // Whether a system printer is installed (the system is asked).
    virtual bool printerInstalled();
    // The entity abbreviation of a call (the Flag and Map fields).
    virtual QString countryAbbreviation(const QString &call) = 0;
};

// Registers the QSL Card Designer ("OpenQslDesigner", Form28, inside the
// frame only) with the main window's openers.
void RegisterQslDesigner(MDIForm1 &window, Globals &g,
                         std::shared_ptr<QslDesignerServices> services);

// The log window's card request: keeps the contact and shows the designer,
// whose activation shows that contact's card.
bool RequestQslCard(MDIForm1 &window, const QString &call, qint64 id);

// The Photo Viewer's Print: the designer shows a card of the picture alone
// (its top left corner at the card's), ready to print. False when the
// designer could not take it.
bool PrintPictureInDesigner(MDIForm1 &window, const QImage &picture);

// The loaded designer, nullptr when none.
Form28 *LoadedQslDesigner(MDIForm1 &window);

} // namespace velorin::designers::qsl
