/*
 * Records, lists, plays and deletes memos over the platform's services and announces changes
 * through set(). A recording goes from beginRecording() to startRecording(), which enters its
 * hidden file in m_pending; it stays there after stopRecording() until the recorder's finished
 * signal reaches finishRecording(), which names the file and lists the folder anew. The listing
 * runs on the thread pool but hands its result to the application's thread. The level comes from a
 * tap callback through a shared atomic that updateLevel() polls.
 */
#include "widgets/audio/VoiceMemoModel.h"

#include "core/DebugLogger.h"
#include "core/NoReplaceFileMove.h"
#include "platform/Platform.h"
#include "widgets/audio/LiveWidgetModels.h"
#include "widgets/audio/MicrophonePermission.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace quayline {

namespace {

const QString modelId = QStringLiteral("voiceMemo");

const platform::Platform*& installedPlatform() {
    static const platform::Platform* platform = nullptr;
    return platform;
}

bool sameValue(double a, double b) {
    return a == b; // NaN differs from everything
}

// Made with the owner's rights only; an existing folder is left as it is.
bool makePrivateFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    // mkdir makes only the last folder of the path, with its rights in place from the start. The
    // second isDir() covers a folder that another process made between the check and the call.
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || QFileInfo(path).isDir();
}

} // namespace

VoiceMemoModel* VoiceMemoModel::shared() {
    const platform::Platform* platform = installedPlatform();
    if (!platform) return nullptr;
    return LiveWidgetModels::model<VoiceMemoModel>(modelId,
                                                   [platform] { return std::make_unique<VoiceMemoModel>(*platform); });
}

void VoiceMemoModel::install(const platform::Platform* platform) {
    // The model goes first because it keeps references to the platform's services, and its
    // destructor still uses them.
    if (!platform) LiveWidgetModels::remove(modelId);
    installedPlatform() = platform;
}

VoiceMemoModel::VoiceMemoModel(const platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_permissions(platform.permissions())
    , m_recorder(platform.audioRecorder())
    , m_player(platform.audioPlayer())
    , m_tap(platform.recordingInputTap())
    , m_fileViewer(platform.fileViewer())
    , m_clock(platform.clock())
    , m_folder(platform.fileLocations().voiceMemosDirectory())
    , m_power(std::make_shared<std::atomic<double>>(-HUGE_VAL)) {
    m_permission = MicrophonePermission::status(m_permissions);
    connect(&m_player, &platform::AudioPlayer::finished, this, &VoiceMemoModel::stopPlayback);
    connect(&m_recorder, &platform::AudioRecorder::finished, this, &VoiceMemoModel::finishRecording);
    connect(&m_recorder, &platform::AudioRecorder::capturing, this, [this](const QString& path) {
        // A late signal from a recording already stopped carries another path and must not mark
        // the present one as capturing.
        if (path == m_recordingPath && m_isRecording) set(m_capturing, true);
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &VoiceMemoModel::finishForQuit);
}

VoiceMemoModel::~VoiceMemoModel() {
    finishForQuit();
}

// Stores the value and emits changed() only when it differs, so the frequent level readings cause
// no repaint while the level stays put. Several calls in a row emit in between, so listeners can
// see a state that is half updated.
template <class T> void VoiceMemoModel::set(T& field, T value) {
    if constexpr (std::is_same_v<T, double>) {
        if (sameValue(field, value)) return;
    } else {
        if (field == value) return;
    }
    field = std::move(value);
    Q_EMIT changed();
}

QString VoiceMemoModel::memosFolder() const {
    return m_folder;
}

// Maps -50 dB and below to 0, and 0 dB and above to 1: -25 gives 25 / 50 = 0.5. The minus infinity
// that m_power starts with becomes 0 through the clamp.
double VoiceMemoModel::levelFromPower(double decibels) {
    if (std::isnan(decibels)) return 0;
    return std::clamp((decibels + 50.0) / 50.0, 0.0, 1.0);
}

double VoiceMemoModel::elapsed() const {
    if (m_recorder.isRecording()) return m_recorder.currentTime();
    if (m_recordingStart) return double(m_recordingStart->msecsTo(m_clock.wallNow())) / 1000.0;
    return 0;
}

VoiceMemoSnapshot VoiceMemoModel::snapshot() const {
    VoiceMemoSnapshot snapshot;
    snapshot.permission = m_permission;
    // The button shows recording once the input reaches the file, so that what is said from then on is kept.
    snapshot.isRecording = showsRecording();
    snapshot.elapsed = showsRecording() ? elapsed() : 0;
    snapshot.level = m_level;
    snapshot.memoCount = int(m_memos.size());
    if (!m_memos.empty()) snapshot.latest = m_memos.front();
    return snapshot;
}

void VoiceMemoModel::reload() {
    // Each call takes a new number: when calls 1 and 2 overlap and 2 lands first, 1 no longer
    // matches m_reloadGeneration and its list is dropped.
    const quint64 generation = ++m_reloadGeneration;
    ++m_reloads;
    QPointer<VoiceMemoModel> self(this);
    // The folder is copied into the task, and self is not followed there, since the model belongs
    // to another thread and may be gone before the listing ends.
    QThreadPool::globalInstance()->start([self, folder = m_folder, generation] {
        std::vector<VoiceMemo> memos = VoiceMemoFiles::listMemos(folder);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, memos = std::move(memos)]() mutable {
                if (!self) return;
                --self->m_reloads;
                // An older listing that comes last must not put back what a newer one left out.
                if (generation == self->m_reloadGeneration)
                    self->set(self->m_memos, std::move(memos));
                else if (self->m_reloads == 0)
                    Q_EMIT self->changed();
            },
            Qt::QueuedConnection);
    });
}

