#pragma once

#include <QObject>

namespace velorin {

// The display fonts the operator may choose, one per kind of window.
enum class FontUse {
    Log,
    Code,
    Packet,
    Spot,
    WebCluster,
    Telnet,
};

// Tells the windows that a display font was changed. The fonts themselves
// stay in the settings; a window that hears its use reads them again.
class FontChanges : public QObject
{
    Q_OBJECT

public:
    explicit FontChanges(QObject *parent = nullptr);
    ~FontChanges() override;

    // The font of `which` was changed and stored.
    void tell(FontUse which);

signals:
    void changed(velorin::FontUse which);
};

} // namespace velorin
