#pragma once

#include "support/XvfbSession.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quayline::test {

// A drag and drop (XDND) from another X client, a drag source holding the given paths or addresses. `begin` presses the
// button in its window and waits until the drag has started; `moveTo` carries the pointer to a global point in steps,
// the button held; `drop` lets go; `accepted` then waits until the source knows whether the target took the drop.
// Among the items, "--png=FILE" adds the file's bytes as PNG data and "--text=TEXT" plain text.
// The source ends with the object: a later test on the same session starts with none of its windows on the screen.
class XdndDrag {
public:
    XdndDrag(XvfbSession& session, QStringList items);
    ~XdndDrag();
    XdndDrag(const XdndDrag&) = delete;
    XdndDrag& operator=(const XdndDrag&) = delete;

    bool begin();
    bool moveTo(const QPoint& global);
    bool drop();
    std::optional<bool> accepted();
    const QString& errorMessage() const { return m_error; }

private:
    bool xdotool(const QStringList& arguments);

    XvfbSession& m_session;
    QStringList m_items;
    QTemporaryDir m_folder;
    XvfbSession::StartedClient m_source;
    QPoint m_pointer;
    QString m_error;
};

// Another X client that takes drops (XDND) with the copy action and reads the first dropped file at the drop and
// again `laterMs` after it. `start` waits for its window; `waitEntered` until a drag has entered it; `outcome` until
// both reads are done, giving "atDrop=…\nlater=…" (each the content or "MISSING").
class XdndDropTarget {
public:
    XdndDropTarget(XvfbSession& session, int laterMs);

    bool start();
    // The window's frame on the root window.
    std::optional<QRect> frame() const;
    bool waitEntered();
    // Without waiting, for a caller that cannot block.
    bool hasEntered() const;
    std::optional<QByteArray> outcome();
    const QString& errorMessage() const { return m_error; }

private:
    XvfbSession& m_session;
    int m_laterMs = 0;
    QTemporaryDir m_folder;
    quint32 m_window = 0;
    QString m_error;
};

} // namespace quayline::test
