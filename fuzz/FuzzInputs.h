#pragma once
// One input of each fuzz target: the bank-file readers as the import and `extrato
// inspect` run them, and the JSON writer. A refused file is an answer; a crash, a
// sanitizer report, JSON that is not valid UTF-8 JSON, a staged amount the columns cannot
// hold, or an input that takes too long is a fault. The libFuzzer targets (built with
// EXTRATO_FUZZ) and the replay of kept inputs in the test suite run these same functions.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace FuzzInputs {

enum class Target {
    FebrabanBradesco,
    FebrabanSofisa,
    FebrabanGeneric,
    TextLayout,
    Ofx,
    OfxWithAccountFormat,
    Json,
};

// Every target, for the replay.
inline constexpr Target kTargets[] = {
    Target::FebrabanBradesco,
    Target::FebrabanSofisa,
    Target::FebrabanGeneric,
    Target::TextLayout,
    Target::Ofx,
    Target::OfxWithAccountFormat,
    Target::Json,
};

// The target's name: its fuzzer is fuzz_<name>, its kept inputs are in a folder <name>.
const char* name(Target target);

// Runs one input; aborts (with a line on standard error) on a fault the sanitizers do not
// see themselves.
void run(Target target, const uint8_t* data, size_t size);

} // namespace FuzzInputs
