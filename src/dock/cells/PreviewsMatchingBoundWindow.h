#pragma once

#include "services/window/WindowPreview.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace quayline {

// The previews of the one window a cell is bound to, in their order; all of them for a cell bound to none.
QList<WindowPreview> previewsMatchingBoundWindow(std::optional<quint32> boundWindowID,
                                                 const QList<WindowPreview>& previews);

} // namespace quayline
