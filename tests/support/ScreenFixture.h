#pragma once
// A test database with the module on it, for the screen suites and the screenshot
// programs: the fresh host database of TestDatabase (SQLite or PostgreSQL, as the run
// asks), the data module with its shared connection (Data_Base) adopting the test's
// session, and, when the suite asks for it, the module's account search.
//
//   std::unique_ptr<ScreenFixture> server;
//   std::unique_ptr<TF_ExtratoBancario> screen;
//   void init() {
//       server = std::make_unique<ScreenFixture>(ScreenFixture::AccountSearch);
//       QVERIFY(server->show(screen));
//   }
//   void cleanup() { screen.reset(); server.reset(); }
//
// Going away, the fixture rolls back a transaction left open, releases the session, frees
// what it created and drops the database. Screens over it must be gone by then.
#include "ModalDriver.h"
#include "TestDatabase.h"

#include <QTest>
#include <QWidget>
#include <memory>
#include <utility>

class TDataModule_Library;
class TF_PesquisaGlobal5;

class ScreenFixture : public TestDatabase {
public:
    enum Parts {
        DataModule,    // the data module and its shared connection
        AccountSearch, // and the module's account search (F_PesquisaGlobal5)
    };

    // SQLite keeps the demo in memory unless `storage` asks for a file (which a second
    // connection, another workstation, can open).
    explicit ScreenFixture(Parts parts = DataModule, Storage storage = Storage::Memory);
    ~ScreenFixture();

    // Puts a new `Screen` (built from `arguments`) in `screen`, after closing the one there,
    // and shows it active, as the module shows its screens; false when it did not become
    // the active window.
    template <typename Screen, typename... Arguments>
    [[nodiscard]] static bool show(std::unique_ptr<Screen>& screen, Arguments&&... arguments) {
        screen.reset();
        screen = std::make_unique<Screen>(std::forward<Arguments>(arguments)...);
        return showActive(screen.get());
    }
    [[nodiscard]] static bool showActive(QWidget* screen) {
        screen->show();
        screen->activateWindow();
        return QTest::qWaitForWindowActive(screen);
    }

    // Chooses the account `id` (the key in its fourth column) in the account search when it
    // opens, and confirms; `rowsOffered`, when given, gets how many accounts it offered.
    static ModalDriver::Scheduled chooseInAccountSearch(int id, int* rowsOffered = nullptr);

private:
    std::unique_ptr<TDataModule_Library> dataModule_;
    std::unique_ptr<TF_PesquisaGlobal5> accountSearch_;
};
