/*
 * Draws the current output device in a dock slot: a plain tile or, in a long slot, a glyph with
 * the device name over an "Output" line. Visibility drives the data: coming on screen reads the
 * default device and starts a listener, and leaving the screen drops that listener. Both the first
 * read and the later notifications pass through one setter, which asks for a repaint only when the
 * device differs. Painting works from the device held and does not read the hardware.
 */
#include "widgets/media/AudioDeviceWidgetContent.h"

#include "core/AudioHardwareProperties.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/media/AudioDeviceServiceProtocol.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace quayline {

namespace {
namespace audio = platform::audio;

QString outputSublabel() {
    //: Audio device output sublabel
    return QCoreApplication::translate("Quayline", "Output");
}

} // namespace

AudioDeviceWidgetContent::AudioDeviceWidgetContent(QSizeF size, bool isVertical,
                                                   AudioDeviceServiceProtocol& audioService,
                                                   platform::AudioHardware& hardware, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_audioService(audioService)
    , m_hardware(hardware) {
    // No device is read before the first visibility signal, so until then the face has the
    // fallback symbol and label.
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (visible)
            cameOnScreen();
        else
            leftScreen();
    });
}

AudioDeviceWidgetContent::~AudioDeviceWidgetContent() = default;

// Compares the side along the dock with the shorter side, strictly: a vertical slot of 40 by 60 is
// not wide, since 40 * 1.5 is exactly 60, but 40 by 61 is. A horizontal slot of 40 by 100 is not
// wide either, as its length along the dock is only 40.
bool AudioDeviceWidgetContent::isWide(QSizeF size, bool isVertical) {
    const double s = std::min(size.width(), size.height());
    const double main = isVertical ? size.height() : size.width();
    return s * 1.5 < main;
}

AudioDeviceWidgetContent::WideLayout AudioDeviceWidgetContent::wideLayout(QSizeF size, bool isVertical) {
    WideLayout layout;
    const double s = std::min(size.width(), size.height());
    layout.s = s;
    layout.glyphSize = 0.42 * s;
    const QFont font = widgetFont(isVertical ? WidgetTextStyle::caption2 : WidgetTextStyle::caption, QFont::DemiBold);
    const QFont sub = widgetFont(WidgetTextStyle::caption2, QFont::Medium);
    // Two lines with a gap of 1 between them. Painting splits the text area the same way with the
    // same fonts, so a change to either must be made in both.
    const double textHeight = QFontMetricsF(font).height() + 1 + QFontMetricsF(sub).height();
    // The glyph sits above the text and the pair is centred by height. When the fonts make it
    // taller than the slot, `top` goes negative and the pair overhangs equally at both ends.
    if (isVertical) {
        layout.spacing = 0.08 * s;
        layout.textWidth = size.width() - 0.2 * s;
        const double total = layout.glyphSize + layout.spacing + textHeight;
        const double top = (size.height() - total) / 2;
        layout.glyph = QRectF((size.width() - layout.glyphSize) / 2, top, layout.glyphSize, layout.glyphSize);
        layout.text = QRectF((size.width() - layout.textWidth) / 2, layout.glyph.bottom() + layout.spacing,
                             layout.textWidth, textHeight);
    } else {
        layout.spacing = 0.1 * s;
        // What is left after the glyph, the gap and 0.15 of the short side as margin. In a slot of
        // 100 by 40 the glyph is 16.8, the gap 4 and the margin 6, leaving 73.2 for the text. The
        // total is then 94, so the glyph starts at 3 and the text ends at 97.
        layout.textWidth = size.width() - 0.42 * s - 0.1 * s - 0.15 * s;
        const double total = layout.glyphSize + layout.spacing + layout.textWidth;
        const double left = (size.width() - total) / 2;
        layout.glyph = QRectF(left, (size.height() - layout.glyphSize) / 2, layout.glyphSize, layout.glyphSize);
        layout.text = QRectF(layout.glyph.right() + layout.spacing, (size.height() - textHeight) / 2,
                             layout.textWidth, textHeight);
    }
    return layout;
}

