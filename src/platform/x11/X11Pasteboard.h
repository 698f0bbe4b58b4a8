#pragma once

#include "platform/Pasteboard.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>

namespace platform::x11 {

class X11Connection;

// The CLIPBOARD selection. Writes go through Qt's clipboard, which serves it while the program runs. Another
// program's copy is read on a connection of its own off the main thread, first when text() is asked and then as the
// clipboard changes, and kept: text() answers from what was read, so an owner that is slow or never answers costs
// the dock nothing. Watching follows the selection's owner through XFixes on the shared connection (made on first
// use when none is given), subscribed only while it watches.
class X11Pasteboard : public Pasteboard {
    Q_OBJECT
public:
    explicit X11Pasteboard(std::shared_ptr<X11Connection> connection = nullptr);
    ~X11Pasteboard() override;

    void writeText(const QString& text) override;
    void writeURLs(const QList<QUrl>& urls) override;
    void writeData(const QString& type, const QByteArray& data) override;
    std::optional<QString> text() const override;
    QList<QUrl> urls() const override;

    void startWatching(const QSet<QString>& concealingTypes) override;
    void stopWatching() override;
    bool isWatching() const override { return m_watchToken != 0; }
    void readContents(const QSet<QString>& concealingTypes,
                      std::function<void(const PasteboardContents&)> done) override;

    // The owner has this long to hand the text over, and at most this many bytes of it are taken.
    static constexpr std::chrono::milliseconds readBound{2000};
    static constexpr qsizetype maximumTextBytes = 4 << 20;
    // A watcher's read: each conversion has `readBound`, one handed over in pieces (INCR) this much in all.
    static constexpr qsizetype maximumContentBytes = qsizetype(64) << 20;

    // The clipboard's UTF-8 text from the display `displayName` (empty: $DISPLAY), or nothing when there is none,
    // it is larger than `maximumBytes`, or the owner has not answered within `bound`. Blocks: never the main thread.
    static std::optional<QString> readTextBlocking(const QByteArray& displayName, std::chrono::milliseconds bound,
                                                   qsizetype maximumBytes);
    // What a watcher announces of the clipboard now: its TARGETS in order and then only what a clipboard history
    // uses of them: the local files of a uri-list; without any, the first image type listed and the UTF-8 text.
    // Nothing but the types when one is concealing. Blocks, as above.
    static PasteboardContents readContentsBlocking(const QByteArray& displayName, const QSet<QString>& concealingTypes,
                                                   std::chrono::milliseconds bound, qsizetype maximumBytes);

    struct State; // shared with the reads in flight, which may outlive us

private:
    void clipboardChanged();
    void ownerChanged(unsigned owner);
    static void startRead(const std::shared_ptr<State>& state);
    static void startWatchRead(const std::shared_ptr<State>& state);
    PasteboardContents ownContents() const;

    std::shared_ptr<State> m_state;
    std::shared_ptr<X11Connection> m_connection;
    int m_watchToken = 0;
    unsigned m_clipboardAtom = 0;
};

} // namespace platform::x11
