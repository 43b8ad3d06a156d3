// libFuzzer target for the save-stream reader: any bytes must be refused or accepted without a
// crash, a leak or undefined behaviour, and whatever is accepted must write back to a stream
// that reads as the same objects. Run with the seed streams in corpus/:
//   fuzz_nrbf_reader -max_total_time=30 NEW_FINDS_DIR tests/engine/serial/fuzz/corpus

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/app/Debug.h"
#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace {
// The shapes the save loaders check against.
NrbfObject Shape(int which) {
    NrbfObject o;
    switch (which) {
        case 0:
            o = NrbfObject("GunSave");
            o.SetBoolArray("boughtGuns", {});
            o.SetIntArray("ammo", {});
            break;
        case 1:
            o = NrbfObject("Money");
            o.SetInt("TotalMoney", 0);
            break;
        case 2:
            o = NrbfObject("Property");
            o.SetBoolArray("RealEstate", {});
            break;
        default: {
            NrbfObject costume("Costume");
            for (const char* m : {"hatId", "eyewearId", "facialHair", "beardId", "skinId",
                                  "shirtId", "pantId", "shoesId"}) {
                costume.SetInt(m, 0);
            }
            o = NrbfObject("MorviSave");
            o.SetObject("myCostume", std::move(costume));
        }
    }
    return o;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = NrbfReader::Decode(bytes);
    for (int which = 0; which < 4; ++which) NrbfReader::Read(bytes, Shape(which), "fuzz");
    if (!decoded.object) return 0;

    const auto again = NrbfReader::Decode(NrbfWriter::Write(*decoded.object, decoded.libraryName));
    if (!again.object || !(*again.object == *decoded.object)) std::abort();
    return 0;
}
