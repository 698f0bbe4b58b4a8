/*
 * Turns the default held in a descriptor's kind into an option value, so a reader gets the same
 * value type whether or not the user has set the option. The kind is a variant, and one lambda per
 * alternative picks the matching value case.
 */
#include "widgets/framework/WidgetOptionDescriptor.h"

namespace quayline {

namespace {

// Joins the call operators of several lambdas into one overload set, which lets std::visit pick
// the handler by the alternative's type.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17, which the fuzz preset uses).
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

WidgetOptionValue WidgetOptionDescriptor::defaultValue() const {
    // There is no catch-all handler, so a new alternative in Kind fails to compile until it gets a
    // lambda here. A Number's default goes out as declared, without being held to its bounds.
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
