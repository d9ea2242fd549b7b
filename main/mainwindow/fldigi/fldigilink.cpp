#include "main/mainwindow/fldigi/fldigilink.h"

#include "main/core/fieldtext.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent>
#include <cmath>

namespace velorin {

namespace {

// fldigi's status log is short; more than this is not read.
constexpr qint64 MaxStatusBytes = 1024 * 1024;

} // namespace

struct FldigiLink::Snapshot
{
    bool present = false;
    std::optional<QString> changeTime, call, frequency, mode, rstIn, rstOut, timeOn, timeOff, notes,
        qth, name, state, country;
    std::optional<QString> configDir;

    // The log fields fldigi is asked for in turn, and where each is kept.
    struct Field
    {
        const char *method;
        std::optional<QString> Snapshot::*read;
        QString FldigiFields::*kept;
    };
    static const Field Fields[12];
};

const FldigiLink::Snapshot::Field FldigiLink::Snapshot::Fields[12] = {
    {"log.get_call", &Snapshot::call, &FldigiFields::call},
    {"log.get_frequency", &Snapshot::frequency, &FldigiFields::frequency},
    {"modem.get_name", &Snapshot::mode, &FldigiFields::mode},
    {"log.get_rst_in", &Snapshot::rstIn, &FldigiFields::rstIn},
    {"log.get_rst_out", &Snapshot::rstOut, &FldigiFields::rstOut},
    {"log.get_time_on", &Snapshot::timeOn, &FldigiFields::timeOn},
    {"log.get_time_off", &Snapshot::timeOff, &FldigiFields::timeOff},
    {"log.get_notes", &Snapshot::notes, &FldigiFields::notes},
    {"log.get_qth", &Snapshot::qth, &FldigiFields::qth},
    {"log.get_name", &Snapshot::name, &FldigiFields::name},
    {"log.get_state", &Snapshot::state, &FldigiFields::state},
    {"log.get_country", &Snapshot::country, &FldigiFields::country},
};

struct FldigiLink::PushPlan
{
    std::optional<QString> call;
    std::optional<qint32> frequency; // 10 Hz units
    QString mode;
    bool needModems = false;
};

FldigiLink::FldigiLink(Globals &g, std::unique_ptr<FldigiServices> services, QObject *parent)
    : QObject(parent), m_g(g), m_services(std::move(services))
{
    Q_ASSERT(m_services);
    setEndpoint(QStringLiteral("127.0.0.1"), 7362);
}

FldigiLink::~FldigiLink() = default;

void FldigiLink::setEndpoint(const QString &host, int port)
{
    m_host = host;
    m_port = port;
}

void FldigiLink::PollFldigi()
{
    if (m_busy)
        return;
    m_busy = true;
    const FldigiEndpoint rpc(m_host, m_port, timeoutMs);
    const bool wantConfig = m_logbookPath.isEmpty();
    auto *watcher = new QFutureWatcher<Snapshot>(this);
    connect(watcher, &QFutureWatcher<Snapshot>::finished, this, [this, watcher] {
        watcher->deleteLater();
        applySnapshot(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([rpc, wantConfig] {
        Snapshot s;
        // fldigi is there when its server says its name.
        if (!rpc.query(QStringLiteral("fldigi.name")))
            return s;
        s.present = true;
        s.changeTime = rpc.query(QStringLiteral("log.get_time_on"));
        for (const Snapshot::Field &field : Snapshot::Fields)
            s.*field.read = rpc.query(QString::fromLatin1(field.method));
        if (wantConfig)
            s.configDir = rpc.query(QStringLiteral("fldigi.config_dir"));
        return s;
    }));
}

void FldigiLink::applySnapshot(const Snapshot &s)
{
    if (!s.present) {
        finish(false);
        return;
    }
    for (const Snapshot::Field &field : Snapshot::Fields)
        if (const std::optional<QString> &value = s.*field.read)
            m_fields.*field.kept = *value;

    // fldigi's call, frequency or start time changed: the program follows.
    // A call with a control or invisible format character is no call, as
    // from every other peer; it would reach every window and the entry.
    QString call = s.call.value_or(QString());
    if (!IsFitFieldText(call))
        call.clear();
    const QString frequency = s.frequency.value_or(QString());
    const QString key =
        s.changeTime.value_or(QString()) + QLatin1Char('|') + call + QLatin1Char('|') + frequency;
    if (key != m_changeKey && !frequency.isEmpty()) {
        m_g.focus().setCall(call);
        m_g.focus().handOver(FocusHandOver::Window);
        m_lastCallSent = call;
        if (const std::optional<qint32> f10 = FldigiFrequency10Hz(frequency)) {
            m_services->setFrequencyDirect(*f10);
            m_services->setCurrentBand(GetBandFromFrequency(m_g, *f10));
            m_lastFrequencySeen = *f10;
        }
        m_services->setCurrentMode(s.mode.value_or(QString()));
        m_changeKey = key;
    }

    PushPlan plan;
    if (!m_justLogged) {
        if (m_g.focus().call() != m_lastCallSent) {
            m_lastCallSent = m_g.focus().call();
            plan.call = m_g.focus().call();
        }
        if (m_g.Rig().lFrequency != m_lastFrequencySeen) {
            m_lastFrequencySeen = m_g.Rig().lFrequency;
            plan.frequency = m_g.Rig().lFrequency;
            plan.mode = m_services->setMode();
            plan.needModems = m_modems.isEmpty();
        }
    }
    m_justLogged = false;

    watchLogbook(s.configDir.value_or(QString()));

    if (!plan.call && !plan.frequency) {
        finish(true);
        return;
    }
    const FldigiEndpoint rpc(m_host, m_port, timeoutMs);
    const QStringList known = m_modems;
    auto *watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (m_modems.isEmpty())
            m_modems = watcher->result();
        finish(true);
    });
    watcher->setFuture(QtConcurrent::run([rpc, plan, known] {
        QStringList modems = known;
        if (plan.call)
            rpc.post(FldigiRequest(QStringLiteral("log.set_call"), *plan.call));
        if (plan.frequency) {
            // The modem first: its carrier is what the dial is set from.
            if (plan.needModems)
                modems =
                    ReadFldigiArray(rpc.post(FldigiRequest(QStringLiteral("modem.get_names"))));
            const QString modem = FldigiModemName(plan.mode, modems);
            if (!modem.isEmpty()) {
                rpc.post(FldigiRequest(QStringLiteral("modem.set_by_name"), modem));
                // fldigi switches on its own window thread; its carrier
                // is the new modem's only once the switch is done.
                for (int i = 0; i < 50 && rpc.query(QStringLiteral("modem.get_name")) != modem; ++i)
                    QThread::msleep(20);
            }
            // fldigi shows the dial plus the audio carrier, but the dial
            // alone in SSB. Without the carrier the dial cannot be worked
            // out: no tune.
            std::optional<qint32> offset;
            if (rpc.query(QStringLiteral("modem.get_name")) == QLatin1String("SSB")) {
                offset = 0;
            } else if (const std::optional<QString> carrier =
                           rpc.query(QStringLiteral("modem.get_carrier"))) {
                bool ok = false;
                const qint32 hz = carrier->toInt(&ok);
                if (ok)
                    offset = hz;
            }
            if (offset)
                rpc.post(FldigiFrequencyRequest(QStringLiteral("main.set_frequency"),
                                                FldigiDialText(*plan.frequency, *offset)));
        }
        return modems;
    }));
}

void FldigiLink::watchLogbook(const QString &configDir)
{
    if (m_logbookPath.isEmpty() && !configDir.isEmpty()) {
        const QDir dir(configDir);
        QFile status(dir.filePath(QStringLiteral("status_log.txt")));
        DebugTrace(QStringLiteral("fldigi status file: ") + status.fileName());
        QString named;
        if (status.open(QIODevice::ReadOnly)) {
            const QByteArray text = status.read(MaxStatusBytes);
            QStringList trace;
            named = LogbookPathFromStatus(QString::fromLocal8Bit(text), &trace);
            for (const QString &line : std::as_const(trace))
                DebugTrace(line);
            if (status.error() != QFileDevice::NoError)
                DebugTrace(QStringLiteral("fldigi error: ") + status.errorString());
        }
        // fldigi on Linux writes no such line: its own default logbook.
        m_logbookPath = named.isEmpty() ? dir.filePath(QStringLiteral("logs/logbook.adif")) : named;
        DebugTrace(QStringLiteral("fldigi current log file: ") + m_logbookPath);
        const QFileInfo logbook(m_logbookPath);
        DebugTrace(QStringLiteral("Check for fldigi log: ") +
                   (logbook.exists() ? logbook.fileName() : QString()));
    }
    if (m_logbookPath.isEmpty())
        return;
    // A logbook not written yet is empty; its appearance is growth.
    const QFileInfo info(m_logbookPath);
    const qint64 length = info.exists() ? info.size() : 0;
    if (m_lastLength && length > *m_lastLength)
        logContact();
    m_lastLength = length;
}

void FldigiLink::logContact()
{
    LogRecordRequest r;
    const FldigiFields &f = m_fields;
    r.call = f.call;
    r.txFrequencyHz = FldigiFrequencyHz(f.frequency);
    r.rxFrequencyHz = r.txFrequencyHz;
    r.mode = m_services->logMode(f.mode);
    r.rstSent = f.rstOut;
    r.rstReceived = f.rstIn;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // fldigi fills its start time on its own window thread, so a contact
    // logged straight after the call was entered can come without one: it
    // is kept at the time fldigi logged it rather than refused.
    r.timeHhmm = f.timeOn.trimmed().isEmpty() ? now.toString(QStringLiteral("HH:mm"))
                                              : FldigiTimeOn(f.timeOn);
    r.date = m_g.UtcDateText.isEmpty() ? now.date().toString(Qt::ISODate) : m_g.UtcDateText;
    r.name = f.name;
    r.secondQth = f.qth;
    r.state = f.state;
    r.country = f.country;
    r.myCall = m_g.MyCall;
    r.comment = f.notes;
    r.qth = f.qth;
    qint32 stage = CallTooShort;
    QString failure;
    if (const std::optional<LogRecordContext> context = m_services->logContext())
        stage = CreateLogRecord(r, *context, &failure);
    DebugTrace(QStringLiteral("Log now ") + QString::number(stage) + QStringLiteral(" call: ") +
               f.call);
    // fldigi has it in its own logbook; the operator must know it is not here.
    if (!failure.isEmpty())
        m_services->contactNotStored(failure);
    if (m_g.LeaveQSOData == 2)
        m_services->clearLogWindow();
    m_fields.name.clear();
    m_fields.state.clear();
    m_fields.notes.clear();
    m_fields.country.clear();
    m_fields.qth.clear();
    m_justLogged = true;
    emit contactLogged(stage, r.call);
}

void FldigiLink::finish(bool present)
{
    m_busy = false;
    // Said once: a first poll that finds fldigi running says nothing.
    const bool changed = m_present ? *m_present != present : !present;
    m_present = present;
    if (changed) {
        DebugTrace(present ? QStringLiteral("fldigi answers again")
                           : QStringLiteral("fldigi is not answering"));
        emit presenceChanged(present);
    }
    emit pollDone(present);
}

} // namespace velorin
