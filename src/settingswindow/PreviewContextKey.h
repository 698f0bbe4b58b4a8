#pragma once

#include "settings/store/PreviewContext.h"
#include "settings/store/SettingsKey.h"

namespace quayline {

// The key of a family of three that serves `context`: a view of one preview surface reads and writes that key only.
template <class T>
const SettingsKey<T>& previewContextKey(PreviewContext context, const SettingsKey<T>& dock,
                                        const SettingsKey<T>& switcher, const SettingsKey<T>& reride) {
    switch (context) {
    case PreviewContext::dockPreview:
        return dock;
    case PreviewContext::altTabWindowSwitcher:
        return switcher;
    case PreviewContext::reride:
        return reride;
    }
    return dock;
}

// The search id of a row of `context`: the dock's own id, the switcher's id, or the switcher's id with ".reride".
inline QString previewContextRowId(PreviewContext context, const char* dockId, const char* switcherId) {
    switch (context) {
    case PreviewContext::dockPreview:
        return QLatin1String(dockId);
    case PreviewContext::altTabWindowSwitcher:
        return QLatin1String(switcherId);
    case PreviewContext::reride:
        return QLatin1String(switcherId) + QLatin1String(".reride");
    }
    return QLatin1String(dockId);
}

} // namespace quayline
