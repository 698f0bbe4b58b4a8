/*
 * Turns the stored list of drawer sections into the list that is shown, and supplies the texts and
 * ids that go with each kind. Entries are read strictly, completed then appends the kinds the list
 * lacks, and visibleSections removes the disabled ones last. The option enumeration supplies the
 * raw values, labels and default order, so the JSON, the default entries and the search ids share
 * one set of names.
 */
#include "model/ControlPanelSection.h"

#include "model/DefaultsReconcilable.h"

#include <algorithm>

namespace quayline {

namespace {
using Options = OptionEnumeration<ControlPanelSectionKind>;
}

QJsonObject ControlPanelSection::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("kind"), Options::rawValue(kind)},
        {QStringLiteral("isEnabled"), isEnabled},
    };
}

std::optional<ControlPanelSection> ControlPanelSection::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue kindText = object.value(QLatin1String("kind"));
    if (!id.isString() || !kindText.isString()) return std::nullopt;
    // An unknown kind rejects the entry; it is not mapped to some default section.
    const auto kind = Options::fromRawValue(kindText.toString());
    if (!kind) return std::nullopt;
    const QJsonValue enabled = object.value(QLatin1String("isEnabled"));
    // Absent and null both mean enabled, but another type, such as the number 1 or the text
    // "true", rejects the whole entry.
    if (enabled.isUndefined() || enabled.isNull()) return ControlPanelSection{id.toString(), *kind, true};
    if (!enabled.isBool()) return std::nullopt;
    return ControlPanelSection{id.toString(), *kind, enabled.toBool()};
}

QString ControlPanelSection::title(Kind kind) {
    return Options::label(kind);
}

QString ControlPanelSection::settingsDescription(Kind kind) {
    //: Control panel section settings description
    switch (kind) {
    case Kind::apps:
        return translatedText(
            "The items below as a paged grid or a list, in the panel's left column. Collapse it from its header "
            "in the panel.");
    case Kind::running:
        return translatedText(
            "A column listing every running app, its windows and their actions. Turn it off for a narrower panel.");
    case Kind::profiles:
        return translatedText(
            "The dock profile switcher in the panel's left column, shown when more than one profile is enabled.");
    case Kind::system:
        return translatedText("Volume and audio device controls in the panel's left column.");
    case Kind::power:
        return translatedText("A row of sleep, restart and shut down buttons in the panel's left column.");
    case Kind::quickActions:
        return translatedText("Up to two rows of action buttons in the panel's left column.");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString ControlPanelSection::settingsSearchId(Kind kind) {
    return QStringLiteral("controlCenter.section.") + Options::rawValue(kind);
}

const std::vector<ControlPanelSection>& ControlPanelSection::defaultSections() {
    // Built once on first use, so the returned reference stays valid for later callers.
    static const std::vector<ControlPanelSection> sections = [] {
        std::vector<ControlPanelSection> list;
        for (Kind kind : Options::allCases())
            list.push_back({Options::rawValue(kind), kind, true});
        return list;
    }();
    return sections;
}

std::optional<std::vector<ControlPanelSection>>
ControlPanelSection::reconcile(const std::vector<ControlPanelSection>& stored) {
    return reconcileWithDefaults(stored);
}

std::vector<ControlPanelSection> ControlPanelSection::completed(const std::vector<ControlPanelSection>& stored) {
    std::vector<ControlPanelSection> list = stored;
    // A disabled entry still counts as present and is not added again. Stored power and apps
    // become power, apps, running, profiles, system, quickActions; two stored entries of one kind
    // both stay.
    for (const ControlPanelSection& fallback : defaultSections())
        if (std::none_of(stored.begin(), stored.end(),
                         [&](const ControlPanelSection& entry) { return entry.kind == fallback.kind; }))
            list.push_back(fallback);
    return list;
}

std::vector<ControlPanelSection> ControlPanelSection::visibleSections(const std::vector<ControlPanelSection>& stored) {
    // Completing must come before filtering: the other way round, a disabled section would look
    // missing and come back as an enabled default.
    std::vector<ControlPanelSection> list = completed(stored);
    std::erase_if(list, [](const ControlPanelSection& entry) { return !entry.isEnabled; });
    return list;
}

} // namespace quayline
