#pragma once

#include "model/WidgetOptionValue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace quayline {

struct WidgetOptionValues;

// One entry of a choice option: `value` is what is stored, `title` what the editor shows.
struct WidgetOptionChoice {
    QString value;
    QString title;
    bool operator==(const WidgetOptionChoice&) const = default;
};

// An option that the user can set per placed widget: its key in the instance's options, the editor's
// label, the kind of editor with the option's default, and whether it applies to the current values.
struct WidgetOptionDescriptor {
    struct Toggle {
        bool default_ = false;
    };
    struct Choice {
        std::vector<WidgetOptionChoice> choices;
        QString default_; // the `value` of the preselected choice
    };
    struct Number {
        double lowerBound = 0;
        double upperBound = 0;
        double step = 1;
        double default_ = 0;
        QString unit; // shown after the number; may be empty
    };
    struct Text {
        QString placeholder;
        QString default_;
    };
    struct TextList {
        QString placeholder;
        QStringList default_;
    };
    struct Apps {
        QStringList default_; // application ids
    };
    struct Folder {
        QString default_; // a folder path, empty for none
    };
    struct TimeZones {
        QStringList default_; // time-zone ids
    };
    using Kind = std::variant<Toggle, Choice, Number, Text, TextList, Apps, Folder, TimeZones>;

    QString key;
    QString title;
    Kind kind;
    std::optional<QString> footnote;
    // Unset means the option always applies.
    std::function<bool(const WidgetOptionValues&)> isVisible;

    // toggle: bool; choice, text, folder: string; number: number; text list, apps, time zones: strings.
    WidgetOptionValue defaultValue() const;
    bool appliesTo(const WidgetOptionValues& values) const { return !isVisible || isVisible(values); }
};

} // namespace quayline
