/*
 * Keeps wallet and career data in step when a change to both is interrupted. Claim and Buy set the
 * new currency in memory, Commit stores it together with a note of the change, the career side
 * follows, and Done removes the note. Recover finishes the career half of a leftover note and
 * leaves the wallet alone, because the write that stored the note stored the new amount too. It
 * has to run before the next Claim or Buy, whose note would replace the pending one.
 */
#include "game/Career/CareerLedger.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/Career/GameDataManager.h"
#include "game/Persistence/DataModel.h"

#include <charconv>
#include <limits>
#include <string>

namespace DefaultNamespace
{

namespace
{

// Reads "a:b:c" after `prefix` into up to three numbers; false on anything
// else (a note this build does not understand is dropped, not guessed at).
bool ReadNumbers(std::string_view text, std::string_view prefix, int* out, int count)
{
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    // For "claim:3:2" the first pass takes 3 and the colon, the second takes 2, and the empty rest
    // means success. Leftover text makes the whole note unreadable.
    for (int i = 0; i < count; ++i)
    {
        const char* end = text.data() + text.size();
        auto [next, ec] = std::from_chars(text.data(), end, out[i]);
        if (ec != std::errc())
            return false;
        text.remove_prefix(static_cast<std::size_t>(next - text.data()));
        if (i + 1 < count)
        {
            if (text.empty() || text.front() != ':')
                return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

int AddSaturated(int a, int b)
{
    // Summed in the wider type because int overflow is undefined; the largest int plus 5 stays the
    // largest int.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

} // namespace

CareerLedger::CareerLedger(Engine::Preferences* preferences, DataModel& wallet, GameDataManager& career)
    : mPreferences(preferences), mWallet(wallet), mCareer(career)
{
}

void CareerLedger::Commit(std::string_view note)
{
    // The note must be set before the wallet is saved, or that write would not contain it.
    if (mPreferences)
        mPreferences->SetString(cPendingKey, note);
    // DataModel::Save writes the wallet and flushes the whole store, the
    // note with it, in one write.
    mWallet.Save();
}

void CareerLedger::Done()
{
    if (!mPreferences)
        return;
    mPreferences->DeleteKey(cPendingKey);
    mPreferences->Save();
}

void CareerLedger::Claim(int ID, int level, int gift)
{
    mWallet.SetCurrency(AddSaturated(mWallet.Currency(), gift));
    Commit("claim:" + std::to_string(ID) + ":" + std::to_string(level));
    mCareer.RefreshGot(ID, level);
    Done();
}

bool CareerLedger::Buy(const GameItem& item)
{
    const PlayerCharacterData& characters = mCareer.GetPlayerCharacterData();
    const auto owned = characters.UnlockDict.find(item.ID);
    // A price equal to the balance passes and leaves 0. A negative price is refused because
    // subtracting it would add currency.
    if (owned == characters.UnlockDict.end() || owned->second || mWallet.Currency() < item.Cost ||
        item.Cost < 0)
        return false;
    mWallet.SetCurrency(mWallet.Currency() - item.Cost);
    Commit("buy:" + std::to_string(item.ID));
    mCareer.SetCharacterBought(item.ID);
    // Copied after the purchase is recorded; an earlier copy would still hold the character as
    // locked when it is written back.
    PlayerCharacterData next = mCareer.GetPlayerCharacterData();
    next.CurrSelected = item.ID;
    mCareer.SetPlayerCharacterData(std::move(next));
    Done();
    return true;
}

void CareerLedger::AddGems(int gems)
{
    // Only the wallet changes here, so no note is needed.
    mWallet.SetCurrency(AddSaturated(mWallet.Currency(), gems));
    mWallet.Save();
}

bool CareerLedger::Recover()
{
    if (!mPreferences || !mPreferences->HasKey(cPendingKey))
        return false;
    const std::string note = mPreferences->GetString(cPendingKey);
    int numbers[2] = {0, 0};
    bool completed = false;
    if (ReadNumbers(note, "claim:", numbers, 2))
    {
        const auto& got = mCareer.GetCareerGotLevel();
        const auto found = got.find(numbers[0]);
        // With the note "claim:3:2", a recorded level of 1 is raised to 2. If 2 is already
        // recorded, the career step had gone through and only the note is left to remove.
        if (found == got.end() || found->second < numbers[1])
        {
            mCareer.RefreshGot(numbers[0], numbers[1]);
            completed = true;
        }
    }
    else if (ReadNumbers(note, "buy:", numbers, 1))
    {
        const auto& unlock = mCareer.GetPlayerCharacterData().UnlockDict;
        const auto found = unlock.find(numbers[0]);
        // An ID that is not in the dictionary is not unlocked, just as Buy refuses it.
        if (found != unlock.end() && !found->second)
        {
            mCareer.SetCharacterBought(numbers[0]);
            PlayerCharacterData next = mCareer.GetPlayerCharacterData();
            next.CurrSelected = numbers[0];
            mCareer.SetPlayerCharacterData(std::move(next));
            completed = true;
        }
    }
    else
        Engine::Log::Warning("[CareerLedger] Dropping a pending career note it cannot read: \"{}\"", note);
    if (completed)
        Engine::Log::Info("[CareerLedger] Completed the interrupted career change \"{}\".", note);
    // The note goes whatever the outcome, so an unreadable one is reported once and not at each
    // later call.
    Done();
    return completed;
}

} // namespace DefaultNamespace