void VoiceMemoModel::refreshPermission() {
    set(m_permission, MicrophonePermission::status(m_permissions));
}

void VoiceMemoModel::toggleRecording() {
    if (m_isRecording)
        stopRecording();
    else
        beginRecording();
}

void VoiceMemoModel::beginRecording() {
    if (m_isRecording) return;
    refreshPermission();
    // 3 stands for allowed and 0 for not asked yet; the rest, such as the 1 and 2 that isDenied()
    // tests, lead to the settings.
    switch (m_permission) {
    case 3:
        startRecording();
        return;
    case 0: {
        QPointer<VoiceMemoModel> self(this);
        MicrophonePermission::request(m_permissions, [self](bool granted) {
            if (!self) return;
            self->refreshPermission();
            // The answer can come much later, when another call may already have started a
            // recording.
            if (granted && !self->m_isRecording) self->startRecording();
        });
        return;
    }
    default:
        MicrophonePermission::openPrivacySettings(m_permissions);
    }
}

bool VoiceMemoModel::makeFolder() const {
    const QFileInfo folder(m_folder);
    const QString parent = folder.path();
    if (!QDir().mkpath(QFileInfo(parent).path())) return false;
    if (!makePrivateFolder(parent) || !makePrivateFolder(m_folder)) return false;
    // Only its owner reads what was said.
    return ::chmod(QFile::encodeName(m_folder).constData(), 0700) == 0;
}

void VoiceMemoModel::startRecording() {
    stopPlayback();
    set(m_failed, false);
    if (!makeFolder()) {
        set(m_failed, true);
        return;
    }
    const QDateTime start = m_clock.wallNow();
    // Hidden until it is whole: the listing skips it, and it gets its memo name only once it can be played.
    QString path;
    // The empty path lets the first round run, and attempt 0 ends the name in -0.m4a. A name is
    // passed over if its file exists or if m_pending still holds it, as that recording's file need
    // not be on disk.
    for (int attempt = 0; path.isEmpty() || QFileInfo::exists(path) || m_pending.count(path); ++attempt)
        path = m_folder + QStringLiteral("/.recording-%1-%2.m4a").arg(start.toMSecsSinceEpoch()).arg(attempt);
    if (!m_recorder.record(path)) {
        // A recorder may have opened its file before it failed.
        QFile::remove(path);
        set(m_failed, true);
        return;
    }
    m_pending[path] = start;
    m_recordingPath = path;
    // Assigned without a signal and before m_isRecording, so that listeners to the next signal see
    // a recording that does not capture yet.
    m_capturing = false;
    set(m_isRecording, true);
    set(m_recordingStart, std::optional<QDateTime>(start));
}

void VoiceMemoModel::stopRecording() {
    if (!m_isRecording) return;
    m_recorder.stop();
    stopLevel();
    // The entry in m_pending stays, because the file is not whole until finishRecording() hears of
    // it. With this path cleared, that later signal is not mistaken for a recording that ended by
    // itself.
    m_recordingPath.clear();
    m_capturing = false;
    set(m_isRecording, false);
    set(m_recordingStart, std::optional<QDateTime>());
    set(m_level, 0.0);
}

