// The match scene's bank: the balance comes from the bank save when the scene is built and
// goes back to it, whole, when the scene ends; a damaged save is set aside and never lost.

#include "online/match/MatchBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "director/Bank.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/serial/DataFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "shared/Money.h"
#include "support/EngineFixture.h"

namespace {

// Each test runs the same course: Save() puts a file in place, Scene() builds the objects that
// read it, EndScene() tears them down, and Saved() decodes what is on disk. Save() has to come
// before Scene(), or the scene starts without that balance.
class MatchBankTest : public EngineFixture {
protected:
    std::filesystem::path File() const { return DataFile::Path(MatchBank::kBankFile); }
    // A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on.
    void Save(int balance) const {
        ASSERT_TRUE(DataFile::Write(File(), NrbfWriter::Write(Money{balance}.ToObject())));
    }
    // The balance in the save, or -1 when there is no readable one.
    int Saved() const {
        // A missing file, undecodable bytes and a record that is not Money all give -1, so a test
        // can't use -1 as a real balance.
        const auto bytes = DataFile::Read(File());
        if (!bytes) return -1;
        const auto r = NrbfReader::Decode(*bytes);
        const auto money = r.object ? Money::FromObject(*r.object) : std::nullopt;
        return money ? money->TotalMoney : -1;
    }
    // Bank is added first and on the same object, so MatchBank has one beside it when the frame
    // runs.
    Bank* Scene() {
        GameObject* go = GameObject::Create("Bank");
        Bank* bank = go->AddComponent<Bank>();
        go->AddComponent<MatchBank>();
        Step();
        return bank;
    }
    // The Bank pointer from Scene() must not be used after this; tests go by Saved() instead.
    void EndScene() {
        engine().DestroyAllObjects();
        Step();
    }
    // Directory order is unspecified, so callers search the names rather than index them.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(File().parent_path())) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }
};

TEST_F(MatchBankTest, theBalanceComesFromTheSaveAndGoesBackAtTheSceneEnd) {
    Save(345);
    Bank* bank = Scene();
    EXPECT_EQ(bank->MyMoney, 345);
    bank->DeductMoney(45);  // a paid throw; the single-player HUD it would tell is not here
    bank->CollectMoney(5);
    EXPECT_EQ(bank->MyMoney, 305);
    EXPECT_EQ(Saved(), 345) << "written only when the scene ends";
    // 345 - 45 + 5 = 305 is what has to reach the file.
    EndScene();
    EXPECT_EQ(Saved(), 305);
    EXPECT_TRUE(errors.empty());
    for (const std::string& name : FilesInFolder()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// -20 also differs from the -1 that Saved() gives on failure, so the last check can't pass on an
// unreadable file.
TEST_F(MatchBankTest, aNegativeBalanceIsKeptAsItIs) {
    Save(-20);
    Bank* bank = Scene();
    EXPECT_EQ(bank->MyMoney, -20);
    EndScene();
    EXPECT_EQ(Saved(), -20);
}

TEST_F(MatchBankTest, withNoSaveTheScenesBalanceStandsAndIsWrittenAtTheEnd) {
    Bank* bank = Scene();
    EXPECT_EQ(bank->MyMoney, 100);
    EXPECT_TRUE(errors.empty());
    // Moving off 100 shows that the balance at the end is written, not the one the scene began
    // with.
    bank->MyMoney = 70;
    EndScene();
    EXPECT_EQ(Saved(), 70);
}

struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

const DamagedCase kDamaged[] = {
    {"notARecordAtAll", {'h', 'e', 'l', 'l', 'o'}},
    {"empty", {}},
    {"aRecordCutShort", [] {
         // Half of a valid record begins correctly and then runs out, unlike the plain text above,
         // which is wrong from its first byte.
         auto b = NrbfWriter::Write(Money{500}.ToObject());
         b.resize(b.size() / 2);
         return b;
     }()},
};

class DamagedSave : public MatchBankTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, isLoggedOnceSetAsideAndAFreshOneWrittenBesideIt) {
    ASSERT_TRUE(DataFile::Write(File(), std::string_view(reinterpret_cast<const char*>(GetParam().bytes.data()),
                                                         GetParam().bytes.size())));
    Bank* bank = Scene();
    EXPECT_EQ(bank->MyMoney, 100);
    EXPECT_EQ(errors.size(), 1u);
    const auto names = FilesInFolder();
    // Only the start of the name is matched, since find must return 0; whatever follows the dash
    // is left open.
    const auto aside = std::find_if(names.begin(), names.end(),
                                    [](const std::string& n) { return n.find("BankSave.vurto.damaged-") == 0; });
    ASSERT_NE(aside, names.end()) << "the damaged file is kept";
    const auto kept = DataFile::Read(File().parent_path() / *aside);
    ASSERT_TRUE(kept);
    // The copy set aside must match byte for byte, also when it is empty.
    EXPECT_EQ(*kept, GetParam().bytes);
    EndScene();
    EXPECT_EQ(Saved(), 100);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedSave, testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchBankTest, withoutABankBesideItNothingIsReadOrWritten) {
    Save(50);
    GameObject::Create("Stray")->AddComponent<MatchBank>();
    Step();
    EXPECT_EQ(errors.size(), 1u);
    // Still 50 afterwards: without a Bank there is no balance to write over the save.
    EndScene();
    EXPECT_EQ(Saved(), 50);
}

}  // namespace
