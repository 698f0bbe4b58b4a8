#pragma once

#include "kit/WidgetGlyphTile.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/media/AudioDevice.h"

#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

namespace platform {
class AudioHardware;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class AudioHALListener;

// The face of the audio-device widget: the default output's symbol and name. While it can be seen it listens
// for the default output to change and reads it again each time; out of sight it holds no listener.
class AudioDeviceWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    // Where the wide layout puts its parts in a face of `size`; s is the shorter side.
    struct WideLayout {
        double s = 0;
        double glyphSize = 0; // 0.42 s
        double spacing = 0;   // 0.08 s vertical, 0.1 s horizontal
        double textWidth = 0; // size.width − 0.2 s vertical, size.width − 0.67 s horizontal
        QRectF glyph;
        QRectF text;
    };

    AudioDeviceWidgetContent(QSizeF size, bool isVertical, AudioDeviceServiceProtocol& audioService,
                             platform::AudioHardware& hardware, QObject* parent = nullptr);
    ~AudioDeviceWidgetContent() override;

    // Wide when the extent along the dock is more than 1.5 times the shorter side.
    static bool isWide(QSizeF size, bool isVertical);
    static WideLayout wideLayout(QSizeF size, bool isVertical);
    static QString symbolName(const std::optional<AudioDevice>& device);
    static QString label(const std::optional<AudioDevice>& device);

    const std::optional<AudioDevice>& currentDevice() const { return m_currentDevice; }
    bool isListening() const { return bool(m_observer); }
    // The compact layout's tile.
    WidgetGlyphTile tile() const;

    void setLayout(QSizeF size, bool isVertical);
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void cameOnScreen();
    void leftScreen();
    void setCurrentDevice(std::optional<AudioDevice> device);

    QSizeF m_size;
    bool m_isVertical = false;
    AudioDeviceServiceProtocol& m_audioService;
    platform::AudioHardware& m_hardware;
    std::optional<AudioDevice> m_currentDevice;
    std::unique_ptr<AudioHALListener> m_observer;
};

} // namespace quayline
