// The stored-JSON records: JSON text in a preferences entry, written by an older or newer version, by
// hand or by another program. Every record type reads the same text, as any of their keys may hold it.
#include "model/ActionButtonAction.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonItem.h"
#include "model/CodableColor.h"
#include "model/CommandUsageEntry.h"
#include "model/ControlPanelSection.h"
#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "model/DockProfile.h"
#include "model/FileTrayPinnedFolder.h"
#include "model/IconGestureBindings.h"
#include "model/PinnedCommandEntry.h"
#include "model/PreviewKeyboardActionBinding.h"
#include "model/ShelfPage.h"
#include "model/WidgetInstance.h"
#include "model/WidgetStackConfig.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/StoredForm.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace quayline;

namespace {

// A record read from the text saves, and what it saves reads back as the same record.
template <class T> void readAndResave(const platform::PlistValue& stored) {
    const auto record = StoredForm<T>::fromStored(stored);
    if (!record) return;
    const auto saved = StoredForm<T>::toStored(*record);
    if (!saved) return; // a value JSON cannot hold (NaN): the writer refuses it
    const auto reread = StoredForm<T>::fromStored(*saved);
    if (!reread || !(*reread == *record)) std::abort();
}

template <class... T> void readAsEach(const platform::PlistValue& stored) {
    (readAndResave<T>(stored), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::PlistValue stored(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    readAsEach<ActionButtonAction, ActionButtonConfiguration, ActionButtonItem, CodableColor, CommandUsageEntry,
               ControlPanelSection, DockConfiguration, DockItem, DockProfile, FileTrayPinnedFolder, IconGestureBindings,
               PinnedCommandEntry, PreviewKeyboardActionBinding, ShelfPage, WidgetInstance, WidgetStackConfig,
               KeyboardShortcut>(stored);
    return 0;
}
