#pragma once

#include "support/XvfbSession.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quayline::test {

// A drag and drop (XDND) from another X client, a drag source holding the given paths or addresses. `begin` presses the
// button in its window and waits until the drag has started; `moveTo` carries the pointer to a global point in steps,
// the button held; `drop` lets go; `accepted` then waits until the source knows whether the target took the drop.
// Among the items, "--png=FILE" adds the file's bytes as PNG data and "--text=TEXT" plain text.
class XdndDrag {
public:
    XdndDrag(XvfbSession& session, QStringList items);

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
    QPoint m_pointer;
    QString m_error;
};

} // namespace quayline::test
