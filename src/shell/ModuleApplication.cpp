/*
 * Creates the single instance on demand and tears its objects down in a fixed order: owned ones,
 * then retired ones, then the hidden window. Both lists hold QPointers, so an object freed
 * elsewhere leaves a null entry, and deleting null does nothing.
 */
#include "shell/ModuleApplication.h"

#include <QWidget>

namespace {
ModuleApplication* theInstance = nullptr;
}

ModuleApplication::ModuleApplication() {
    setObjectName(QStringLiteral("Application"));
}

ModuleApplication& ModuleApplication::instance() {
    if (!theInstance)
        theInstance = new ModuleApplication;
    return *theInstance;
}

void ModuleApplication::destroyInstance() {
    // The pointer is cleared only after the delete, so a destructor that calls `instance`
    // meanwhile gets this object, not a new one.
    delete theInstance;
    theInstance = nullptr;
}

ModuleApplication::~ModuleApplication() {
    // Tested anew each round, since a destructor may call `retire` and shorten the list.
    while (!owned_.isEmpty()) {
        QPointer<QObject> object = owned_.takeLast();
        delete object.data();
    }
    while (!retired_.isEmpty()) {
        QPointer<QObject> object = retired_.takeLast();
        delete object.data();
    }
    delete mainWindow_.data();
}

void ModuleApplication::retire(QObject* object) {
    owned_.removeAll(QPointer<QObject>(object));
    retired_.append(QPointer<QObject>(object));
}

QList<QObject*> ModuleApplication::ownedObjects() const {
    QList<QObject*> objects;
    for (const QPointer<QObject>& object : owned_)
        if (object)
            objects.append(object.data());
    return objects;
}

void ModuleApplication::HandleNeeded() {
    if (mainWindow_)
        return;
    mainWindow_ = new QWidget;
    mainWindow_->setObjectName(QStringLiteral("ApplicationWindow"));
    mainWindow_->setAttribute(Qt::WA_DontShowOnScreen);
}

QWidget* ModuleApplication::MainWindow() {
    HandleNeeded();
    return mainWindow_;
}
