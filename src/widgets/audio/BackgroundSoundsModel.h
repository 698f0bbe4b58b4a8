#pragma once

#include "widgets/audio/BackgroundSound.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class BackgroundSounds;
class Platform;
} // namespace platform

namespace quayline {

// The system's background sounds for every "backgroundSounds" widget: whether they can be driven (decided once,
// at creation), whether they are on, their volume and the selected sound. Changes made elsewhere arrive through
// the system's notices; nothing is polled. Without the settings object, or without a way to turn the sounds
// on and off, it stays unavailable and does nothing. Main thread.
class BackgroundSoundsModel : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSoundsModel(platform::BackgroundSounds& sounds, QObject* parent = nullptr);

    // The model under "backgroundSounds" among the live widget models, over the installed platform; none before
    // install().
    static BackgroundSoundsModel* shared();
    // Null drops the shared model while the platform still exists.
    static void install(const platform::Platform* platform);

    bool isAvailable() const { return m_isAvailable; }
    bool isEnabled() const { return m_isEnabled; }
    double volume() const { return m_volume; }
    std::optional<BackgroundSound> sound() const { return m_sound; }
    const std::vector<std::int32_t>& tokens() const { return m_tokens; }

    void refresh();
    void setEnabled(bool on, std::optional<BackgroundSound> preferred);
    void toggle(std::optional<BackgroundSound> preferred) { setEnabled(!m_isEnabled, preferred); }
    void select(BackgroundSound sound);
    void setVolume(double value);

Q_SIGNALS:
    // One of the four values the views read changed.
    void changed();

private:
    template <class T> void assign(T& field, T value);

    platform::BackgroundSounds& m_sounds;
    bool m_hasSettings = false;
    bool m_isAvailable = false;
    bool m_isEnabled = false;
    double m_volume = 0.5;
    std::optional<BackgroundSound> m_sound;
    std::vector<std::int32_t> m_tokens;
};

} // namespace quayline
