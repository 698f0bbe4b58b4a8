#include "scripting/ScriptCommands.h"

#include "core/LocalizedStandardCompare.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockNavController.h"
#include "dock/windows/ScreenCoordinator.h"
#include "paneforge/AXUIElement.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "scripting/AutomationCommandError.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/HideFailure.h"
#include "services/window/QuaylineService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quayline {

namespace {

paneforge::Paneforge& facade() {
    paneforge::Paneforge* shared = paneforge::Paneforge::shared();
    if (!shared) throw AutomationCommandError::notInitialized();
    return *shared;
}

QString appName(const platform::RunningApp& app) {
    if (!app.name.isEmpty()) return app.name;
    return app.bundleIdentifier;
}

QList<paneforge::CapturedWindow> windowsOf(const platform::RunningApp& app) {
    paneforge::AppWindowState* state = facade().appStateForApplication(app);
    return state ? state->windows() : QList<paneforge::CapturedWindow>{};
}

QString isoTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

// The whole text as a decimal number: an optional sign ("-" only where `negative` allows), digits only.
std::optional<qint64> wholeDecimal(const QString& text, bool negative, qint64 min, qint64 max) {
    static const QRegularExpression signedPattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    static const QRegularExpression unsignedPattern(QStringLiteral("\\A\\+?[0-9]+\\z"));
    if (!(negative ? signedPattern : unsignedPattern).match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> wholeUnsigned64(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\A\\+?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qulonglong value = QString(text).remove(QLatin1Char('+')).toULongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace

// Applications and windows.

QList<platform::RunningApp> ScriptCommands::regularApplications() const {
    QList<platform::RunningApp> regular;
    for (const platform::RunningApp& app : paneforge::RunningApplicationResolver::resolvingReexecuted(
             m_platform, m_platform.workspace().runningApplications()))
        if (app.activationPolicy == platform::ActivationPolicy::regular) regular << app;
    return regular;
}

bool ScriptCommands::isActive(const platform::RunningApp& app) const {
    const std::optional<platform::RunningApp> front = m_platform.workspace().frontmostApplication();
    return front && front->pid == app.pid;
}

platform::RunningApp ScriptCommands::resolveApplication(const QString& specifier,
                                                        const std::optional<QString>& mode) const {
    const QString trimmed = specifier.trimmed();
    if (trimmed.isEmpty())
        throw AutomationCommandError::invalidParameter(QStringLiteral("Application specifier cannot be empty."));
    const QString normalized = mode ? normalizedKeyword(*mode) : QString();
    const bool byPid = !mode || normalized == QLatin1String("pid");
    const bool byBundle = !mode || normalized == QLatin1String("bundle") || normalized == QLatin1String("bundleid");
    const QList<platform::RunningApp> candidates = regularApplications();

    if (byPid) {
        if (const std::optional<qint64> pid = wholeDecimal(trimmed, true, INT32_MIN, INT32_MAX)) {
            for (const platform::RunningApp& app : candidates)
                if (app.pid == pid) return app;
            if (mode)
                throw AutomationCommandError::notFound(
                    QStringLiteral("No running application has pid %1.").arg(trimmed));
        }
    }
    if (byBundle && (!mode || normalized != QLatin1String("pid"))) {
        QList<platform::RunningApp> matches;
        for (const platform::RunningApp& app : candidates)
            if (!app.bundleIdentifier.isEmpty() && equalsIgnoringCaseAndDiacritics(app.bundleIdentifier, trimmed))
                matches << app;
        if (matches.size() == 1) return matches.front();
        if (matches.size() > 1)
            throw AutomationCommandError::ambiguous(
                QStringLiteral("Multiple running applications have bundle id \"%1\".").arg(trimmed));
        if (mode)
            throw AutomationCommandError::notFound(
                QStringLiteral("No running application has bundle id \"%1\".").arg(trimmed));
    }
    QList<platform::RunningApp> matches;
    for (const platform::RunningApp& app : candidates)
        if (equalsIgnoringCaseAndDiacritics(appName(app), trimmed)) matches << app;
    if (matches.size() == 1) return matches.front();
    if (matches.isEmpty())
        throw AutomationCommandError::notFound(QStringLiteral("No running application matches \"%1\".").arg(trimmed));
    throw AutomationCommandError::ambiguous(
        QStringLiteral("Multiple running applications are named \"%1\". Use a bundle id or pid.").arg(trimmed));
}

paneforge::CapturedWindow ScriptCommands::resolveWindowSpecifier(const QString& specifier) const {
    const QString trimmed = specifier.trimmed();
    if (trimmed.isEmpty())
        throw AutomationCommandError::invalidParameter(QStringLiteral("Window specifier cannot be empty."));
    paneforge::Paneforge& windows = facade();
    if (equalsIgnoringCaseAndDiacritics(trimmed, QStringLiteral("active"))) {
        std::optional<platform::RunningApp> front = windows.frontmostApplication();
        if (!front) front = m_platform.workspace().frontmostApplication();
        if (!front) throw AutomationCommandError::notFound(QStringLiteral("No frontmost application is available."));
        const QList<paneforge::CapturedWindow> list = windowsOf(*front);
        if (list.isEmpty())
            throw AutomationCommandError::notFound(QStringLiteral("The frontmost application has no tracked windows."));
        return list.front();
    }
    std::optional<qint64> id = wholeDecimal(trimmed, false, 0, UINT32_MAX);
    if (!id && trimmed == QLatin1String("-0")) id = 0;
    if (!id)
        throw AutomationCommandError::invalidParameter(
            QStringLiteral("Window specifier must be a numeric window id or \"active\"."));
    for (const paneforge::CapturedWindow& window : allTrackedWindows())
        if (window.id == std::uint32_t(*id)) return window;
    throw AutomationCommandError::notFound(QStringLiteral("No tracked window has id %1.").arg(trimmed));
}

QList<paneforge::CapturedWindow> ScriptCommands::allTrackedWindows() const {
    paneforge::Paneforge& windows = facade();
    const pid_t own = pid_t(QCoreApplication::applicationPid());
    struct Entry {
        paneforge::CapturedWindow window;
        QString owner;
    };
    std::vector<Entry> entries;
    QSet<std::uint32_t> seen;
    for (const platform::RunningApp& app : windows.trackedApplications()) {
        if (app.pid == own) continue;
        for (const paneforge::CapturedWindow& window : windowsOf(app))
            if (!seen.contains(window.id)) {
                seen.insert(window.id);
                entries.push_back({window, appName(app)});
            }
    }
    const QCollator collator = localizedStandardCollator();
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.window.lastInteractionTime != b.window.lastInteractionTime)
            return a.window.lastInteractionTime > b.window.lastInteractionTime;
        return collator.compare(a.owner, b.owner) < 0;
    });
    QList<paneforge::CapturedWindow> sorted;
    for (const Entry& entry : entries)
        sorted << entry.window;
    return sorted;
}

QJsonObject ScriptCommands::applicationRecord(const std::optional<platform::RunningApp>& app, int windowCount) const {
    return {{QStringLiteral("name"), app ? appName(*app) : QString()},
            {QStringLiteral("bundleIdentifier"), app ? app->bundleIdentifier : QString()},
            {QStringLiteral("pid"), app ? qint64(app->pid) : 0},
            {QStringLiteral("windowCount"), windowCount},
            {QStringLiteral("isHidden"), app ? app->isHidden : false},
            {QStringLiteral("isActive"), app ? isActive(*app) : false}};
}

QRectF ScriptCommands::windowRecordFrame(const paneforge::CapturedWindow& window) const {
    const paneforge::AXUIElement element(m_platform.accessibility(), window.axElement);
    const std::optional<QPointF> position = element.position();
    const std::optional<QSizeF> size = element.size();
    if (position && size && std::isfinite(size->width()) && std::isfinite(size->height()) && size->width() > 0 &&
        size->height() > 0) {
        const std::optional<platform::DisplayInfo> primary = ScreenIdentity::primaryScreen(m_platform.displays());
        const double top = primary ? primary->frame.bottom() : 0;
        return {position->x(), top - position->y() - size->height(), size->width(), size->height()};
    }
    return window.bounds;
}

std::optional<platform::DisplayInfo> ScriptCommands::screenOfWindow(const paneforge::CapturedWindow& window) const {
    const platform::Displays& displays = m_platform.displays();
    const QList<platform::DisplayInfo> screens = displays.displays();
    if (window.owningDisplayID)
        for (const platform::DisplayInfo& screen : screens)
            if (screen.displayID == *window.owningDisplayID) return screen;
    // screenForCGRect takes the top-left-origin form of the record's frame.
    const QRectF frame = windowRecordFrame(window);
    const std::optional<platform::DisplayInfo> primary = ScreenIdentity::primaryScreen(displays);
    const double top = primary ? primary->frame.bottom() : 0;
    const QRectF topLeft(frame.x(), top - frame.y() - frame.height(), frame.width(), frame.height());
    if (const auto screen = ScreenIdentity::screenForCGRect(displays, screens, topLeft)) return screen;
    return displays.mainDisplay();
}

QJsonObject ScriptCommands::windowRecord(const paneforge::CapturedWindow& window, bool includePreview) const {
    paneforge::Paneforge& windows = facade();
    const std::optional<platform::RunningApp> owner = windows.runningApplication(window);
    const std::optional<platform::DisplayInfo> screen = screenOfWindow(window);
    QJsonArray spaces;
    try {
        for (const std::uint64_t space : windows.spaceIDs(window.id))
            spaces.append(qint64(space));
    } catch (const std::exception&) {
        // No spaces to report: the list stays empty.
    }
    const QRectF frame = windowRecordFrame(window);
    QJsonObject record{
        {QStringLiteral("id"), qint64(window.id)},
        {QStringLiteral("title"), window.title.value_or(QString())},
        {QStringLiteral("appName"), owner ? appName(*owner) : QString()},
        {QStringLiteral("bundleIdentifier"), window.ownerBundleID.value_or(QString())},
        {QStringLiteral("pid"), qint64(window.ownerPID)},
        {QStringLiteral("isMinimized"), window.isMinimized},
        {QStringLiteral("isFullscreen"), window.isFullscreen},
        {QStringLiteral("isHidden"), window.isOwnerHidden},
        {QStringLiteral("isVisible"), window.isVisible},
        {QStringLiteral("displayId"),
         window.owningDisplayID ? QJsonValue(qint64(*window.owningDisplayID)) : QJsonValue()},
        {QStringLiteral("displayName"), screen ? QJsonValue(screen->name) : QJsonValue()},
        {QStringLiteral("desktopSpace"), window.desktopSpace ? QJsonValue(qint64(*window.desktopSpace)) : QJsonValue()},
        {QStringLiteral("spaces"), spaces},
        {QStringLiteral("subrole"), window.subrole ? QJsonValue(*window.subrole) : QJsonValue()},
        {QStringLiteral("createdAt"), isoTime(window.creationTime)},
        {QStringLiteral("lastInteractionAt"), isoTime(window.lastInteractionTime)},
        {QStringLiteral("frame"), frameRecord(frame)},
        {QStringLiteral("size"), QJsonObject{{QStringLiteral("width"), std::abs(frame.width())},
                                             {QStringLiteral("height"), std::abs(frame.height())}}},
    };
    if (includePreview && window.cachedPreview && !window.cachedPreview->isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (window.cachedPreview->save(&buffer, "PNG"))
            record.insert(QStringLiteral("previewImageBase64"), QString::fromLatin1(png.toBase64()));
    }
    return record;
}

QString ScriptCommands::encodeWindowResponse(const QString& name, const paneforge::CapturedWindow& window,
                                             QJsonObject keys) const {
    keys.insert(QStringLiteral("window"), windowRecord(window, false));
    return encodeAutomationResponse(name, std::move(keys));
}

QString ScriptCommands::listAppsCommand() const {
    const pid_t own = pid_t(QCoreApplication::applicationPid());
    QList<platform::RunningApp> apps;
    for (const platform::RunningApp& app : regularApplications())
        if (app.pid != own) apps << app;
    const QCollator collator = localizedStandardCollator();
    std::stable_sort(apps.begin(), apps.end(), [&](const platform::RunningApp& a, const platform::RunningApp& b) {
        return collator.compare(appName(a), appName(b)) < 0;
    });
    QJsonArray records;
    paneforge::Paneforge* windows = paneforge::Paneforge::shared();
    for (const platform::RunningApp& app : apps) {
        paneforge::AppWindowState* state = windows ? windows->appStateForApplication(app) : nullptr;
        records.append(applicationRecord(app, state ? state->windowCount() : 0));
    }
    return encodeAutomationJson({{QStringLiteral("apps"), records}});
}

QString ScriptCommands::listWindowsCommand(const std::optional<QString>& filter, bool includePreview) const {
    const QList<paneforge::CapturedWindow> windows = filter && !filter->trimmed().isEmpty()
                                                         ? windowsOf(resolveApplication(*filter, std::nullopt))
                                                         : allTrackedWindows();
    QJsonArray records;
    for (const paneforge::CapturedWindow& window : windows)
        records.append(windowRecord(window, includePreview));
    return encodeAutomationJson({{QStringLiteral("windows"), records}});
}

// Window actions.

QString ScriptCommands::normalizedKeyword(const QString& text) {
    QString keyword = text.trimmed().toLower();
    keyword.replace(QLatin1Char('_'), QLatin1Char('-'));
    keyword.replace(QLatin1Char(' '), QLatin1Char('-'));
    return keyword;
}

QList<double> ScriptCommands::parseNumberList(const QString& text, int count, const QString& label) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QList<double> numbers;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        // "nan" and "inf" read as numbers here; only finite ones count.
        if (ok && std::isfinite(number)) numbers << number;
    }
    if (numbers.size() != count)
        throw AutomationCommandError::invalidParameter(
            QStringLiteral("%1 requires %2 numeric values.").arg(label).arg(count));
    return numbers;
}

