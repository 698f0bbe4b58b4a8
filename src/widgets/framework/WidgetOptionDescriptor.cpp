#include "widgets/framework/WidgetOptionDescriptor.h"

namespace quayline {

namespace {

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

WidgetOptionValue WidgetOptionDescriptor::defaultValue() const {
    return std::visit(Overloaded{
                          [](const Toggle& kind) { return WidgetOptionValue::fromBool(kind.default_); },
                          [](const Choice& kind) { return WidgetOptionValue::fromString(kind.default_); },
                          [](const Number& kind) { return WidgetOptionValue::fromNumber(kind.default_); },
                          [](const Text& kind) { return WidgetOptionValue::fromString(kind.default_); },
                          [](const TextList& kind) { return WidgetOptionValue::fromStrings(kind.default_); },
                          [](const Apps& kind) { return WidgetOptionValue::fromStrings(kind.default_); },
                          [](const Folder& kind) { return WidgetOptionValue::fromString(kind.default_); },
                          [](const TimeZones& kind) { return WidgetOptionValue::fromStrings(kind.default_); },
                      },
                      kind);
}

} // namespace quayline
