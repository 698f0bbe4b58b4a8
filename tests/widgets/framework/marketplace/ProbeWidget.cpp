// A widget plug-in that leaves a witness file wherever its code runs: when the library is loaded (a static
// initializer) and when its provider is made. Built in variants: a wrong interface id, one that aborts while it
// is made, one whose provider claims another id than its bundle, a second build that paints another face, and the
// hostile ones: a crash in name() or in its first paint or later from a timer of its own, a hang in its constructor
// or in a static initializer, and one that allocates without end while it is made.

#include "QuaylineWidgetProvider.h"

#include <QFile>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

[[maybe_unused]] void hangForever() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

[[maybe_unused]] void allocateForever() {
    static std::vector<char*> kept;
    for (;;) {
        char* block = new char[16 * 1024 * 1024];
        std::memset(block, 1, 16 * 1024 * 1024);
        kept.push_back(block);
    }
}

#ifdef PROBE_HANG_IN_INITIALIZER
[[maybe_unused]] const bool hangs = (hangForever(), true);
#endif

void leaveWitness(const char* what) {
    const QByteArray folder = qgetenv("QUAYLINE_PROBE_WITNESS");
    if (folder.isEmpty()) return;
    QFile file(QFile::decodeName(folder) + QStringLiteral("/") + QStringLiteral(QUAYLINE_WIDGET_ID) +
               QStringLiteral(".") + QLatin1String(what));
    (void)file.open(QIODevice::WriteOnly);
}

[[maybe_unused]] const bool loadWitness = (leaveWitness("loaded"), true);

} // namespace

class ProbeWidget : public QObject, public quayline::sdk::QuaylineWidgetProvider {
    Q_OBJECT
#ifdef PROBE_WRONG_IID
    Q_PLUGIN_METADATA(IID "com.vovudidazov.quayline.WidgetProvider/0" FILE "quayline-widget.json")
#else
    QUAYLINE_WIDGET_METADATA
#endif
    Q_INTERFACES(quayline::sdk::QuaylineWidgetProvider)

public:
    ProbeWidget() {
        leaveWitness("constructed");
#ifdef PROBE_ABORT
        std::abort();
#endif
#ifdef PROBE_HANG_IN_CONSTRUCTOR
        hangForever();
#endif
#ifdef PROBE_CRASH_LATER
        // Outside any call the dock makes into it: from its own timer, once the dock is up.
        QTimer::singleShot(1000, [] { std::raise(SIGSEGV); });
#endif
#ifdef PROBE_ALLOCATE_FOREVER
        allocateForever();
#endif
    }

    QString id() const override {
#ifdef PROBE_OTHER_ID
        return QStringLiteral("clock");
#else
        return QStringLiteral(QUAYLINE_WIDGET_ID);
#endif
    }
    QString name() const override {
#ifdef PROBE_CRASH_IN_NAME
        std::raise(SIGSEGV);
#endif
        return QStringLiteral("Probe");
    }
    QString iconSymbol() const override {
        return QStringLiteral("scope");
    }
    void paintDockView(QPainter& painter, bool, double width, double height) override {
#ifdef PROBE_CRASH_IN_PAINT
        std::raise(SIGSEGV);
#endif
#ifdef PROBE_RED_FACE
        painter.fillRect(QRectF(0, 0, width, height), QColor(200, 0, 0));
#else
        painter.fillRect(QRectF(0, 0, width, height), QColor(0, 200, 0));
#endif
    }
};

#include "ProbeWidget.moc"
