#pragma once
// A test database with the module on it, for the screen suites and the screenshot
// programs: the fresh host database of TestDatabase (SQLite or PostgreSQL, as the run
// asks), the data module with its shared connection adopting the test's session, and,
// when the suite asks for it, the module's account search. A suite that stages imports
// without the data module asks for a connection of its own instead.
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

class Database;
class TDataModule_Library;
class TF_PesquisaGlobal5;

class ScreenFixture : public TestDatabase {
public:
    enum Part {
        DataModule = 0x0,    // the data module's shared connection (Data_Base)
        AccountSearch = 0x1, // and the module's account search (F_PesquisaGlobal5)
        OwnConnection = 0x2, // no data module: a connection of the test's own
    };

    explicit ScreenFixture(int parts = DataModule, Content content = Content::Demo,
                           Storage storage = Storage::Memory);
    ~ScreenFixture();

    // The connection the code under test works on: Data_Base, or the test's own one.
    Database& connection() { return *connection_; }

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
    std::unique_ptr<Database> ownConnection_;
    std::unique_ptr<TF_PesquisaGlobal5> accountSearch_;
    Database* connection_ = nullptr;
};
