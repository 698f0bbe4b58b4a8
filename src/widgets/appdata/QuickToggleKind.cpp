/*
 * Ties a quick toggle kind to its stored name, title, two symbols and platform switch through one
 * constant table. Lookups by kind read the row directly, with the enum's value as index, while the
 * way back from a stored name scans the rows. Titles lie untranslated in the table and are
 * translated at each call.
 */
#include "widgets/appdata/QuickToggleKind.h"

#include <QCoreApplication>

namespace quayline {

namespace {

struct QuickToggleRow {
    QuickToggleKind kind;
    const char* raw;
    const char* title;
    const char* onSymbol;
    const char* offSymbol;
    platform::QuickToggleSwitch platformSwitch;
};

using platform::QuickToggleSwitch;

// Rows must stand in the order of the enumerators: darkMode has the value 2 and so reads the third
// row. A new kind needs its row at the same position and a larger array size.
constexpr std::array<QuickToggleRow, 7> quickToggleRows{{
    //: Quick toggle name
    {QuickToggleKind::wifi, "wifi", QT_TRANSLATE_NOOP("QuickToggleKind", "Wi-Fi"), "wifi", "wifi.slash",
     QuickToggleSwitch::wifi},
    //: Quick toggle name
    {QuickToggleKind::bluetooth, "bluetooth", QT_TRANSLATE_NOOP("QuickToggleKind", "Bluetooth"),
     "dot.radiowaves.left.and.right", "dot.radiowaves.left.and.right", QuickToggleSwitch::bluetooth},
    //: Quick toggle name
    {QuickToggleKind::darkMode, "darkMode", QT_TRANSLATE_NOOP("QuickToggleKind", "Dark Mode"), "moon.fill",
     "sun.max.fill", QuickToggleSwitch::darkMode},
    //: Quick toggle name
    {QuickToggleKind::keepAwake, "keepAwake", QT_TRANSLATE_NOOP("QuickToggleKind", "Keep Awake"),
     "cup.and.saucer.fill", "cup.and.saucer", QuickToggleSwitch::keepAwake},
    //: Quick toggle name
    {QuickToggleKind::hiddenFiles, "hiddenFiles", QT_TRANSLATE_NOOP("QuickToggleKind", "Hidden Files"), "eye",
     "eye.slash", QuickToggleSwitch::hiddenFiles},
    //: Quick toggle name
    {QuickToggleKind::nightShift, "nightShift", QT_TRANSLATE_NOOP("QuickToggleKind", "Night Shift"),
     "sun.horizon.fill", "sun.horizon", QuickToggleSwitch::nightShift},
    //: Quick toggle name
    {QuickToggleKind::desktopIcons, "desktopIcons", QT_TRANSLATE_NOOP("QuickToggleKind", "Desktop Icons"),
     "menubar.dock.rectangle", "rectangle", QuickToggleSwitch::desktopIcons},
}};

const QuickToggleRow& quickToggleRow(QuickToggleKind kind) {
    return quickToggleRows[std::size_t(kind)];
}

} // namespace

QString QuickToggleKinds::rawValue(QuickToggleKind kind) {
    return QString::fromLatin1(quickToggleRow(kind).raw);
}

// The comparison is case-sensitive: "darkMode" gives a kind, "darkmode" gives nullopt.
std::optional<QuickToggleKind> QuickToggleKinds::fromRawValue(const QString& raw) {
    for (const QuickToggleRow& row : quickToggleRows)
        if (raw == QLatin1String(row.raw)) return row.kind;
    return std::nullopt;
}

QString QuickToggleKinds::title(QuickToggleKind kind) {
    // The context must equal the one in the table's QT_TRANSLATE_NOOP marks, or the translation is
    // not found and the English title is shown.
    return QCoreApplication::translate("QuickToggleKind", quickToggleRow(kind).title);
}

QString QuickToggleKinds::symbolName(QuickToggleKind kind, bool isOn) {
    const QuickToggleRow& row = quickToggleRow(kind);
    // Bluetooth has the same symbol in both states, so its colours alone tell on from off.
    return QString::fromLatin1(isOn ? row.onSymbol : row.offSymbol);
}

platform::QuickToggleSwitch QuickToggleKinds::platformSwitch(QuickToggleKind kind) {
    return quickToggleRow(kind).platformSwitch;
}

} // namespace quayline
