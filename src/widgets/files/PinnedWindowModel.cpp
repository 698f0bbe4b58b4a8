/*
 * Remembers a window as a JSON reference, finds it again in a fresh window list, and keeps a
 * reduced picture of it for the face. A pinned window's refresh runs in stages: the store is read,
 * the source delivers the list and then an image, a pool thread shrinks the image, and a queued
 * call brings it back to the main thread. The generation counter ties the stages together: a stage
 * that finds the model gone or a newer refresh begun calls `done` and changes nothing. The panel's
 * list model is simpler: one request, one answer, and icons cached by application.
 */
#include "widgets/files/PinnedWindowModel.h"

#include "widgets/files/FilesToolkit.h"
#include "widgets/framework/WidgetWindowSource.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace quayline {

QJsonObject PinnedWindowReference::toJson() const {
    QJsonObject object{{QStringLiteral("windowID"), double(windowID)},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("appName"), appName}};
    if (bundleIdentifier) object.insert(QStringLiteral("bundleIdentifier"), *bundleIdentifier);
    return object;
}

std::optional<PinnedWindowReference> PinnedWindowReference::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QStringLiteral("windowID"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue appName = object.value(QStringLiteral("appName"));
    if (!id.isDouble() || !title.isString() || !appName.isString()) return std::nullopt;
    const double number = id.toDouble();
    // The range is tested before the cast, because converting a double outside quint32's range is
    // undefined. The comparison after it turns down fractions: 12.5 casts to 12, which differs, so
    // nothing is read.
    if (number < 0 || number > 4294967295.0 || number != double(quint32(number))) return std::nullopt;
    PinnedWindowReference reference{quint32(number), std::nullopt, title.toString(), appName.toString()};
    const QJsonValue bundle = object.value(QStringLiteral("bundleIdentifier"));
    // A missing bundle identifier is allowed, but one that is present and not a string, JSON null
    // included, rejects the whole object.
    if (bundle.isString()) reference.bundleIdentifier = bundle.toString();
    else if (!bundle.isUndefined()) return std::nullopt;
    return reference;
}

std::shared_ptr<PinnedWindowStore> pinnedWindowStore(const QString& instanceId) {
    return PinnedWindowStore::store(instanceId, QStringLiteral("pinnedWindow"), std::nullopt);
}

std::optional<WidgetWindowInfo> matchingWindow(const PinnedWindowReference& reference,
                                               const std::vector<WidgetWindowInfo>& windows) {
    // The whole list is searched by number first, so an earlier window with the same title cannot
    // win over the exact one.
    for (const WidgetWindowInfo& window : windows)
        if (window.id == reference.windowID) return window;
    // Without this return, two empty optionals would compare equal below, and the title alone
    // would match windows that have no bundle identifier.
    if (!reference.bundleIdentifier) return std::nullopt;
    for (const WidgetWindowInfo& window : windows)
        if (window.bundleIdentifier == reference.bundleIdentifier && window.title == reference.title) return window;
    return std::nullopt;
}

QString windowIconKey(const WidgetWindowInfo& window) {
    return window.bundleIdentifier ? *window.bundleIdentifier : QStringLiteral("pid:") + QString::number(window.pid);
}

void focusPinnedWindow(const std::shared_ptr<WidgetWindowSource>& source, const std::shared_ptr<PinnedWindowStore>& store,
                       std::function<void(bool)> done) {
    const auto finish = [done](bool asked) {
        if (done) done(asked);
    };
    if (!source || !store || !store->value()) return finish(false);
    // Copied, since the store may hold another value by the time the list arrives.
    const PinnedWindowReference reference = *store->value();
    source->windows([source, reference, finish](std::vector<WidgetWindowInfo> windows) {
        const std::optional<WidgetWindowInfo> match = matchingWindow(reference, windows);
        if (!match) return finish(false);
        source->focusWindow(match->id);
        finish(true);
    });
}

PinnedWindowModel::PinnedWindowModel(QObject* parent)
    : QObject(parent) {}

IconImage PinnedWindowModel::icon() {
    if (!m_window) return {};
    const QString key = windowIconKey(*m_window);
    // One entry is enough: it is replaced when the key changes, so a new title or number within
    // the same application keeps the icon.
    if (!m_cachedIcon || m_cachedIcon->first != key) m_cachedIcon = std::make_pair(key, windowAppIcon(*m_window));
    return m_cachedIcon->second;
}