QString AudioDeviceWidgetContent::symbolName(const std::optional<AudioDevice>& device) {
    // The fallback is the same symbol that a device of unknown transport gets.
    return device ? device->symbolName() : QStringLiteral("speaker.fill");
}

QString AudioDeviceWidgetContent::label(const std::optional<AudioDevice>& device) {
    //: Audio device widget idle label
    return device ? device->name : QCoreApplication::translate("Quayline", "Audio");
}

WidgetGlyphTile AudioDeviceWidgetContent::tile() const {
    WidgetGlyphTile tile;
    tile.symbol = symbolName(m_currentDevice);
    tile.title = label(m_currentDevice);
    tile.layout = WidgetLayout{m_size, m_isVertical};
    return tile;
}

void AudioDeviceWidgetContent::setLayout(QSizeF size, bool isVertical) {
    // An unchanged layout returns early and causes no repaint.
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

void AudioDeviceWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // Keeps the size being painted, because the tile takes its layout from the member. No repaint
    // is requested here, as that would ask for another paint from within this one. The orientation
    // is not passed in and stays as last set.
    m_size = size;
    const QPalette palette = QGuiApplication::palette();
    if (!isWide(size, m_isVertical)) {
        tile().paint(painter, QPointF(), palette);
        return;
    }
    const WideLayout layout = wideLayout(size, m_isVertical);
    WidgetRestingGlyph{symbolName(m_currentDevice), layout.glyphSize, std::nullopt, std::nullopt}.paint(
        painter, layout.glyph, palette);

    // The device name is another program's text: drawn as it is, cut short where it does not fit.
    const Qt::Alignment alignment = m_isVertical ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFont font = widgetFont(m_isVertical ? WidgetTextStyle::caption2 : WidgetTextStyle::caption, QFont::DemiBold);
    const QFont sub = widgetFont(WidgetTextStyle::caption2, QFont::Medium);
    const QFontMetricsF nameMetrics(font);
    const QRectF nameRect(layout.text.left(), layout.text.top(), layout.textWidth, nameMetrics.height());
    // Starts 1 below the name, so its bottom meets the bottom of the text area.
    const QRectF subRect(layout.text.left(), nameRect.bottom() + 1, layout.textWidth, QFontMetricsF(sub).height());
    painter.save();
    painter.setFont(font);
    painter.setPen(widgetForeground(palette, WidgetForeground::primary));
    painter.drawText(nameRect, alignment | Qt::AlignVCenter,
                     nameMetrics.elidedText(label(m_currentDevice), Qt::ElideRight, layout.textWidth));
    painter.setFont(sub);
    painter.setPen(widgetForeground(palette, WidgetForeground::secondary));
    painter.drawText(subRect, alignment | Qt::AlignVCenter, outputSublabel());
    painter.restore();
}

void AudioDeviceWidgetContent::cameOnScreen() {
    // Without a listener, changes made while off screen went unnoticed, so the device is read
    // afresh.
    setCurrentDevice(m_audioService.defaultOutputDevice());
    // The callback uses this object, which holds the listener. A notification leads to a new read
    // of the default device.
    m_observer = AudioHALListener::create(m_hardware, audio::systemObject,
                                          {audio::defaultOutputDevice, audio::globalScope, audio::mainElement},
                                          [this] { setCurrentDevice(m_audioService.defaultOutputDevice()); });
}

void AudioDeviceWidgetContent::leftScreen() {
    // The last device is kept, so the face still has something to draw before the next read.
    m_observer.reset();
}

void AudioDeviceWidgetContent::setCurrentDevice(std::optional<AudioDevice> device) {
    // Compares id, name and transport, so a renamed device counts as a change while a repeated
    // notification for the same one does not. Two missing devices are equal too.
    if (device == m_currentDevice) return;
    m_currentDevice = std::move(device);
    // Sent after the new device is stored, so a receiver that paints at once draws the new one.
    Q_EMIT repaintRequested();
}

} // namespace quayline
