#pragma once

#include "widgets/framework/marketplace/WidgetToolchainStatus.h"

#include <QFutureWatcher>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QSpacerItem;

namespace quayline {

class BuildStep;
class PrerequisiteChip;
class WidgetMarketplace;

// The card at the top of the marketplace page that invites the user to build a widget: the three steps of the
// SDK's example, chips for the tools the build needs (probed each time the card is shown, off the main thread),
// "Open Widgets Folder" and "Read the Guide". Steps and chips share a line where the width allows.
class MarketplaceBuildHero : public QWidget {
    Q_OBJECT
public:
    explicit MarketplaceBuildHero(WidgetMarketplace& marketplace, QWidget* parent = nullptr);
    ~MarketplaceBuildHero() override;

    // The widget guide's page and its Prerequisites and Submitting sections, from the build's https address;
    // empty when the build names none, and then nothing links to the guide.
    static QUrl guideUrl();
    static QUrl prerequisitesUrl();
    static QUrl submittingUrl();
    // Another guide address for the cards made afterwards; nothing returns to the build's.
    static void setGuideUrlForTesting(std::optional<QUrl> url);
    // The probe of the tools under way, or a new one when none is: shared by every card.
    static QFuture<WidgetToolchainStatus> sharedToolchainProbe();

    // Empty until the probe started by showing the card answers.
    const std::optional<WidgetToolchainStatus>& toolchain() const { return m_toolchain; }
    const std::vector<BuildStep*>& steps() const { return m_steps; }
    const std::vector<PrerequisiteChip*>& chips() const { return m_chips; }
    QAbstractButton* openWidgetsFolderButton() const { return m_openFolder; }
    QAbstractButton* readGuideButton() const { return m_readGuide; }
    // Whether the chips stand on a line of their own below the steps.
    bool isStacked() const { return m_stacked; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setToolchain(std::optional<WidgetToolchainStatus> toolchain);
    void arrange(int width);
    void openWidgetsFolder();

    WidgetMarketplace& m_marketplace;
    std::optional<WidgetToolchainStatus> m_toolchain;
    std::vector<BuildStep*> m_steps;
    std::vector<PrerequisiteChip*> m_chips;
    QWidget* m_stepsRow;
    QWidget* m_chipsRow;
    QBoxLayout* m_arrangement;
    QSpacerItem* m_gap;
    QAbstractButton* m_openFolder;
    QAbstractButton* m_readGuide;
    QFutureWatcher<WidgetToolchainStatus> m_probe;
    bool m_stacked = false;
};

} // namespace quayline