QRectF ScriptCommands::parseFrameList(const QString& text, const QString& label) {
    const QList<double> n = parseNumberList(text, 4, label);
    if (!(n[2] > 0) || !(n[3] > 0))
        throw AutomationCommandError::invalidParameter(label +
                                                       QStringLiteral(" width and height must be greater than zero."));
    return {n[0], n[1], n[2], n[3]};
}

QSizeF ScriptCommands::parseSizeList(const QString& text, const QString& label) {
    const QList<double> n = parseNumberList(text, 2, label);
    if (!(n[0] > 0) || !(n[1] > 0))
        throw AutomationCommandError::invalidParameter(label + QStringLiteral(" values must be greater than zero."));
    return {n[0], n[1]};
}

std::uint64_t ScriptCommands::resolveSpaceSpecifier(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw AutomationCommandError::invalidParameter(QStringLiteral("Space specifier cannot be empty."));
    if (normalizedKeyword(trimmed) == QLatin1String("current")) return facade().currentSpaceID();
    if (const std::optional<std::uint64_t> id = wholeUnsigned64(trimmed)) return *id;
    throw AutomationCommandError::invalidParameter(
        QStringLiteral("Space specifier must be a managed space id or \"current\"."));
}

QSizeF ScriptCommands::windowCurrentSize(const paneforge::CapturedWindow& window) const {
    const std::optional<QSizeF> size = paneforge::AXUIElement(m_platform.accessibility(), window.axElement).size();
    if (size && std::isfinite(size->width()) && std::isfinite(size->height()) && size->width() > 0 &&
        size->height() > 0)
        return *size;
    return window.bounds.size();
}

