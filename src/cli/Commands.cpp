#include "Commands.h"

#include "BankFileCommand.h"

namespace {

// New subcommands add one line here.
constexpr Command kCommands[] = {
    {"inspect", "show what a bank statement file holds, as the import will read it",
     runBankFileCommand},
};

} // namespace

std::span<const Command> commands() {
    return kCommands;
}
