/*
 * Checks the functions that turn a rule's stored text into what the dialogs' controls show, and
 * the operator's answer back into text, codes or column values. They take and return plain values,
 * so no window, database or fixture is needed. Text without an answer in it, such as link text,
 * gives a default or an empty result. Frequencies, continents, times and contact status are
 * checked in both directions, so the reading and the writing side have to change together.
 */
#include "main/spots/ruleeditor/saverule.h"
#include "main/spots/ruleeditor/valueanswers.h"

#include <gtest/gtest.h>

using namespace velorin::spots::ruleeditor;

TEST(ValueAnswers, FrequencyBoxesShowTheStoredRange)
{
    // The boxes are the start and the end of a range in three parts each: "144.300.50" fills
    // "144", "300" and "50". Link text and an empty value both open as 14.000.00 to 14.050.00.
    struct Case
    {
        QString value;
        FrequencyBoxes boxes;
    } cases[] = {
        {QStringLiteral("in a specified range"), {"14", "000", "00", "14", "050", "00"}},
        {QString(), {"14", "000", "00", "14", "050", "00"}},
        {QStringLiteral("7.000.00 to 7.300.00"), {"7", "000", "00", "7", "300", "00"}},
        {QStringLiteral("14.000.00 to 14.100.00"), {"14", "000", "00", "14", "100", "00"}},
        {QStringLiteral("144.300.50 to 146.000.00"), {"144", "300", "50", "146", "000", "00"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrequencyBoxesFromValue(c.value), c.boxes) << c.value.toStdString();
}

TEST(ValueAnswers, FrequencyPartsArePaddedAndCut)
{
    // The second and third parts are decimals, so they are filled with zeros on the right and cut
    // to three and two digits: "5" becomes "500", "7" becomes "70" and "1234" loses its 4. Zeros
    // on the left would turn 14.5 into 14.005.
    const FrequencyBoxes parts = FrequencyParts({"14", "5", "", "14", "1234", "7"});
    EXPECT_EQ(parts, (FrequencyBoxes{"14", "500", "00", "14", "123", "70"}));
    EXPECT_EQ(FrequencyParts({"7", "05", "1", "7", "", ""})[1], u"050"_qs);
    EXPECT_EQ(FrequencyRangeValue({" 14", "000", "00", "14 ", "100", "00"}),
              u"14.000.00 to 14.100.00"_qs);
}

TEST(ValueAnswers, ContinentsAndTimeRange)
{
    // Both functions share one order of places: NA first, SA second, EU third, AS fifth, OC sixth.
    // The written text follows that order, and nothing ticked gives an empty text.
    const auto ticked = ContinentsInValue(u"NA/EU"_qs);
    EXPECT_EQ(ticked, (std::array<bool, 6>{true, false, true, false, false, false}));
    EXPECT_EQ(ContinentsInValue(u"a specified continent"_qs), (std::array<bool, 6>{}));
    EXPECT_EQ(ContinentValue({true, false, true, false, true, false}), u"NA/EU/AS"_qs);
    EXPECT_EQ(ContinentValue({false, true, false, false, false, true}), u"SA/OC"_qs);
    EXPECT_EQ(ContinentValue({}), QString());

    // A range may run past midnight, so 2200 stays before 0600. Written times are trimmed but not
    // padded: " 800" becomes "800", not "0800".
    EXPECT_EQ(TimeBoxesFromValue(u"between 2200 and 0600 UTC"_qs),
              (std::array<QString, 2>{u"2200"_qs, u"0600"_qs}));
    EXPECT_EQ(TimeBoxesFromValue(u"in a specified range"_qs),
              (std::array<QString, 2>{u"0000"_qs, u"0000"_qs}));
    EXPECT_EQ(TimeRangeValue(u" 800"_qs, u"1200 "_qs), u"between 800 and 1200 UTC"_qs);
}

TEST(ValueAnswers, SourceEntityAgeForward)
{
    EXPECT_EQ(SourceName(1), u"WWW"_qs);
    EXPECT_EQ(SourceName(6), u"VLL"_qs);
    EXPECT_EQ(SourceName(0), QString());
    // The name is cut at its first colon, so that the one colon left parts the number from the
    // name.
    EXPECT_EQ(EntityAnswer(u" 291 "_qs, u"United States"_qs), u"291: United States"_qs);
    EXPECT_EQ(EntityAnswer(u"248"_qs, u"Sardinia: IS0:x"_qs), u"248: Sardinia"_qs);
    EXPECT_EQ(EntityAnswer(u"1"_qs, u" Canada "_qs), u"1: Canada"_qs);

    // Link text gives code 3, the same as 15 minutes.
    struct Age
    {
        const char *value, *code;
    } ages[] = {{"over 5 minutes old", "1"},  {"over 10 minutes old", "2"},
                {"over 15 minutes old", "3"}, {"over 30 minutes old", "4"},
                {"over 1 hour old", "5"},     {"a number of minutes old", "3"}};
    for (const Age &a : ages)
        EXPECT_EQ(AgeCodeForValue(QLatin1String(a.value)), QLatin1String(a.code)) << a.value;
    EXPECT_EQ(AgeForCode(u"5"_qs).minutes, 60);
    EXPECT_EQ(AgeForCode(u"5"_qs).text, u"over 1 hour old"_qs);
    EXPECT_TRUE(AgeForCode(u"7"_qs).text.isEmpty());

    EXPECT_EQ(ForwardDestination(u"3"_qs), u"Ext Pgm"_qs);
    EXPECT_EQ(ForwardDestination(u""_qs), QString());
    // Link text and no text are told apart: the first gives option 1, the second option 3.
    EXPECT_EQ(ForwardOptionForValue(u"a selected destination"_qs), 1);
    EXPECT_EQ(ForwardOptionForValue(QString()), 3);
    EXPECT_EQ(ForwardOptionForValue(u"Sendora"_qs), 4);
}

TEST(ValueAnswers, ContactStatusKeys)
{
    // Received key, then the key OK leaves without a change.
    struct Case
    {
        const char *received, *left;
    } cases[] = {
        {"120", "112"}, {"2832", "0"},        {"17 abc", "17 ABC"},           {"", "0"},
        {"junk", "0"},  {"4096 *", "4096 *"}, {"65 W1AW/P X", "65 W1AW/P X"}, {"1093", "1093"}};
    for (const Case &c : cases)
        EXPECT_EQ(ContactStatusKey(ContactStatusFromKey(QLatin1String(c.received))),
                  QLatin1String(c.left))
            << c.received;
    const ContactStatus s = ContactStatusFromKey(u"120"_qs);
    EXPECT_EQ(s.band, ContactStatus::BandAndMode);
    EXPECT_EQ(s.kind, ContactStatus::Entity);
    EXPECT_FALSE(s.notChecked);
    EXPECT_EQ(ContactStatusFromKey(u"2832"_qs).kind, ContactStatus::NoKind);
    EXPECT_EQ(ContactStatusValue(u"17 ABC"_qs), u"Confirmed"_qs);
    EXPECT_EQ(ContactStatusValue(u"64"_qs), u"Worked"_qs);
}

TEST(ValueAnswers, AgeAndForwardColumns)
{
    // These are minutes for the column, not the dialog's code: link text gives 0 here, where
    // AgeCodeForValue gives 3. The unit counts too, as the hour text has the digit 1 but means 60.
    EXPECT_EQ(AgeMinutesFromText(u"over 30 minutes old"_qs), 30);
    EXPECT_EQ(AgeMinutesFromText(u"over 1 hour old"_qs), 60);
    EXPECT_EQ(AgeMinutesFromText(u"a number of minutes old"_qs), 0);
    EXPECT_EQ(ForwardTypeFromText(u"Ext Pgm"_qs), 3);
    EXPECT_EQ(ForwardTypeFromText(u"a selected destination"_qs), 0);
    EXPECT_EQ(ProfileForNewRows(u"Notification Off"_qs), u"Normal"_qs);
    EXPECT_EQ(ProfileForNewRows(u"Contest"_qs), u"Contest"_qs);
}
