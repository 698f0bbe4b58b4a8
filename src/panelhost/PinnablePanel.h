#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quayline {

// A panel that can be pinned. Every pin of it is keyed by the id, so showing the same panel again with the same id
// finds its pin.
struct PinnablePanel {
    QString id;
    // A new view of the panel's content, made once for every pin; the caller takes it.
    std::function<QWidget*()> makeContent;
};

} // namespace quayline
