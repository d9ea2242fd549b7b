/*
 * Pins down the text helpers for addresses, zones and dates with fixed inputs and exact outputs.
 * The tests share no state and need no fixture; the longer ones walk a table of input and expected
 * output and print the input when a row fails.
 */
#include "calldata/lookup/addresstext.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

using namespace velorin::calldata;

namespace {

TEST(StateZones, ZonesOfTheStates)
{
    EXPECT_EQ(CQZoneFromState(QStringLiteral("TX")), QStringLiteral("04"));
    EXPECT_EQ(CQZoneFromState(QStringLiteral("tx")), QStringLiteral("04"));
    // Case is folded but blanks are not trimmed, so " tx" falls to "00", the answer for unknown
    // text.
    EXPECT_EQ(CQZoneFromState(QStringLiteral(" tx")), QStringLiteral("00"));
    EXPECT_EQ(CQZoneFromState(QStringLiteral("Texas")), QStringLiteral("00"));
    EXPECT_EQ(CQZoneFromState(QString()), QStringLiteral("00"));
    EXPECT_EQ(ITUZoneFromState(QStringLiteral("AK")), QStringLiteral("01/02"));
    EXPECT_EQ(CQZoneFromState(QStringLiteral("ak")), QStringLiteral("01"));
    EXPECT_EQ(ITUZoneFromState(QStringLiteral("hi")), QStringLiteral("61"));
    EXPECT_EQ(CQZoneFromState(QStringLiteral("hi")), QStringLiteral("31"));
    EXPECT_EQ(ITUZoneFromState(QStringLiteral("mt")), QStringLiteral("06"));
    EXPECT_EQ(CQZoneFromState(QStringLiteral("mt")), QStringLiteral("04"));
}

TEST(CapitalizeWords, UpperAfterSeparators)
{
    // Blank, slash, hyphen and opening bracket start a new word; an apostrophe does not, hence
    // "O'neil".
    const std::pair<const char *, const char *> cases[] = {
        {"MAIN ST. EAST", "Main St. East"},
        {"12 main st/apt 4", "12 Main St/Apt 4"},
        {"mary-ann", "Mary-Ann"},
        {"o'neil", "O'neil"},
        {"", ""},
        {"(box 5)", "(Box 5)"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CapitalizeWords(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(TrimBlanks, OnlyBlanksGo)
{
    EXPECT_EQ(TrimBlanks(QStringLiteral("  5 ")), QStringLiteral("5"));
    EXPECT_EQ(TrimBlanks(QStringLiteral(" a\r\n")), QStringLiteral("a\r\n"));
    // A null QString equals an empty one here, so either result passes.
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), QString());
}

TEST(NormalizePOBox, BoxesAndPunctuation)
{
    // The comma cases differ by place: a trailing or leading one goes, a lone one stays, and one
    // inside gains a blank after it.
    const std::pair<const char *, const char *> cases[] = {
        {"Pob 99", "POB 99"},
        {"P.O.box 5", "PO Box 5"},
        {"Po.box 5", "PO Box 5"},
        {"P.o.Box 7", "P. O. Box 7"},
        {"12 Elm St.,Anytown", "12 Elm St, Anytown"},
        {"Hill Rd,", "Hill Rd"},
        {",", ","},
        {",Rd 5", "Rd 5"},
        {"Main St.", "Main St. "},
        {"a\r\nb", "a\r\nb"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(NormalizePOBox(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(FormatCompactDate, ReadsYearMonthDay)
{
    EXPECT_EQ(FormatCompactDate(QStringLiteral("2024062")), QString());
    EXPECT_EQ(FormatCompactDate(QStringLiteral("202406211")), QString());
    // Only the length of eight is checked, not the digits: characters 5-6, 7-8 and 1-4 are joined
    // by slashes when the text is no date.
    EXPECT_EQ(FormatCompactDate(QStringLiteral("abcdefgh")), QStringLiteral("ef/gh/abcd"));
    // The month name depends on the default locale, so the expected text is built with the same
    // one.
    EXPECT_EQ(FormatCompactDate(QStringLiteral("20240621")),
              QLocale().toString(QDate(2024, 6, 21), QStringLiteral("dd MMM yyyy")));
}

} // namespace
