// The game's translation units are found by globbing this folder; this file
// keeps the target valid while a folder is still empty.
namespace DefaultNamespace
{
}
