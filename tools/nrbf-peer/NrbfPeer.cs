// Reference peer for the career save codec: the runtime's own BinaryFormatter
// writes the fixtures and reads back what our writer makes.
//
//   Assembly-CSharp.exe fixtures DIR   write every fixture DIR/NAME.bin with
//                                      its expected text DIR/NAME.txt
//   Assembly-CSharp.exe read FILE...   deserialize each FILE with a stock
//                                      formatter and print "== FILE" and its
//                                      content in the text form below
//
// Text form (one line each, map entries sorted by key, "null" for a null
// reference):
//   CareerTimes 1:5 2:3
//   CareerGotLevel
//   CurrSelected 0
//   UnlockDict 0:true 1:false
// or "playerCharacterData null" instead of the last two lines.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Writes the game's classes under other names, as a build with a namespace
// and a versioned assembly would; proves the reader matches names tolerantly.
sealed class ForeignNames : SerializationBinder
{
    public override void BindToName(Type serializedType, out string assemblyName, out string typeName)
    {
        if (serializedType.Assembly == typeof(CareerSaveData).Assembly)
        {
            assemblyName = "Game.Runtime, Version=2.7.1.0, Culture=neutral, PublicKeyToken=0123456789abcdef";
            typeName = "Studio.Career.Data." + serializedType.Name;
        }
        else
        {
            assemblyName = null;
            typeName = null;
        }
    }

    public override Type BindToType(string assemblyName, string typeName)
    {
        return null;
    }
}

