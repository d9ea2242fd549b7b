#pragma once

#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace velorin::testing {

// A stand-in for an XML-RPC server (fldigi's) on a loopback port. It
// records every call with its parameters and answers from its tables: a
// whole reply body by method ("CUT" in front sends it cut off), else a
// value by method, else a fault (or an empty value when faultUnknown is
// false). A silent peer takes requests and never answers.
class XmlRpcPeer : public QTcpServer
{
public:
    struct Call
    {
        QString method;
        QStringList params; // each parameter's inner XML, e.g. "<boolean>1</boolean>"
    };

    QMap<QString, QByteArray> replies;
    QMap<QString, QByteArray> values;
    QStringList asked;
    QList<Call> calls;
    bool faultUnknown = true;
    bool silent = false;

    explicit XmlRpcPeer(quint16 port = 0)
    {
        listen(QHostAddress::LocalHost, port);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        });
    }

    // The calls of one method, in order.
    QList<Call> callsOf(const QString &method) const
    {
        QList<Call> out;
        for (const Call &c : calls)
            if (c.method == method)
                out << c;
        return out;
    }
    // The methods called, in order, leaving out the ones named.
    QStringList methodsExcept(const QStringList &skip) const
    {
        QStringList out;
        for (const Call &c : calls)
            if (!skip.contains(c.method))
                out << c.method;
        return out;
    }

    // What fldigi's transmit text was handed, in order: strings as they
    // are, base64 decoded.
    QByteArray handedText() const
    {
        QByteArray out;
        for (const Call &c : calls) {
            if (c.method == QLatin1String("text.add_tx"))
                out += c.params.value(0).toLatin1();
            else if (c.method == QLatin1String("text.add_tx_bytes"))
                out += QByteArray::fromBase64(QString(c.params.value(0))
                                                  .remove(QStringLiteral("<base64>"))
                                                  .remove(QStringLiteral("</base64>"))
                                                  .toLatin1());
        }
        return out;
    }

    static QByteArray Value(const QByteArray &v)
    {
        return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + v +
               "</value></param></params></methodResponse>";
    }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buffer = pending[s];
        buffer += s->readAll();
        const qsizetype head = buffer.indexOf("\r\n\r\n");
        if (head < 0)
            return;
        const qsizetype lengthAt = buffer.toLower().indexOf("content-length:");
        if (lengthAt >= 0) {
            const qsizetype eol = buffer.indexOf("\r\n", lengthAt);
            const qsizetype length =
                buffer.mid(lengthAt + 15, eol - lengthAt - 15).trimmed().toLongLong();
            if (buffer.size() < head + 4 + length)
                return;
        }
        const QByteArray body = buffer.mid(head + 4);
        buffer.clear();
        const qsizetype at = body.indexOf("<methodName>");
        const qsizetype end = body.indexOf("</methodName>");
        if (at < 0 || end < 0)
            return;
        Call call;
        call.method = QString::fromUtf8(body.mid(at + 12, end - at - 12));
        for (qsizetype p = body.indexOf("<param><value>"); p >= 0;
             p = body.indexOf("<param><value>", p + 1)) {
            const qsizetype close = body.indexOf("</value></param>", p);
            call.params << QString::fromUtf8(body.mid(p + 14, close - p - 14));
        }
        asked << call.method;
        calls << call;
        if (silent)
            return;
        QByteArray reply;
        if (replies.contains(call.method))
            reply = replies.value(call.method);
        else if (values.contains(call.method) || !faultUnknown)
            reply = Value(values.value(call.method));
        else
            reply = "<?xml version=\"1.0\"?><methodResponse><fault><value><struct><member><name>"
                    "faultString</name><value>N0FAULT</value></member></struct></value></fault>"
                    "</methodResponse>";
        const bool cut = reply.startsWith("CUT");
        const QByteArray sent = cut ? reply.mid(3) : reply;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                 QByteArray::number(sent.size() + (cut ? 100 : 0)) + "\r\n\r\n" + sent);
        if (cut)
            s->disconnectFromHost();
    }
    QHash<QTcpSocket *, QByteArray> pending;
};

} // namespace velorin::testing
