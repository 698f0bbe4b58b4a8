#pragma once

#include "widgets/framework/BuiltInWidgetStackPresence.h"

#include <QPainter>
#include <QStringList>

#include <utility>

namespace quayline {

// A face that paints nothing.
class BlankWidgetFace : public BuiltInWidgetFace {
public:
    void paint(QPainter&, const QSizeF&) override {}
};

// A module that provides only what has no default, unless a test sets more.
class TestWidgetModule : public BuiltInWidgetStackPresence {
public:
    explicit TestWidgetModule(QString id, std::vector<WidgetOptionDescriptor> descriptors = {})
        : m_id(std::move(id))
        , m_descriptors(std::move(descriptors)) {}

    QString id() const override { return m_id; }
    QString name() const override { return m_id; }
    QString symbol() const override { return QStringLiteral("square"); }
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override { return m_descriptors; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext&) const override {
        return std::make_unique<BlankWidgetFace>();
    }
    // The ids come from a hash set, so with two or more of them their order in the joined text is
    // not fixed.
    void pruneInstances(const QSet<QString>& keeping) const override {
        calls << QStringLiteral("prune %1").arg(QStringList(keeping.values()).join(QLatin1Char(',')));
    }
    // A missing "mode", or one that is not a string, is logged as empty text: for id "a" the entry
    // is "began a " with its trailing blank.
    void stackPresenceBegan(const QString& id, const WidgetOptionValues& options) const override {
        const auto mode = options.value(QStringLiteral("mode"));
        calls << QStringLiteral("began %1 %2").arg(id, mode ? mode->stringValue().value_or(QString()) : QString());
    }
    void stackPresenceEnded(const QString& id) const override { calls << QStringLiteral("ended %1").arg(id); }

    // Mutable because the hooks that append to it are const.
    mutable QStringList calls;

private:
    QString m_id;
    std::vector<WidgetOptionDescriptor> m_descriptors;
};

// A module without the stack-presence hooks.
class PlainWidgetModule : public BuiltInWidgetModule {
public:
    explicit PlainWidgetModule(QString id)
        : m_id(std::move(id)) {}
    QString id() const override { return m_id; }
    QString name() const override { return m_id; }
    QString symbol() const override { return QStringLiteral("square"); }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext&) const override {
        return std::make_unique<BlankWidgetFace>();
    }

private:
    QString m_id;
};

} // namespace quayline
