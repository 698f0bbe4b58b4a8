/*
 * Mirrors the system's background sound settings in fields and writes the user's changes back.
 * Both directions end in assign(), which emits changed() only for a real difference, so a system
 * notice that repeats a value just written here causes no second signal. install() has to run
 * before shared() can return a model.
 */
#include "widgets/audio/BackgroundSoundsModel.h"

#include "platform/Platform.h"
#include "widgets/audio/LiveWidgetModels.h"

#include <QPointer>

#include <algorithm>

namespace quayline {

namespace {

using Member = platform::BackgroundSounds::Member;

const QString modelId = QStringLiteral("backgroundSounds");

const platform::Platform*& installedPlatform() {
    static const platform::Platform* platform = nullptr;
    return platform;
}

} // namespace

BackgroundSoundsModel* BackgroundSoundsModel::shared() {
    const platform::Platform* platform = installedPlatform();
    if (!platform) return nullptr;
    return LiveWidgetModels::model<BackgroundSoundsModel>(
        modelId, [platform] { return std::make_unique<BackgroundSoundsModel>(platform->backgroundSounds()); });
}

void BackgroundSoundsModel::install(const platform::Platform* platform) {
    // The model keeps a reference obtained from the platform, so it is removed before the pointer
    // is cleared.
    if (!platform) LiveWidgetModels::remove(modelId);
    installedPlatform() = platform;
}

BackgroundSoundsModel::BackgroundSoundsModel(platform::BackgroundSounds& sounds, QObject* parent)
    : QObject(parent)
    , m_sounds(sounds) {
    if (!m_sounds.open()) return;
    if (!m_sounds.answers(Member::enabled) || !m_sounds.answers(Member::setEnabled)) return;
    m_hasSettings = true;
    // Only a plain "no" from the system makes it unavailable; the values are still followed.
    m_isAvailable = m_sounds.available().value_or(true);
    refresh();
    // A notice that arrives after the model is destroyed finds a null pointer and does nothing.
    QPointer<BackgroundSoundsModel> self(this);
    for (const char* name : {platform::BackgroundSounds::enabledChanged, platform::BackgroundSounds::volumeChanged,
                             platform::BackgroundSounds::selectedSoundChanged}) {
        const std::optional<std::int32_t> token = m_sounds.observe(name, [self] {
            if (self) self->refresh();
        });
        if (token) m_tokens.push_back(*token);
    }
}

template <class T> void BackgroundSoundsModel::assign(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    Q_EMIT changed();
}

void BackgroundSoundsModel::refresh() {
    if (!m_hasSettings) return;
    // An unreadable on/off state counts as off, while an unreadable volume or sound keeps its last
    // value.
    assign(m_isEnabled, m_sounds.enabled().value_or(false));
    if (const std::optional<double> volume = m_sounds.volume()) assign(m_volume, *volume);
    if (const std::optional<std::int64_t> group = m_sounds.selectedSoundGroup())
        assign(m_sound, backgroundSound::fromGroup(*group));
}

void BackgroundSoundsModel::setEnabled(bool on, std::optional<BackgroundSound> preferred) {
    if (!m_hasSettings) return;
    // The preferred sound is selected before the switch is written; turning the sounds off leaves
    // the selection alone.
    if (on && preferred && m_sound != preferred) select(*preferred);
    m_sounds.writeEnabled(on);
    assign(m_isEnabled, on);
}

void BackgroundSoundsModel::select(BackgroundSound sound) {
    if (!m_hasSettings || !m_sounds.hasSoundClass() || !m_sounds.answers(Member::setSelectedSound)) return;
    // A refused write leaves m_sound as it was, so no view shows a sound the system did not take.
    if (!m_sounds.writeSelectedSound(std::uint32_t(sound))) return;
    assign(m_sound, std::optional<BackgroundSound>(sound));
}

void BackgroundSoundsModel::setVolume(double value) {
    if (!m_hasSettings || !m_sounds.answers(Member::setVolume)) return;
    // A value of 1.4 is written and stored as 1.0, and -0.2 as 0.0.
    const double clamped = std::max(std::min(value, 1.0), 0.0);
    m_sounds.writeVolume(clamped);
    assign(m_volume, clamped);
}

} // namespace quayline
