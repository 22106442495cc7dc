// The save-file classes as the game declares them: no namespace, public
// fields, [Serializable]. The peer is compiled into an assembly named
// Assembly-CSharp (Unity's default script assembly), so the formatter writes
// and resolves the same library name as the game's own build.
using System;
using System.Collections.Generic;

[Serializable]
public class PlayerCharacterData
{
    public int CurrSelected;
    public Dictionary<int, bool> UnlockDict;
}

[Serializable]
public class CareerSaveData
{
    public Dictionary<int, int> CareerTimes;
    public Dictionary<int, int> CareerGotLevel;
    public PlayerCharacterData playerCharacterData;
}
