#pragma once

namespace DefaultNamespace
{

// The game's own "quit the game?" dialog, opened by the back key on
// channels without an exit dialog of their own. Its Cancel must hand the
// pause back with QZMgr::OnQuitDialogClosed().
class IQuitDialog
{
public:
    virtual ~IQuitDialog() = default;
    virtual void ShowQuit() = 0;
};

} // namespace DefaultNamespace
