#pragma once

#include "widgets/audio/VoiceMemo.h"

#include <QObject>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class AudioInputTap;
class AudioPlayer;
class AudioRecorder;
class Clock;
class FileViewer;
class Permissions;
class Platform;
} // namespace platform

namespace quayline {

// What the memo faces and panel draw, copied from the model at every paint.
struct VoiceMemoSnapshot {
    int permission = 0;
    bool isRecording = false;
    double elapsed = 0;
    double level = 0;
    int memoCount = 0;
    std::optional<VoiceMemo> latest;

    bool isDenied() const { return permission == 1 || permission == 2; }
    bool operator==(const VoiceMemoSnapshot&) const = default;
};

// The voice memos, shared by every "voiceMemo" widget: the folder's memos newest first, the one recording (to a
// hidden file, moved to its memo name once whole, never over another memo), the one memo playing, and the
// microphone permission. Main thread.
class VoiceMemoModel : public QObject {
    Q_OBJECT
public:
    // How long quitting waits for a recording to be whole and in place.
    static constexpr std::chrono::milliseconds quitWait{8000};
    // Copies of one second's name tried before a finished recording stays under its hidden name.
    static constexpr int maximumCopies = 1000;

    explicit VoiceMemoModel(const platform::Platform& platform, QObject* parent = nullptr);
    ~VoiceMemoModel() override;

    // The model under "voiceMemo" among the live widget models, over the installed platform; none before install().
    static VoiceMemoModel* shared();
    // Null drops the shared model while the platform still exists.
    static void install(const platform::Platform* platform);

    const std::vector<VoiceMemo>& memos() const { return m_memos; }
    // A recording was asked for and is not stopped; it may still be reaching the input.
    bool isRecording() const { return m_isRecording; }
    // The running recording takes in what the input hears: what the record button shows.
    bool showsRecording() const { return m_isRecording && m_capturing; }
    const std::optional<QDateTime>& recordingStart() const { return m_recordingStart; }
    double level() const { return m_level; }
    const std::optional<QUrl>& playingURL() const { return m_playingURL; }
    int permission() const { return m_permission; }
    bool failed() const { return m_failed; }
    bool hasLoaded() const { return m_hasLoaded; }
    void setHasLoaded(bool loaded) { m_hasLoaded = loaded; }
    // Whether a listing is under way.
    bool isReloading() const { return m_reloads > 0; }

    QString memosFolder() const;
    // Seconds recorded so far: the recorder's time while it records, else since recordingStart, else 0.
    double elapsed() const;
    VoiceMemoSnapshot snapshot() const;

    // Lists the folder on the thread pool and takes the newest listing on the main thread.
    void reload();
    void refreshPermission();
    void toggleRecording();
    // Asks for the microphone when it was never asked, opens the privacy settings when it is denied, and records
    // when it is allowed.
    void beginRecording();
    void startRecording();
    void stopRecording();
    // Reads the input level into `level` while recording (the input is opened on the first call).
    void updateLevel();
    void togglePlayback(const QUrl& url);
    void stopPlayback();
    // To the Trash; where it refuses, removed.
    void delete_(const QUrl& url);
    // The microphone page of the privacy settings.
    void openPrivacySettings();
    // Makes the folder when missing and hands it to `open`.
    void openFolder(const std::function<void(const QUrl&)>& open);
    // Stops a running recording and waits (at most quitWait) until its file is whole and in place.
    void finishForQuit();

    // (power + 50) / 50 within 0…1; a NaN gives 0.
    static double levelFromPower(double decibels);

Q_SIGNALS:
    // Something the views draw changed.
    void changed();

private:
    template <class T> void set(T& field, T value);
    bool makeFolder() const;
    void finishRecording(const QString& path, const QString& actualLocation, bool complete);
    void stopLevel();

    platform::Permissions& m_permissions;
    platform::AudioRecorder& m_recorder;
    platform::AudioPlayer& m_player;
    platform::AudioInputTap& m_tap;
    platform::FileViewer& m_fileViewer;
    const platform::Clock& m_clock;
    QString m_folder;

    std::vector<VoiceMemo> m_memos;
    bool m_isRecording = false;
    bool m_capturing = false;
    std::optional<QDateTime> m_recordingStart;
    double m_level = 0;
    std::optional<QUrl> m_playingURL;
    int m_permission = 0;
    bool m_failed = false;
    bool m_hasLoaded = false;

    // Recordings under way or stopping, by their hidden file, with their start.
    std::map<QString, QDateTime> m_pending;
    QString m_recordingPath;
    std::shared_ptr<std::atomic<double>> m_power;
    bool m_tapOpen = false;
    quint64 m_reloadGeneration = 0;
    int m_reloads = 0;
};

} // namespace quayline
