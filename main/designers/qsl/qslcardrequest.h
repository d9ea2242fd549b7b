#pragma once

#include <QObject>
#include <QString>

namespace velorin::designers::qsl {

// A card the designer is asked to show at its activations: the contact's
// call and id. An empty call asks nothing.
struct QslCardRequest
{
    QString call;
    qint64 id = 0;

    bool pending() const { return !call.isEmpty(); }
    void clear() { call.clear(); }
};

// The request as the main window keeps it: handed over before the designer
// opens, so a designer opened for it finds it at its first activation.
class QslCardRequestHolder : public QObject
{
    Q_OBJECT

public:
    explicit QslCardRequestHolder(QObject *parent) : QObject(parent) {}

    QslCardRequest request;
};

} // namespace velorin::designers::qsl
