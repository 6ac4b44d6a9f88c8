#pragma once
// The module's data module: the shared connection every screen uses (alias "Data_Base"),
// the language dispatcher, and the small helper queries the screens share.
#include <QObject>

#include "platform/data/Database.h"

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    Database Database1;
};

// Created when the module loads, freed by LibExit.
extern TDataModule_Library* DataModule_Library;

// The shared connection of the module ("Data_Base").
inline Database& Data_Base() { return DataModule_Library->Database1; }
