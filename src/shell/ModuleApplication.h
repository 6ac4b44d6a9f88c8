#pragma once
// The module's own application object. The host's QApplication belongs to the host; the
// module keeps its module-wide screens and dialogs here instead, as their owner: what it
// owns and nobody freed before goes with it, the newest first.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class ModuleApplication : public QObject {
    Q_OBJECT
public:
    // The module's instance, created on first use.
    static ModuleApplication& instance();
    // Frees the instance and everything it still owns (when the library is unloaded).
    static void destroyInstance();

    ~ModuleApplication() override;

    // Takes ownership of `object`; freeing it earlier is fine.
    template <typename T> T* own(T* object) {
        owned_.append(QPointer<QObject>(object));
        return object;
    }
    // Keeps `object` (already owned or not) until everything else this object owns is
    // gone: objects still alive may hold on to it until then.
    void retire(QObject* object);
    // The objects still owned, oldest first (retired ones not included).
    QList<QObject*> ownedObjects() const;

    // The hidden application window, made on first need.
    void HandleNeeded();
    bool HandleAllocated() const { return !mainWindow_.isNull(); }
    QWidget* MainWindow();

private:
    ModuleApplication();
    QList<QPointer<QObject>> owned_;
    QList<QPointer<QObject>> retired_;
    QPointer<QWidget> mainWindow_;
};
