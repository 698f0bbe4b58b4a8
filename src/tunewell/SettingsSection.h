#pragma once

#include "tunewell/SettingsCard.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tunewell {

class SettingsTintedLabel;

// A settings section: an optional title in the secondary tint over a body of rows, 8 points apart and padded
// by 8, on a faint rounded fill (radius 18) with its 1-point border inside the edge. Without a title the body
// starts at the top; whether there is a header depends only on the title's presence.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr double bodyCornerRadius = 18;
    static constexpr int spacing = 8;
    static constexpr int bodyPadding = 8;
    static constexpr int titleIndent = 4;

    explicit SettingsSection(const std::optional<QString>& title, QWidget* parent = nullptr);

    QString title() const;
    bool hasTitle() const { return m_title != nullptr; }
    QWidget* body() const { return m_body; }
    // The section takes the row.
    void addRow(QWidget* row);

private:
    class Body;

    SettingsTintedLabel* m_title = nullptr;
    QWidget* m_body;
    QVBoxLayout* m_rows;
};

// A free stack of views drawn as one card (radius 14, paddings 10 and 8), `spacing` apart.
class SettingsGroup : public SettingsCard {
    Q_OBJECT
public:
    explicit SettingsGroup(int spacing = 8, bool highlighted = false, QWidget* parent = nullptr);

    // The group takes the view.
    void addView(QWidget* view);

private:
    QVBoxLayout* m_views;
};

// Settings that depend on the one above them, behind a clear leading gutter of `indent` points (nothing is drawn
// there), stacked 8 points apart over the remaining width.
class SettingsSubsetting : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultIndent = 24;

    explicit SettingsSubsetting(int indent = defaultIndent, QWidget* parent = nullptr);

    int indent() const { return m_indent; }
    // The subsetting takes the view.
    void addView(QWidget* view);

private:
    int m_indent;
    QVBoxLayout* m_views;
};

// The standard divider line with 4 points above and below.
class SettingsDivider : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 4;

    explicit SettingsDivider(QWidget* parent = nullptr);
};

// A flexible vertical space that never shrinks below `minHeight` (0 without one, as any stretch).
class SettingsSpacer : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSpacer(std::optional<int> minHeight = std::nullopt, QWidget* parent = nullptr);

    std::optional<int> minHeight() const { return m_minHeight; }

private:
    std::optional<int> m_minHeight;
};

} // namespace tunewell
