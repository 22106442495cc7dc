#pragma once

#include "game/Opponents/ExtraType.h"

#include <string>
#include <string_view>

namespace Engine
{
class Localization;
}

namespace DefaultNamespace
{

// The announcement of each extra on the gameplay screen. The texts are the
// regional edition's own and shown as they stand; other languages take the
// phrase under PhraseKey from the localization tables.
class ExtraStr
{
public:
    static constexpr std::string_view quietKill = "无声击杀";
    static constexpr std::string_view multiKill = "连续击杀";
    static constexpr std::string_view avoidBullet = "躲避子弹";
    static constexpr std::string_view boomKill = "炸弹击杀";
    static constexpr std::string_view defend = "增加护体";
    static constexpr std::string_view speedUp = "增加速度";
    static constexpr std::string_view atkSpeed = "增加攻速";

    // The text of an extra; empty for `normal` and anything unknown.
    static std::string GetStrByType(ExtraType extraType);
    // "Extras/…", or empty where there is nothing to announce.
    static std::string PhraseKey(ExtraType extraType);
    // The text in the current language: the table's phrase when it has one,
    // the edition's own text otherwise.
    static std::string GetLocalizedStrByType(ExtraType extraType, Engine::Localization& localization);
};

} // namespace DefaultNamespace
