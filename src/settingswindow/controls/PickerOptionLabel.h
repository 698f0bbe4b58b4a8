#pragma once

#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsPicker.h"

#include <QVariant>

namespace quayline {

// One entry of a picker for an option enumeration: the value's display name, tagged with the value (as its
// index, which is the order of the enumeration's cases).
template <OptionEnumerationType E> void pickerOptionLabel(tunewell::SettingsPicker& picker, E value) {
    picker.addOption(OptionEnumeration<E>::label(value), QVariant::fromValue(int(value)));
}

} // namespace quayline
