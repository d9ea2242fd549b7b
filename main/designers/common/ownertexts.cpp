/*
 * Supplies the texts and starting attributes of a design's fields. The station's settings are
 * first gathered into an OwnerTexts, which FieldSampleText then combines with the contact samples
 * to word the field asked for.
 */
#include "main/designers/common/ownertexts.h"

#include "main/core/globals.h"
#include "main/designers/common/designerformat.h"

namespace velorin::designers {

OwnerTexts OwnerTextsOf(const Globals &g)
{
    // The result is a copy, so settings changed later show up only after another call.
    OwnerTexts t;
    t.myName = g.MyName;
    t.myAddress1 = g.MyAddress1;
    t.myAddress2 = g.MyAddress2;
    t.myCity = g.MyCity;
    t.myState = g.MyState;
    t.myZip = g.MyZip;
    t.myCounty = g.MyCounty;
    t.myCountry = g.MyCountry;
    t.myGridSquare = g.MyGridSquare;
    t.myUrl = g.MyURL;
    t.myMailAddress = g.MailMyAddress;
    return t;
}

std::optional<QString> FieldSampleText(const QString &object, const OwnerTexts &s,
                                       const ContactSamples &c)
{
    // The whole table is built on each call and searched by exact, case-sensitive name. City
    // "Austin", state "TX" and zip "78701" give "Austin, TX 78701"; empty parts still leave the
    // comma and blanks.
    const std::pair<const char *, QString> texts[] = {
        {"Name", s.myName},
        {"Adr1", s.myAddress1},
        {"Adr2", s.myAddress2},
        {"Csz", s.myCity + QStringLiteral(", ") + s.myState + QLatin1Char(' ') + s.myZip},
        {"County", s.myCounty},
        {"CountyST", s.myCounty + QStringLiteral(", ") + s.myState},
        {"Country", s.myCountry},
        {"Grid", QStringLiteral("Grid Square: ") + s.myGridSquare},
        {"Email", QStringLiteral("Email: ") + s.myMailAddress},
        {"URL", QStringLiteral("URL: ") + s.myUrl},
        {"Pwr", QStringLiteral("Power: ") + c.power},
        {"Ant", QStringLiteral("Antenna: ") + c.antenna},
        {"Amp", QStringLiteral("Amplifier: ") + c.amplifier},
        {"Msg", c.message},
        {"Mgr", c.manager},
    };
    for (const auto &[name, text] : texts)
        if (object == QLatin1String(name))
            return text;
    // No value means the object is not in the table. A known field with nothing to show, such as
    // "Msg" without a message, returns an empty text instead.
    return std::nullopt;
}

QString TextFieldAttributes(const QString &fontCode, int fontSize, int red, int green, int blue)
{
    // The font code goes in as given, and the text is always set not bold.
    return QStringLiteral("FontName=") + fontCode + QStringLiteral(";FontSize=") +
           QString::number(fontSize) + QStringLiteral(";ForeColor=") + RgbText(red, green, blue) +
           QStringLiteral(";FontBold=0");
}

QString BoxFieldAttributes()
{
    return QStringLiteral("PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;ForeColor=RGB(0,0,0)");
}

} // namespace velorin::designers
