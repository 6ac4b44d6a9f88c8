// generate_bank_files LAYOUT COUNT FILE: writes a bank file with COUNT movements.
// LAYOUT is febraban[:BANK] (default bank 237), txt or ofx; demo-febraban, demo-txt or
// demo-ofx write a file of the demo database's account for that layout, whose histories
// the demo registers, spread over 22 days (add "-dirty" for a quarter of unregistered
// histories: demo-txt-dirty).
#include "BankFileGenerator.h"

#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_bank_files febraban[:BANK]|txt|ofx|demo-LAYOUT[-dirty] COUNT FILE\n");
        return 2;
    }
    const QString layout = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    QByteArray bytes;
    if (layout.startsWith(u"demo-")) {
        const QString name = layout.section(QChar('-'), 1, 1);
        BankFileGenerator::FileShape shape =
            BankFileGenerator::demoAccountShape(name, count, 22, nullptr);
        if (layout.endsWith(u"-dirty"))
            shape.unregisteredEvery = 4;
        bytes = BankFileGenerator::generate(name, shape);
    } else if (layout.startsWith(u"febraban")) {
        const int bank = layout.contains(QChar(':')) ? layout.section(QChar(':'), 1).toInt() : 237;
        bytes = BankFileGenerator::febraban(count, bank);
    } else if (layout == u"txt") {
        bytes = BankFileGenerator::textLayout(count);
    } else if (layout == u"ofx") {
        bytes = BankFileGenerator::ofx(count);
    } else {
        std::fprintf(stderr, "unknown layout %s\n", argv[1]);
        return 2;
    }
    return BankFileGenerator::write(QString::fromLocal8Bit(argv[3]), bytes) ? 0 : 1;
}
