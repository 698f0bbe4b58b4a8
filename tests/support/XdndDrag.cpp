/*
 * Plays both ends of a drag between X clients: xdotool moves the pointer, helper programs own the
 * windows, and files in a temporary folder carry the results back. The source's calls run begin(),
 * moveTo(), drop(), accepted(), with m_pointer handing the position from one to the next. The
 * waits poll until a selection, a file or its content appears, or time runs out.
 */
#include "support/XdndDrag.h"

#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"

#include <QFile>

namespace quayline::test {

XdndDrag::XdndDrag(XvfbSession& session, QStringList items)
    : m_session(session)
    , m_items(std::move(items)) {}

bool XdndDrag::xdotool(const QStringList& arguments) {
    if (m_session.run(QStringLiteral("xdotool"), arguments)) return true;
    m_error = QStringLiteral("xdotool %1 failed").arg(arguments.join(u' '));
    return false;
}

XdndDrag::~XdndDrag() {
    if (!m_source.process || m_source.process->state() == QProcess::NotRunning) return;
    // The wait lets the process really end, and with it its windows, before the next test begins.
    m_source.process->kill();
    m_source.process->waitForFinished(10000);
}

bool XdndDrag::begin() {
    // Stored in the member at once, so the destructor also ends the process when a later step here
    // fails.
    const auto source = m_source = m_session.startClientWindow(
        QStringLiteral(QUAYLINE_XDND_DRAG_SOURCE),
        QStringList{QStringLiteral("--outcome=") + m_folder.filePath(QStringLiteral("outcome"))} + m_items);
    if (source.window == 0) {
        m_error = QStringLiteral("no drag source: %1").arg(m_session.errorMessage());
        return false;
    }
    X11ServerProbe probe(m_session.display());
    if (!probe.isValid()) {
        m_error = QStringLiteral("no probe connection");
        return false;
    }
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(source.window),
                  QStringLiteral("100"), QStringLiteral("100")}))
        return false;
    // The pointer was placed relative to the window, but moveTo() counts from the root. A window
    // at (300, 50) gives (400, 150).
    const std::optional<QRect> frame = probe.rootGeometry(source.window);
    m_pointer = frame ? frame->topLeft() + QPoint(100, 100) : QPoint(100, 100);
    // The button stays down until drop().
    if (!xdotool({QStringLiteral("mousedown"), QStringLiteral("1")})) return false;
    // The source owns the drag's selection once the drag runs.
    if (!waitUntil([&] { return probe.hasSelectionOwner("XdndSelection"); }, helperStartTimeout)) {
        m_error = QStringLiteral("the drag did not start");
        return false;
    }
    return true;
}

bool XdndDrag::moveTo(const QPoint& global) {
    // In steps, as a hand moves, so the source passes from window to window. The steps are device motion, which
    // programs watching the pointer's raw input see as a drag (an absolute move is a warp no device reports); a
    // last absolute move puts the pointer exactly there.
    constexpr int steps = 8;
    const QPoint from = m_pointer;
    QPoint previous = from;
    for (int step = 1; step <= steps; ++step) {
        // Each point is worked out from the start, so rounding does not add up. A move of 10
        // pixels passes 1, 3, 4, 5, 6, 8, 9 and 10.
        const QPoint at = from + (global - from) * step / steps;
        const QPoint by = at - previous;
        previous = at;
        // A move shorter than the step count has steps that round to nothing.
        if (by.isNull()) continue;
        // The "--" ends the options, so a negative offset such as -5 is not read as one.
        if (!xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QString::number(by.x()),
                      QString::number(by.y())}))
            return false;
    }
    if (!xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())})) return false;
    m_pointer = global;
    return true;
}

bool XdndDrag::drop() {
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

std::optional<bool> XdndDrag::accepted() {
    QFile outcome(m_folder.filePath(QStringLiteral("outcome")));
    QByteArray text;
    // A file that is missing or still empty means the drag is not over, so both are tried again
    // until the timeout, which gives nothing rather than false.
    if (!waitUntil(
            [&] {
                if (!outcome.open(QIODevice::ReadOnly)) return false;
                text = outcome.readAll();
                outcome.close();
                return !text.isEmpty();
            },
            helperStartTimeout))
        return std::nullopt;
    return text == "accepted";
}

XdndDropTarget::XdndDropTarget(XvfbSession& session, int laterMs)
    : m_session(session)
    , m_laterMs(laterMs) {}

bool XdndDropTarget::start() {
    const auto target = m_session.startClientWindow(
        QStringLiteral(QUAYLINE_XDND_DROP_TARGET),
        {QStringLiteral("--outcome=") + m_folder.filePath(QStringLiteral("outcome")),
         QStringLiteral("--later-ms=") + QString::number(m_laterMs)});
    // A window of 0 marks a failed start.
    m_window = target.window;
    if (m_window == 0) m_error = QStringLiteral("no drop target: %1").arg(m_session.errorMessage());
    return m_window != 0;
}

// Opens a connection for each call, so the answer is the window's place at that moment.
std::optional<QRect> XdndDropTarget::frame() const {
    X11ServerProbe probe(m_session.display());
    return probe.isValid() ? probe.rootGeometry(m_window) : std::nullopt;
}

bool XdndDropTarget::hasEntered() const {
    // The marker's name is the outcome path given to the target, with ".entered" added.
    return QFile::exists(m_folder.filePath(QStringLiteral("outcome.entered")));
}

bool XdndDropTarget::waitEntered() {
    return waitUntil([&] { return hasEntered(); }, helperStartTimeout);
}

std::optional<QByteArray> XdndDropTarget::outcome() {
    QFile file(m_folder.filePath(QStringLiteral("outcome")));
    QByteArray text;
    if (!waitUntil(
            [&] {
                // Opened afresh on each try, since the target may not have created it yet.
                if (!file.open(QIODevice::ReadOnly)) return false;
                text = file.readAll();
                file.close();
                return !text.isEmpty();
            },
            helperStartTimeout))
        return std::nullopt;
    return text;
}

} // namespace quayline::test
