#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace quayline {

// The audio widgets' shared models, one per widget id for the whole process, shared by every instance of that
// widget in every stack. Main thread.
class LiveWidgetModels {
public:
    // The model under `id` when it is a T; otherwise a new one from `make`, stored under `id` in place of any
    // model of another class. None when `make` gives none.
    template <class T> static T* model(const QString& id, const std::function<std::unique_ptr<T>()>& make) {
        if (T* existing = qobject_cast<T*>(find(id))) return existing;
        std::unique_ptr<T> made = make ? make() : nullptr;
        T* result = made.get();
        if (made) store(id, std::move(made));
        return result;
    }
    static QObject* find(const QString& id);
    // For whoever owns what a model depends on, before it goes.
    static void remove(const QString& id);

private:
    static void store(const QString& id, std::unique_ptr<QObject> model);
    static std::map<QString, std::unique_ptr<QObject>>& table();
};

} // namespace quayline
