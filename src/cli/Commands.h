#pragma once
// The subcommands of `extrato`. Each one is a function over its own arguments (the
// first being "extrato <name>", as a program name) that returns the exit status.
#include <QStringList>
#include <span>

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

std::span<const Command> commands();
