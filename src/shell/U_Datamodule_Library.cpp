#include "shell/U_Datamodule_Library.h"

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
}

TDataModule_Library::~TDataModule_Library() = default;
