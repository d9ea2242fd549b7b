/*
 * Turns the flat list of audio inputs into cards with lines, and a card and line pair back into an
 * index of that list. The lookup groups the list afresh at each call, so the index it returns
 * holds only for the very list it was given.
 */
#include "main/mainwindow/recorder/inputcards.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QStringList>

namespace velorin::recorder {

QList<InputCard> GroupInputCards(const QList<AudioInput> &inputs)
{
    QList<InputCard> cards;
    QStringList keys;
    for (int i = 0; i < inputs.size(); ++i) {
        const QString &id = inputs.at(i).id;
        const qsizetype dot = id.lastIndexOf(QLatin1Char('.'));
        // An unnamed input, or one without a dotted name, stands alone.
        const QString key = dot > 0 ? id.left(dot) : QString();
        const qsizetype at = key.isEmpty() ? -1 : keys.indexOf(key);
        if (at >= 0) {
            cards[at].inputs << i;
            continue;
        }
        // An empty key is stored too, though never searched for, so keys and cards stay parallel
        // and a position found in one fits the other.
        keys << key;
        cards << InputCard{inputs.at(i).description, {i}};
    }
    return cards;
}

int InputOfCardLine(const QList<AudioInput> &inputs, int card, int line)
{
    const QList<InputCard> cards = GroupInputCards(inputs);
    if (card < 0 || card >= cards.size())
        return -1;
    const QList<int> &lines = cards.at(card).inputs;
    return line >= 0 && line < lines.size() ? lines.at(line) : -2;
}

QList<AudioInput> DesktopAudioInputs()
{
    QList<AudioInput> inputs;
    for (const QAudioDevice &d : QMediaDevices::audioInputs())
        inputs << AudioInput{QString::fromUtf8(d.id()), d.description()};
    return inputs;
}

} // namespace velorin::recorder
