/*
 * Lists the subcommands of `extrato`, each with its name, the summary shown to the user and the
 * function that runs it, and gives callers a read-only view of that list.
 */
#include "Commands.h"

#include "BankFileCommand.h"
#include "CheckCommand.h"
#include "CorrespondenceCommand.h"
#include "DemoCommand.h"
#include "ImportCommand.h"
#include "UpgradeCommand.h"

namespace {

// New subcommands add one line here.
constexpr Command kCommands[] = {
    {"inspect", "show what a bank statement file holds, as the import will read it",
     runBankFileCommand},
    {"check", "stage a bank file for an account as the import does and list its inconsistencies",
     runCheckCommand},
    {"import", "stage a bank file for an account and, when it is clean, post it as \"Grava\" does",
     runImportCommand},
    {"correspondence",
     "add: register the correspondence of a bank's history text with the company's histories",
     runCorrespondenceCommand},
    {"demo", "build the host schema and the demo data in a new database", runDemoCommand},
    {"upgrade", "bring a database of an earlier release to this program's schema",
     runUpgradeCommand},
};

} // namespace

// The span points into the constexpr table, which lives as long as the program, so a caller may
// keep it. The order is that of the lines above.
std::span<const Command> commands() {
    return kCommands;
}
