#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace velorin {
struct Globals;
}

namespace velorin::website {

class LiveSettingsContext;
struct LayoutBoxes;

// The size limit of the privacy picture.
constexpr qint64 kPrivacyImageMaximum = 200000;
// True when the file is a JPEG picture.
bool IsJpegFile(const QString &path);

// The eight location fields in the order Update Site sends them.
QList<std::pair<QString, QString>> LocationFields(const QString &city, const QString &county,
                                                  const QString &state, const QString &country,
                                                  const QString &latitude, const QString &longitude,
                                                  const QString &entity, const QString &grid);

// The pages that hold options of the program and of the site's option
// record: Log, Google Map, Google Calendar, E-mail, Audio Preferences,
// Twitter, Sendora Message, My Location and Privacy.
class OptionPages : public QObject
{
    Q_OBJECT
public:
    // `pages` by caption.
    OptionPages(LiveSettingsContext &ctx, const std::function<QWidget *(const QString &)> &pages);

    // The load's steps from the settings (before the option record).
    void loadSettings();
    // The steps after the option record came.
    void showLayout(const LayoutBoxes &boxes);
    void loadEmail();
    void loadNote();
    void loadLocation();
    void loadPrivacy(const QString &answer);
    void loadPrivacyImage();

    // OK: the boxes into the settings (the e-mail address only when the
    // load filled its box or the operator typed in it).
    void storeOptions() const;
    // The close: the note (when the load filled it or the operator typed in
    // it) and the Twitter switch.
    void storeOnClose() const;

    void saveMaps();
    void saveEmail();
    void saveAudioOptions();
    void updateLocation();
    void addPrivacyPhoto();
    void updatePrivacy();
    void submitTwitter();
    void storeTwitterAccount() const;
    void updateNote();

private:
    // Whether the text may go into the site's layout record; a warning
    // naming `what` when it may not.
    bool keepsLayout(const QString &text, const QString &what) const;
    void sendFields(QList<std::pair<QString, QString>> fields, std::function<void()> done);
    void uploadPrivacyImage();

    LiveSettingsContext &m_ctx;
    // Log
    QCheckBox *m_askUpload, *m_mirror, *m_latest;
    // Google Map
    QCheckBox *m_map, *m_visitorZoom;
    QLineEdit *m_zoom;
    QSpinBox *m_zoomStep;
    // Google Calendar
    QCheckBox *m_calendar;
    QLineEdit *m_calendarAddress;
    // E-mail
    QCheckBox *m_email;
    QLineEdit *m_address;
    bool m_addressLoaded = false;
    // Audio Preferences
    QCheckBox *m_clipUpload, *m_spectrum;
    QRadioButton *m_noEditor, *m_audacity, *m_wavosaur;
    QLineEdit *m_editorPath;
    // Twitter
    QCheckBox *m_twitter;
    QLineEdit *m_twitterUser;
    QLineEdit *m_twitterToken;
    QLineEdit *m_testMessage;
    // Sendora Message
    QLineEdit *m_note;
    QLabel *m_noteCounter;
    bool m_noteLoaded = false;
    // My Location
    QLineEdit *m_city, *m_county, *m_state, *m_country, *m_latitude, *m_longitude, *m_entity,
        *m_grid;
    // Privacy
    QCheckBox *m_privacy;
    QLabel *m_privacyImage;
};

} // namespace velorin::website
