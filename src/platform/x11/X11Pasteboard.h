#pragma once

#include "platform/Pasteboard.h"

#include <QByteArray>

#include <chrono>
#include <optional>

namespace platform::x11 {

// The CLIPBOARD selection. Writes go through Qt's clipboard, which serves it while the program runs; reads ask
// the owner on a connection of their own, off the main thread, so an owner that is slow or never answers costs
// the dock nothing.
class X11Pasteboard : public Pasteboard {
    Q_OBJECT
public:
    X11Pasteboard();

    void writeText(const QString& text) override;
    void writeURLs(const QList<QUrl>& urls) override;
    void readText(QObject* context, std::function<void(std::optional<QString>)> done) const override;

    // The owner has this long to hand the text over, and at most this many bytes of it are taken.
    static constexpr std::chrono::milliseconds readBound{2000};
    static constexpr qsizetype maximumTextBytes = 4 << 20;

    // The clipboard's UTF-8 text from the display `displayName` (empty: $DISPLAY), or nothing when there is none,
    // it is larger than `maximumBytes`, or the owner has not answered within `bound`. Blocks: any thread but the main.
    static std::optional<QString> readTextBlocking(const QByteArray& displayName, std::chrono::milliseconds bound,
                                                   qsizetype maximumBytes);
};

} // namespace platform::x11