QRectF ScriptCommands::centeredWindowFrame(const paneforge::CapturedWindow& window) const {
    const std::optional<platform::DisplayInfo> screen = screenOfWindow(window);
    if (!screen)
        throw AutomationCommandError::commandFailed(
            QStringLiteral("Could not resolve a screen for window %1.").arg(window.id));
    const QRectF visible = screen->visibleFrame;
    const QSizeF size = windowCurrentSize(window);
    return {visible.center().x() - size.width() / 2, visible.center().y() - size.height() / 2, size.width(),
            size.height()};
}

QString ScriptCommands::windowActionCommand(const QString& name, const QString& specifier,
                                            const std::optional<QString>& argument) {
    const paneforge::CapturedWindow window = resolveWindowSpecifier(specifier);
    QJsonObject keys;
    std::function<void(paneforge::Paneforge&)> operation;
    if (name == QLatin1String("focus window")) {
        QuaylineService* service = m_services ? m_services->windowService : nullptr;
        if (service) {
            QPointer<QuaylineService> guarded(service);
            const qint64 id = window.id;
            QTimer::singleShot(0, service, [guarded, id] {
                if (guarded) guarded->focusWindowByID(id);
            });
        }
    } else if (name == QLatin1String("minimize window")) {
        operation = [window](paneforge::Paneforge& p) { p.toggleMinimized(window); };
    } else if (name == QLatin1String("close window")) {
        operation = [window](paneforge::Paneforge& p) { p.close(window); };
    } else if (name == QLatin1String("maximize window")) {
        operation = [window](paneforge::Paneforge& p) { p.fill(window, paneforge::WindowFillArea::full); };
    } else if (name == QLatin1String("hide window")) {
        operation = [window](paneforge::Paneforge& p) { p.toggleApplicationHidden(window); };
    } else if (name == QLatin1String("toggle fullscreen")) {
        operation = [window](paneforge::Paneforge& p) { p.toggleFullScreen(window); };
    } else if (name == QLatin1String("center window")) {
        const QRectF frame = centeredWindowFrame(window);
        keys.insert(QStringLiteral("targetFrame"), frameRecord(frame));
        operation = [window, frame](paneforge::Paneforge& p) { p.setFrame(window, frame); };
    } else if (name == QLatin1String("position window")) {
        static const std::pair<const char*, paneforge::WindowFillArea> areas[] = {
            {"full", paneforge::WindowFillArea::full},
            {"maximize", paneforge::WindowFillArea::full},
            {"maximized", paneforge::WindowFillArea::full},
            {"left", paneforge::WindowFillArea::leftHalf},
            {"right", paneforge::WindowFillArea::rightHalf},
            {"top", paneforge::WindowFillArea::topHalf},
            {"bottom", paneforge::WindowFillArea::bottomHalf},
            {"top-left", paneforge::WindowFillArea::topLeftQuarter},
            {"topleft", paneforge::WindowFillArea::topLeftQuarter},
            {"top-right", paneforge::WindowFillArea::topRightQuarter},
            {"topright", paneforge::WindowFillArea::topRightQuarter},
            {"bottom-left", paneforge::WindowFillArea::bottomLeftQuarter},
            {"bottomleft", paneforge::WindowFillArea::bottomLeftQuarter},
            {"bottom-right", paneforge::WindowFillArea::bottomRightQuarter},
            {"bottomright", paneforge::WindowFillArea::bottomRightQuarter},
        };
        const QString keyword = normalizedKeyword(*argument);
        const auto found = std::find_if(std::begin(areas), std::end(areas),
                                        [&](const auto& row) { return keyword == QLatin1String(row.first); });
        if (found == std::end(areas))
            throw AutomationCommandError::invalidParameter(
                QStringLiteral("Unsupported window position \"%1\".").arg(*argument));
        keys.insert(QStringLiteral("position"), keyword);
        const paneforge::WindowFillArea area = found->second;
        operation = [window, area](paneforge::Paneforge& p) { p.fill(window, area); };
    } else if (name == QLatin1String("set window frame")) {
        const QRectF frame = parseFrameList(*argument, QStringLiteral("window frame"));
        keys.insert(QStringLiteral("targetFrame"), frameRecord(frame));
        operation = [window, frame](paneforge::Paneforge& p) { p.setFrame(window, frame); };
    } else if (name == QLatin1String("set window position")) {
        const QList<double> point = parseNumberList(*argument, 2, QStringLiteral("window position"));
        const QSizeF size = windowCurrentSize(window);
        const QRectF frame(point[0], point[1], size.width(), size.height());
        keys.insert(QStringLiteral("targetFrame"), frameRecord(frame));
        operation = [window, frame](paneforge::Paneforge& p) { p.setFrame(window, frame); };
    } else if (name == QLatin1String("set window size")) {
        const QSizeF size = parseSizeList(*argument, QStringLiteral("window size"));
        keys.insert(QStringLiteral("targetSize"),
                    QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}});
        operation = [window, size](paneforge::Paneforge& p) { p.setSize(window, size); };
    } else {
        throw AutomationCommandError::commandFailed(QStringLiteral("Unknown window command \"%1\".").arg(name));
    }
    const QString answer = encodeWindowResponse(name, window, std::move(keys));
    // The operation starts once the answer is built, so the record shows the window as it was; its failure is
    // not reported.
    if (operation) {
        QPointer<paneforge::Paneforge> guarded(&facade());
        QTimer::singleShot(0, guarded.data(), [guarded, operation] {
            if (guarded) operation(*guarded);
        });
    }
    return answer;
}

