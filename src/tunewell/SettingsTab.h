#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tunewell {

// One page of the settings window as its sidebar shows it. `id` is the page identifier the root view's current
// page holds; a tab with an `action` runs it instead of selecting a page, and a danger tab confirms with a second
// click. Texts are shown as given.
struct SettingsTab {
    qint64 id = 0;
    QString title;
    QString icon;                // a SymbolCatalog name
    std::optional<QColor> color; // given: the symbol stands on a tile of this colour
    bool isDanger = false;
    std::optional<QString> group; // the sidebar section's title; none: no header
    std::function<void()> action;

    // Colour, group and action take no part: they are looks and behaviour, not the tab's identity.
    bool operator==(const SettingsTab& other) const {
        return id == other.id && title == other.title && icon == other.icon && isDanger == other.isDanger;
    }
};

size_t qHash(const SettingsTab& tab, size_t seed = 0);

// Declares a table of tabs in pieces: the pieces in the order added, a conditional piece left out adding nothing.
class SettingsTabBuilder {
public:
    SettingsTabBuilder& add(const QList<SettingsTab>& piece);
    SettingsTabBuilder& addIf(bool condition, const std::function<QList<SettingsTab>()>& piece);
    QList<SettingsTab> build() const { return m_tabs; }

private:
    QList<SettingsTab> m_tabs;
};

} // namespace tunewell
