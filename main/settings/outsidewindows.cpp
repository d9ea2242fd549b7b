/*
 * Keeps the list of windows that open outside the main window, and moves windows already open when
 * a choice changes. The list is a string of window numbers, each between bars; the table of
 * choices ties each number to its forms and openers. ApplyOutsideWindowChoices first edits the
 * list, then uses the opener to bring up the matching form on the other side.
 */
#include "main/settings/outsidewindows.h"

#include "main/core/globals.h"
#include "main/mainwindow/windowopener.h"

#include <QTimer>

namespace velorin::settings {

namespace {
// The bars on both sides keep numbers apart: "|6|" is not found in "|62|", though "6" would be.
QString Token(int n)
{
    return QLatin1Char('|') + QString::number(n) + QLatin1Char('|');
}
} // namespace

// Row order matters: ticked[i] in ApplyOutsideWindowChoices belongs to row i. Within a row, forms
// and openers pair by position, so "Form65" goes with "Form81" and "OpenBasicLog".
const std::array<OutsideWindowChoice, OutsideChoiceCount> &OutsideWindowChoices()
{
    static const std::array<OutsideWindowChoice, OutsideChoiceCount> rows{{
        {"Spectrum Analyzer", "Check22", 1, {"Form1"}, {"Form75"}, {"OpenSpectrum"}},
        {"DX Spot Manager", "Check23", 6, {"Form6"}, {"Form76"}, {"OpenSpotManager"}},
        {"DXCC Entity Status", "Check24", 49, {"Form49"}, {"Form77"}, {"OpenDXCCEntityStatus"}},
        {"DX Tracker", "Check25", 57, {"Form57"}, {"Form78"}, {"OpenDXTracker"}},
        {"Band Spotter", "Check26", 62, {"Form62"}, {"Form79"}, {"OpenBandSpotter"}},
        {"Instant Web Page", "Check27", 7, {"Form7"}, {"Form80"}, {"OpenInstantWebPage"}},
        {"Log",
         "Check29",
         23,
         {"Form23", "Form65"},
         {"Form85", "Form81"},
         {"OpenAdvancedLog", "OpenBasicLog"},
         true},
        {"Morse Code", "Check33", 2, {"Form2"}, {"Form82"}, {"OpenMorseCode"}},
        {"Tuner", "Check32", 4, {"Form4"}, {"Form83"}, {"OpenTuner"}},
        {"Circle Map", "Check34", 8, {"Form8"}, {"Form84"}, {"OpenMap"}},
        {"List Manager", "Check57", 100, {"vlListManager"}, {"Form100"}, {"OpenListManager"}},
        {"RTTY",
         "Check62",
         400,
         {"Form400", "Form401"},
         {"Form104", "Form402"},
         {"OpenRTTY", "OpenPSK"},
         false,
         1000},
        {"Clock", "Check66", 107, {"Form107"}, {"Form106"}, {"OpenClock"}},
        {"VelorinLive!", "Check67", 45, {"Form20"}, {"Form45"}, {"OpenLiveWindow"}},
    }};
    return rows;
}

bool OutsideChoiceTicked(const QString &moveOutside, const OutsideWindowChoice &choice)
{
    return choice.token == 23 ? HoldsLogWindows(moveOutside)
                              : moveOutside.contains(Token(choice.token));
}

QString WithOutsideChoice(const QString &moveOutside, int token, bool ticked, bool *changed)
{
    // Each number brings its own two bars, so neighbours share none: adding 6 to "|1|" gives
    // "|1||6|", and removing 6 gives "|1|" again.
    const QString t = Token(token);
    const bool present = moveOutside.contains(t);
    if (changed)
        *changed = ticked != present;
    if (ticked && !present)
        return moveOutside + t;
    if (!ticked && present)
        return QString(moveOutside).remove(t);
    return moveOutside;
}

void ApplyOutsideWindowChoices(Globals &g, const std::array<bool, OutsideChoiceCount> &ticked,
                               WindowOpener *opener)
{
    const auto &rows = OutsideWindowChoices();
    for (size_t i = 0; i < rows.size(); ++i) {
        const OutsideWindowChoice &row = rows[i];
        bool changed = false;
        QString list = WithOutsideChoice(g.outside().text(), row.token, ticked[i], &changed);
        g.outside().setText(list);
        // A cleared "Log" box takes the Quick Log's old token out too, or the
        // log windows would still open outside.
        if (!ticked[i] && row.token == 23 && g.outside().holdsLogWindows()) {
            // With the list "|65|" and the Log box cleared, 23 was absent and `changed` is still
            // false. It is set here so that open log windows are moved as well.
            g.outside().setText(QString(list).remove(Token(65)));
            changed = true;
        }
        if (!changed || !opener)
            continue;
        // The list is changed already, so the opener closes the found form
        // and shows its twin. Open windows are met in the order they were
        // opened: of the RTTY and PSK windows the one opened first moves.
        const QStringList &from = ticked[i] ? row.insideForms : row.outsideForms;
        for (const QString &form : opener->loadedForms()) {
            const qsizetype f = from.indexOf(form);
            if (f < 0)
                continue;
            const QString twin = row.openers.value(f);
            if (row.twinDelayMs > 0) {
                // The twin is opened only if the form did close. The opener is the timer's context
                // object, so the call is dropped if the opener is destroyed during the wait.
                if (opener->closeForm(form))
                    QTimer::singleShot(row.twinDelayMs, opener,
                                       [opener, twin] { opener->open(twin); });
            } else {
                opener->open(twin);
            }
            // With both log windows open each one moves, as the Log row sets everyForm; other rows
            // stop after the first match.
            if (!row.everyForm)
                break;
        }
    }
}

} // namespace velorin::settings
