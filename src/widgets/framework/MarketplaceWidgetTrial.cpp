/*
 * Runs the try-out of a marketplace widget from download to removal. A start passes through
 * runStart(), the installer's download and finishStart(), which unpacks into a private folder,
 * registers the provider and puts a new stack on the active profile. Starts that arrive meanwhile
 * wait in a queue that startFinished() works off one by one. m_current is set only when a try-out
 * stands complete, and end() takes everything back from what it records.
 */
#include "widgets/framework/MarketplaceWidgetTrial.h"

#include "core/DebugLogger.h"
#include "core/SafeLocalizedFormat.h"
#include "model/DockProfileManager.h"
#include "model/WidgetInstance.h"
#include "model/WidgetStackConfig.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

namespace quayline {
namespace {

// Does not own the instance; the destructor clears it.
MarketplaceWidgetTrial* sharedInstance = nullptr;

QString uuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void removeFolder(const QString& path) {
    // An empty path must not reach QDir, which takes it for the current directory and would remove
    // that recursively.
    if (!path.isEmpty()) QDir(path).removeRecursively();
}

std::optional<MarketplaceError> failure(MarketplaceError::Case errorCase) {
    return MarketplaceError::of(errorCase);
}

} // namespace

MarketplaceWidgetTrial::MarketplaceWidgetTrial(platform::Platform& platform, WidgetMarketplace& marketplace,
                                               MarketplaceInstaller& installer, DockProfileManager& profiles,
                                               QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_marketplace(marketplace)
    , m_installer(installer)
    , m_profiles(profiles) {}

MarketplaceWidgetTrial::~MarketplaceWidgetTrial() {
    // Destroying an instance that is not the shared one leaves the shared one in place.
    if (sharedInstance == this) sharedInstance = nullptr;
}

MarketplaceWidgetTrial* MarketplaceWidgetTrial::shared() {
    return sharedInstance;
}

void MarketplaceWidgetTrial::setShared(MarketplaceWidgetTrial* instance) {
    sharedInstance = instance;
}

QString MarketplaceWidgetTrial::trialsDirectory() const {
    const std::optional<QString> temporary = m_platform.fileLocations().temporaryDirectory();
    if (!temporary || temporary->isEmpty()) return {};
    return *temporary + QStringLiteral("/VovudidaZovWidgetTrials");
}

void MarketplaceWidgetTrial::start(const MarketplaceWidgetEntry& entry, Done done) {
    // One start at a time: a second one checks and ends what the first left, so two never stand side by side.
    if (m_starting) {
        // The entry is copied, since the caller's reference need not outlive this call.
        m_pendingStarts.push_back({entry, std::move(done)});
        return;
    }
    runStart(entry, std::move(done));
}

// Must follow every started run exactly once, or the queue stands still. The next start is moved
// out before pop_front() destroys its element, and runStart() sets the flag again.
void MarketplaceWidgetTrial::startFinished() {
    m_starting = false;
    if (m_pendingStarts.empty()) return;
    PendingStart next = std::move(m_pendingStarts.front());
    m_pendingStarts.pop_front();
    runStart(next.entry, std::move(next.done));
}

void MarketplaceWidgetTrial::runStart(const MarketplaceWidgetEntry& entry, Done done) {
    m_starting = true;
    // For outcomes known without a download. The callback is moved into the queued call, so finish
    // can be used once per run, and each use returns at once. With this object as context the
    // queued call is dropped if the object is destroyed first.
    auto finish = [this, &done](std::optional<MarketplaceError> error) {
        // Callers learn the outcome from the event loop, as after a download.
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done), error] {
                // The callback runs while m_starting is still set, so a start() made from inside
                // it is queued rather than nested.
                done(error);
                startFinished();
            },
            Qt::QueuedConnection);
    };
    // An entry that names no feature level passes. This check and the next come before end(), so
    // an outdated client or a repeated start of the same widget leaves the current try-out
    // running.
    if (entry.requiresFeatureLevel && *entry.requiresFeatureLevel > MarketplaceWidgetEntry::clientFeatureLevel)
        return finish(failure(MarketplaceError::Case::clientOutdated));
    if (m_current && m_current->entry.id == entry.id) return finish(std::nullopt);
    // From here on the previous try-out is gone, even if this start is then refused or its
    // download fails.
    end();
    if (m_marketplace.provider(entry.id)) return finish(failure(MarketplaceError::Case::alreadyInstalled));

    DebugLogger::log(QStringLiteral("[Marketplace] Starting trial"), QStringLiteral("id=") + entry.id);
    QPointer<MarketplaceWidgetTrial> self(this);
    m_installer.downloadBundle(
        entry, [self, entry, done = std::move(done)](const MarketplaceInstaller::DownloadResult& download) {
            // Torn down meanwhile (quitting): the next launch removes whatever was unpacked.
            if (!self) return;
            if (download.error) {
                done(download.error);
            } else {
                self->finishStart(entry, download.bundlePath, download.workFolder, done);
            }
            self->startFinished();
        });
}

