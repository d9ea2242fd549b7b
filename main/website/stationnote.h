#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace velorin::website {

class SiteClient;

// The counter of a note box: 30 less the length, " chars left" (below 0
// for a longer text).
QString NoteCounterText(const QString &note);
// The service's activity map.
QString ActivityMapUrl(const QString &host);
// Sends the station's note as the site field "Note" (a line feed as "<P>");
// `answered` hears the site's answer.
void SendStationNote(SiteClient &client, const QString &note,
                     std::function<void(const QString &)> answered = {});

// "Sendora Note": the note for the station on the activity map, at most 30
// characters. OK leaves the typed note in note(), Cancel an empty one.
class Dialog28 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 30;
    explicit Dialog28(QWidget *parent = nullptr);

    QString note() const { return m_note; } // the live window's "sNote"

private:
    QLineEdit *m_text;
    QLabel *m_counter;
    QString m_note;
};

} // namespace velorin::website
