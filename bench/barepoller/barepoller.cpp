// The baseline of the radio benchmark: the least a Qt program pays to poll a
// Kenwood-style radio. Every interval it sends the commands of one poll, each
// after the answer to the one before (an answer ends with ";"), over a serial
// port at 9600 baud, 8N1. Arguments: port, interval in ms, the commands.
#include <QCoreApplication>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool number = false;
    const int interval = args.value(1).toInt(&number);
    if (args.size() < 3 || !number || interval <= 0) {
        std::fprintf(stderr, "usage: velorin_bare_poller PORT INTERVAL_MS COMMAND...\n");
        return 2;
    }
    QList<QByteArray> commands;
    for (const QString &c : args.mid(2))
        commands << c.toLatin1();

    QSerialPort port(args.at(0));
    port.setBaudRate(9600);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args.at(0)));
        return 1;
    }
    qsizetype next = commands.size(); // none waits for an answer
    QByteArray answer;
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        answer += port.readAll();
        qsizetype end;
        while ((end = answer.indexOf(';')) >= 0) {
            answer.remove(0, end + 1);
            if (next < commands.size())
                port.write(commands.at(next++));
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A poll still unanswered is given up, as a radio that missed a
        // command would leave it.
        answer.clear();
        next = 1;
        port.write(commands.first());
    });
    poll.start(interval);
    return app.exec();
}
