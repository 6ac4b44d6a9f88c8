/*
 * Puts the module's global objects on top of the demo database opened by the base class, and takes
 * them down before that base class is destroyed. The globals point at objects this fixture owns.
 */
#include "ScreenFixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "platform/data/Database.h"
#include "shell/U_Datamodule_Library.h"

#include <QAbstractItemModel>
#include <QTableView>

ScreenFixture::ScreenFixture(Parts parts, Storage storage) : TestDatabase(Content::Demo, storage) {
    dataModule_ = std::make_unique<TDataModule_Library>();
    DataModule_Library = dataModule_.get();
    Data_Base().SetHandle(sessionHandle());
    if (parts == AccountSearch) {
        accountSearch_ = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = accountSearch_.get();
    }
}

ScreenFixture::~ScreenFixture() {
    // Cleared only while it still points at this fixture's search, so a replacement set by someone
    // else survives.
    if (accountSearch_ && F_PesquisaGlobal5 == accountSearch_.get())
        F_PesquisaGlobal5 = nullptr;
    accountSearch_.reset();
    Database& connection = dataModule_->Database1;
    if (connection.InTransaction())
        connection.Rollback();
    // The base class destructor runs after this body, so the connection must let go of the session
    // handle first.
    connection.SetHandle(nullptr);
    dataModule_.reset(); // clears DataModule_Library when it is this one
}

ModalDriver::Scheduled ScreenFixture::chooseInAccountSearch(int id, int* rowsOffered) {
    return ModalDriver::whenModal([id, rowsOffered](QWidget* search) {
        auto* grid = ModalDriver::find<QTableView>(search, QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        const QAbstractItemModel* model = grid->model();
        // Written when the search opens, after this function has returned, so the pointer must
        // still be valid then.
        if (rowsOffered)
            *rowsOffered = model->rowCount();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 3).data().toInt() == id)
                grid->setCurrentIndex(model->index(row, 0));
        ModalDriver::click(search, QStringLiteral("B_OK"));
    });
}
