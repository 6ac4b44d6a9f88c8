// One libFuzzer target; FUZZ_TARGET names its FuzzInputs::Target.
#include "FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputs::run(FuzzInputs::Target::FUZZ_TARGET, data, size);
    return 0;
}
