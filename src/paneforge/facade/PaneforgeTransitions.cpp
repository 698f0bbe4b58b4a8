/*
 * Announces windows that are being minimized or restored and keeps the facade's own minimizes from
 * being announced a second time when they are reported back. An own action claims its windows,
 * announces them with captured images, waits for the cover, moves the windows in its callback and
 * ends in finishOwnTransitions with the same claim. In between, m_ownMinimizes remembers what the
 * action caused, and handleMinimizeStart uses up those records when reports arrive. Reports
 * without a window id are matched by title, so the records must be pruned before they are
 * consulted.
 */
#include "paneforge/facade/Paneforge.h"

#include "paneforge/ScreenshotService.h"
#include "paneforge/WindowEnumerator.h"
#include "platform/Platform.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <utility>

namespace paneforge {

namespace {
// How long an own minimize or a matched Dock report is remembered.
constexpr qint64 recordLifetimeMs = 1500;

// An invalid date marks an own minimize whose action still runs: it never expires.
bool isInFlightMarker(const QDateTime& time) {
    return !time.isValid();
}

bool isRecent(const QDateTime& time, const QDateTime& now) {
    // A record 1499 ms old still counts, one of 1500 ms does not.
    return isInFlightMarker(time) || time.msecsTo(now) < recordLifetimeMs;
}
} // namespace

// Returns the windows this action may move, in the order given. Only a minimize may replace a
// running claim, and only that of a restore; any other clash leaves the window out. A window
// listed twice is therefore claimed once.
QList<CapturedWindow> Paneforge::claimTransitions(const QList<CapturedWindow>& windows, TransitionClaim claim) {
    QList<CapturedWindow> claimed;
    for (const CapturedWindow& window : windows) {
        if (const auto held = m_ownTransitionsInFlight.constFind(window.id); held != m_ownTransitionsInFlight.cend()) {
            // A minimize asked for later wins over a restore still running: the restore stops at its next step.
            const bool takesOver =
                claim.kind == MinimizeTransition::Kind::minimize && held->kind == MinimizeTransition::Kind::restore;
            if (!takesOver) {
                Logger::debug(QStringLiteral("Skipped a window already in a transition"),
                              QStringLiteral("wid=%1").arg(window.id));
                continue;
            }
            Logger::debug(QStringLiteral("A minimize took a window over from a restore"),
                          QStringLiteral("wid=%1").arg(window.id));
        }
        // Overwrites the claim of a restore that was taken over, so its serial no longer matches
        // when the restore comes to release the window.
        m_ownTransitionsInFlight.insert(window.id, claim);
        claimed.append(window);
    }
    return claimed;
}

// Calls done with all claimed windows, announced or not, since the checks below limit only the
// announcement. With nothing to announce, done runs at once, without waiting for images or the
// cover.
void Paneforge::announceTransitions(MinimizeTransition::Kind kind, const QList<CapturedWindow>& claimed,
                                    WindowsDone done) {
    const bool minimizing = kind == MinimizeTransition::Kind::minimize;
    if (minimizing) pruneTransitionRecords(now());
    QList<CapturedWindow> selected;
    for (const CapturedWindow& claim : claimed) {
        // The stored record may be newer than the one the action was started with; the claim
        // serves when the window is no longer stored.
        const CapturedWindow window = storedWindow(claim.id).value_or(claim);
        const bool inTargetState = minimizing ? window.isMinimized : !window.isMinimized;
        // A window already in the target state will not change, so it leaves no marker that could
        // swallow a later report.
        if (inTargetState) continue;
        // Our own minimize, announced or not: the window server's report of it is not someone else's.
        if (minimizing) m_ownMinimizes.insert(window.id, QDateTime());
        if (window.isFullscreen || window.isOwnerHidden || isExcludedOrIgnored(window.ownerPID)) continue;
        if (m_shouldAnnounceOwnTransition && !m_shouldAnnounceOwnTransition(window, kind)) continue;
        selected.append(window);
    }
    if (selected.isEmpty()) return done(claimed);

    QList<std::uint32_t> ids;
    for (const CapturedWindow& window : selected)
        ids.append(window.id);
    // The images are taken before the announcement and before done lets the windows move. A window
    // without an image is still announced, only with an empty image.
    transitionImages(ids, [this, kind, claimed, selected, done](QHash<std::uint32_t, QImage> images) {
        for (const CapturedWindow& window : selected) {
            MinimizeTransition transition{kind, window, std::nullopt, true};
            if (auto it = images.constFind(window.id); it != images.cend()) transition.image = *it;
            Q_EMIT minimizeTransitions(transition);
        }
        waitForCoverLeadTime([claimed, selected, done] {
            // Rebuilds the full claimed list in its own order, with the fresher record for each
            // announced window and the original one for the rest.
            QList<CapturedWindow> targets;
            for (const CapturedWindow& claim : claimed) {
                const auto refreshed = std::find_if(selected.begin(), selected.end(),
                                                    [&](const CapturedWindow& w) { return w.id == claim.id; });
                targets.append(refreshed != selected.end() ? *refreshed : claim);
            }
            done(targets);
        });
    });
}

void Paneforge::transitionImages(const QList<std::uint32_t>& ids,
                                 std::function<void(QHash<std::uint32_t, QImage>)> done) {
    // Captures on the transition queue and hands the result back through onMain. A window that
    // could not be captured is simply absent from the hash.
    m_transitionQueue->async([this, ids, done] {
        // Best quality at full size, whatever the preview settings say.
        const ScreenshotService service(m_platform, false, WindowCaptureQuality::best, 1);
        QList<platform::WindowId> numbers(ids.begin(), ids.end());
        const QHash<platform::WindowId, QImage> captured = service.captureWindows(numbers, int(numbers.size()));
        QHash<std::uint32_t, QImage> images;
        for (auto it = captured.cbegin(); it != captured.cend(); ++it)
            images.insert(std::uint32_t(it.key()), it.value());
        onMain([done, images] { done(images); });
    });
}

void Paneforge::waitForCoverLeadTime(std::function<void()> done) {
    // Written as a negation so that a NaN lead time, like zero or a negative one, runs done at
    // once.
    if (!(m_coverLeadTime > 0)) return done();
    std::weak_ptr<bool> alive = m_alive;
    // Whichever comes first, the cover's word or the limit, lets the window move; the other finds nothing left.
    auto pending = std::make_shared<std::function<void()>>(std::move(done));
    const auto finish = [alive, pending] {
        if (alive.expired() || !*pending) return;
        // Empties the shared slot before making the call, so a second finish, even one from inside
        // done, finds nothing to run.
        std::exchange(*pending, nullptr)();
    };
    // Seconds to nanoseconds: 0.05 gives 50,000,000 ns.
    const auto lead = std::chrono::nanoseconds(qint64(m_coverLeadTime * 1e9));
    m_platform.scheduler().scheduleAfter(lead, [this, alive, finish] {
        if (alive.expired()) return;
        if (!m_coverReadiness) return finish();
        // The limit is set before the cover is asked, so done still runs if the cover never
        // answers. The longest planned wait is the lead time plus coverReadyLimit.
        m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(qint64(coverReadyLimit * 1e9)), finish);
        m_coverReadiness(finish);
    });
}

