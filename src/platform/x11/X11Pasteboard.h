#pragma once

#include "platform/Pasteboard.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>

namespace platform::x11 {

// The CLIPBOARD selection. Writes go through Qt's clipboard, which serves it while the program runs. Another
// program's copy is read on a connection of its own off the main thread, first when text() is asked and then as the
// clipboard changes, and kept: text() answers from what was read, so an owner that is slow or never answers costs
// the dock nothing.
class X11Pasteboard : public Pasteboard {
    Q_OBJECT
public:
    X11Pasteboard();
    ~X11Pasteboard() override;

    void writeText(const QString& text) override;
    void writeURLs(const QList<QUrl>& urls) override;
    std::optional<QString> text() const override;
    QList<QUrl> urls() const override;

    // The owner has this long to hand the text over, and at most this many bytes of it are taken.
    static constexpr std::chrono::milliseconds readBound{2000};
    static constexpr qsizetype maximumTextBytes = 4 << 20;

    // The clipboard's UTF-8 text from the display `displayName` (empty: $DISPLAY), or nothing when there is none,
    // it is larger than `maximumBytes`, or the owner has not answered within `bound`. Blocks: never the main thread.
    static std::optional<QString> readTextBlocking(const QByteArray& displayName, std::chrono::milliseconds bound,
                                                   qsizetype maximumBytes);

    struct State; // shared with the reads in flight, which may outlive us

private:
    void clipboardChanged();
    static void startRead(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};

} // namespace platform::x11
