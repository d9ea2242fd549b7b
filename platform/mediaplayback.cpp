/*
 * Finds out at run time which GStreamer elements are installed and words what is missing for the
 * user. MediaPlaybackProblem asks MissingGstElements, which goes through the one GstLibrary that
 * gst() makes on first use. Where GStreamer cannot be loaded or started, the answer is an empty
 * list, the same as when nothing is missing.
 */
#include "platform/mediaplayback.h"

#include <dlfcn.h>

namespace velorin::platform {

namespace {

// The few GStreamer calls needed, looked up at run time: the program does
// not link GStreamer, Qt Multimedia's back end loads it.
class GstLibrary
{
public:
    GstLibrary()
    {
        m_handle = dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!m_handle)
            return;
        m_init = reinterpret_cast<InitCheck>(dlsym(m_handle, "gst_init_check"));
        m_find = reinterpret_cast<Find>(dlsym(m_handle, "gst_element_factory_find"));
        m_unref = reinterpret_cast<Unref>(dlsym(m_handle, "gst_object_unref"));
        // The order matters: gst_init_check is called only when all three functions were found,
        // and it has to succeed before a factory is looked up.
        m_ready = m_init && m_find && m_unref && m_init(nullptr, nullptr, nullptr);
    }
    ~GstLibrary()
    {
        // GStreamer stays loaded: Qt's back end shares it.
    }
    GstLibrary(const GstLibrary &) = delete;
    GstLibrary &operator=(const GstLibrary &) = delete;

    bool ready() const { return m_ready; }
    // Call only when ready(): otherwise m_find and m_unref may be null.
    bool has(const QString &element) const
    {
        void *factory = m_find(element.toLatin1().constData());
        if (!factory)
            return false;
        // The lookup hands over a reference, which is given back here so that asking leaks
        // nothing.
        m_unref(factory);
        return true;
    }

private:
    using InitCheck = int (*)(int *, char ***, void **);
    using Find = void *(*)(const char *);
    using Unref = void (*)(void *);
    void *m_handle = nullptr;
    InitCheck m_init = nullptr;
    Find m_find = nullptr;
    Unref m_unref = nullptr;
    bool m_ready = false;
};

// Built on the first call; should threads meet here, C++ lets one build it while the others wait.
const GstLibrary &gst()
{
    static const GstLibrary library;
    return library;
}

} // namespace

QStringList MissingGstElements(const QStringList &elements)
{
    QStringList missing;
    if (!gst().ready())
        return missing;
    for (const QString &e : elements)
        if (!gst().has(e))
            missing << e;
    return missing;
}

QString MediaPlaybackProblem()
{
    static const QString problem = [] {
        // Unset counts as GStreamer; another back end named here does not need these elements, so
        // there is no problem to report.
        const QByteArray backend = qgetenv("QT_MEDIA_BACKEND");
        if (!backend.isEmpty() && backend != "gstreamer")
            return QString();
        // What the back end's players, audio outputs and sinks are made of.
        const QStringList missing = MissingGstElements(
            {QStringLiteral("queue"), QStringLiteral("input-selector"), QStringLiteral("identity"),
             QStringLiteral("fakesink"), QStringLiteral("uridecodebin"),
             QStringLiteral("decodebin"), QStringLiteral("appsrc"), QStringLiteral("audioconvert"),
             QStringLiteral("audioresample"), QStringLiteral("volume"),
             QStringLiteral("videoconvert"), QStringLiteral("videoscale"),
             QStringLiteral("autoaudiosink")});
        if (missing.isEmpty())
            return QString();
        return QStringLiteral("Sound cannot be played: the GStreamer elements %1 are not "
                              "installed (Debian packages gstreamer1.0-plugins-base and "
                              "gstreamer1.0-plugins-good).")
            .arg(missing.join(QStringLiteral(", ")));
    }();
    return problem;
}

} // namespace velorin::platform