void Paneforge::finishOwnTransitions(const QList<CapturedWindow>& claimed, TransitionClaim claim) {
    const QDateTime finished = now();
    // A window another action took over is that action's to finish.
    for (const CapturedWindow& window : releaseTransitionClaims(claimed, claim)) {
        const auto it = m_ownMinimizes.find(window.id);
        // The marker is already gone when a report used it up while the action ran; a valid date
        // belongs to an action that has ended.
        if (it == m_ownMinimizes.end() || !isInFlightMarker(*it)) continue;
        // A minimize that was declined or failed is never reported, so the next report is a real one.
        const std::optional<CapturedWindow> stored = storedWindow(window.id);
        // The time stamp gives a late report 1500 ms to be recognised as ours: after a finish at
        // 10.0 s, one at 11.2 s still matches, while at 11.6 s the record has been pruned.
        if (stored && stored->isMinimized)
            *it = finished;
        else
            m_ownMinimizes.erase(it);
    }
}

QList<CapturedWindow> Paneforge::releaseTransitionClaims(const QList<CapturedWindow>& windows, TransitionClaim claim) {
    QList<CapturedWindow> released;
    for (const CapturedWindow& window : windows) {
        const auto it = m_ownTransitionsInFlight.find(window.id);
        // The serial decides, not the window id alone. If a restore with serial 4 lost window 12
        // to a minimize with serial 5, releasing serial 4 leaves window 12 claimed.
        if (it == m_ownTransitionsInFlight.end() || it->serial != claim.serial) continue;
        m_ownTransitionsInFlight.erase(it);
        released.append(window);
    }
    return released;
}

void Paneforge::pruneTransitionRecords(const QDateTime& time) {
    m_ownMinimizes.removeIf([&](const auto& entry) { return !isRecent(entry.value(), time); });
    m_matchedMinimizeStarts.removeIf([&](const auto& entry) { return !isRecent(entry.value(), time); });
}

