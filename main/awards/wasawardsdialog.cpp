/*
 * Shows a fixed-size window of check boxes for choosing WAS awards and endorsements, which travel
 * in and out as texts of one-character codes. The constructor makes a box for each code found both
 * in the layout tables here and in WasAwardRows or WasEndorsements, keeps it under that code and
 * ticks those named in the incoming texts. Apply and OK gather the ticked codes and emit applied;
 * OK then closes the dialog, while Cancel closes it without emitting.
 */
#include "main/awards/wasawardsdialog.h"

#include "main/awards/wastables.h"
#include "main/core/globalsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace velorin::awards {

namespace {

struct BoxPlace
{
    QChar code;
    const char *name;
    int left, top; // twips inside the frame
};

// Each code of WasAwardRows needs an entry here. Without one no box is made, and the later lookup
// by that code gives a null pointer, which is then used. Captions come from the award rows, so a
// changed wording does not touch this table.
const BoxPlace AwardPlaces[] = {
    {QLatin1Char('1'), "Check1", 240, 360},   {QLatin1Char('2'), "Check2", 240, 684},
    {QLatin1Char('3'), "Check3", 240, 1068},  {QLatin1Char('4'), "Check4", 240, 1392},
    {QLatin1Char('5'), "Check5", 240, 1776},  {QLatin1Char('6'), "Check6", 1440, 360},
    {QLatin1Char('7'), "Check7", 1440, 720},  {QLatin1Char('8'), "Check8", 1440, 1080},
    {QLatin1Char('9'), "Check9", 1440, 1410}, {QLatin1Char('0'), "Check10", 1440, 1770},
};

// These entries have to cover WasEndorsements in the same way. C and F have to exist in both,
// since the constructor disables their boxes by code.
const BoxPlace EndorsementPlaces[] = {
    {QLatin1Char('A'), "Check13", 240, 360},   {QLatin1Char('B'), "Check14", 240, 720},
    {QLatin1Char('C'), "Check15", 3480, 1680}, {QLatin1Char('D'), "Check16", 240, 1080},
    {QLatin1Char('E'), "Check17", 240, 1440},  {QLatin1Char('F'), "Check11", 3600, 2040},
    {QLatin1Char('G'), "Check12", 1440, 360},  {QLatin1Char('H'), "Check18", 1440, 720},
    {QLatin1Char('I'), "Check19", 1440, 1080}, {QLatin1Char('J'), "Check21", 1440, 1440},
    {QLatin1Char('K'), "Check22", 1440, 1800}, {QLatin1Char('L'), "Check23", 1440, 2160},
    {QLatin1Char('M'), "Check24", 2520, 360},  {QLatin1Char('N'), "Check25", 2520, 720},
    {QLatin1Char('O'), "Check26", 2520, 1080}, {QLatin1Char('P'), "Check27", 2520, 1440},
    {QLatin1Char('Q'), "Check28", 2520, 1800}, {QLatin1Char('R'), "Check29", 2520, 2160},
    {QLatin1Char('S'), "Check30", 3480, 360},
};

} // namespace

Dialog24::Dialog24(const QString &awards, const QString &endorsements, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog24"));
    setWindowTitle(QStringLiteral("WAS Awards"));
    setFixedSize(TwipsToPixels(8880), TwipsToPixels(3330));
    auto *frame1 = new QGroupBox(QStringLiteral("Awards"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(2535),
                        TwipsToPixels(2175));
    auto *frame2 = new QGroupBox(QStringLiteral("Endorsement"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(TwipsToPixels(2760), TwipsToPixels(120), TwipsToPixels(4575),
                        TwipsToPixels(2655));
    // The frame is the parent, so the position counts from its corner and it deletes the box in
    // the end. Only the position is set; Qt fits the size to the caption when the box is first
    // shown.
    const auto box = [](QWidget *frame, const BoxPlace &place, const QString &caption) {
        auto *b = new QCheckBox(caption, frame);
        b->setObjectName(QLatin1String(place.name));
        b->move(TwipsToPixels(place.left), TwipsToPixels(place.top));
        return b;
    };
    for (const BoxPlace &place : AwardPlaces)
        for (const WasAwardRow &row : WasAwardRows())
            if (row.code == place.code)
                m_awardBoxes.insert(place.code, box(frame1, place, row.box));
    for (const BoxPlace &place : EndorsementPlaces)
        for (const WasEndorsement &column : WasEndorsements())
            if (column.code == place.code)
                m_endorsementBoxes.insert(place.code, box(frame2, place, column.box));
    // Novice and EME stay as the window's choice has them.
    m_endorsementBoxes.value(QLatin1Char('C'))->setEnabled(false);
    // Disabling stops only the user's clicks. The box can still be ticked below and is still read
    // by ApplyAwards, so a C or F passed in comes out again.
    m_endorsementBoxes.value(QLatin1Char('F'))->setEnabled(false);

    const auto button = [this](const char *name, const char *caption, int top) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(TwipsToPixels(7440), TwipsToPixels(top), TwipsToPixels(1215),
                       TwipsToPixels(375));
        return b;
    };
    // Enter presses the focused button (Cancel cancels), elsewhere OK.
    QPushButton *ok = button("OKButton", "OK", 240);
    ok->setDefault(true);
    QPushButton *cancel = button("CancelButton", "Cancel", 720);
    QPushButton *apply = button("Command1", "Apply", 1320);
    connect(ok, &QPushButton::clicked, this, &Dialog24::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &Dialog24::ApplyAwards);

    // An incoming code without a row is ignored and will be absent from what ApplyAwards emits.
    for (const WasAwardRow &row : WasAwardRows())
        if (awards.contains(row.code))
            m_awardBoxes.value(row.code)->setChecked(true);
    for (const WasEndorsement &column : WasEndorsements())
        if (endorsements.contains(column.code))
            m_endorsementBoxes.value(column.code)->setChecked(true);
}

void Dialog24::ApplyAwards()
{
    QString awards;
    QString endorsements;
    // The codes are gathered in table order, whatever the order of the clicks or of the incoming
    // text. With nothing ticked, both texts are emitted empty.
    for (const WasAwardRow &row : WasAwardRows())
        if (m_awardBoxes.value(row.code)->isChecked())
            awards += row.code;
    for (const WasEndorsement &column : WasEndorsements())
        if (m_endorsementBoxes.value(column.code)->isChecked())
            endorsements += column.code;
    emit applied(awards, endorsements);
}

void Dialog24::OKButton_Click()
{
    // The choice goes out before accept, so a directly connected receiver has it by the time the
    // dialog reports its result.
    ApplyAwards();
    accept();
}

} // namespace velorin::awards