void PinnedWindowModel::refresh(std::shared_ptr<WidgetWindowSource> source, std::shared_ptr<PinnedWindowStore> store,
                                int maxPixelSize, std::function<void()> done) {
    // Raised before any early return, so even a refresh that finds nothing pinned overtakes one
    // still waiting for its list or image.
    const int generation = ++m_generation;
    const auto finish = [done] {
        if (done) done();
    };
    const std::optional<PinnedWindowReference> reference = store ? store->value() : std::nullopt;
    if (!reference) {
        setWindow(std::nullopt);
        setThumbnail(std::nullopt);
        setStatus(Status::unset);
        return finish();
    }
    if (!source) {
        // Only the status changes here; the window and picture held so far stay.
        setStatus(Status::missing);
        return finish();
    }
    QPointer<PinnedWindowModel> self(this);
    source->windows([=](std::vector<WidgetWindowInfo> windows) {
        // `self` is tested first, as the model may have been destroyed while the source was
        // working, and its counter can then no longer be read.
        if (!self || self->m_generation != generation) return finish();
        const std::optional<WidgetWindowInfo> match = matchingWindow(*reference, windows);
        if (!match) {
            self->setWindow(std::nullopt);
            self->setThumbnail(std::nullopt);
            self->setStatus(Status::missing);
            return finish();
        }
        // The window is set before the status, because each setter may emit `changed` at once, and
        // the face draws "ready" without a window as if nothing were pinned.
        self->setWindow(match);
        self->setStatus(Status::ready);
        // A new number or title is written back; the store's change starts the refresh that takes over.
        if ((match->id != reference->windowID || match->title != reference->title) && store->value() == reference) {
            store->setValue(PinnedWindowReference::of(*match));
            // A listener on the store may have called `refresh` from inside `setValue`, raising
            // the counter from, say, 4 to 5. This run then stops and leaves the picture to that
            // one.
            if (self->m_generation != generation) return finish();
        }
        // A minimized window keeps the last picture taken before it was minimized.
        if (match->isMinimized && self->m_thumbnail) return finish();
        source->windowImage(match->id, [=](std::optional<QImage> image) {
            // A failed or empty capture leaves the previous picture in place.
            if (!self || self->m_generation != generation || !image || image->isNull()) return finish();
            QThreadPool::globalInstance()->start([=, image = std::move(*image)] {
                QImage reduced = downsampledImage(image, maxPixelSize);
                // Posted to the application object, which does not depend on the model's life, so
                // `done` runs even when the model has gone. `self` is read only back on the main
                // thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [=, reduced = std::move(reduced)]() mutable {
                        if (self && self->m_generation == generation) self->setThumbnail(std::move(reduced));
                        finish();
                    },
                    Qt::QueuedConnection);
            });
        });
    });
}

void PinnedWindowModel::setStatus(Status status) {
    if (m_status == status) return;
    m_status = status;
    Q_EMIT changed();
}

void PinnedWindowModel::setThumbnail(std::optional<QImage> thumbnail) {
    // QImage compares contents, so a fresh capture with the same pixels causes no repaint.
    if (m_thumbnail == thumbnail) return;
    m_thumbnail = std::move(thumbnail);
    Q_EMIT changed();
}

void PinnedWindowModel::setWindow(std::optional<WidgetWindowInfo> window) {
    if (m_window == window) return;
    m_window = std::move(window);
    Q_EMIT changed();
}

OpenWindowsModel::OpenWindowsModel(QObject* parent)
    : QObject(parent) {}

IconImage OpenWindowsModel::icon(const WidgetWindowInfo& window) {
    const QString key = windowIconKey(window);
    if (const auto found = m_icons.constFind(key); found != m_icons.constEnd()) return *found;
    const IconImage made = windowAppIcon(window);
    m_icons.insert(key, made);
    return made;
}

void OpenWindowsModel::refresh(const std::shared_ptr<WidgetWindowSource>& source) {
    if (!source) {
        // No source counts as loaded with whatever list is held, and listeners still hear of it.
        m_isLoaded = true;
        Q_EMIT changed();
        return;
    }
    QPointer<OpenWindowsModel> self(this);
    source->windows([self](std::vector<WidgetWindowInfo> windows) {
        if (!self) return;
        if (windows != self->m_windows) self->m_windows = std::move(windows);
        self->m_isLoaded = true;
        // Emitted even for an unchanged list, since an empty first answer still has to move the
        // panel from loading to empty.
        Q_EMIT self->changed();
    });
}

} // namespace quayline
