/*
 * Defines the application icon variants and ties each to a text value spelled like its enumerator.
 */
#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The application icon variant.
enum class AppIconSelection { current, v1, alpha };

QUAYLINE_OPTION_ENUMERATION(AppIconSelection, rawValue, {AppIconSelection::current, "current"},
                            {AppIconSelection::v1, "v1"}, {AppIconSelection::alpha, "alpha"});

} // namespace quayline
