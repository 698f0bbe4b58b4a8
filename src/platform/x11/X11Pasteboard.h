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
    void writeDataWithFiles(const QString& type, const QByteArray& data, const QList<QUrl>& files) override;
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
    // A watcher's read: everything of one copy within `transferBound`, however its owner splits it into pieces
    // (INCR), and this much in all. A copy superseded by a newer one gets `readBound` before it is given up.
    static constexpr std::chrono::milliseconds transferBound{10000};
    static constexpr qsizetype maximumContentBytes = qsizetype(64) << 20;
    // A watcher reads a copy once the owner has stayed this long, or once the first unread change is this old.
    static constexpr std::chrono::milliseconds settleDelay{150};
    static constexpr std::chrono::milliseconds burstLimit{1000};

    // The clipboard's UTF-8 text from the display `displayName` (empty: $DISPLAY), or nothing when there is none,
    // it is larger than `maximumBytes`, or the owner has not answered within `bound`. Blocks: never the main thread.
    static std::optional<QString> readTextBlocking(const QByteArray& displayName, std::chrono::milliseconds bound,
                                                   qsizetype maximumBytes);
    // What a watcher announces of the clipboard now: its TARGETS in order and then only what a clipboard history
    // uses of them: the local files of a uri-list; without any, the first image type listed and the UTF-8 text.
    // Nothing but the types when one is concealing. All of it within `bound`; given up sooner once `abandoned`
    // says so. `owner` gets the selection's owner window the read asked. Blocks, as above.
    static PasteboardContents readContentsBlocking(const QByteArray& displayName, const QSet<QString>& concealingTypes,
                                                   std::chrono::milliseconds bound, qsizetype maximumBytes,
                                                   const std::function<bool()>& abandoned = {},
                                                   unsigned* owner = nullptr);

    struct State; // shared with the reads in flight, which may outlive us

private:
    void clipboardChanged();
    void ownerChanged(unsigned owner);
    static void startRead(const std::shared_ptr<State>& state);
    static void startWatchRead(const std::shared_ptr<State>& state);
    // Reads the copy on the clipboard now, with the application it comes from. Blocks.
    static PasteboardContents readOwnedContents(const std::shared_ptr<X11Connection>& connection,
                                                const QSet<QString>& concealingTypes,
                                                const std::function<bool()>& abandoned);
    PasteboardContents ownContents() const;

    std::shared_ptr<State> m_state;
    std::shared_ptr<X11Connection> m_connection;
    int m_watchToken = 0;
    int m_copyNoticeHook = 0;
    bool m_copyNoticePending = false;
    unsigned m_clipboardAtom = 0;
};

} // namespace platform::x11