QString ScriptCommands::hideActiveWindowCommand() {
    initializedServices();
    ScreenCoordinator* coordinator = screenCoordinator();
    if (!coordinator) throw AutomationCommandError::notInitialized();
    try {
        const paneforge::CapturedWindow window =
            coordinator->dockNavController().activeWindowHider().hideActiveWindows();
        return encodeWindowResponse(QStringLiteral("hide active window"), window, {});
    } catch (const HideFailure& failure) {
        throw AutomationCommandError::commandFailed(failure.message());
    }
}

void ScriptCommands::moveWindowCommand(const QString& name, const QString& specifier,
                                       const std::optional<QString>& space, platform::ScriptReply reply) {
    // Refused before anything moves, as the bus connection refuses a flood: every waiting move holds an answer.
    if (int(m_pendingMoves.size()) >= maxPendingMoves) {
        reply(platform::ScriptingEndpoint::tooManyCalls());
        return;
    }
    PendingMove move{.name = name};
    const platform::ScriptAnswer started = runScriptCommand([&] {
        move.window = resolveWindowSpecifier(specifier);
        if (name == QLatin1String("move window"))
            move.target = resolveSpaceSpecifier(*space);
        else
            move.target = facade().currentSpaceID();
        facade().moveWindowToSpace(move.window, move.target);
        return QString();
    });
    if (started.error) {
        reply(started);
        return;
    }
    move.reply = std::move(reply);
    if (moveHasShown(move)) {
        answerMove(move);
        return;
    }
    // The window server takes the move in its own time: the answer waits, without blocking, for its report of the
    // window's new space, or for the deadline.
    move.deadline = m_platform.clock().monotonicNow() + moveConfirmationTimeout;
    m_pendingMoves.push_back(std::move(move));
    if (m_moveDeadlineToken == 0) scheduleMoveDeadline();
}

