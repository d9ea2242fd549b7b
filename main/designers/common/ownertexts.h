#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velorin {
struct Globals;
}

namespace velorin::designers {

// The station's own texts the design's fields show, as the settings have them.
struct OwnerTexts
{
    QString myName, myAddress1, myAddress2, myCity, myState, myZip, myCounty, myCountry,
        myGridSquare, myUrl, myMailAddress;
};
OwnerTexts OwnerTextsOf(const Globals &g);

// The per-contact texts a design shows while it is designed; each designer
// words its own message sample.
struct ContactSamples
{
    QString manager = QStringLiteral("QSL manager");
    QString message;
    QString rig = QStringLiteral("Rig goes here");
    QString power = QStringLiteral("Power goes here");
    QString antenna = QStringLiteral("Antenna goes here");
    QString amplifier = QStringLiteral("Amplifier goes here");
};

// What the text field of canvas object `object` shows while designing, for
// the fields both designers have alike (the station's own, Power, Antenna,
// Amplifier, the QSL message and manager); none for another object.
std::optional<QString> FieldSampleText(const QString &object, const OwnerTexts &owner,
                                       const ContactSamples &contact);

// The canvas object of a catalogue's entry; none (empty) out of its range.
template <class Catalogue> QLatin1String CatalogueObject(const Catalogue &catalogue, int entry)
{
    return entry >= 0 && entry < int(catalogue.size())
               ? QLatin1String(catalogue[size_t(entry)].object)
               : QLatin1String();
}

// A field picker's captions, in its catalogue's order.
template <class Catalogue> QStringList CatalogueCaptions(const Catalogue &catalogue)
{
    QStringList captions;
    for (const auto &field : catalogue)
        captions << QLatin1String(field.caption);
    return captions;
}

// A new text field's attributes (font code, size, colour), and a report
// block's or emblem's.
QString TextFieldAttributes(const QString &fontCode, int fontSize, int red, int green, int blue);
QString BoxFieldAttributes();

} // namespace velorin::designers
