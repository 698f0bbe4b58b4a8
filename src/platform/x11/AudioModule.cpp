#include "platform/x11/AudioModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QStringList>

#include <optional>

#include <dlfcn.h>

namespace platform::x11 {
namespace {

const QString fileName = QStringLiteral("quayline-audio.so");

QStringList candidates() {
    QStringList paths;
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        paths << programFolder + u'/' + fileName;
        paths << programFolder + QStringLiteral("/" QUAYLINE_AUDIO_MODULE_FROM_PROGRAM_FOLDER "/") + fileName;
    }
#ifdef QUAYLINE_AUDIO_MODULE_BUILD_FOLDER
    // Test programs run from their own folders of the build tree.
    paths << QStringLiteral(QUAYLINE_AUDIO_MODULE_BUILD_FOLDER "/") + fileName;
#endif
    return paths;
}

std::optional<AudioModule> open(auto make) {
    QStringList tried;
    for (const QString& path : candidates()) {
        const QFileInfo info(path);
        if (!info.isFile()) continue;
        void* library = ::dlopen(QFile::encodeName(info.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            tried << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        const auto recorder = reinterpret_cast<QuaylineMakeAudioRecorder>(::dlsym(library, quaylineMakeAudioRecorderName));
        const auto player = reinterpret_cast<QuaylineMakeAudioPlayer>(::dlsym(library, quaylineMakeAudioPlayerName));
        if (recorder && player) return make(recorder, player);
        tried << path + QStringLiteral(": no entry points");
        ::dlclose(library);
    }
    qWarning().noquote() << "Audio: the audio module cannot be opened, memos neither record nor play."
                         << (tried.isEmpty() ? QStringLiteral("Looked for it at ") + candidates().join(u", ")
                                             : tried.join(u"; "));
    return std::nullopt;
}

} // namespace

const AudioModule* AudioModule::instance() {
    static const std::optional<AudioModule> module =
        open([](QuaylineMakeAudioRecorder recorder, QuaylineMakeAudioPlayer player) { return AudioModule(recorder, player); });
    return module ? &*module : nullptr;
}

std::unique_ptr<ModuleAudioRecorder> AudioModule::makeRecorder(RecordingFinished finished) const {
    return std::unique_ptr<ModuleAudioRecorder>(m_makeRecorder(std::move(finished)));
}

std::unique_ptr<ModuleAudioPlayer> AudioModule::makePlayer(std::function<void()> finished) const {
    return std::unique_ptr<ModuleAudioPlayer>(m_makePlayer(std::move(finished)));
}

} // namespace platform::x11