bool ScriptCommands::moveHasShown(const PendingMove& move) const {
    try {
        paneforge::Paneforge* windows = paneforge::Paneforge::shared();
        return windows && windows->spaceIDs(move.window.id).contains(move.target);
    } catch (const std::exception&) {
        return false;
    }
}

void ScriptCommands::answerMove(const PendingMove& move) {
    move.reply(runScriptCommand([&] {
        focusIfMovedToCurrentSpace(move.window, move.target);
        return encodeWindowResponse(move.name, move.window, {{QStringLiteral("targetSpace"), qint64(move.target)}});
    }));
}

void ScriptCommands::onWindowChanged(const platform::WindowInfo& window, platform::WindowChanges changes) {
    if (!changes.testFlag(platform::WindowChange::space) || m_pendingMoves.empty()) return;
    std::vector<PendingMove> shown;
    std::erase_if(m_pendingMoves, [&](PendingMove& move) {
        if (move.window.id != window.id || !moveHasShown(move)) return false;
        shown.push_back(std::move(move));
        return true;
    });
    if (m_pendingMoves.empty() && m_moveDeadlineToken != 0) {
        m_platform.scheduler().cancel(m_moveDeadlineToken);
        m_moveDeadlineToken = 0;
    }
    for (const PendingMove& move : shown)
        answerMove(move);
}

