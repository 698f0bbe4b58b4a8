#pragma once

#include "model/WidgetInstance.h"
#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace quayline {

class SettingsChanges;
class WidgetMarketplace;

// The sheet of one catalogue entry: a larger preview, the name, author and description, a few facts, a warning
// when the widget needs a newer client, and the actions Close, Try It and Get or Update, or End Trial and Get
// during a try-out. It decides only what shows; every action is its owner's. Rebuilt whenever its flags or the
// marketplace generation change.
class MarketplaceWidgetDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 560;
    static constexpr int minimumHeight = 520;

    struct Flags {
        bool isInstalled = false;
        bool hasUpdate = false;
        bool isInstalling = false;
        bool isOnTrial = false;
        bool isTrialLoading = false;

        bool operator==(const Flags&) const = default;
    };
    struct Actions {
        std::function<void()> onInstall;
        std::function<void()> onStartTrial;
        std::function<void()> onEndTrial;
        std::function<void()> onInstallFromTrial;
        std::function<void()> onClose;
    };
    // The live rendering of a loaded widget, drawn by the settings pages: an instance, its span, the slot extent
    // and whether its card shows. Unset, or none made: the tinted face stands in.
    using LivePreview = std::function<QWidget*(const WidgetInstance& instance, int span, qreal extent, bool showsCard)>;

    MarketplaceWidgetDetailView(const MarketplaceWidgetEntry& widget, Flags flags, Actions actions,
                                WidgetMarketplace& marketplace, qreal slot, LivePreview livePreview,
                                QWidget* parent = nullptr);
    ~MarketplaceWidgetDetailView() override;

    const MarketplaceWidgetEntry& widget() const { return m_widget; }
    const Flags& flags() const { return m_flags; }
    void setFlags(Flags flags);
    // False while on trial: only End Trial or Get closes the sheet then.
    bool isDismissible() const { return !m_flags.isOnTrial; }
    // What the preview box shows now: the artwork, a live rendering or the tinted face.
    QWidget* preview() const { return m_preview; }

    // The facts' values.
    static QString layoutsText(const std::optional<QStringList>& orientations);
    static QString sizeText(const std::optional<int>& maxSlotSpan);

Q_SIGNALS:
    // After every rebuild.
    void rebuilt();

private:
    void rebuild();
    QWidget* makePreview();
    QWidget* makeTitleBlock();
    QWidget* makeFact(const QString& label, const QString& symbol, const QString& value);
    void fillFooter(QHBoxLayout* footer);
    bool needsNewerClient() const;

    MarketplaceWidgetEntry m_widget;
    Flags m_flags;
    Actions m_actions;
    WidgetMarketplace& m_marketplace;
    qreal m_slot;
    LivePreview m_livePreview;
    QScrollArea* m_scroll;
    QWidget* m_footer;
    QWidget* m_preview = nullptr;
    std::unique_ptr<SettingsChanges> m_generation;
};

} // namespace quayline
