#pragma once

#include <memory>
#include <string_view>

namespace Engine
{
class Preferences;
}

namespace DefaultNamespace
{

class DataModel;
class GameDataManager;
struct GameItem;

// Gem payments that also change the career file: a claimed gift and a
// bought skin. The wallet lives in the preferences and the career in its
// own file, and no write covers both; so the wallet's write carries a note
// of the career change it pays for ("Career Pending" = "claim:ID:level" or
// "buy:ID"). That write is the commit: the career change follows, then the
// note goes. A crash before it leaves both as they were; a crash after it
// is finished by Recover() at the next start. A gift is neither lost nor
// paid twice, a skin never free and never paid without being owned.
class CareerLedger
{
public:
    static constexpr std::string_view cPendingKey = "Career Pending";

    CareerLedger(Engine::Preferences* preferences, DataModel& wallet, GameDataManager& career);

    // Pays `gift` gems for level `level` of goal `ID` and stores the claim.
    void Claim(int ID, int level, int gift);
    // False (nothing changed) when the wallet holds less than the price or
    // the character is already owned. Otherwise spends the price, owns and
    // selects the character.
    bool Buy(const GameItem& item);
    // Gems from a watched video: the wallet only, saved at once.
    void AddGems(int gems);

    // Completes a change whose payment was written but whose career write
    // was not (the game stopped in between). True when one was completed.
    bool Recover();

private:
    void Commit(std::string_view note);
    void Done();

    Engine::Preferences* mPreferences;
    DataModel& mWallet;
    GameDataManager& mCareer;
};

} // namespace DefaultNamespace