void ScriptCommands::onMoveDeadline() {
    m_moveDeadlineToken = 0;
    const std::chrono::nanoseconds now = m_platform.clock().monotonicNow();
    std::vector<PendingMove> due;
    std::erase_if(m_pendingMoves, [&](PendingMove& move) {
        if (move.deadline > now) return false;
        due.push_back(std::move(move));
        return true;
    });
    scheduleMoveDeadline();
    // The wait ran out: the answer shows the move as it was asked for.
    for (const PendingMove& move : due)
        answerMove(move);
}

void ScriptCommands::scheduleMoveDeadline() {
    if (m_pendingMoves.empty()) return;
    const auto earliest = std::min_element(m_pendingMoves.cbegin(), m_pendingMoves.cend(),
                                           [](const auto& a, const auto& b) { return a.deadline < b.deadline; });
    const std::chrono::nanoseconds wait =
        std::max(std::chrono::nanoseconds(0), earliest->deadline - m_platform.clock().monotonicNow());
    QPointer<ScriptCommands> self(this);
    m_moveDeadlineToken = m_platform.scheduler().scheduleAfter(wait, [self] {
        if (self) self->onMoveDeadline();
    });
}

void ScriptCommands::focusIfMovedToCurrentSpace(const paneforge::CapturedWindow& window, std::uint64_t space) {
    std::uint64_t current = 0;
    try {
        current = facade().currentSpaceID();
    } catch (const std::exception&) {
        return;
    }
    QuaylineService* service = m_services ? m_services->windowService : nullptr;
    if (current != space || !service) return;
    QPointer<QuaylineService> guarded(service);
    QTimer::singleShot(0, service, [guarded, window] {
        if (guarded) guarded->focusWindow(window);
    });
}

} // namespace quayline
