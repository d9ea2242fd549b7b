#pragma once

#include <QObject>
#include <QString>

namespace velorin::radio {

// The text link through which another program pokes a new current
// frequency as text: "SetLinkText" on the session bus (service
// org.quorvane.Velorin, object /DDELink). The bus name itself belongs to
// the program (held beside External).
class DdeLink : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Velorin.DDELink")

public:
    explicit DdeLink(QObject *parent = nullptr);
    ~DdeLink() override;

    // Registers the object (and the service name when it is free); false
    // when the bus is missing or the object path is taken.
    bool publish();

public Q_SLOTS:
    Q_SCRIPTABLE void SetLinkText(const QString &text);
    Q_SCRIPTABLE QString LinkText() const;

Q_SIGNALS:
    // Another program set the text (the wiring hands it to the radio).
    void linkTextSet(const QString &text);

private:
    QString m_text = QStringLiteral("xVL_CAT");
    bool m_published = false;
};

} // namespace velorin::radio
