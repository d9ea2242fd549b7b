#include "main/app/tests/wiredstart.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"

#include <QLineEdit>

namespace {

// A frequency output of the running program, read where the operator sees it.
struct FrequencyOutput
{
    const char *where;
    std::function<QString()> read;
};

// The box or label of an opened window, by object name; null when either
// is missing.
QLineEdit *FrequencyBoxOf(WiredStart &f, const char *form, const char *opener, const char *box)
{
    QWidget *w = f.window->opener().loadedForm(QLatin1String(form));
    if (!w && f.window->opener().open(QLatin1String(opener)))
        w = f.window->opener().loadedForm(QLatin1String(form));
    return w ? w->findChild<QLineEdit *>(QLatin1String(box)) : nullptr;
}

} // namespace

// Every frequency the windows show from the radio's frequency goes out in
// the operator's style: the main window's frequency pane, the log window's
// receive box, the tuning dial and the spectrum analyzer.
TEST(FrequencyStyles, EveryShownFrequencyFollowsTheOperatorsStyle)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    SimulatedKenwood sim(f.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    radio.frequencyHz = 14074000;
    f.radioA(sim.rigEnd());
    ASSERT_TRUE(f.loadsReady());
    ASSERT_TRUE(f.ticksUntil([&] { return f.g.Rig().bRadioOK; }));
    f.g.LogFromRadio = true;
    const std::vector<FrequencyOutput> outputs = {
        {"frequency pane",
         [&] {
             return f.window->statusPanes()
                 .paneText(velorin::MainStatusBar::Frequency)
                 .section(QStringLiteral("     "), 0, 0)
                 .mid(4);
         }},
        {"log window",
         [&] {
             QLineEdit *box = FrequencyBoxOf(f, "Form23", "OpenAdvancedLog", "Rx_Frequencytext");
             return box ? box->text() : QStringLiteral("no box");
         }},
        {"tuning dial",
         [&] {
             QLineEdit *box = FrequencyBoxOf(f, "Form4", "OpenTuner", "FreqLabel");
             return box ? box->text() : QStringLiteral("no box");
         }},
        {"spectrum analyzer",
         [&] {
             QLineEdit *box = FrequencyBoxOf(f, "Form1", "OpenSpectrum", "MainFrequency");
             return box ? box->text() : QStringLiteral("no box");
         }},
    };
    // A new frequency from the radio with each style, so every window shows it
    // anew.
    const struct
    {
        int style;
        velorin::RadioFrequency frequency;
        const char *shown;
    } styles[] = {{0, 1407050, "14070.50"}, {1, 1407060, "14.07060"}, {2, 1407070, "14.070.70"}};
    for (const auto &s : styles) {
        f.g.FrequencyFormat = s.style;
        radio.frequencyHz = qint64(s.frequency) * 10;
        for (const FrequencyOutput &o : outputs) {
            EXPECT_TRUE(f.ticksUntil([&] { return o.read() == QLatin1String(s.shown); }))
                << o.where << " in style " << s.style << ": " << o.read().toStdString();
        }
    }
    f.window->close();
}
