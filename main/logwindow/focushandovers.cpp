/*
 * Notes what other windows hand to the log window and tells it when to look. Both connections in
 * the constructor store what arrived first and only then queue handOversDue, so a receiver finds
 * the flag or picked id already set. A second pick made before the first is taken replaces it.
 */
#include "main/logwindow/focushandovers.h"

namespace velorin {

FocusHandOvers::FocusHandOvers(FocusCallState &focus, QObject &carrier) : m_carrier(carrier)
{
    connect(&focus, &FocusCallState::handedOver, this,
            [this](const QString &, FocusHandOver from) { handedOver(from); });
    connect(&focus, &FocusCallState::workedBeforePicked, this, [this](qint64 id) {
        m_pickedContact = id;
        takeHandOversLater();
    });
}

bool FocusHandOvers::takeSpot()
{
    m_spotHandedOver = false;
    // Reading and clearing in one step keeps this double click from counting for the next spot.
    return std::exchange(m_spotChosen, false);
}

void FocusHandOvers::handedOver(FocusHandOver from)
{
    (from == FocusHandOver::Window ? m_focusHandedOver : m_spotHandedOver) = true;
    if (from == FocusHandOver::ChosenSpot)
        m_spotChosen = true;
    takeHandOversLater();
}

void FocusHandOvers::takeHandOversLater()
{
    // Posted to the window: the window's own events carry it.
    QMetaObject::invokeMethod(
        &m_carrier, [this] { emit handOversDue(); }, Qt::QueuedConnection);
}

QList<std::pair<QString, QString>> WorkedBeforeBoxTexts(const WorkedBeforeStation &station)
{
    QList<std::pair<QString, QString>> texts;
    const std::pair<const QString *, const char *> handed[] = {{&station.name, "His_Nametext"},
                                                               {&station.qth, "QTHtext"},
                                                               {&station.email, "His_Emailtext"}};
    // A value the station lacks is left out rather than passed on as an empty text.
    for (const auto &[value, box] : handed)
        if (!value->isEmpty())
            texts.append({QLatin1String(box), *value});
    if (station.yl)
        texts.append({QStringLiteral("YLCheck"), QStringLiteral("1")});
    return texts;
}

} // namespace velorin
