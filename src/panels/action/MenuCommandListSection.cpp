/*
 * Keeps a titled list of command rows in step with the model by throwing the section away and
 * building it anew. The constructor, the model's resolvedCommandsChanged signal and a real change
 * of the hidden titles all end in rebuild(), which asks the model for the commands to display.
 */
#include "panels/action/MenuCommandListSection.h"

#include "kit/PanelSection.h"
#include "panels/action/MenuCommandRow.h"
#include "panels/action/MenuCommandsModel.h"

#include <QVBoxLayout>

namespace quayline {

MenuCommandListSection::MenuCommandListSection(PanelSpacingMetrics spacingMetrics, MenuCommandsModel& commands,
                                               QSet<QString> hiddenTitles, CommandRowStyle style,
                                               std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_commands(&commands)
    , m_hiddenTitles(std::move(hiddenTitles))
    , m_style(style)
    , m_onDismiss(std::move(onDismiss)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&commands, &MenuCommandsModel::resolvedCommandsChanged, this, [this] { rebuild(); });
    rebuild();
}

QString MenuCommandListSection::headerText() const {
    return m_section && m_section->header() ? *m_section->header() : QString();
}

void MenuCommandListSection::setHiddenTitles(QSet<QString> hiddenTitles) {
    if (hiddenTitles == m_hiddenTitles) return;
    m_hiddenTitles = std::move(hiddenTitles);
    rebuild();
}

void MenuCommandListSection::rebuild() {
    // m_rows holds plain pointers to rows of the old section, so both are reset together, before
    // the early return for an empty list.
    delete m_section;
    m_section = nullptr;
    m_rows.clear();
    // The model pointer turns null when the model is destroyed. The list is then empty and the
    // return below comes before m_commands is used again.
    const std::vector<MenuBarService::ResolvedCommand> listed =
        m_commands ? m_commands->displayedCommands(m_hiddenTitles) : std::vector<MenuBarService::ResolvedCommand>{};
    setVisible(!listed.empty());
    if (listed.empty()) return;
    QString header;
    if (m_commands->listsPinnedCommands())
        //: Header of the app panel's pinned menu commands
        header = tr("Pinned Commands");
    else
        //: Header of the app panel's most used menu commands
        header = tr("Recent Commands");
    // Worked out over the whole list, so that one checked command reserves the icon column in
    // every row and the titles stay aligned.
    const PanelSpacingMetrics rowMetrics = MenuCommandRow::rowMetrics(m_spacingMetrics, listed);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (const MenuBarService::ResolvedCommand& command : listed) {
        // Each row gets its own copy of m_onDismiss; moving it would leave later rows and rebuilds
        // without it.
        MenuCommandRow* row = MenuCommandRow::forModel(*m_commands, rowMetrics, command, m_style, m_onDismiss);
        m_rows.push_back(row);
        stack->addWidget(row);
    }
    m_section = new PanelSection(m_spacingMetrics, header, false, false, std::nullopt, nullptr, content);
    layout()->addWidget(m_section);
}

} // namespace quayline