static class NrbfPeer
{
    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "fixtures")
            {
                WriteFixtures(args[1]);
                return 0;
            }
            if (args.Length >= 2 && args[0] == "read")
            {
                foreach (string file in args.Skip(1))
                {
                    using (FileStream stream = File.OpenRead(file))
                    {
                        object graph = new BinaryFormatter().Deserialize(stream);
                        Console.Write("== " + file + "\n" + Describe((CareerSaveData)graph));
                    }
                }
                return 0;
            }
            Console.Error.WriteLine("usage: Assembly-CSharp.exe fixtures DIR | read FILE...");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("nrbf-peer: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }

    static string Describe(CareerSaveData data)
    {
        var text = new StringBuilder();
        text.Append(Map("CareerTimes", data.CareerTimes, v => v.ToString()));
        text.Append(Map("CareerGotLevel", data.CareerGotLevel, v => v.ToString()));
        if (data.playerCharacterData == null)
        {
            text.Append("playerCharacterData null\n");
        }
        else
        {
            text.Append("CurrSelected " + data.playerCharacterData.CurrSelected + "\n");
            text.Append(Map("UnlockDict", data.playerCharacterData.UnlockDict, v => v ? "true" : "false"));
        }
        return text.ToString();
    }

    static string Map<T>(string name, Dictionary<int, T> map, Func<T, string> format)
    {
        if (map == null)
            return name + " null\n";
        var line = new StringBuilder(name);
        foreach (var pair in map.OrderBy(p => p.Key))
            line.Append(" " + pair.Key + ":" + format(pair.Value));
        return line.Append("\n").ToString();
    }

    // Maps are filled by Add in ascending key order, as a fresh game fills
    // them when goals are counted in id order.
    static Dictionary<int, int> Ints(params int[] pairs)
    {
        var map = new Dictionary<int, int>();
        for (int i = 0; i < pairs.Length; i += 2)
            map.Add(pairs[i], pairs[i + 1]);
        return map;
    }

    static PlayerCharacterData Characters(int selected, params bool[] owned)
    {
        var data = new PlayerCharacterData { CurrSelected = selected, UnlockDict = new Dictionary<int, bool>() };
        for (int id = 0; id < owned.Length; ++id)
            data.UnlockDict.Add(id, owned[id]);
        return data;
    }

    static void Write(string dir, string name, CareerSaveData data, BinaryFormatter formatter = null)
    {
        formatter = formatter ?? new BinaryFormatter();
        using (FileStream stream = File.Create(Path.Combine(dir, name + ".bin")))
            formatter.Serialize(stream, data);
        File.WriteAllText(Path.Combine(dir, name + ".txt"), Describe(data));
    }

    static void WriteFixtures(string dir)
    {
        Directory.CreateDirectory(dir);

        // What the game writes on its first launch with four characters.
        Write(dir, "first-launch", new CareerSaveData {
            CareerTimes = Ints(), CareerGotLevel = Ints(),
            playerCharacterData = Characters(0, true, false, false, false) });

        Write(dir, "populated", new CareerSaveData {
            CareerTimes = Ints(1, 12, 2, 3, 4, 25, 6, 1),
            CareerGotLevel = Ints(1, 1, 4, 2),
            playerCharacterData = Characters(2, true, false, true) });

        // Every goal counted, extreme values, a catalogue of 40 characters:
        // the maps grow past several hash sizes.
        var times = new Dictionary<int, int>();
        var got = new Dictionary<int, int>();
        for (int id = 1; id <= 8; ++id)
        {
            times.Add(id, id == 3 ? int.MaxValue : id * 1000 + 7);
            got.Add(id, id == 8 ? -1 : id % 4);
        }
        var owned = new bool[40];
        for (int id = 0; id < owned.Length; ++id)
            owned[id] = id % 3 == 0;
        Write(dir, "many-characters", new CareerSaveData {
            CareerTimes = times, CareerGotLevel = got, playerCharacterData = Characters(39, owned) });

        // The file vanished during play and a shield was picked up: one
        // counter, nothing claimed. The two maps of one type differ in their
        // member lists, so neither reuses the other's metadata.
        Write(dir, "shield-after-reset", new CareerSaveData {
            CareerTimes = Ints(6, 1), CareerGotLevel = Ints(),
            playerCharacterData = Characters(0, true, false, false, false) });
        Write(dir, "empty-then-populated", new CareerSaveData {
            CareerTimes = Ints(), CareerGotLevel = Ints(1, 1, 2, 3),
            playerCharacterData = Characters(1, true, true) });

        // One entry in each map, the smallest populated form.
        Write(dir, "single-entries", new CareerSaveData {
            CareerTimes = Ints(5, 1), CareerGotLevel = Ints(5, 0),
            playerCharacterData = Characters(0, true) });

        // Null references where a damaged or older game left them.
        Write(dir, "null-members", new CareerSaveData {
            CareerTimes = null, CareerGotLevel = Ints(2, 1), playerCharacterData = null });
        Write(dir, "null-unlock-dict", new CareerSaveData {
            CareerTimes = Ints(), CareerGotLevel = null,
            playerCharacterData = new PlayerCharacterData { CurrSelected = 3, UnlockDict = null } });

        // One dictionary behind two members: the second is a reference.
        var shared = Ints(1, 4, 2, 9);
        Write(dir, "shared-map", new CareerSaveData {
            CareerTimes = shared, CareerGotLevel = shared, playerCharacterData = Characters(1, false, true) });

        // Entries removed and overwritten: the stored version and hash size no
        // longer follow from the count, and the pair array has free slots.
        var edited = Ints(1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8);
        edited.Remove(2);
        edited.Remove(7);
        edited[5] = 55;
        var editedOwned = Characters(1, true, true, false, true);
        editedOwned.UnlockDict.Remove(2);
        Write(dir, "edited-maps", new CareerSaveData {
            CareerTimes = edited, CareerGotLevel = Ints(), playerCharacterData = editedOwned });

        // The classes under a namespace and a versioned, signed assembly.
        Write(dir, "foreign-names", new CareerSaveData {
            CareerTimes = Ints(1, 2), CareerGotLevel = Ints(1, 1),
            playerCharacterData = Characters(1, true, true) },
            new BinaryFormatter { Binder = new ForeignNames() });
    }
}