void VoiceMemoModel::finishRecording(const QString& path, const QString& actualLocation, bool complete) {
    const auto found = m_pending.find(path);
    // Paths that are unknown or already handled are ignored, so a repeated signal cannot place a
    // file twice.
    if (found == m_pending.end()) return;
    const QDateTime start = found->second;
    m_pending.erase(found);
    // When recording A was stopped and B already runs, A's signal leaves B's state alone, as the
    // paths differ.
    if (path == m_recordingPath) {
        // It ended by itself.
        stopLevel();
        m_recordingPath.clear();
        m_capturing = false;
        set(m_isRecording, false);
        set(m_recordingStart, std::optional<QDateTime>());
        set(m_level, 0.0);
    }
    if (!complete && QFileInfo::exists(actualLocation) && !VoiceMemoFiles::isIndexed(actualLocation)) {
        // Without its index nothing plays it: no memo of it, and nothing hidden left behind.
        DebugLogger::log(QStringLiteral("[VoiceMemo] the recording of %1 failed and cannot be played; removed")
                             .arg(start.toString(Qt::ISODate)));
        QFile::remove(actualLocation);
    }
    if (!complete && !QFileInfo::exists(actualLocation)) {
        set(m_failed, true);
    } else if (QFileInfo::exists(actualLocation)) {
        if (!complete)
            DebugLogger::log(QStringLiteral("[VoiceMemo] the recording did not finish cleanly; keeping what plays"));
        bool placed = false;
        // Two recordings of the same second end up as copy 1 and copy 2: a taken name moves on to
        // the next number, while another kind of failure ends the loop at once.
        for (int copy = 1; copy <= maximumCopies && !placed; ++copy) {
            const QString target = m_folder + QLatin1Char('/') + VoiceMemoFiles::memoFileName(start, copy);
            const NoReplaceOutcome outcome = moveWithoutReplacing(actualLocation, target);
            if (outcome.status == NoReplaceStatus::DestinationExists) continue;
            if (outcome.arrived()) {
                ::chmod(QFile::encodeName(target).constData(), 0600);
                placed = true;
            } else {
                break;
            }
        }
        if (!placed) {
            // Never left hidden, where the listing would not show it: its own name without the dot, else an error.
            const QString visible = m_folder + QLatin1Char('/') + QFileInfo(actualLocation).fileName().mid(1);
            // The name must start with a dot, else mid(1) would have cut a real letter:
            // .recording-5-0.m4a becomes recording-5-0.m4a, which the listing accepts.
            placed = QFileInfo(actualLocation).fileName().startsWith(QLatin1Char('.')) &&
                     moveWithoutReplacing(actualLocation, visible).arrived();
            if (placed) ::chmod(QFile::encodeName(visible).constData(), 0600);
        }
        if (!placed) {
            DebugLogger::log(QStringLiteral("[VoiceMemo] a recording stays under its hidden name"));
            set(m_failed, true);
        }
    }
    reload();
}

void VoiceMemoModel::updateLevel() {
    if (!m_isRecording || !m_recorder.isRecording()) return;
    if (!m_tapOpen) {
        // Clears the reading of an earlier recording, which would otherwise show until the first
        // samples arrive.
        m_power->store(-HUGE_VAL);
        // The callback holds the atomic itself and not the model, so it can run on another thread
        // and does not depend on the model's lifetime.
        std::shared_ptr<std::atomic<double>> power = m_power;
        m_tapOpen = m_tap.start([power](const float* samples, std::size_t frames) {
            if (!samples || frames == 0) return;
            double sum = 0;
            for (std::size_t i = 0; i < frames; ++i)
                sum += double(samples[i]) * samples[i];
            // The root mean square in decibels: a steady 0.1 gives -20, which levelFromPower()
            // turns into 0.6. The floor of 1e-6 puts silence at -120 instead of taking the
            // logarithm of 0.
            power->store(20.0 * std::log10(std::max(std::sqrt(sum / double(frames)), 1e-6)));
        });
    }
    set(m_level, levelFromPower(m_power->load()));
}

void VoiceMemoModel::stopLevel() {
    if (!m_tapOpen) return;
    m_tap.stop();
    m_tapOpen = false;
}

void VoiceMemoModel::togglePlayback(const QUrl& url) {
    if (m_playingURL == url) {
        stopPlayback();
        return;
    }
    // Clears m_playingURL before the attempt, so a file that cannot be played leaves none marked
    // as playing.
    stopPlayback();
    if (!m_player.play(url.toLocalFile())) return;
    set(m_playingURL, std::optional<QUrl>(url));
}

void VoiceMemoModel::stopPlayback() {
    m_player.stop();
    set(m_playingURL, std::optional<QUrl>());
}

void VoiceMemoModel::delete_(const QUrl& url) {
    if (m_playingURL == url) stopPlayback();
    if (!m_fileViewer.moveToTrash(url)) QFile::remove(url.toLocalFile());
    // Edits a copy, since set() compares it with the old list to decide whether to emit.
    std::vector<VoiceMemo> memos = m_memos;
    memos.erase(std::remove_if(memos.begin(), memos.end(), [&url](const VoiceMemo& memo) { return memo.url == url; }),
                memos.end());
    set(m_memos, std::move(memos));
}

void VoiceMemoModel::openPrivacySettings() {
    MicrophonePermission::openPrivacySettings(m_permissions);
}

void VoiceMemoModel::openFolder(const std::function<void(const QUrl&)>& open) {
    makeFolder();
    if (open) open(QUrl::fromLocalFile(m_folder));
}

void VoiceMemoModel::finishForQuit() {
    stopPlayback();
    stopRecording();
    // stopRecording() leaves its file in m_pending, so this also waits for recordings stopped
    // earlier that are not in place yet.
    if (!m_pending.empty() && !m_recorder.waitForFinished(quitWait))
        DebugLogger::log(QStringLiteral("[VoiceMemo] quitting before a recording was whole"));
}

} // namespace quayline
