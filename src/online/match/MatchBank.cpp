/*
 * Moves the balance between the bank save and the Bank component on the same object. Awake reads
 * the file and then sets loaded_, and OnDestroy writes the balance back only if that flag is set.
 * Read changes the Bank only after the bytes have decoded, matched the Money shape and yielded a
 * balance.
 */
#include "online/match/MatchBank.h"

#include "director/Bank.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/serial/DataFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "shared/Money.h"

bool MatchBank::Read(Bank& bank) {
    const auto path = DataFile::Path(kBankFile);
    if (path.empty()) return false;
    DataFile::Loaded loaded = DataFile::Load(path);
    if (loaded.status == DataFile::Loaded::Status::Missing) return false;
    // Starts as the loader's reason; a later failed step replaces it, so the log names the step
    // that stopped the read.
    std::string why = loaded.why;
    if (loaded) {
        NrbfReader::Result r = NrbfReader::Decode(loaded.bytes);
        if (!r.object) {
            why = r.error;
        } else if (auto diff = Money::Shape().ShapeDifference(*r.object)) {
            why = *diff;
        } else if (const auto money = Money::FromObject(*r.object)) {
            bank.MyMoney = money->TotalMoney;
            return true;
        } else {
            why = "no balance in the record";
        }
    }
    // Kept aside, never written over: the scene's end writes a fresh file beside it.
    const auto aside = DataFile::SetAside(path);
    Debug::LogErrorF("MatchBank: BankSave.vurto holds no Money record (", why, "); ",
                     aside ? "kept as " + aside->filename().string() : std::string("left in place"),
                     ", the balance stays ", bank.MyMoney);
    return false;
}

bool MatchBank::Write(const Bank& bank) {
    const auto path = DataFile::Path(kBankFile);
    if (path.empty()) return false;
    const std::vector<std::uint8_t> bytes = NrbfWriter::Write(Money{bank.MyMoney}.ToObject());
    if (bytes.empty()) return false;  // logged by the writer
    return DataFile::Write(path, bytes);
}

void MatchBank::Awake() {
    Bank* bank = GetComponent<Bank>();
    if (!bank) {
        Debug::LogError("MatchBank: no Bank beside it; the bank save is neither read nor written");
        return;
    }
    // The result is ignored on purpose: after a missing or rejected save the scene's own balance
    // still gets written at the end.
    Read(*bank);
    loaded_ = true;
}

void MatchBank::OnDestroy() {
    // Stays false when Awake found no Bank, so nothing is written then.
    if (!loaded_) return;
    if (const Bank* bank = GetComponent<Bank>()) Write(*bank);
}
