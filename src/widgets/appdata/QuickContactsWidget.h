#pragma once

#include "widgets/appdata/QuickContacts.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <variant>

class QAbstractButton;
class QVBoxLayout;

namespace quayline {

class WidgetPanelNotice;
class WidgetSearchField;
class UtilityIconButton;

// The "quickContacts" widget: up to three favourite people on its tile, and in its panel their Message, FaceTime,
// Call and Email links (Message and FaceTime where an application takes them) and a search of the address book that
// adds people. Favourites come from the "contacts" option (names or addresses) and from the ids the panel stores
// under "contactIDs".
class QuickContactsWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("quickContacts"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("person.crop.circle"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;

    // The option's names and addresses; empty when it holds something else.
    static QStringList entries(const WidgetOptionValues& options);
};

// What the face shows: the favourites once resolved, or that access is off.
struct QuickContactsState {
    enum class Kind { loading, loaded, denied };
    Kind kind = Kind::loading;
    QList<QuickContact> contacts; // loaded

    bool operator==(const QuickContactsState&) const = default;
};

// The round picture of a person: the card's picture filling the circle, else the initials on grey.
struct QuickContactAvatar {
    QuickContact contact;
    double size = 0;

    void paint(QPainter& painter, const QPointF& topLeft) const;
};

// The tile drawn from a state.
struct QuickContactsDockView {
    QuickContactsState state;
    WidgetLayout layout;

    bool isTall() const { return layout.size.height() > 1.2 * layout.size.width(); }
    // How many favourites fit along the slot: 3, 2 or 1.
    int capacity() const;
    bool showsNames() const { return std::min(layout.size.width(), layout.size.height()) >= 70; }
    // The avatars' rectangles, in the order shown.
    QList<QRectF> avatarRects() const;
    std::optional<QString> emptyMessage() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class QuickContactsLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit QuickContactsLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);
    const QuickContactsState& state() const { return m_state; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void load();

    BuiltInWidgetContext m_context;
    std::shared_ptr<WidgetStateStore<QStringList>> m_stored;
    QStringList m_entries;
    QuickContactsState m_state;
    quint64 m_generation = 0;
};

// The panel: the favourites with their links, then the search that adds people; a notice alone without access.
class QuickContactsPanel : public QWidget {
    Q_OBJECT
public:
    QuickContactsPanel(std::shared_ptr<WidgetStateStore<QStringList>> stored, QStringList entries,
                       std::function<void()> dismiss, QWidget* parent = nullptr);

    const QList<QuickContact>& contacts() const { return m_contacts; }
    const QList<QuickContact>& results() const { return m_results; }
    bool isDenied() const { return m_isDenied; }
    WidgetSearchField* searchField() const { return m_search; }
    QList<QAbstractButton*> resultRows() const { return m_resultRows; }
    // The buttons of the favourite at that row: those of Message, FaceTime, Call and Email that are offered, then
    // Remove when it is stored.
    QList<UtilityIconButton*> rowButtons(qsizetype row) const { return m_rowButtons.value(row); }
    WidgetPanelNotice* notice() const { return m_notice; }

    void addFavorite(const QuickContact& contact);
    void removeFavorite(const QuickContact& contact);
    void openAction(const std::optional<QUrl>& url);

    static constexpr int searchDelayMs = 200;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // Cancels the search under way and starts it over after the pause.
    void restartSearch();
    void search();

    std::shared_ptr<WidgetStateStore<QStringList>> m_stored;
    QStringList m_entries;
    std::function<void()> m_dismiss;
    QList<QuickContact> m_contacts;
    bool m_isDenied = false;
    QList<QuickContact> m_results;
    bool m_loadStarted = false;
    quint64 m_searchGeneration = 0;
    QTimer m_searchDelay;

    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    WidgetSearchField* m_search = nullptr;
    QWidget* m_searchSection = nullptr;
    WidgetPanelNotice* m_notice = nullptr;
    QList<QAbstractButton*> m_resultRows;
    QList<QList<UtilityIconButton*>> m_rowButtons;
};

} // namespace quayline
