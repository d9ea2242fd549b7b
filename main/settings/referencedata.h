#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::settings {

// The resolutions of the main window's callsign control the windows use.
class CallResolution
{
public:
    virtual ~CallResolution() = default;
    virtual QString quickMasterPrefix(const QString &call) = 0; // the entity editor
    virtual QString masterPrefix(const QString &call) = 0;      // Select Entity
};

// Registers the reference-data windows with the main window's openers:
// the entity editor, the CTY comparator, the entity grid and the FCC data
// conversion.
void RegisterReferenceDataWindows(MDIForm1 &window, Globals &g,
                                  std::shared_ptr<CallResolution> calls);

// The call the Entity Editor opens on, a child of the main window: the
// prefix handed over last, so the menu command reopens on it.
class EntityEditorCall : public QObject
{
    Q_OBJECT

public:
    explicit EntityEditorCall(QObject *parent) : QObject(parent) {}

    const QString &call() const { return m_call; }
    void setCall(const QString &call) { m_call = call; }

private:
    QString m_call;
};

// The Entity Editor, modal, on the entity of `prefix`; the menu command
// opens on it again until another prefix is handed over.
bool OpenEntityEditorOn(MDIForm1 &window, const QString &prefix);

} // namespace velorin::settings
