#include "tunewell/SettingsPermissionNote.h"

#include "core/SymbolCatalog.h"

#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsPermissionNote::SettingsPermissionNote(std::vector<SettingsPermissionState> permissions, QWidget* parent)
    : QWidget(parent)
    , m_permissions(std::move(permissions)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(4);
    rebuild();
}

void SettingsPermissionNote::setPermissions(std::vector<SettingsPermissionState> permissions) {
    m_permissions = std::move(permissions);
    rebuild();
}

void SettingsPermissionNote::rebuild() {
    QLayout* rows = layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SettingsPermissionState& permission : m_permissions) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* symbol = new QLabel(row);
        symbol->setPixmap(quayline::SymbolCatalog::icon(permission.systemImage, palette().color(QPalette::WindowText))
                              .pixmap(14, 14));
        line->addWidget(symbol);
        auto* name = new QLabel(permission.name, row);
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        if (permission.isGranted) {
            line->addWidget(new QLabel(QCoreApplication::translate("SettingsPermissionNote", "Granted"), row));
        } else {
            line->addWidget(new SettingsSecondaryButton(QCoreApplication::translate("SettingsPermissionNote", "Grant"),
                                                        permission.grantAction, row));
        }
        rows->addWidget(row);
    }
}

} // namespace tunewell
