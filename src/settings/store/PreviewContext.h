#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The preview surface a preview or keyboard configuration is built for; per-surface settings come in families of
// three keys.
enum class PreviewContext { dockPreview, altTabWindowSwitcher, reride };

QUAYLINE_OPTION_ENUMERATION(PreviewContext, rawValue, {PreviewContext::dockPreview, "dockPreview"},
                            {PreviewContext::altTabWindowSwitcher, "altTabWindowSwitcher"},
                            {PreviewContext::reride, "reride"});

} // namespace quayline