// Turns a finished download into a visible try-out. Each way out removes the work folder and calls
// done once; the order is folder, move, provider, stack, m_current.
void MarketplaceWidgetTrial::finishStart(const MarketplaceWidgetEntry& entry, const QString& bundlePath,
                                         const QString& workFolder, const Done& done) {
    const QString trials = trialsDirectory();
    if (trials.isEmpty()) {
        removeFolder(workFolder);
        return done(MarketplaceError::platform(QStringLiteral("There is no temporary folder for the try-out.")));
    }
    // A new name for each try-out, because mkdir() fails on a folder that exists. mkpath() accepts
    // an existing trials folder, which is why its permissions are set separately.
    const QString directory = trials + QLatin1Char('/') + uuidText();
    // Temporary files of one user: nobody else may read or plant anything there.
    if (!QDir().mkpath(trials) ||
        !QFile::setPermissions(trials, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        !QDir().mkdir(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        removeFolder(workFolder);
        return done(MarketplaceError::platform(QStringLiteral("Cannot create the folder %1").arg(directory)));
    }
    // The bundle keeps its file name and is moved, not copied, so the work folder can be deleted
    // afterwards without touching it.
    const QString moved = directory + QLatin1Char('/') + QFileInfo(bundlePath).fileName();
    if (!QDir().rename(bundlePath, moved)) {
        removeFolder(workFolder);
        return done(MarketplaceError::platform(QStringLiteral("Cannot move the widget to %1").arg(moved)));
    }

    // Installed while this one downloaded: the try-out must not take the installed widget's place.
    if (m_marketplace.provider(entry.id)) {
        removeFolder(directory);
        removeFolder(workFolder);
        return done(failure(MarketplaceError::Case::alreadyInstalled));
    }
    std::unique_ptr<WidgetPluginBundle> bundle = m_marketplace.loadBundle(moved, entry.id);
    if (!bundle) {
        removeFolder(directory);
        DebugLogger::log(QStringLiteral("[Marketplace] Trial bundle failed to load"), moved);
        removeFolder(workFolder);
        return done(failure(MarketplaceError::Case::loadFailed));
    }
    // The provider is registered before the stack is added, so the widget's type is known when the
    // profile gets a stack that uses it.
    m_marketplace.registerTrialProvider(std::move(bundle), entry.maxSlotSpan);

    WidgetStackConfig stack;
    // The prefix lets removeStaleTrials() recognise the stack in a later run, and the UUID keeps
    // two try-outs of the same widget apart.
    stack.id = QLatin1String(stackIdPrefix) + entry.id + QLatin1Char('-') + uuidText();
    stack.name = SafeLocalizedFormat::format("%@ Trial", entry.name);
    // A widget without a span limit, or with one of 2 or more, gets the double slot; a limit of 1
    // gives the single one.
    stack.slotSize = !entry.maxSlotSpan || *entry.maxSlotSpan >= 2 ? WidgetStackConfig::SlotSize::double_
                                                                   : WidgetStackConfig::SlotSize::single;
    stack.widgetInstances = {WidgetInstance::make(entry.id)};
    stack.activeIndex = 0;
    m_profiles.saveWidgetStack(stack);
    m_profiles.addWidgetStack(m_profiles.activeProfileId(), stack);

    // Recorded before the generation is raised and before done runs, so both already find the
    // try-out in current().
    m_current = Trial{entry, directory, stack.id};
    m_marketplace.raiseGeneration();
    DebugLogger::log(QStringLiteral("[Marketplace] Trial started"),
                     QStringLiteral("id=%1 stack=%2").arg(entry.id, stack.id));
    removeFolder(workFolder);
    done(std::nullopt);
}

void MarketplaceWidgetTrial::end() {
    if (!m_current) return;
    // A copy, so the id and paths stay valid through the calls below whatever happens to
    // m_current.
    const Trial trial = *m_current;
    DebugLogger::log(QStringLiteral("[Marketplace] Ending trial"), QStringLiteral("id=") + trial.entry.id);
    // The stack that shows the widget goes first, then its provider, and the folder its bundle was
    // loaded from last.
    m_profiles.deleteWidgetStack(trial.stackId);
    m_marketplace.unregisterTrialProvider(trial.entry.id);
    removeFolder(trial.directory);
    m_current.reset();
    m_marketplace.raiseGeneration();
}

// Meant for launch, before a start: it deletes by prefix alone and leaves m_current as it is, so
// it would also take the stack and folder of a running try-out.
void MarketplaceWidgetTrial::removeStaleTrials() {
    QStringList stale;
    // The ids are gathered first because deleting a stack changes the library this loop walks.
    for (const WidgetStackConfig& stack : m_profiles.widgetStackLibrary())
        if (stack.id.startsWith(QLatin1String(stackIdPrefix))) stale << stack.id;
    for (const QString& id : stale)
        m_profiles.deleteWidgetStack(id);
    removeFolder(trialsDirectory());
    if (!stale.isEmpty())
        DebugLogger::log(QStringLiteral("[Marketplace] Removed stale trial stacks"), stale.join(QStringLiteral(", ")));
}

} // namespace quayline