// Handles a reported minimize, ours or not. A nonzero id names the window directly; otherwise the
// title gives candidates, our own minimizes are ruled out first, and the best remaining window is
// announced.
void Paneforge::handleMinimizeStart(const QString& title, std::uint32_t windowID) {
    const QDateTime time = now();
    // Pruned first, so that an expired record cannot swallow a new minimize.
    pruneTransitionRecords(time);
    const QList<CapturedWindow> windows = m_tracker->repository().allWindows();

    // The window server named the window: no guessing among windows of the same title. It reports each change
    // to iconic once, so each report is one minimize, however soon after the last: only our own is left out.
    if (windowID != 0) {
        const auto named =
            std::find_if(windows.begin(), windows.end(), [&](const CapturedWindow& w) { return w.id == windowID; });
        if (named == windows.end()) {
            Logger::debug(QStringLiteral("Minimize start named a window that is not stored"),
                          QStringLiteral("wid=%1 title=%2").arg(windowID).arg(title));
            return;
        }
        // Tests for the record and uses it up in one step, so one own minimize absorbs one report.
        const bool own = m_ownMinimizes.remove(windowID) > 0;
        // Recorded even for our own, so that a report by title alone soon afterwards does not pick
        // this window again.
        m_matchedMinimizeStarts.insert(windowID, time);
        if (!own) Q_EMIT minimizeTransitions({MinimizeTransition::Kind::minimize, *named, std::nullopt, false});
        return;
    }
    std::optional<std::int32_t> frontmostPID;
    if (m_frontmostApplication) frontmostPID = trackedPID(*m_frontmostApplication);

    QList<CapturedWindow> candidates = windowsMatchingTitle(windows, title);
    // When no title matches, the frontmost application's window is taken only if exactly one is
    // open; with two or more the choice would be a guess.
    if (candidates.isEmpty() && frontmostPID) {
        QList<CapturedWindow> open;
        for (const CapturedWindow& window : windows)
            if (window.ownerPID == *frontmostPID && !window.isMinimized && !window.isOwnerHidden) open.append(window);
        if (open.size() == 1) {
            candidates = open;
            Logger::debug(QStringLiteral("Minimize start matched the frontmost app's only window"),
                          QStringLiteral("title=") + title);
        }
    }

    // An own minimize among the candidates takes the report before any other window. If windows 31
    // and 32 share a title and we minimized 32, the first report is absorbed by 32, and a second
    // one soon after can only mean 31.
    for (const CapturedWindow& candidate : candidates)
        if (m_ownMinimizes.contains(candidate.id)) {
            m_ownMinimizes.remove(candidate.id);
            m_matchedMinimizeStarts.insert(candidate.id, time);
            return;
        }

    QList<CapturedWindow> remaining;
    for (const CapturedWindow& candidate : candidates)
        if (!candidate.isMinimized && !m_matchedMinimizeStarts.contains(candidate.id)) remaining.append(candidate);
    if (remaining.isEmpty()) {
        Logger::debug(candidates.isEmpty() ? QStringLiteral("Minimize start matched no cached window")
                                           : QStringLiteral("Minimize start matched no window still to minimize"),
                      QStringLiteral("title=") + title);
        return;
    }

    // Windows of the frontmost application come first, then the one used most recently.
    const auto better = [&](const CapturedWindow& a, const CapturedWindow& b) {
        if (frontmostPID) {
            const bool aFront = a.ownerPID == *frontmostPID;
            const bool bFront = b.ownerPID == *frontmostPID;
            if (aFront != bFront) return aFront;
        }
        return a.lastInteractionTime > b.lastInteractionTime;
    };
    CapturedWindow chosen = remaining.first();
    // On a tie the earlier candidate stays, as better must hold strictly.
    for (qsizetype i = 1; i < remaining.size(); ++i)
        if (better(remaining.at(i), chosen)) chosen = remaining.at(i);

    m_matchedMinimizeStarts.insert(chosen.id, time);
    Q_EMIT minimizeTransitions({MinimizeTransition::Kind::minimize, chosen, std::nullopt, false});
}

// Tries exact, normalized and fuzzy matching in turn and stops at the first that finds something,
// so a loose match never competes with an exact one. A window without a title counts as having an
// empty one.
QList<CapturedWindow> Paneforge::windowsMatchingTitle(const QList<CapturedWindow>& windows, const QString& title) {
    QList<CapturedWindow> exact;
    for (const CapturedWindow& window : windows)
        if (window.title.value_or(QString()) == title) exact.append(window);
    if (!exact.isEmpty()) return exact;

    const QString normalized = normalizedTitle(title);
    // A title made only of symbols normalizes to nothing and would match all other such titles, so
    // this step is skipped for it.
    if (!normalized.isEmpty()) {
        QList<CapturedWindow> matching;
        for (const CapturedWindow& window : windows)
            if (normalizedTitle(window.title.value_or(QString())) == normalized) matching.append(window);
        if (!matching.isEmpty()) return matching;
    }

    QList<CapturedWindow> fuzzy;
    for (const CapturedWindow& window : windows)
        if (WindowEnumerator::titlesMatch(window.title.value_or(QString()), title)) fuzzy.append(window);
    return fuzzy;
}

// Lowercases, splits at white space and drops pieces without a letter or digit: "Draft -  Notes 2"
// becomes "draft notes 2". Punctuation inside a kept piece stays.
QString Paneforge::normalizedTitle(const QString& title) {
    QStringList kept;
    for (const QString& piece : title.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetter() || c.isDigit(); }))
            kept.append(piece);
    return kept.join(QLatin1Char(' '));
}

} // namespace paneforge
