/*
 * Chooses the words for a stack tile by walking a fixed chain of sources and stopping at the first
 * that answers. The functions keep no state: what they know arrives in the context and in Sources,
 * which the caller fills just before asking. hoverTitle builds on tooltip and adds the page count,
 * while mediaTooltipInfo tests its own conditions. nowPlaying makes the reader from which a caller
 * fills the media field.
 */
#include "dock/cells/WidgetStackTexts.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <QCoreApplication>
#include <QPointer>

namespace quayline {

namespace {

bool hasMedia(const WidgetStackTexts::Sources& sources) {
    return sources.hasMediaService && sources.media;
}

// Without a context factory the module cannot be asked, and the caller goes on as if it had no
// text of its own.
std::optional<QString> moduleTooltip(const BuiltInWidgetModule& module, const WidgetInstance* instance,
                                     const WidgetStackTexts::Sources& sources) {
    if (!sources.widgetContext) return std::nullopt;
    return module.tooltip(sources.widgetContext(module, instance));
}

// The legacy catalogue is searched first, so an id found in both lists takes its legacy name.
std::optional<QString> catalogueName(const QString& typeId) {
    for (const WidgetDefinition& definition : WidgetDefinition::legacyCatalogue())
        if (definition.id == typeId) return definition.name;
    if (const WidgetMarketplace* marketplace = WidgetMarketplace::shared())
        for (const WidgetDefinition& definition : marketplace->widgetDefinitions())
            if (definition.id == typeId) return definition.name;
    return std::nullopt;
}

// Text of nothing but spaces becomes nullopt, so that mediaTooltipInfo can judge a field by its
// presence.
std::optional<QString> trimmed(const QString& text) {
    QString result = text.trimmed();
    if (result.isEmpty()) return std::nullopt;
    return result;
}

} // namespace

std::function<std::optional<WidgetStackTexts::Media>()>
WidgetStackTexts::nowPlaying(const MediaServiceProtocol* service) {
    if (!service) return {};
    // The tile may outlive the service at shutdown.
    const QPointer<const MediaServiceProtocol> weak = service;
    return [weak]() -> std::optional<Media> {
        if (!weak) return std::nullopt;
        const MediaInfo info = weak->currentMedia();
        if (!info.hasMedia()) return std::nullopt;
        // Missing strings become empty here; trimmed turns them back into absent fields for the
        // tooltip.
        return Media{info.title.value_or(QString()), info.artist.value_or(QString()), info.duration,
                     info.appName.value_or(QString())};
    };
}

QString WidgetStackTexts::tooltip(const WidgetStackContext& context, const Sources& sources) {
    // A running volume scroll outranks the rest of the chain, so the tip follows the level as it
    // changes.
    if (sources.volumeScrollActive) {
        if (sources.volumeSymbolName.startsWith(QLatin1String("speaker.slash")))
            return QCoreApplication::translate("Quayline", "Muted", "Audio volume muted tooltip");
        return formatPercent(sources.volume);
    }
    // A face text that is set but empty also ends the chain, with an empty tooltip.
    if (sources.faceTooltip) return *sources.faceTooltip;
    const WidgetInstance* active = context.activeInstance ? &*context.activeInstance : nullptr;
    // The active instance's variant is asked before the texts tied to an id, so its own text wins
    // over "File Tray (3)", say. A nullopt lets the chain go on.
    if (sources.registry && active)
        if (const BuiltInWidgetModule* variant = sources.registry->variantModule(active->typeId, active))
            if (std::optional<QString> text = moduleTooltip(*variant, active, sources)) return *text;
    if (!context.activeWidgetId) return {};
    const QString& id = *context.activeWidgetId;
    if (id == QLatin1String("nowPlaying") && hasMedia(sources))
        return QCoreApplication::translate("Quayline", "Now Playing", "Now Playing widget tooltip");
    if (id == QLatin1String("controlPanelActions") && sources.controlPanelHoveredButton)
        return *sources.controlPanelHoveredButton;
    if (id == QLatin1String("fileTray")) {
        if (sources.fileTrayStoredFiles > 0)
            return SafeLocalizedFormat::format("File Tray (%lld)", sources.fileTrayStoredFiles);
        return QCoreApplication::translate("Quayline", "File Tray", "File tray widget tooltip");
    }
    if (id == QLatin1String("audioDevice") && sources.hasAudioService) {
        if (sources.defaultOutputDeviceName) return *sources.defaultOutputDeviceName;
        return QCoreApplication::translate("Quayline", "Audio Device", "Audio device widget tooltip");
    }
    // For a registered module the chain ends here, with its name if it offers no text; the
    // catalogues serve ids the registry does not know.
    if (sources.registry)
        if (const BuiltInWidgetModule* module = sources.registry->module(id)) {
            if (std::optional<QString> text = moduleTooltip(*module, active, sources)) return *text;
            return module->name();
        }
    if (std::optional<QString> name = catalogueName(id)) return *name;
    return id;
}

QString WidgetStackTexts::hoverTitle(const WidgetStackContext& context, const Sources& sources) {
    const QString text = tooltip(context, sources);
    // activeIndex counts from 0: index 1 in a stack of three reads "2 of 3".
    if (context.instances.size() > 1 && !sources.volumeScrollActive)
        return SafeLocalizedFormat::format("%@ · %lld of %lld", text, context.activeIndex + 1,
                                           qlonglong(context.instances.size()));
    return text;
}

std::optional<MediaTooltipInfo> WidgetStackTexts::mediaTooltipInfo(const WidgetStackContext& context,
                                                                   const Sources& sources) {
    // With no active widget the optional id is unequal to "nowPlaying", so this returns as well.
    if (sources.volumeScrollActive || context.activeWidgetId != QLatin1String("nowPlaying") || !hasMedia(sources))
        return std::nullopt;
    const Media& media = *sources.media;
    MediaTooltipInfo info;
    info.title = trimmed(media.title);
    info.artist = trimmed(media.artist);
    // A duration of 0 or less is left out rather than shown as a time.
    if (media.durationSeconds > 0) info.duration = trimmed(formatDurationSeconds(media.durationSeconds, true));
    info.appName = trimmed(media.appName);
    if (!info.title && !info.artist && !info.duration && !info.appName) return std::nullopt;
    return info;
}

} // namespace quayline
